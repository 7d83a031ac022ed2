/*
 * A login prompt over PasswordPrompt with the second master password; ask shows it modally,
 * returns its result and unloads it.
 */
#include "app/ui/Senhaticket.h"

#include "platform/ui/forms.h"

Senhaticket::Senhaticket()
    : PasswordPrompt(Typing::Box, passwords::Master::Second, QStringLiteral("&Entrar"),
                     QStringLiteral("&Sair")) {
    addHeading(QStringLiteral("Login"));
}

void Senhaticket::Command1_Click() {
    // The result is reset to the refusal before the base handles the click.
    result_ = QStringLiteral("nao");
    PasswordPrompt::Command1_Click();
}

QString Senhaticket::ask() {
    showModal(&forms().form<Senhaticket>());
    // The result is read before the unload below removes the form.
    const QString result = forms().form<Senhaticket>().result();
    forms().unload<::Senhaticket>();
    return result;
}
