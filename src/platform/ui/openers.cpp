#include "platform/ui/openers.h"

Openers &openers() {
    static Openers o;
    return o;
}

QStringList unsetOpeners() {
    const Openers &o = openers();
    QStringList unset;
    if (!o.senhaszerar) unset.append(QStringLiteral("senhaszerar"));
    if (!o.senhaticket) unset.append(QStringLiteral("senhaticket"));
    if (!o.restartAtInicio) unset.append(QStringLiteral("restartAtInicio"));
    return unset;
}
