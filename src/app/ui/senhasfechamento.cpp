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
    // Before the prompt's loop is told to end: what the loop meets on its way out (a quit signal)
    // finds the day closed.
    if (given_) given_();
    accept();
}

QString senhasfechamento::ask(const std::function<void()> &given) {
    senhasfechamento &prompt = forms().form<senhasfechamento>();
    prompt.given_ = given;
    showModal(&prompt);
    forms().unload<::senhasfechamento>();
    return console().closingOperator();
}
