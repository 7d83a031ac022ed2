#pragma once
// Where each TCP service listens and which peers may talk to it. Both come from pdv.ini so that a
// site can move a port or widen the peer list without a new build; PDV_PORT_OFFSET (environment)
// moves every port at once, so that tests never need the real ones.
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

enum class TcpService {
    Terminal1,       // order terminal 1, port 100
    Terminal2,       // 200
    Terminal3,       // 300
    Terminal4,       // 400
    KitchenDisplay,  // terminal 5, port 500
    Validator,       // 600
    SocketReset,     // 9091
    PassengerCount,  // 19091
};

// The port the system knows the service by (100 .. 19091), whatever pdv.ini says.
int defaultServicePort(TcpService service);
// The pdv.ini key of the service's port ("tcp/terminal1" ...).
QString servicePortKey(TcpService service);
// The port to listen on: pdv.ini (else the default) plus PDV_PORT_OFFSET; -1 when the sum is no
// valid port, so that listen() reports it instead of binding something else.
int servicePort(TcpService service);
// Terminals 1 to 5 (5 = kitchen display); -1 for any other number.
int terminalPort(int terminal);

// How long an order terminal's connection may stay silent before it is closed, in milliseconds:
// "tcp/idle_limit" in pdv.ini, in seconds (decimals allowed), 120 when unset; 0 means never. The
// terminals say "oi" to keep their connection alive.
int terminalIdleLimitMs();

// Networks whose peers a socket accepts: "tcp/allow" in pdv.ini, a list of addresses or CIDR
// networks ("192.168.0.0/16, ::1"). An IPv4 peer seen through an IPv6 socket (::ffff:a.b.c.d)
// is judged by its IPv4 address.
class PeerAllowList {
  public:
    static const char *settingsKey() { return "tcp/allow"; }
    // Loopback and the private LAN ranges.
    static QString defaultText();
    // Entries separated by commas, semicolons or blanks. An entry that is no address or network
    // goes into *rejected (when given) and is left out: a typo narrows the list, never widens it.
    static PeerAllowList parse(const QString &text, QStringList *rejected = nullptr);
    static PeerAllowList fromSettings();

    bool allows(const QHostAddress &peer) const;
    bool isEmpty() const { return networks_.isEmpty(); }

  private:
    QList<QPair<QHostAddress, int>> networks_;
};

// A peer address as people write it: IPv4-mapped IPv6 shown as plain IPv4.
QString plainAddress(const QHostAddress &address);
