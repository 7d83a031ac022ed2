#pragma once
// The goods-in window `ENTRADAS` ("Entrada de Mercadorias"), opened from the console's menu and
// unloaded when left: the stock movement's body raising the stock, with the price, the origin and
// the removal of a pending line.
#include "stock/ui/stockmovementwindow.h"

class ENTRADAS : public StockMovementWindow {
    Q_OBJECT
  public:
    ENTRADAS();

  protected:
    void leave() override;
};
