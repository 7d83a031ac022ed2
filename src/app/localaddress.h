#pragma once
// The IPv4 address of this PC for the console's status bar ("IP Servidor").
#include <QHostAddress>
#include <QList>
#include <QString>

// The dotted IPv4 address ("192.168.0.10"), or the empty text. On a failure the operator's
// message goes into *message (when given) and the result is empty; the caller shows it.
QString ObtemIPLocal(QString *message = nullptr);

// The rule behind it: the first IPv4 address of the host's name that is not loopback; when the
// name gives none (Debian maps it to 127.0.1.1), the first such address of the interfaces.
QString pickLocalIPv4(const QList<QHostAddress> &byName, const QList<QHostAddress> &byInterface);

// The operator's messages of the lookup.
QString hostNameErrorMessage(int errorCode);
QString hostLookupErrorMessage();
