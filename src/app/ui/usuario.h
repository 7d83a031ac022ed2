#pragma once
// User maintenance: adds, deletes and changes the passwords of the users of table usuarios. Opened
// modally by the user-maintenance prompt; the logic lives in UserMaintenance.
#include <QWidget>

#include "app/usermaintenance.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class usuario : public QWidget {
    Q_OBJECT
  public:
    usuario();

    QListWidget *List1;  // user names
    QLineEdit *Text1;    // name
    QComboBox *Combo1;   // level
    QLineEdit *Text2;    // sales password
    QLineEdit *Text3;    // admin password
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;

    // The prompt writes the accepted user here before showing the window.
    void setText6(const QString &user) { logic_.c.acceptedUser = user; }
    // What the user-maintenance prompt does after a match: a fresh window, shown modally.
    static void open(const QString &acceptedUser);
    const UserMaintenance &logic() const { return logic_; }

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void Form_Activate();
    void List1_DblClick();
    void Combo1_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void takeTyping();
    void refresh();

    UserMaintenance logic_;
    bool activated_ = false;
};
