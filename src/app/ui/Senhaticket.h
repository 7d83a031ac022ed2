#pragma once
// The prompt of the ticket deletion of the ticket desk (its Text8), with the second master password. The
// typed text is the box's own; every "&Entrar" starts from the refusal "nao".
#include "app/ui/passwordprompt.h"

class Senhaticket : public PasswordPrompt {
    Q_OBJECT
  public:
    Senhaticket();
    // Shows the prompt modally: the authorising user's name, or "nao".
    static QString ask();
    void Command1_Click() override;

  protected:
    bool emptyMessageTitle() const override { return false; }
};
