#pragma once
// "Acreto de Datas": shows the date the day's tickets carry and moves the day's movement to today.
// Opened from the console's menu, which takes the console back however the window closes.
#include <QWidget>

class QLabel;
class QPushButton;

class acerto_data : public QWidget {
    Q_OBJECT
  public:
    acerto_data();

    QLabel *Label3;
    QLabel *Label1;         // date of the first passagens row
    QPushButton *Command1;  // "Alterar"
    QPushButton *Command2;  // "Sair"

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void Form_Activate();
    void Command1_Click();
    void Command2_Click();
};
