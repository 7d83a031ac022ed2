#include "app/ui/Senharetirada.h"

#include "platform/ui/forms.h"

::Senharetirada &Forms::Senharetirada() {
    return form<::Senharetirada>();
}

Senharetirada::Senharetirada()
    : PasswordPrompt(Typing::Box, passwords::Master::Second, QStringLiteral("&Entrar"),
                     QStringLiteral("&Sair")) {
    addHeading(QStringLiteral("Login"));
}

void Senharetirada::Command1_Click() {
    result_ = QStringLiteral("nao");
    PasswordPrompt::Command1_Click();
}

QString Senharetirada::ask() {
    showModal(&forms().Senharetirada());
    const QString result = forms().Senharetirada().result();
    forms().unload<::Senharetirada>();
    return result;
}
