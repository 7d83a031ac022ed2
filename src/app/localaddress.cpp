#include "app/localaddress.h"

#include <unistd.h>
#include <QHostInfo>
#include <QNetworkInterface>
#include <cerrno>

namespace {
QString usableIPv4(const QHostAddress &address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (!isV4 || v4 == 0) return {};
    const QHostAddress a(v4);
    return a.isLoopback() ? QString() : a.toString();
}

QString firstUsable(const QList<QHostAddress> &addresses) {
    for (const QHostAddress &a : addresses) {
        const QString text = usableIPv4(a);
        if (!text.isEmpty()) return text;
    }
    return {};
}
}  // namespace

QString hostNameErrorMessage(int errorCode) {
    // The code is written with a leading blank, as a number printed by the system shows.
    return QStringLiteral("Ocorre um erro de Socket : ") + QLatin1Char(' ') + QString::number(errorCode) +
           QStringLiteral(" , não é possivel obter nome do Host.");
}

QString hostLookupErrorMessage() {
    return QStringLiteral("Windows Sockets não esta respondendo. ") +
           QStringLiteral("não é possivel obter nome do Host");
}

QString pickLocalIPv4(const QList<QHostAddress> &byName, const QList<QHostAddress> &byInterface) {
    const QString first = firstUsable(byName);
    return first.isEmpty() ? firstUsable(byInterface) : first;
}

QString ObtemIPLocal(QString *message) {
    if (message) message->clear();
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        if (message) *message = hostNameErrorMessage(errno);
        return {};
    }
    const QHostInfo host = QHostInfo::fromName(QString::fromLocal8Bit(name));
    if (host.error() != QHostInfo::NoError || host.addresses().isEmpty()) {
        if (message) *message = hostLookupErrorMessage();
        return {};
    }
    return pickLocalIPv4(host.addresses(), QNetworkInterface::allAddresses());
}
