#include "server/terminalserver.h"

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
        connect(s, &PortSocket::connected, this, [this, t] {
            terminalStates().setServerCaption(t, QStringLiteral("Conectado"));
            if (TerminalDispatcher *d = dispatcher(t)) d->connectionOpened();
        });
        connect(s, &PortSocket::dataArrival, this, [this, t](const QString &m) { dataArrived(t, m); });
    }
    for (int t = 1; t <= int(dispatchers_.size()); ++t)
        dispatchers_[t - 1] = std::make_unique<TerminalDispatcher>(*TerminalProfile::of(t));
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &TerminalServer::tick);
    connect(&terminalStates(), &TerminalStates::dropRequested, this, &TerminalServer::dropTerminal);
}

TerminalServer::~TerminalServer() {
    if (timer_.isActive()) serverLists().setKitchenDisplay({});
}

void TerminalServer::start() {
    for (int t = 1; t <= kTerminals; ++t) listen(t);
    services_.start();
    serverLists().setKitchenDisplay([this](const QString &message) {
        PortSocket &display = socket(kTerminals);
        return display.state() == PortSocket::Connected && display.send(message);
    });
    timer_.start();
}

PortSocket &TerminalServer::socket(int terminal) {
    return *sockets_.at(std::clamp(terminal, 1, kTerminals) - 1);
}

TerminalDispatcher *TerminalServer::dispatcher(int terminal) {
    return terminal >= 1 && terminal <= int(dispatchers_.size()) ? dispatchers_[terminal - 1].get() : nullptr;
}

void TerminalServer::listen(int terminal) {
    PortSocket &s = socket(terminal);
    if (!s.listen(terminalPort(terminal))) terminalStates().show(terminal, false, s.errorString());
}

void TerminalServer::tick() {
    for (int t = 1; t <= kTerminals; ++t) {
        if (socket(t).state() == PortSocket::Connected) {
            terminalStates().show(t, true);
            continue;
        }
        terminalStates().show(t, false);
        listen(t);
    }
}

void TerminalServer::resetTerminal(int terminal) {
    if (terminal < 1 || terminal > kTerminals) return;
    socket(terminal).close();
    terminalStates().setServerCaption(terminal, QStringLiteral("desconectado"));
    listen(terminal);
}

void TerminalServer::dropTerminal(int terminal) {
    if (terminal < 1 || terminal > kTerminals) return;
    socket(terminal).close();
    terminalStates().setServerCaption(terminal, QStringLiteral("desconectado"));
    // The dropped terminal may reconnect at once (a product save drops terminals 1 to 4 so that
    // they fetch the new list); the labels wait for the next tick.
    listen(terminal);
}

void TerminalServer::reopen(int terminal) {
    if (terminal < 1 || terminal > kTerminals) return;
    listen(terminal);
}

bool TerminalServer::sendKitchenTest() {
    PortSocket &display = socket(kTerminals);
    return display.state() == PortSocket::Connected && display.send(QStringLiteral("false"));
}

void TerminalServer::dataArrived(int terminal, const QString &message) {
    PortSocket &s = socket(terminal);
    TerminalDispatcher *d = dispatcher(terminal);
    if (!d) {
        // The kitchen display: the order list as the window's last activation built it.
        terminalEchoes().setReceived(terminal, message);
        if (message == QStringLiteral("pedidos")) s.send(serverLists().replies().lista_cozinha);
        return;
    }
    const TerminalDispatcher::Result r = d->handle(PdvDb::live(), message);
    for (const QString &reply : r.replies) s.send(reply);
}
