#pragma once
// The sockets of order terminals 1 to 4 and of the kitchen display (terminal 5), and their
// supervision. start() opens the five listeners; every 5 seconds tick() shows each connection on
// the server window and the console (state/terminalstates.h) and puts a socket that is not
// connected back to listening, so a terminal whose connection broke finds its port open again
// within one tick. Each port serves one peer at a time. What terminals 1 to 4 send is handled by
// their TerminalDispatcher, one message per read; the replies go back on the same socket. The
// kitchen display asks "pedidos" for the kitchen order list. The socket-reset and passenger-count
// services (server/portservices.h) open with the terminals.
#include <QObject>
#include <QTimer>
#include <array>
#include <memory>

#include "platform/portsocket.h"
#include "server/portservices.h"
#include "server/terminaldispatcher.h"

class TerminalServer : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTerminals = 5;
    static constexpr int kTickMs = 5000;

    explicit TerminalServer(QObject *parent = nullptr);
    ~TerminalServer() override;

    // Opens the five listeners and the two services, starts the supervision and offers the
    // kitchen display to the order printouts.
    void start();
    // The supervision of terminals 1 to 5.
    void tick();
    // The server window's reset button: drops the connection and listens again at once.
    void resetTerminal(int terminal);
    // The console's double-click and a product save: drops the connection and listens again at
    // once; the labels wait for the next tick.
    void dropTerminal(int terminal);
    // The socket-reset service: drops the connection and listens again; the labels wait for the
    // next tick.
    void reopen(int terminal);
    // Sends "false" to the kitchen display when it is connected.
    bool sendKitchenTest();

    PortSocket &socket(int terminal);
    // Terminals 1 to 4; nullptr for the kitchen display.
    TerminalDispatcher *dispatcher(int terminal);
    PortServices &services() { return services_; }
    bool isSupervising() const { return timer_.isActive(); }

  private:
    void listen(int terminal);
    void dataArrived(int terminal, const QString &message);

    std::array<PortSocket *, kTerminals> sockets_{};
    std::array<std::unique_ptr<TerminalDispatcher>, 4> dispatchers_;
    QTimer timer_;
    PortServices services_;
};
