#pragma once
// First start: the operator chooses the two master passwords (the login's, and the one of the ticket
// and line prompts). Only their hashes are kept, in pdv.ini. A master already set is not asked for
// again and stays as it is.
#include <QDialog>

class QLineEdit;
class QPushButton;

class MasterPasswordsDialog : public QDialog {
    Q_OBJECT
  public:
    MasterPasswordsDialog();

    QLineEdit *first, *firstAgain;    // login, exit, user maintenance, reset
    QLineEdit *second, *secondAgain;  // ticket deletion, line removal
    QPushButton *ok;

    // Asks for the master passwords that are not set yet; false when the operator gave up.
    static bool ensureSet();

    // Empty when the typed values can be kept, else what is wrong. Only the masters not set yet are
    // typed; one that is set counts as typed for the check that the two differ.
    static QString problem(const QString &first, const QString &firstAgain, const QString &second,
                           const QString &secondAgain);

    // "OK": checks, then stores the masters asked for and closes; a problem is told and nothing kept.
    void save();

  private:
    bool askFirst_ = true;
    bool askSecond_ = true;
};
