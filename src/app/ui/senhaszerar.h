#pragma once
// The database-reset prompt of the settings window. "Sair" and the close box refuse ("nao").
#include "app/ui/passwordprompt.h"

class senhaszerar : public PasswordPrompt {
    Q_OBJECT
  public:
    senhaszerar();
    // Shows the prompt modally: the authorising user's name, or "nao".
    static QString ask();
};
