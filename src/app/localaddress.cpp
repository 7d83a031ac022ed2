/*
 * Finds this machine's IPv4 address as dotted text. It asks for the host name, looks up that
 * name's addresses, and takes the first IPv4 address that is neither zero nor loopback. If the
 * name gives none, it takes the first such address of the network interfaces. Any of the three
 * queries can be replaced through HostQueries; an unset one goes to gethostname, QHostInfo or
 * QNetworkInterface. A failed name or lookup leaves an operator message and an empty result, while
 * finding no usable address gives an empty result with no message.
 */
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
    // Rebuilt as a plain IPv4 address so that isLoopback and toString see the IPv4 form rather
    // than the mapped IPv6 one.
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

namespace {
std::optional<QString> systemHostName(int *error) {
    char name[256] = {};
    // One byte is held back from gethostname so the zero-filled last byte still ends the text if
    // the name is truncated.
    if (::gethostname(name, sizeof name - 1) != 0) {
        *error = errno;
        return std::nullopt;
    }
    return QString::fromLocal8Bit(name);
}

std::optional<QList<QHostAddress>> systemAddressesOf(const QString &name) {
    const QHostInfo host = QHostInfo::fromName(name);
    if (host.error() != QHostInfo::NoError) return std::nullopt;
    return host.addresses();
}
}  // namespace

QString ObtemIPLocal(QString *message, const HostQueries &queries) {
    if (message) message->clear();
    int error = 0;
    // A replacement hostName that fails without setting the error leaves 0 in the message.
    const std::optional<QString> name = queries.hostName ? queries.hostName(&error) : systemHostName(&error);
    if (!name) {
        if (message) *message = hostNameErrorMessage(error);
        return {};
    }
    const std::optional<QList<QHostAddress>> addresses =
        queries.addressesOf ? queries.addressesOf(*name) : systemAddressesOf(*name);
    // A lookup that succeeds with no addresses is reported as the same failure.
    if (!addresses || addresses->isEmpty()) {
        if (message) *message = hostLookupErrorMessage();
        return {};
    }
    // The interfaces are queried on every successful lookup, even when the name already gives an
    // address.
    return pickLocalIPv4(*addresses,
                         queries.interfaces ? queries.interfaces() : QNetworkInterface::allAddresses());
}
