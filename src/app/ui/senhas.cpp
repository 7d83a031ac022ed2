/*
 * Login prompt checked against the First master: a match applies the login to the live database
 * before closing, and login() shows the prompt modally and then unloads it.
 */
#include "app/ui/senhas.h"

#include "data/pdvdb.h"
#include "platform/ui/forms.h"

senhas::senhas()
    : PasswordPrompt(Typing::Private, passwords::Master::First, QStringLiteral("Entrar"),
                     QStringLiteral("Sair")) {
    setWindowTitle(QStringLiteral("Usuarios"));
}

void senhas::matched(const PasswordCheck &check) {
    applyLogin(PdvDb::live(), check);
    accept();
}

bool senhas::login() {
    const bool in = showModal(&forms().form<senhas>()) == QDialog::Accepted;
    forms().unload<::senhas>();
    return in;
}
