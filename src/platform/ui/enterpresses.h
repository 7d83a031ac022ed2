#pragma once
// Enter (or the keypad's Enter) on a focused push button presses it, in every window: the operators
// work from the keyboard, and Qt leaves Enter to a dialog's default button.
#include <QObject>

class EnterPressesButtons : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installs the filter on the application, once.
void installEnterPressesButtons();
