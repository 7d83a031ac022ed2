#include "app/ui/senhaszerar.h"

#include "platform/ui/forms.h"

::senhaszerar &Forms::senhaszerar() {
    return form<::senhaszerar>();
}

senhaszerar::senhaszerar()
    : PasswordPrompt(Typing::Private, passwords::Master::First, QStringLiteral("Entrar"),
                     QStringLiteral("Sair")) {
    setWindowTitle(QStringLiteral("Usuarios"));
}

QString senhaszerar::ask() {
    showModal(&forms().senhaszerar());
    const QString result = forms().senhaszerar().result();
    forms().unload<::senhaszerar>();
    return result;
}
