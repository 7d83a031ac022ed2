#include "platform/tcpports.h"

#include <QRegularExpression>
#include <QVariant>

#include "platform/inisettings.h"
#include "platform/portsocket.h"

namespace {
struct ServiceInfo {
    TcpService service;
    const char *key;
    int port;
};

constexpr ServiceInfo services[] = {
    {TcpService::Terminal1, "tcp/terminal1", 100},
    {TcpService::Terminal2, "tcp/terminal2", 200},
    {TcpService::Terminal3, "tcp/terminal3", 300},
    {TcpService::Terminal4, "tcp/terminal4", 400},
    {TcpService::KitchenDisplay, "tcp/kitchen_display", 500},
    {TcpService::Validator, "tcp/validator", 600},
    {TcpService::SocketReset, "tcp/socket_reset", 9091},
    {TcpService::PassengerCount, "tcp/passenger_count", 19091},
};

const ServiceInfo &info(TcpService service) {
    for (const ServiceInfo &s : services)
        if (s.service == service) return s;
    return services[0];
}

int portOffset() {
    const QString text = qEnvironmentVariable("PDV_PORT_OFFSET").trimmed();
    if (text.isEmpty()) return 0;
    bool ok = false;
    const int offset = text.toInt(&ok);
    if (!ok) {
        qCWarning(lcTcp) << "PDV_PORT_OFFSET is not a whole number, ignored:" << text;
        return 0;
    }
    return offset;
}

// QSettings turns an unquoted "a, b" into a list; take both shapes.
QString settingText(const QVariant &v) {
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

QHostAddress comparable(const QHostAddress &address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) return QHostAddress(v4);
    QHostAddress a = address;
    a.setScopeId(QString());
    return a;
}
}  // namespace

int defaultServicePort(TcpService service) {
    return info(service).port;
}

QString servicePortKey(TcpService service) {
    return QString::fromLatin1(info(service).key);
}

int terminalIdleLimitMs() {
    constexpr double kDefaultSeconds = 120;
    const QVariant stored = IniSettings::value(QStringLiteral("tcp/idle_limit"), kDefaultSeconds);
    bool ok = false;
    const double seconds = stored.toString().trimmed().toDouble(&ok);
    if (!ok || seconds < 0 || seconds > 24 * 3600) {
        qCWarning(lcTcp) << "tcp/idle_limit in pdv.ini is not a number of seconds, 120 taken:"
                         << stored.toString();
        return int(kDefaultSeconds * 1000);
    }
    return int(seconds * 1000);
}

int servicePort(TcpService service) {
    const ServiceInfo &s = info(service);
    const QVariant stored = IniSettings::value(QString::fromLatin1(s.key), s.port);
    bool ok = false;
    int port = stored.toString().trimmed().toInt(&ok);
    if (!ok) {
        qCWarning(lcTcp) << s.key << "in pdv.ini is not a port number:" << stored.toString();
        return -1;
    }
    port += portOffset();
    return (port >= 0 && port <= 65535) ? port : -1;
}

int terminalPort(int terminal) {
    static constexpr TcpService terminals[] = {TcpService::Terminal1, TcpService::Terminal2,
                                               TcpService::Terminal3, TcpService::Terminal4,
                                               TcpService::KitchenDisplay};
    if (terminal < 1 || terminal > 5) return -1;
    return servicePort(terminals[terminal - 1]);
}

QString PeerAllowList::defaultText() {
    return QStringLiteral("127.0.0.0/8, ::1, 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16");
}

PeerAllowList PeerAllowList::parse(const QString &text, QStringList *rejected) {
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    PeerAllowList list;
    for (const QString &entry : text.split(separators, Qt::SkipEmptyParts)) {
        QPair<QHostAddress, int> network;
        if (entry.contains(QLatin1Char('/'))) {
            network = QHostAddress::parseSubnet(entry);
        } else {
            const QHostAddress single(entry);
            if (!single.isNull())
                network = {single, single.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128};
        }
        if (network.first.isNull()) {
            if (rejected) rejected->append(entry);
            continue;
        }
        network.first = comparable(network.first);
        // A mapped IPv6 network (::ffff:10.0.0.0/104) is the IPv4 network it maps.
        if (network.first.protocol() == QAbstractSocket::IPv4Protocol && network.second > 32)
            network.second = qMax(0, network.second - 96);
        list.networks_.append(network);
    }
    return list;
}

PeerAllowList PeerAllowList::fromSettings() {
    const QString text = settingText(IniSettings::value(QString::fromLatin1(settingsKey()), defaultText()));
    QStringList rejected;
    PeerAllowList list = parse(text, &rejected);
    if (!rejected.isEmpty())
        qCWarning(lcTcp) << settingsKey()
                         << "in pdv.ini: entries ignored, not an address or network:" << rejected;
    return list;
}

bool PeerAllowList::allows(const QHostAddress &peer) const {
    const QHostAddress a = comparable(peer);
    for (const auto &network : networks_)
        if (a.isInSubnet(network.first, network.second)) return true;
    return false;
}

QString plainAddress(const QHostAddress &address) {
    return address.isNull() ? QString() : comparable(address).toString();
}
