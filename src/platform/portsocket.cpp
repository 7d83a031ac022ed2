#include "platform/portsocket.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <vector>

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

namespace {
// Milliseconds left before the deadline, at most `most` and at least 0.
int msLeft(const QDeadlineTimer &deadline, int most) {
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, most));
}

// One connection on its way out at the quit.
struct Leaving {
    PortSocket *port;
    QTcpSocket *socket;
    int fd;
    bool shut = false;       // the sending side ended: every reply is with the system
    bool peerEnded = false;  // the peer closed its side: nothing more to read
    enum class Outcome { Going, Acknowledged, Failed } outcome = Outcome::Going;
};

// Reads and drops what the peer sent. False when the connection failed.
bool dropInput(Leaving &l) {
    char dropped[4096];
    ssize_t n = 0;
    while (!l.peerEnded && (n = ::recv(l.fd, dropped, sizeof dropped, MSG_DONTWAIT)) > 0) {
    }
    if (n == 0) l.peerEnded = true;
    return n >= 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// One step that waits for nothing: the replies to the system as far as it takes them, the sending
// side ended once all are there, the input dropped, the acknowledgement looked at.
void advance(Leaving &l) {
    using Outcome = Leaving::Outcome;
    if (!l.shut) {
        QTcpSocket *s = l.socket;
        if (s->state() == QAbstractSocket::ConnectedState) s->flush();
        // A write that failed may have closed the socket, and its descriptor may be another's now.
        if (s->state() != QAbstractSocket::ConnectedState || int(s->socketDescriptor()) != l.fd) {
            l.outcome = Outcome::Failed;
            return;
        }
        if (s->bytesToWrite() == 0) {
            if (::shutdown(l.fd, SHUT_WR) != 0) {
                l.outcome = Outcome::Failed;
                return;
            }
            l.shut = true;
        }
    }
    if (!dropInput(l)) {
        l.outcome = Outcome::Failed;
        return;
    }
    if (!l.shut) return;
    // Bytes the peer has not acknowledged, the end of the sending side included.
    int unacknowledged = 0;
    if (::ioctl(l.fd, SIOCOUTQ, &unacknowledged) != 0)
        l.outcome = Outcome::Failed;
    else if (unacknowledged == 0)
        l.outcome = Outcome::Acknowledged;
}
}  // namespace

void PortSocket::stopTaking() {
    retry_->stop();
    dropServer();
    idle_->stop();
    if (peer_) peer_->disconnect(this);
}

QList<PortSocket *> PortSocket::deliverAndClose(const QList<PortSocket *> &ports,
                                                const QDeadlineTimer &deadline) {
    using Outcome = Leaving::Outcome;
    // Every port stops taking before any waits for its peer.
    for (PortSocket *p : ports) p->stopTaking();
    std::vector<Leaving> leaving;
    for (PortSocket *p : ports)
        if (p->peer_) leaving.push_back({p, p->peer_, int(p->peer_->socketDescriptor())});
    for (;;) {
        std::vector<pollfd> waiting;
        for (Leaving &l : leaving) {
            if (l.outcome == Outcome::Going && l.fd < 0) l.outcome = Outcome::Failed;
            if (l.outcome == Outcome::Going) advance(l);
            if (l.outcome != Outcome::Going) continue;
            // Room for the replies, or input to drop; an acknowledgement has no event of its own.
            const short events = short((l.shut ? 0 : POLLOUT) | (l.peerEnded ? 0 : POLLIN));
            if (events != 0) waiting.push_back({l.fd, events, 0});
        }
        const bool going = std::any_of(leaving.begin(), leaving.end(),
                                       [](const Leaving &l) { return l.outcome == Outcome::Going; });
        if (!going || deadline.hasExpired()) break;
        ::poll(waiting.data(), nfds_t(waiting.size()), msLeft(deadline, 5));
    }
    QList<PortSocket *> late;
    for (const Leaving &l : leaving) {
        if (l.outcome == Outcome::Acknowledged) continue;
        late.append(l.port);
        qCWarning(lcTcp).noquote() << "port" << l.socket->localPort() << "- the replies to"
                                   << plainAddress(l.socket->peerAddress())
                                   << "were not all acknowledged before the program ended";
    }
    for (PortSocket *p : ports) {
        p->abortPeer();
        p->close();
    }
    return late;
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

PortSocket::PortSocket(QObject *parent) : QObject(parent), idle_(new QTimer(this)), retry_(new QTimer(this)) {
    idle_->setSingleShot(true);
    connect(idle_, &QTimer::timeout, this, &PortSocket::idleLimitReached);
    retry_->setSingleShot(true);
    retry_->setInterval(kListenRetryMs);
    connect(retry_, &QTimer::timeout, this, [this] {
        if (state_ == Closed) bind(retryPort_);
    });
}

PortSocket::~PortSocket() {
    if (peer_) peer_->abort();
}

int PortSocket::localPort() const {
    if (server_) return server_->serverPort();
    if (peer_) return peer_->localPort();
    return 0;
}

QString PortSocket::peerAddress() const {
    return peer_ && state_ == Connected ? plainAddress(peer_->peerAddress()) : QString();
}

bool PortSocket::listen(int port) {
    close();
    error_.clear();
    if (port < 0 || port > 65535) {
        error_ = tr("Porta %1 inválida").arg(port);
        reportListenFailure();
        return false;
    }
    retriesLeft_ = kListenRetries;
    return bind(port);
}

bool PortSocket::bind(int port) {
    allow_ = PeerAllowList::fromSettings();
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &PortSocket::takePendingConnections);
    if (!server_->listen(QHostAddress::Any, static_cast<quint16>(port))) {
        const bool inUse = server_->serverError() == QAbstractSocket::AddressInUseError;
        error_ = tr("Porta %1 não pode ser aberta: %2").arg(port).arg(server_->errorString());
        reportListenFailure();
        dropServer();
        // Often only for a moment (a connection of the port still closing): try again soon rather
        // than at the owner's next supervision.
        if (inUse && retriesLeft_ > 0) {
            --retriesLeft_;
            retryPort_ = port;
            retry_->start();
        }
        return false;
    }
    state_ = Listening;
    error_.clear();
    loggedFailure_.clear();
    boundPort_ = server_->serverPort();
    qCDebug(lcTcp) << "listening on port" << boundPort_;
    return true;
}

bool PortSocket::listenAgain(int port) {
    return listen(port == 0 && boundPort_ > 0 ? boundPort_ : port);
}

void PortSocket::close() {
    retry_->stop();
    dropServer();
    dropPeer();
    state_ = Closed;
}

void PortSocket::closeConnection() {
    if (state_ != Connected || !peer_) return;
    qCDebug(lcTcp).noquote() << "closing the connection of" << plainAddress(peer_->peerAddress());
    dropPeer();
    state_ = server_ ? Listening : Closing;
    emit peerClosed();
}

void PortSocket::setIdleLimit(int ms) {
    idleMs_ = qMax(0, ms);
    if (state_ == Connected && idleMs_ > 0)
        idle_->start(idleMs_);
    else
        idle_->stop();
}

bool PortSocket::send(const QString &text) {
    if (state_ != Connected || !peer_) {
        error_ = tr("Nenhuma conexão aberta na porta");
        return false;
    }
    peer_->write(Cp1252::encode(text));
    if (peer_->bytesToWrite() <= kMaxUnsent) return true;
    qCWarning(lcTcp).noquote() << "port" << peer_->localPort() << "dropped"
                               << plainAddress(peer_->peerAddress()) << "- it leaves its replies unread ("
                               << peer_->bytesToWrite() << "bytes waiting)";
    abortPeer();
    state_ = server_ ? Listening : Error;
    error_ = tr("Conexão encerrada: o terminal não lê as respostas");
    emit peerClosed();
    return false;
}

void PortSocket::takePendingConnections() {
    // A handler of connected() or peerClosed() may close the port: the listener goes with it.
    while (server_) {
        QTcpSocket *s = server_->nextPendingConnection();
        if (!s) break;
        const int port = server_->serverPort();
        const QString address = plainAddress(s->peerAddress());
        if (!allow_.allows(s->peerAddress())) {
            refuse(s, port, QStringLiteral("not in tcp/allow"));
            continue;
        }
        if (state_ == Connected && peer_) {
            // One peer at a time; the same address coming again has lost its old connection, and a
            // silent one gives way, so that no device holds a port by saying nothing.
            const QString served = plainAddress(peer_->peerAddress());
            if (served == address) {
                qCWarning(lcTcp).noquote() << "port" << port << "-" << address
                                           << "connected again; its earlier connection is closed";
            } else if (giveWayMs_ > 0 && silent_.hasExpired(giveWayMs_)) {
                qCWarning(lcTcp).noquote()
                    << "port" << port << "closed the connection of" << served << "- nothing received for"
                    << silent_.elapsed() / 1000.0 << "s; it gives way to" << address;
            } else {
                refuse(s, port, QStringLiteral("a peer is already connected"));
                continue;
            }
            abortPeer();
            state_ = Listening;
            emit peerClosed();
            if (!server_ || state_ != Listening) {
                s->abort();
                continue;
            }
        }
        serve(s);
        qCDebug(lcTcp).noquote() << "port" << port << "connected to" << address;
        emit connected();
        // Bytes the peer sent before we were told of it.
        if (peer_ == s && s->bytesAvailable() > 0) readPeer();
    }
}

void PortSocket::serve(QTcpSocket *s) {
    peer_ = s;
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
    state_ = Connected;
    silent_.start();
    if (idleMs_ > 0) idle_->start(idleMs_);
}

void PortSocket::reportListenFailure() {
    // The supervision retries every few seconds: log a failure once, not at every retry.
    if (error_ == loggedFailure_) return;
    loggedFailure_ = error_;
    qCWarning(lcTcp).noquote() << error_;
}

void PortSocket::readPeer() {
    if (!peer_ || state_ != Connected) return;
    const QByteArray bytes = peer_->readAll();
    if (bytes.isEmpty()) return;
    silent_.start();
    if (idleMs_ > 0) idle_->start(idleMs_);
    emit dataArrival(Cp1252::decode(bytes));
}

void PortSocket::peerGone() {
    if (state_ != Connected || !peer_) return;
    // What came just before the hang-up is still read.
    if (peer_->bytesAvailable() > 0) readPeer();
    if (state_ != Connected || !peer_) return;
    const bool hungUp = peer_->error() == QAbstractSocket::RemoteHostClosedError ||
                        peer_->state() == QAbstractSocket::UnconnectedState;
    qCDebug(lcTcp).noquote() << "peer" << plainAddress(peer_->peerAddress()) << "gone";
    abortPeer();
    state_ = server_ ? Listening : hungUp ? Closing : Error;
    emit peerClosed();
}

void PortSocket::idleLimitReached() {
    if (state_ != Connected || !peer_) return;
    qCWarning(lcTcp).noquote() << "port" << peer_->localPort() << "closed the connection of"
                               << plainAddress(peer_->peerAddress()) << "- nothing received for"
                               << idleMs_ / 1000.0 << "s";
    abortPeer();
    state_ = server_ ? Listening : Closing;
    emit peerClosed();
}

void PortSocket::dropServer() {
    if (!server_) return;
    server_->close();
    server_->disconnect(this);
    server_->deleteLater();
    server_ = nullptr;
}

void PortSocket::abortPeer() {
    if (!peer_) return;
    QTcpSocket *s = peer_;
    peer_ = nullptr;
    idle_->stop();
    s->disconnect(this);
    s->abort();
    s->deleteLater();
}

void PortSocket::dropPeer() {
    if (!peer_) return;
    idle_->stop();
    QTcpSocket *s = peer_;
    peer_ = nullptr;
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
