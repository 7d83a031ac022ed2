/*
 * Runs the socket-reset and passenger-count listeners. Text arriving on each PortSocket goes to
 * resetRequest or countRequest, which reply on that socket, update the captions the window shows
 * and emit changed so the window re-reads them. A reset closes its connection, calls reopen for a
 * named terminal and starts the single-shot pause; the pause's timeout in resetDone makes the
 * reset port listen again. stop sets a flag that both listen helpers check.
 */
#include "server/portservices.h"

#include "data/pdvdb.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/tcpports.h"

PortServices::PortServices(std::function<void(int terminal)> reopen, QObject *parent)
    : QObject(parent), reopen_(std::move(reopen)) {
    pause_.setSingleShot(true);
    pause_.setInterval(kResetPauseMs);
    connect(&pause_, &QTimer::timeout, this, &PortServices::resetDone);
    for (PortSocket *s : {&reset_, &count_})
        connect(s, &PortSocket::connected, this, [this] { setConnectionState(QStringLiteral("Conectado")); });
    connect(&reset_, &PortSocket::dataArrival, this, &PortServices::resetRequest);
    connect(&count_, &PortSocket::dataArrival, this, &PortServices::countRequest);
    // A peer that hangs up frees the port for the next one; the socket mostly listens already
    // (queued: the socket is still reporting the hang-up when this is called).
    const auto idle = [](const PortSocket &s) {
        return s.state() != PortSocket::Connected && s.state() != PortSocket::Listening;
    };
    connect(&reset_, &PortSocket::peerClosed, this, [this, idle] {
        QMetaObject::invokeMethod(
            this,
            [this, idle] {
                // The pause check leaves the reset port to resetDone while a reset is under way;
                // this runs queued, so the pause that resetRequest starts after closing is already
                // active here.
                if (!pause_.isActive() && idle(reset_)) listenReset();
            },
            Qt::QueuedConnection);
    });
    connect(&count_, &PortSocket::peerClosed, this, [this, idle] {
        QMetaObject::invokeMethod(
            this,
            [this, idle] {
                if (idle(count_)) listenCount();
            },
            Qt::QueuedConnection);
    });
}

void PortServices::start() {
    listenReset();
    listenCount();
}

void PortServices::stop() {
    stopped_ = true;
    pause_.stop();
}

void PortServices::listenReset() {
    if (!stopped_) reset_.listenAgain(servicePort(TcpService::SocketReset));
}

void PortServices::listenCount() {
    if (!stopped_) count_.listenAgain(servicePort(TcpService::PassengerCount));
}

void PortServices::setConnectionState(const QString &caption) {
    connectionState_ = caption;
    Q_EMIT changed();
}

std::optional<int> PortServices::resetTarget(const QString &request) {
    const std::optional<double> n = Parse::number(request);
    // The bounds are exclusive: "99" and "501" get nullopt. "250" lies inside but names no
    // terminal, so it gets 0: a reply but no reopen. "300" gives 3.
    if (!n || *n <= 99 || *n >= 501) return std::nullopt;
    for (int t = 1; t <= 5; ++t)
        if (*n == t * 100) return t;
    return 0;
}

void PortServices::resetRequest(const QString &request) {
    const std::optional<int> target = resetTarget(request);
    if (!target) return;
    resetPort_ = request;
    reset_.send(QStringLiteral("resetado"));
    reset_.close();
    if (*target != 0) reopen_(*target);
    Q_EMIT changed();
    // The terminal's own label is left to the supervision's next tick.
    pause_.start();
}

void PortServices::resetDone() {
    connectionState_ = QStringLiteral("desconectado");
    listenReset();
    resetPort_.clear();
    Q_EMIT changed();
}

QString PortServices::passengerCount(const Database &db) {
    // COALESCE makes an empty passagens table sum to 0 rather than null.
    const double total =
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(passageiros), 0) FROM passagens")).toDouble();
    return QStringLiteral("passa;") + Format::plainNumber(total);
}

void PortServices::countRequest(const QString &request) {
    lastCountRequest_ = request;
    if (request == QStringLiteral("passa")) {
        // The request is replaced by "valeu", so the window shows that text after a count; any
        // other text stays as it was received.
        lastCountRequest_ = QStringLiteral("valeu");
        lastCount_ = passengerCount(PdvDb::live());
        count_.send(lastCount_);
    } else if (request == QStringLiteral("desc")) {
        listenCount();
    }
    Q_EMIT changed();
}
