#pragma once
// The IPv4 address of this PC for the console's status bar ("IP Servidor").
#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// What the lookup asks of the machine. An unset member asks the system.
struct HostQueries {
    // The host's name, or the error code of the failure.
    std::function<std::optional<QString>(int *error)> hostName;
    // The addresses of a name; nullopt when the name cannot be looked up.
    std::function<std::optional<QList<QHostAddress>>(const QString &name)> addressesOf;
    // The addresses of the network interfaces.
    std::function<QList<QHostAddress>()> interfaces;
};

// The dotted IPv4 address ("192.168.0.10"), or the empty text. On a failure the operator's
// message goes into *message (when given) and the result is empty; the caller shows it.
QString ObtemIPLocal(QString *message = nullptr, const HostQueries &queries = {});

// The rule behind it: the first IPv4 address of the host's name that is not loopback; when the
// name gives none (Debian maps it to 127.0.1.1), the first such address of the interfaces.
QString pickLocalIPv4(const QList<QHostAddress> &byName, const QList<QHostAddress> &byInterface);

// The operator's messages of the lookup.
QString hostNameErrorMessage(int errorCode);
QString hostLookupErrorMessage();
