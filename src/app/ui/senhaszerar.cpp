/*
 * Database-reset prompt checked against the First master; ask() shows it modally, reads result()
 * before unloading it, and returns the user's name or "nao".
 */
#include "app/ui/senhaszerar.h"

#include "platform/ui/forms.h"

senhaszerar::senhaszerar()
    : PasswordPrompt(Typing::Private, passwords::Master::First, QStringLiteral("Entrar"),
                     QStringLiteral("Sair")) {
    setWindowTitle(QStringLiteral("Usuarios"));
}

QString senhaszerar::ask() {
    showModal(&forms().form<senhaszerar>());
    const QString result = forms().form<senhaszerar>().result();
    forms().unload<::senhaszerar>();
    return result;
}
