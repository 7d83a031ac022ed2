/*
 * A login prompt over PasswordPrompt with the second master password; ask shows it modally,
 * returns its result and unloads it.
 */
#include "app/ui/Senharetirada.h"

#include "platform/ui/forms.h"

Senharetirada::Senharetirada()
    : PasswordPrompt(Typing::Box, passwords::Master::Second, QStringLiteral("&Entrar"),
                     QStringLiteral("&Sair")) {
    addHeading(QStringLiteral("Login"));
}

void Senharetirada::Command1_Click() {
    // The result is reset to the refusal before the base handles the click.
    result_ = QStringLiteral("nao");
    PasswordPrompt::Command1_Click();
}

QString Senharetirada::ask() {
    showModal(&forms().form<Senharetirada>());
    // The result is read before the unload below removes the form.
    const QString result = forms().form<Senharetirada>().result();
    forms().unload<::Senharetirada>();
    return result;
}
