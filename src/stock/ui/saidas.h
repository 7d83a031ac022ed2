#pragma once
// The goods-out window `saidas` ("Saida de Mercadorias"): the stock movement's body lowering the
// stock, with a destination and no price. Loaded on its first showing and only hidden by "&Sair",
// so the pending lines wait for the next showing.
#include "stock/ui/stockmovementwindow.h"

class saidas : public StockMovementWindow {
    Q_OBJECT
  public:
    saidas();

  protected:
    void leave() override;
};
