#pragma once
// The program-exit prompt: the authorising user's name goes to the console's closing operator
// (console().closingOperator()); the prompt puts "nao" there when it opens, so leaving it refuses.
#include <functional>

#include "app/ui/passwordprompt.h"

class senhasfechamento : public PasswordPrompt {
    Q_OBJECT
  public:
    senhasfechamento();
    // Shows the prompt modally and returns console().closingOperator(): the user's name or "nao".
    // given runs the moment a password is accepted, with the name already written, before the
    // prompt closes.
    static QString ask(const std::function<void()> &given = {});

  protected:
    void showEvent(QShowEvent *event) override;
    void matched(const PasswordCheck &check) override;

  private:
    std::function<void()> given_;
};
