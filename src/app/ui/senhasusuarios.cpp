/*
 * User-maintenance prompt checked against the First master; it is shown without being modal,
 * unloads itself whenever it finishes, and on a match closes before emitting the user's name.
 */
#include "app/ui/senhasusuarios.h"

#include "platform/ui/forms.h"

senhasusuarios::senhasusuarios()
    : PasswordPrompt(Typing::Private, passwords::Master::First, QStringLiteral("Entrar"),
                     QStringLiteral("Sair")) {
    setWindowTitle(QStringLiteral("Usuarios"));
    setModal(false);
    // Closing unloads the prompt, so every opening starts empty.
    connect(this, &QDialog::finished, this, [] { forms().unload<::senhasusuarios>(); });
}

void senhasusuarios::matched(const PasswordCheck &check) {
    const QString user = check.user;
    accept();
    Q_EMIT userAccepted(user);
}
