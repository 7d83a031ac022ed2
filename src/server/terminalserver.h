#pragma once
// The sockets of order terminals 1 to 4 and of the kitchen display (terminal 5), and their
// supervision. start() opens the five listeners; a terminal that hangs up finds its port listening
// again at once, and one that comes back from the address it was served from replaces its old
// connection. Every 5 seconds tick() shows each connection on the server window and the console
// (state/terminalstates.h) and opens again a socket that neither listens nor serves (a failed bind,
// a console drop); a listener is left open. Each port serves one peer at a time. A terminal's
// connection from which nothing comes for tcp/idle_limit (pdv.ini) is closed, and one silent for
// kGiveWayMs gives way to a terminal from another allowed address; the kitchen display, which
// waits for the orders pushed to it, has neither. Reads are joined and cut into whole messages
// (server/messageframing.h); a connection on which a message was dropped is closed; what terminals 1 to 4
// send is handled by their TerminalDispatcher and the replies go back on the same socket. The kitchen display
// asks "pedidos" for the kitchen order list. The socket-reset and passenger-count services
// (server/portservices.h) open with the terminals.
#include <QObject>
#include <QTimer>
#include <array>
#include <memory>

#include "platform/portsocket.h"
#include "server/messageframing.h"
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
    // The program's quit: first nothing more is taken from any port (no listening, no reading, no
    // waiting message handled, no port opened again), then every reply already written reaches its
    // peer before the connections close, within kQuitDeliveryMs for all of them together (they
    // are waited for at once, not one after another). So an order stored before the quit is
    // always answered. The server serves no more afterwards.
    static constexpr int kQuitDeliveryMs = 2000;
    void endServing();
    // endServing() of every server started and still there (the program has one).
    static void endServingAll();
    // How long cut messages wait for their rest (tests use short waits). The waits are precise
    // timers: never shorter than said.
    void setFramingWaits(const MessageFramer::Waits &waits);
    // A terminal's connection that has sent nothing for this long gives way to a connection from
    // another allowed address; a port takes it when it opens (tests use a short one).
    static constexpr int kGiveWayMs = 10000;
    void setGiveWayMs(int ms) { giveWayMs_ = ms; }

    PortSocket &socket(int terminal);
    // Terminals 1 to 4; nullptr for the kitchen display.
    TerminalDispatcher *dispatcher(int terminal);
    PortServices &services() { return services_; }
    bool isSupervising() const { return timer_.isActive(); }

  private:
    void listen(int terminal);
    void dataArrived(int terminal, const QString &chunk);
    void handleMessage(int terminal, const QString &message);
    void waitEnded(int terminal);
    void restartWait(int terminal);
    // The connection ended or was dropped: what waited for its rest goes.
    void dropPending(int terminal);
    // The framing dropped a message: the connection it came on ends.
    void closeConnection(int terminal);
    // Logs what the framing dropped; `why` words a dropped message.
    void reportDropped(int terminal, const MessageFramer::Expired &e, const QString &why) const;
    void report(int terminal, const QString &what) const;

    std::array<PortSocket *, kTerminals> sockets_{};
    std::array<std::unique_ptr<MessageFramer>, kTerminals> framers_;
    std::array<QTimer *, kTerminals> waits_{};
    std::array<QString, kTerminals> peers_;  // the address of the peer last accepted
    std::array<std::unique_ptr<TerminalDispatcher>, 4> dispatchers_;
    int giveWayMs_ = kGiveWayMs;
    bool ended_ = false;  // endServing() ran
    QTimer timer_;
    PortServices services_;
};
