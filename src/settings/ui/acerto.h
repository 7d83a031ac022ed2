#pragma once
// The day values during the day, opened from the console's menu: the opening cash can be typed at
// once, the price and the cover charge after their "editar".
#include "settings/ui/dayvalueswindow.h"

class acerto : public DayValuesWindow {
    Q_OBJECT
  public:
    acerto();
    void Command2_Click() override;

  protected:
    void finish() override;
};
