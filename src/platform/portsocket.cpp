#include "platform/portsocket.h"

#include <QTcpServer>
#include <QTcpSocket>

Q_LOGGING_CATEGORY(lcTcp, "pdv.tcp")

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five bytes it leaves undefined
// map to the C1 controls of the same value, as Windows does, so every byte survives a round trip.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (cp1252High[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}
}  // namespace

QByteArray PortSocket::toWindows1252(const QString &text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the BMP is one '?' on the wire, not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        bytes.append(encodeChar(c.unicode()));
    }
    return bytes;
}

QString PortSocket::fromWindows1252(const QByteArray &bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text.append(QChar(u >= 0x80 && u < 0xA0 ? cp1252High[u - 0x80] : char16_t(u)));
    }
    return text;
}

PortSocket::PortSocket(QObject *parent) : QObject(parent) {}

PortSocket::~PortSocket() {
    if (m_peer) m_peer->abort();
}

int PortSocket::localPort() const {
    if (m_server) return m_server->serverPort();
    if (m_peer) return m_peer->localPort();
    return 0;
}

QString PortSocket::peerAddress() const {
    return m_peer && m_state == Connected ? plainAddress(m_peer->peerAddress()) : QString();
}

bool PortSocket::listen(int port) {
    close();
    m_error.clear();
    if (port < 0 || port > 65535) {
        m_error = tr("Porta %1 inválida").arg(port);
        reportListenFailure();
        return false;
    }
    m_allow = PeerAllowList::fromSettings();
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &PortSocket::takePendingConnections);
    if (!m_server->listen(QHostAddress::Any, static_cast<quint16>(port))) {
        m_error = tr("Porta %1 não pode ser aberta: %2").arg(port).arg(m_server->errorString());
        reportListenFailure();
        dropServer();
        return false;
    }
    m_state = Listening;
    m_loggedFailure.clear();
    qCDebug(lcTcp) << "listening on port" << m_server->serverPort();
    return true;
}

void PortSocket::close() {
    dropServer();
    dropPeer();
    m_state = Closed;
}

bool PortSocket::send(const QString &text) {
    if (m_state != Connected || !m_peer) {
        m_error = tr("Nenhuma conexão aberta na porta");
        return false;
    }
    m_peer->write(toWindows1252(text));
    return true;
}

void PortSocket::takePendingConnections() {
    if (!m_server) return;
    const int port = m_server->serverPort();
    bool accepted = false;
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        const QString address = plainAddress(s->peerAddress());
        if (m_state == Connected) {
            // Came in before the listener closed: one peer at a time.
            qCWarning(lcTcp).noquote()
                << "port" << port << "refused" << address << "- a peer is already connected";
            s->abort();
            s->deleteLater();
            continue;
        }
        if (!m_allow.allows(s->peerAddress())) {
            qCWarning(lcTcp).noquote() << "port" << port << "refused" << address << "- not in tcp/allow";
            s->abort();
            s->deleteLater();
            continue;
        }
        m_peer = s;
        s->setParent(this);  // the server owns what it hands out, and the server goes away now
        connect(s, &QTcpSocket::readyRead, this, &PortSocket::readPeer);
        connect(s, &QTcpSocket::disconnected, this, [this] { peerGone(Closing); });
        connect(s, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            peerGone(e == QAbstractSocket::RemoteHostClosedError ? Closing : Error);
        });
        m_state = Connected;
        accepted = true;
        qCDebug(lcTcp).noquote() << "port" << port << "connected to" << address;
    }
    if (!accepted) return;
    // The accepted peer holds the port: nothing listens until close() and listen().
    dropServer();
    emit connected();
    // Bytes the peer sent before we were told of it.
    if (m_peer && m_peer->bytesAvailable() > 0) readPeer();
}

void PortSocket::reportListenFailure() {
    // The supervision retries every few seconds: log a failure once, not at every retry.
    if (m_error == m_loggedFailure) return;
    m_loggedFailure = m_error;
    qCWarning(lcTcp).noquote() << m_error;
}

void PortSocket::readPeer() {
    if (!m_peer || m_state != Connected) return;
    const QByteArray bytes = m_peer->readAll();
    if (!bytes.isEmpty()) emit dataArrival(fromWindows1252(bytes));
}

void PortSocket::peerGone(State next) {
    if (m_state != Connected) return;
    m_state = next;
    if (m_peer) qCDebug(lcTcp).noquote() << "peer" << plainAddress(m_peer->peerAddress()) << "gone";
}

void PortSocket::dropServer() {
    if (!m_server) return;
    m_server->close();
    m_server->disconnect(this);
    m_server->deleteLater();
    m_server = nullptr;
}

void PortSocket::dropPeer() {
    if (!m_peer) return;
    QTcpSocket *s = m_peer;
    m_peer = nullptr;
    s->disconnect(this);
    // Let replies already sent reach the peer before the connection ends.
    s->flush();
    if (s->state() == QAbstractSocket::UnconnectedState) {
        s->deleteLater();
        return;
    }
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    s->disconnectFromHost();
    if (s->state() == QAbstractSocket::UnconnectedState) s->deleteLater();
}
