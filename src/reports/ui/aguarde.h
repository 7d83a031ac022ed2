#pragma once
// The printing notice: "Imprimindo..." in bold, centred on the screen, nothing to press. Its timer
// closes it 1500 ms after it is loaded; each showing is a fresh notice with a fresh timer.
#include <QDialog>

class QLabel;
class QTimer;

class aguarde : public QDialog {
    Q_OBJECT
  public:
    aguarde();

    // Shows a fresh notice modally and returns when it has closed itself.
    static void wait();

    QLabel *Label1 = nullptr;  // "Imprimindo..."
    QTimer *Timer1 = nullptr;  // 1500 ms from the loading

  protected:
    void keyPressEvent(QKeyEvent *event) override;
};
