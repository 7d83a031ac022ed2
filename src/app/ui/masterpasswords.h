#pragma once
// First start: the operator chooses the two master passwords (the login's, and the one of the ticket
// and line prompts). Only their hashes are kept, in pdv.ini.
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

    // Empty when the typed values can be kept, else what is wrong.
    static QString problem(const QString &first, const QString &firstAgain, const QString &second,
                           const QString &secondAgain);

  private:
    void save();
};
