/*
 * Runs the five terminal ports. Each terminal t has a socket, a message framer and a single-shot
 * wait timer at index t - 1; terminals 1 to 4 also have a dispatcher built from their profile. A
 * chunk read from a socket goes through dataArrived() into the framer; whole messages go to
 * handleMessage() and the dispatcher, and replies go back on the same socket. A wait timer that
 * runs out hands the cut message back to the framer through waitEnded(). endServing() sets ended_,
 * which listen() checks, so nothing reopens during the final delivery.
 */
#include "server/terminalserver.h"

#include <QDeadlineTimer>
#include <algorithm>

#include "data/pdvdb.h"
#include "platform/tcpports.h"
#include "server/terminalechoes.h"
#include "state/serverlists.h"
#include "state/terminalstates.h"

TerminalServer::TerminalServer(QObject *parent)
    : QObject(parent), services_([this](int terminal) { reopen(terminal); }) {
    for (int t = 1; t <= kTerminals; ++t) {
        auto *s = new PortSocket(this);
        sockets_[t - 1] = s;
        // Terminal 5 is framed as the kitchen display, terminal 4 as TerminalDeckOnly, and
        // terminals 1 to 3 as plain terminals.
        framers_[t - 1] =
            std::make_unique<MessageFramer>(t == kTerminals ? MessageFramer::Peer::KitchenDisplay
                                            : t == 4        ? MessageFramer::Peer::TerminalDeckOnly
                                                            : MessageFramer::Peer::Terminal);
        auto *wait = new QTimer(this);
        wait->setSingleShot(true);
        // Never short: a coarse timer may end up to 5 % early, and drop a rest that came in time.
        wait->setTimerType(Qt::PreciseTimer);
        connect(wait, &QTimer::timeout, this, [this, t] { waitEnded(t); });
        waits_[t - 1] = wait;
        connect(s, &PortSocket::connected, this, [this, t] {
            // The address is kept for report(), so later warnings name the peer last accepted.
            peers_[t - 1] = socket(t).peerAddress();
            terminalStates().setServerCaption(t, QStringLiteral("Conectado"));
            if (TerminalDispatcher *d = dispatcher(t)) d->connectionOpened(peers_[t - 1]);
        });
        connect(s, &PortSocket::dataArrival, this, [this, t](const QString &m) { dataArrived(t, m); });
        // A terminal that hung up finds its port listening again at once (queued: the socket is
        // still reporting the hang-up when this is called); the socket mostly listens already.
        connect(s, &PortSocket::peerClosed, this, [this, t] {
            // A partial message from the closed connection is reported and dropped first, so its
            // rest cannot join the next peer's data.
            dropPending(t);
            QMetaObject::invokeMethod(
                this,
                [this, t] {
                    const PortSocket::State st = socket(t).state();
                    // Listens only if, by the time the queued call runs, the socket has neither
                    // started listening again nor taken a new peer.
                    if (st != PortSocket::Connected && st != PortSocket::Listening) listen(t);
                },
                Qt::QueuedConnection);
        });
    }
    // The bound is dispatchers_.size(), which is 4, so the kitchen display gets no dispatcher and
    // dispatcher(5) returns nullptr.
    for (int t = 1; t <= int(dispatchers_.size()); ++t) {
        dispatchers_[t - 1] = std::make_unique<TerminalDispatcher>(*TerminalProfile::of(t));
        // Whatever a dispatcher sends through this callback is written straight to its own
        // terminal's socket.
        dispatchers_[t - 1]->setImmediateSender([this, t](const QString &reply) { socket(t).send(reply); });
    }
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &TerminalServer::tick);
    connect(&terminalStates(), &TerminalStates::dropRequested, this, &TerminalServer::dropTerminal);
}

namespace {
// The registry used by endServingAll(). start() adds a server and the destructor removes it, so a
// destroyed server is never reached through it.
QList<TerminalServer *> &startedServers() {
    static QList<TerminalServer *> servers;
    return servers;
}
}  // namespace

TerminalServer::~TerminalServer() {
    startedServers().removeAll(this);
    if (timer_.isActive()) serverLists().setKitchenDisplay({});
}

void TerminalServer::endServingAll() {
    for (TerminalServer *server : startedServers()) server->endServing();
}

void TerminalServer::endServing() {
    // Runs only once. ended_ also stops listen() from opening any port afterwards.
    if (ended_) return;
    ended_ = true;
    timer_.stop();
    // The wait timers stop first, so no cut message is handed on during the final delivery.
    for (QTimer *wait : waits_) wait->stop();
    services_.stop();
    QList<PortSocket *> all;
    for (int t = 1; t <= kTerminals; ++t) all.append(&socket(t));
    all << &services_.resetSocket() << &services_.countSocket();
    // Every port stops taking before any waits, and all wait together: a terminal that does not
    // read holds up no other one's replies.
    PortSocket::deliverAndClose(all, QDeadlineTimer(kQuitDeliveryMs));
}

void TerminalServer::start() {
    if (!startedServers().contains(this)) startedServers().append(this);
    for (int t = 1; t <= kTerminals; ++t) listen(t);
    services_.start();
    serverLists().setKitchenDisplay([this](const QString &message) {
        PortSocket &display = socket(kTerminals);
        return display.state() == PortSocket::Connected && display.send(message);
    });
    timer_.start();
}

PortSocket &TerminalServer::socket(int terminal) {
    // Out-of-range numbers are clamped: socket(0) returns terminal 1's socket and socket(9) the
    // kitchen display's, so no call indexes outside the array.
    return *sockets_.at(std::clamp(terminal, 1, kTerminals) - 1);
}

TerminalDispatcher *TerminalServer::dispatcher(int terminal) {
    return terminal >= 1 && terminal <= int(dispatchers_.size()) ? dispatchers_[terminal - 1].get() : nullptr;
}

void TerminalServer::setFramingWaits(const MessageFramer::Waits &waits) {
    for (const auto &f : framers_) f->setWaits(waits);
}

void TerminalServer::listen(int terminal) {
    if (ended_) return;
    PortSocket &s = socket(terminal);
    // Terminals 1 to 4 get the idle limit and the give-way time. The kitchen display has no
    // dispatcher, so both are 0 for it.
    s.setIdleLimit(dispatcher(terminal) ? terminalIdleLimitMs() : 0);
    s.setGiveWayAfter(dispatcher(terminal) ? giveWayMs_ : 0);
    // A failed listen shows the socket's error on the terminal's state, and the next tick() tries
    // again.
    if (!s.listenAgain(terminalPort(terminal))) terminalStates().show(terminal, false, s.errorString());
}

void TerminalServer::tick() {
    // A listener is left open: only a socket that neither listens nor serves is opened again.
    for (int t = 1; t <= kTerminals; ++t) {
        const PortSocket::State st = socket(t).state();
        if (st == PortSocket::Connected) {
            terminalStates().show(t, true);
            continue;
        }
        if (st == PortSocket::Listening) {
            terminalStates().show(t, false);
            continue;
        }
        // A socket in any other state is listened on again. Its state is shown at once only if
        // listening succeeded; on failure, listen() has already shown the error.
        listen(t);
        if (socket(t).state() == PortSocket::Listening) terminalStates().show(t, false);
    }
}

void TerminalServer::resetTerminal(int terminal) {
    if (terminal < 1 || terminal > kTerminals) return;
    // The framer's pending rest is reported and cleared before the socket closes.
    dropPending(terminal);
    socket(terminal).close();
    terminalStates().setServerCaption(terminal, QStringLiteral("desconectado"));
    listen(terminal);
}

void TerminalServer::dropTerminal(int terminal) {
    if (terminal < 1 || terminal > kTerminals) return;
    dropPending(terminal);
    socket(terminal).close();
    terminalStates().setServerCaption(terminal, QStringLiteral("desconectado"));
    // The dropped terminal may reconnect at once (a product save drops terminals 1 to 4 so that
    // they fetch the new list); the labels wait for the next tick.
    listen(terminal);
}

// Unlike the two drop paths, this neither closes the socket nor changes the caption.
void TerminalServer::reopen(int terminal) {
    if (terminal < 1 || terminal > kTerminals) return;
    dropPending(terminal);
    listen(terminal);
}

bool TerminalServer::sendKitchenTest() {
    PortSocket &display = socket(kTerminals);
    // Returns false when the display is not connected or the send fails.
    return display.state() == PortSocket::Connected && display.send(QStringLiteral("false"));
}

void TerminalServer::dataArrived(int terminal, const QString &chunk) {
    MessageFramer &f = *framers_[terminal - 1];
    const MessageFramer::Taken taken = f.add(chunk);
    // The framer gave up on a cut message because what followed did not complete it. The
    // connection closes, and none of taken.messages is handled.
    if (taken.close) {
        report(terminal, QStringLiteral("mensagem incompleta descartada, o que veio depois não a completa; "
                                        "conexão encerrada: ") +
                             TerminalText::forLog(taken.dropped));
        closeConnection(terminal);
        return;
    }
    // A dropped rest followed by a whole message is only reported. The connection stays open and
    // the messages are handled.
    if (!taken.dropped.isEmpty())
        report(terminal, QStringLiteral("mensagem incompleta descartada, seguida de outra mensagem: ") +
                             TerminalText::forLog(taken.dropped));
    for (const QString &message : taken.messages) handleMessage(terminal, message);
    // Restarted only after the messages are handled, so the timer follows the framer's current
    // state.
    restartWait(terminal);
}

void TerminalServer::restartWait(int terminal) {
    // waitMs() returns zero when nothing is waiting for its rest, so the timer stops instead of
    // firing on an empty framer.
    if (const int ms = framers_[terminal - 1]->waitMs())
        waits_[terminal - 1]->start(ms);
    else
        waits_[terminal - 1]->stop();
}

void TerminalServer::waitEnded(int terminal) {
    MessageFramer &f = *framers_[terminal - 1];
    // expire() may still yield a completed message. It is handled before any close, so its replies
    // are written before the connection ends.
    const MessageFramer::Expired e = f.expire();
    reportDropped(terminal, e,
                  QStringLiteral("mensagem incompleta descartada após %1 ms, conexão encerrada: ")
                      .arg(f.waits().cutMs));
    if (e.message) handleMessage(terminal, *e.message);
    if (e.close)
        closeConnection(terminal);
    else
        restartWait(terminal);
}

void TerminalServer::closeConnection(int terminal) {
    // What follows on this connection may be the rest of what was dropped, and a rest can read as
    // a request of its own: nothing more is read from it. The terminal sees the close and sends
    // again on a new connection.
    waits_[terminal - 1]->stop();
    socket(terminal).closeConnection();
    // The framer is cleared after the close, so nothing left over from this connection is handled
    // later.
    framers_[terminal - 1]->clear();
}

void TerminalServer::dropPending(int terminal) {
    waits_[terminal - 1]->stop();
    // clear() returns what it discarded, so the report names the bytes that were lost.
    reportDropped(terminal, framers_[terminal - 1]->clear(),
                  QStringLiteral("conexão encerrada no meio de uma mensagem, descartada: "));
}

void TerminalServer::reportDropped(int terminal, const MessageFramer::Expired &e, const QString &why) const {
    // A refused read is reported with its size, the kMaxMessage limit and whether the connection
    // ends.
    if (e.refusedBytes > 0)
        report(terminal, QStringLiteral("mensagem de %1 bytes recusada (limite %2)%3")
                             .arg(e.refusedBytes)
                             .arg(MessageFramer::kMaxMessage)
                             .arg(e.close ? QStringLiteral(", conexão encerrada") : QString()));
    // The dropped text goes through forLog(), so control characters are blanked, sales codes
    // masked and overlong text cut.
    if (!e.dropped.isEmpty()) report(terminal, why + TerminalText::forLog(e.dropped));
}

void TerminalServer::report(int terminal, const QString &what) const {
    qCWarning(lcTcp).noquote()
        << QStringLiteral("terminal %1 (%2): ").arg(terminal).arg(peers_[terminal - 1]) + what;
}

void TerminalServer::handleMessage(int terminal, const QString &message) {
    PortSocket &s = socket(terminal);
    TerminalDispatcher *d = dispatcher(terminal);
    if (!d) {
        // The kitchen display: the order list as the window's last activation built it.
        terminalEchoes().setReceived(terminal, message);
        // Only the exact word 'pedidos' gets a reply; any other message is echoed and goes
        // unanswered.
        if (message == QStringLiteral("pedidos")) s.send(serverLists().replies().kitchenOrderList);
        return;
    }
    // Terminal requests go to the dispatcher against the live database, and each returned reply is
    // sent in order.
    const TerminalDispatcher::Result r = d->handle(PdvDb::live(), message);
    for (const QString &reply : r.replies) s.send(reply);
}
