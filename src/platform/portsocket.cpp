#include "platform/portsocket.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <QDateTime>
#include <QHash>

#include "platform/clock.h"
#include "platform/cp1252.h"

Q_LOGGING_CATEGORY(lcTcp, "pdv.tcp")

namespace {
// Refused peers by address: when one was last logged and how many were refused since.
struct Refusals {
    QDateTime logged;
    int since = 0;
};
QHash<QString, Refusals> &refusals() {
    static QHash<QString, Refusals> r;
    return r;
}
}  // namespace

void PortSocket::resetRefusals() {
    refusals().clear();
}

void PortSocket::refuse(QTcpSocket *s, int port, const QString &why) {
    const QString address = plainAddress(s->peerAddress());
    s->abort();
    s->deleteLater();
    const QDateTime now = Clock::now();
    QHash<QString, Refusals> &all = refusals();
    if (all.size() > 4096) {
        // Many addresses: forget those that have been quiet for a while.
        for (auto it = all.begin(); it != all.end();)
            it = it->logged.secsTo(now) >= kRefusalLogSeconds ? all.erase(it) : std::next(it);
    }
    Refusals &r = all[address];
    if (r.logged.isValid() && r.logged.secsTo(now) < kRefusalLogSeconds) {
        ++r.since;
        return;
    }
    QString line = QStringLiteral("port %1 refused %2 - %3").arg(port).arg(address, why);
    if (r.since > 0)
        line += QStringLiteral(" (%1 more since %2)")
                    .arg(r.since)
                    .arg(r.logged.toString(QStringLiteral("HH:mm:ss")));
    qCWarning(lcTcp).noquote() << line;
    r.logged = now;
    r.since = 0;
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
    m_boundPort = m_server->serverPort();
    qCDebug(lcTcp) << "listening on port" << m_boundPort;
    return true;
}

bool PortSocket::listenAgain(int port) {
    return listen(port == 0 && m_boundPort > 0 ? m_boundPort : port);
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
    m_peer->write(Cp1252::encode(text));
    if (m_peer->bytesToWrite() <= kMaxUnsent) return true;
    qCWarning(lcTcp).noquote() << "port" << m_peer->localPort() << "dropped"
                               << plainAddress(m_peer->peerAddress()) << "- it leaves its replies unread ("
                               << m_peer->bytesToWrite() << "bytes waiting)";
    QTcpSocket *s = m_peer;
    m_peer = nullptr;
    s->disconnect(this);
    s->abort();
    s->deleteLater();
    m_state = Error;
    m_error = tr("Conexão encerrada: o terminal não lê as respostas");
    emit peerClosed();
    return false;
}

void PortSocket::takePendingConnections() {
    if (!m_server) return;
    const int port = m_server->serverPort();
    bool accepted = false;
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        const QString address = plainAddress(s->peerAddress());
        if (m_state == Connected) {
            // Came in before the listener closed: one peer at a time.
            refuse(s, port, QStringLiteral("a peer is already connected"));
            continue;
        }
        if (!m_allow.allows(s->peerAddress())) {
            refuse(s, port, QStringLiteral("not in tcp/allow"));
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
    if (!bytes.isEmpty()) emit dataArrival(Cp1252::decode(bytes));
}

void PortSocket::peerGone(State next) {
    if (m_state != Connected) return;
    m_state = next;
    if (m_peer) qCDebug(lcTcp).noquote() << "peer" << plainAddress(m_peer->peerAddress()) << "gone";
    emit peerClosed();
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
