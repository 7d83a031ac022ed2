#pragma once
// The option-list editor: maintains table sabor and, opened from the product window, hands the
// chosen list number back to it.
#include <functional>

#include "settings/ui/optionlistwindow.h"

class sabores : public OptionListWindow {
    Q_OBJECT
  public:
    sabores();
    // Set by the product window before it shows the editor: receives the chooser's text at "Salvar".
    // Unset when the editor was opened from the console.
    std::function<void(const QString &list)> handOverTo;

  protected:
    void handOver() override;
    void unloadSelf() override;
};
