#include "state/ui/openers.h"

Openers &openers() {
    static Openers o;
    return o;
}

QStringList unsetOpeners() {
    const Openers &o = openers();
    QStringList unset;
    if (!o.Senharetirada) unset.append(QStringLiteral("Senharetirada"));
    if (!o.senhaszerar) unset.append(QStringLiteral("senhaszerar"));
    if (!o.Senhaticket) unset.append(QStringLiteral("senhaticket"));
    if (!o.restartAtInicio) unset.append(QStringLiteral("restartAtInicio"));
    if (!o.cliente2) unset.append(QStringLiteral("cliente2"));
    if (!o.sabores) unset.append(QStringLiteral("sabores"));
    if (!o.frmMain) unset.append(QStringLiteral("frmMain"));
    if (!o.uploadArchivedDay) unset.append(QStringLiteral("uploadArchivedDay"));
    return unset;
}
