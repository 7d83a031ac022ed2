#pragma once
// The user-maintenance prompt, shown without being modal behind the disabled console. On a match it
// closes and hands the user's name on through userAccepted(); the user-maintenance window opens
// from there. It does not touch the day's opening operator.
#include "app/ui/passwordprompt.h"

class senhasusuarios : public PasswordPrompt {
    Q_OBJECT
  public:
    senhasusuarios();

  Q_SIGNALS:
    void userAccepted(const QString &user);

  protected:
    void matched(const PasswordCheck &check) override;
};
