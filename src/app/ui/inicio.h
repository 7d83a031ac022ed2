#pragma once
// The start-up window: the business date and "Iniciar sistema". While a comanda is open the date is
// locked at today and "Comandas Abertas" blinks; the button runs the start-up sequence.
#include <QWidget>
#include <functional>

#include "app/ui/exitwindows.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTimer;

class inicio : public QWidget {
    Q_OBJECT
  public:
    inicio();

    // Puts the start-up window on screen, raised and with the keyboard focus, as every later window
    // takes it: with no window manager a window shown is given no focus.
    static inicio &open();

    QLabel *Label1;         // "Abertura do sistema"
    QLabel *Label10;        // "Comandas Abertas", hidden until an open comanda is found
    QDateEdit *DTPicker1;   // the business date
    QPushButton *Command1;  // "Iniciar sistema"
    int Check1 = 0;         // open-comanda flag: 1 suppresses the reset questions
    QTimer *Timer1;         // drives the blinking

    void Form_Activate();
    void testacaixa_Click();
    void Timer1_Timer();
    void Command1_Click();

    bool blinkRed() const { return red_; }

    // Ends the program when the operator closes the window or leaves the login: it is then the
    // program's only window, and nothing else would be left on screen. The one end of the program
    // (app/ui/exitwindows.h), with its quiet steps. Tests replace it.
    std::function<void()> endProgram = [] { ::endProgram(); };

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void paintWarning();

    double blink_ = 0;  // ticks since the last swap
    bool red_ = false;
};

// The version text the start-up window puts into the console's status bar.
extern const char *const kVersionText;
