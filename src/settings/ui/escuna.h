#pragma once
// The day values at day opening: shown by the day reset beside the console, all three boxes open,
// the opening cash preset to "0".
#include "settings/ui/dayvalueswindow.h"

class escuna : public DayValuesWindow {
    Q_OBJECT
  public:
    escuna();
    // The day reset's preparation: the three boxes enabled, the opening cash "0".
    void prepareForNewDay();
    // The printer text that picks the console's set of final reports; nothing changes it.
    static QString impcozinha() { return QStringLiteral("bema"); }

  protected:
    void finish() override;
};
