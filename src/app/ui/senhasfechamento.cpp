#include "app/ui/senhasfechamento.h"

#include "app/consolestate.h"
#include "platform/ui/forms.h"

::senhasfechamento &Forms::senhasfechamento() {
    return form<::senhasfechamento>();
}

senhasfechamento::senhasfechamento()
    : PasswordPrompt(Typing::Private, passwords::Master::First, QStringLiteral("Entrar"),
                     QStringLiteral("Sair")) {
    setWindowTitle(QStringLiteral("Usuarios"));
}

void senhasfechamento::showEvent(QShowEvent *event) {
    console().Label13 = QStringLiteral("nao");
    console().notify();
    PasswordPrompt::showEvent(event);
}

void senhasfechamento::matched(const PasswordCheck &check) {
    console().Label13 = check.user;
    console().notify();
    accept();
}

QString senhasfechamento::ask() {
    showModal(&forms().senhasfechamento());
    forms().unload<::senhasfechamento>();
    return console().Label13;
}
