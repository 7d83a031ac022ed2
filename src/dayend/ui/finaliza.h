#pragma once
// Stand-in for the end-of-day window until the day's totals are built: it only tells the exit
// sequence whether comandas are still open (console().Check1()) through its button, as the real
// window's button does. It shows no totals and hands nothing else to the console.
#include <QWidget>

class QLabel;
class QPushButton;

class finaliza : public QWidget {
    Q_OBJECT
  public:
    finaliza();

    QLabel *Label1;         // what this stand-in is
    QPushButton *Command1;  // "Sair" when comandas are open, "Continuar" otherwise

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void Command1_Click();
    bool openComandas_ = false;
};
