#pragma once
// The crew of the day: registered users on the left, the crew on the right; "Voltar" hands the crew
// to the console. Shown modally by the exit sequence.
#include <QWidget>

#include "settings/crew.h"

class QLabel;
class QListWidget;
class QPushButton;

class autorizado : public QWidget {
    Q_OBJECT
  public:
    autorizado();

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QListWidget *List1;     // registered users not in the crew
    QListWidget *List2;     // the crew of the day
    QPushButton *Command1;  // ">>"
    QPushButton *Command2;  // ">"
    QPushButton *Command3;  // "<"
    QPushButton *Command4;  // "<<"
    QPushButton *Command5;  // "Voltar"

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void Form_Activate();
    void Command5_Click();
    void refresh();

    Crew crew_;
};
