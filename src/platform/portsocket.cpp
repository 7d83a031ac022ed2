#include "platform/portsocket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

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

PortSocket::PortSocket(QObject *parent)
    : QObject(parent), m_idle(new QTimer(this)), m_retry(new QTimer(this)) {
    m_idle->setSingleShot(true);
    connect(m_idle, &QTimer::timeout, this, &PortSocket::idleLimitReached);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kListenRetryMs);
    connect(m_retry, &QTimer::timeout, this, [this] {
        if (m_state == Closed) bind(m_retryPort);
    });
}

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
    m_retriesLeft = kListenRetries;
    return bind(port);
}

bool PortSocket::bind(int port) {
    m_allow = PeerAllowList::fromSettings();
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &PortSocket::takePendingConnections);
    if (!m_server->listen(QHostAddress::Any, static_cast<quint16>(port))) {
        const bool inUse = m_server->serverError() == QAbstractSocket::AddressInUseError;
        m_error = tr("Porta %1 não pode ser aberta: %2").arg(port).arg(m_server->errorString());
        reportListenFailure();
        dropServer();
        // Often only for a moment (a connection of the port still closing): try again soon rather
        // than at the owner's next supervision.
        if (inUse && m_retriesLeft > 0) {
            --m_retriesLeft;
            m_retryPort = port;
            m_retry->start();
        }
        return false;
    }
    m_state = Listening;
    m_error.clear();
    m_loggedFailure.clear();
    m_boundPort = m_server->serverPort();
    qCDebug(lcTcp) << "listening on port" << m_boundPort;
    return true;
}

bool PortSocket::listenAgain(int port) {
    return listen(port == 0 && m_boundPort > 0 ? m_boundPort : port);
}

void PortSocket::close() {
    m_retry->stop();
    dropServer();
    dropPeer();
    m_state = Closed;
}

void PortSocket::setIdleLimit(int ms) {
    m_idleMs = qMax(0, ms);
    if (m_state == Connected && m_idleMs > 0)
        m_idle->start(m_idleMs);
    else
        m_idle->stop();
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
    abortPeer();
    m_state = m_server ? Listening : Error;
    m_error = tr("Conexão encerrada: o terminal não lê as respostas");
    emit peerClosed();
    return false;
}

void PortSocket::takePendingConnections() {
    // A handler of connected() or peerClosed() may close the port: the listener goes with it.
    while (m_server) {
        QTcpSocket *s = m_server->nextPendingConnection();
        if (!s) break;
        const int port = m_server->serverPort();
        const QString address = plainAddress(s->peerAddress());
        if (!m_allow.allows(s->peerAddress())) {
            refuse(s, port, QStringLiteral("not in tcp/allow"));
            continue;
        }
        if (m_state == Connected && m_peer) {
            // One peer at a time; the same address coming again has lost its old connection.
            if (plainAddress(m_peer->peerAddress()) != address) {
                refuse(s, port, QStringLiteral("a peer is already connected"));
                continue;
            }
            qCWarning(lcTcp).noquote()
                << "port" << port << "-" << address << "connected again; its earlier connection is closed";
            abortPeer();
            m_state = Listening;
            emit peerClosed();
            if (!m_server || m_state != Listening) {
                s->abort();
                continue;
            }
        }
        serve(s);
        qCDebug(lcTcp).noquote() << "port" << port << "connected to" << address;
        emit connected();
        // Bytes the peer sent before we were told of it.
        if (m_peer == s && s->bytesAvailable() > 0) readPeer();
    }
}

void PortSocket::serve(QTcpSocket *s) {
    m_peer = s;
    s->setParent(this);  // the listener owns what it hands out, and may go first
    connect(s, &QTcpSocket::readyRead, this, &PortSocket::readPeer);
    connect(s, &QTcpSocket::disconnected, this, &PortSocket::peerGone);
    connect(s, &QTcpSocket::errorOccurred, this, &PortSocket::peerGone);
    // A peer that vanishes without a word (battery out, out of range) is noticed by the probes.
    s->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const int fd = int(s->socketDescriptor());
    if (fd >= 0) {
        const int idle = kKeepAliveIdleSeconds, interval = kKeepAliveIntervalSeconds,
                  probes = kKeepAliveProbes;
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    }
    m_state = Connected;
    if (m_idleMs > 0) m_idle->start(m_idleMs);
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
    if (bytes.isEmpty()) return;
    if (m_idleMs > 0) m_idle->start(m_idleMs);
    emit dataArrival(Cp1252::decode(bytes));
}

void PortSocket::peerGone() {
    if (m_state != Connected || !m_peer) return;
    // What came just before the hang-up is still read.
    if (m_peer->bytesAvailable() > 0) readPeer();
    if (m_state != Connected || !m_peer) return;
    const bool hungUp = m_peer->error() == QAbstractSocket::RemoteHostClosedError ||
                        m_peer->state() == QAbstractSocket::UnconnectedState;
    qCDebug(lcTcp).noquote() << "peer" << plainAddress(m_peer->peerAddress()) << "gone";
    abortPeer();
    m_state = m_server ? Listening : hungUp ? Closing : Error;
    emit peerClosed();
}

void PortSocket::idleLimitReached() {
    if (m_state != Connected || !m_peer) return;
    qCWarning(lcTcp).noquote() << "port" << m_peer->localPort() << "closed the connection of"
                               << plainAddress(m_peer->peerAddress()) << "- nothing received for"
                               << m_idleMs / 1000.0 << "s";
    abortPeer();
    m_state = m_server ? Listening : Closing;
    emit peerClosed();
}

void PortSocket::dropServer() {
    if (!m_server) return;
    m_server->close();
    m_server->disconnect(this);
    m_server->deleteLater();
    m_server = nullptr;
}

void PortSocket::abortPeer() {
    if (!m_peer) return;
    QTcpSocket *s = m_peer;
    m_peer = nullptr;
    m_idle->stop();
    s->disconnect(this);
    s->abort();
    s->deleteLater();
}

void PortSocket::dropPeer() {
    if (!m_peer) return;
    m_idle->stop();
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
