#include "app/ui/senhasfechamento.h"

#include "platform/ui/forms.h"
#include "state/consolestate.h"

senhasfechamento::senhasfechamento()
    : PasswordPrompt(Typing::Private, passwords::Master::First, QStringLiteral("Entrar"),
                     QStringLiteral("Sair")) {
    setWindowTitle(QStringLiteral("Usuarios"));
}

void senhasfechamento::showEvent(QShowEvent *event) {
    console().setClosingOperator(QStringLiteral("nao"));
    PasswordPrompt::showEvent(event);
}

void senhasfechamento::matched(const PasswordCheck &check) {
    console().setClosingOperator(check.user);
    accept();
}

QString senhasfechamento::ask() {
    showModal(&forms().form<senhasfechamento>());
    forms().unload<::senhasfechamento>();
    return console().closingOperator();
}
