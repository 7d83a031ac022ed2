#pragma once
// The service-place editor: maintains table locais. "Salvar" closes as "Sair" does.
#include "settings/ui/optionlistwindow.h"

class locais : public OptionListWindow {
    Q_OBJECT
  public:
    locais();

  protected:
    void unloadSelf() override;
};
