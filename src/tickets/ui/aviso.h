#pragma once
// The duplicate-ticket notice "Aviso": "Ticket já vendido" above the stored ticket's number, date,
// agent and price, and "OK".
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class aviso : public QDialog {
    Q_OBJECT
  public:
    aviso(const QString &ticket, const QString &date, const QString &agent, const QString &value,
          QWidget *parent = nullptr);
    // Shows the notice modally and returns when it is closed.
    static void show(const QString &ticket, const QString &date, const QString &agent, const QString &value,
                     QWidget *parent);

    QLabel *Label1;         // "Ticket já vendido"
    QLineEdit *Text1;       // ticket
    QLineEdit *Text2;       // date
    QLineEdit *Text3;       // agent
    QLineEdit *Text4;       // value
    QPushButton *Command1;  // "OK"
};
