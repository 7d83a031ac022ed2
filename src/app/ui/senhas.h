#pragma once
// The login prompt: accepts a user's administrator password or the master password, makes that
// user the operator and decides the kind of login. "Sair" ends the program.
#include "app/ui/passwordprompt.h"

class senhas : public PasswordPrompt {
    Q_OBJECT
  public:
    senhas();
    // Shows the prompt modally; true after a login, false when the operator left with "Sair".
    static bool login();

  protected:
    void matched(const PasswordCheck &check) override;
};
