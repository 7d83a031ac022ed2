#pragma once
// The family of password prompts: the login and the five operation prompts. Each masks what is
// typed, checks it against the users' administrator passwords and a master password, and hands
// the matching user's name (or the refusal "nao") to its caller.
#include <QDialog>
#include <QString>

#include "app/passwordcheck.h"

class QLabel;
class QLineEdit;
class QPushButton;

class PasswordPrompt : public QDialog {
    Q_OBJECT
  public:
    // How the typed text is kept: privately, one "*" shown per character (login, exit, user
    // maintenance, reset); or as the box's own text (ticket, line). Both take Backspace back, and
    // Escape refuses as "Sair" does.
    enum class Typing { Private, Box };

    QLabel *Label;              // "Senha"
    QLabel *heading = nullptr;  // "Login" over the ticket and line prompts
    QLineEdit *Text1;           // the password box
    QPushButton *Command1;      // "Entrar"
    QPushButton *Command2;      // "Sair"

    // The receiving value after the prompt has closed: the user's name, or "nao".
    QString result() const { return result_; }
    // The text the check compares.
    QString typed() const;

    virtual void Command1_Click();
    virtual void Command2_Click();

  protected:
    PasswordPrompt(Typing typing, passwords::Master master, const QString &entrar, const QString &sair);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;  // the close box and Escape leave with the refusal

    // A heading over the label, where the prompt has no caption.
    void addHeading(const QString &text);

    // After a match, with result() already holding the user's name.
    virtual void matched(const PasswordCheck &check);
    // The message title of "Senha não confere": empty, or the program's own title.
    virtual bool emptyMessageTitle() const { return true; }

    QString result_ = QStringLiteral("nao");

  private:
    Typing typing_;
    passwords::Master master_;
    QString private_;
};
