#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <list>

#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/inisettings.h"
#include "server/terminalserver.h"
#include "support/wait.h"
#include "terminal_fixture.h"

namespace {
// Keeps the warnings of the TCP category (what pdv.log gets) while a test runs.
QStringList *capturedWarnings = nullptr;
void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (capturedWarnings && type == QtWarningMsg && QByteArray(context.category) == "pdv.tcp")
        capturedWarnings->append(text);
}
struct CaptureWarnings {
    QStringList lines;
    QtMessageHandler previous;
    CaptureWarnings() : previous(qInstallMessageHandler(captureHandler)) { capturedWarnings = &lines; }
    ~CaptureWarnings() {
        capturedWarnings = nullptr;
        qInstallMessageHandler(previous);
    }
};

void pause(int ms) {
    runEventsFor(ms);
}

// A terminal on loopback.
struct Peer {
    QTcpSocket socket;
    QByteArray received;
    bool connectTo(int port, const QHostAddress &from = {}) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        if (!from.isNull()) socket.bind(from);
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    // Sends one message and waits until `bytes` bytes of reply have come.
    QByteArray ask(const QString &message, int bytes) {
        received.clear();
        socket.write(Cp1252::encode(message));
        waitUntil([&] { return received.size() >= bytes; });
        return received;
    }
};

class TerminalServerTest : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        for (TcpService s :
             {TcpService::Terminal1, TcpService::Terminal2, TcpService::Terminal3, TcpService::Terminal4,
              TcpService::KitchenDisplay, TcpService::SocketReset, TcpService::PassengerCount})
            IniSettings::setValue(servicePortKey(s), 0);  // any free port
        server.start();
    }
    int port(int terminal) { return server.socket(terminal).localPort(); }
    TerminalServer server;
};
}  // namespace

TEST_F(TerminalServerTest, TerminalsTalkOverTheirPortsInWindows1252) {
    ASSERT_TRUE(server.isSupervising());
    Peer t1, t2;
    ASSERT_TRUE(t1.connectTo(port(1)));
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Connected; }));
    EXPECT_EQ(terminalStates().serverLabel(1).caption, "Conectado");
    EXPECT_EQ(terminalStates().consoleLabel(1).caption, "");  // left to the next tick

    // "C" is answered twice; the name travels as Windows-1252 bytes.
    const QByteArray expected = "true;CONCEI\xC7\xC3O;false";
    EXPECT_EQ(t1.ask("C;14", expected.size()), expected);
    EXPECT_EQ(t1.ask("P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0x", 2), "ok");
    EXPECT_EQ(count("consumo"), 3);

    ASSERT_TRUE(t2.connectTo(port(2)));
    EXPECT_EQ(t2.ask("oi", 10), "estou aqui");
    EXPECT_EQ(serverLists().list(2).last(), "14:05:09;oi");
}

TEST_F(TerminalServerTest, OnePeerPerPortAndTheTickListensAgainAfterAPeerWent) {
    Peer first;
    ASSERT_TRUE(first.connectTo(port(1)));
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Connected; }));
    EXPECT_EQ(server.socket(1).localPort() > 0, true);

    server.tick();
    EXPECT_EQ(terminalStates().consoleLabel(1), (TerminalLabel{"Conectado", TerminalLabel::Colour::Green}));
    EXPECT_EQ(terminalStates().serverLabel(2), (TerminalLabel{"desconectado", TerminalLabel::Colour::Red}));
    EXPECT_EQ(server.socket(2).state(), PortSocket::Listening);

    // A hang-up finds the same port listening again at once, before any tick.
    const int before = port(1);
    first.socket.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Listening; }));
    EXPECT_EQ(port(1), before);
    server.tick();
    EXPECT_EQ(terminalStates().consoleLabel(1), (TerminalLabel{"desconectado", TerminalLabel::Colour::Red}));

    // The tick leaves a listener alone: a terminal connecting just as it runs is not cut off.
    Peer again;
    QObject::connect(&again.socket, &QTcpSocket::readyRead,
                     [&again] { again.received += again.socket.readAll(); });
    again.socket.connectToHost(QHostAddress::LocalHost, quint16(port(1)));
    server.tick();
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Connected; }));
    EXPECT_EQ(again.ask("oi", 10), "estou aqui");
}

TEST_F(TerminalServerTest, ATerminalThatHangsUpAndComesBackAtOnceIsServedAtOnce) {
    // The supervision's tick, which opened a closed port again, must play no part.
    for (int i = 0; i < 30; ++i) {
        Peer t1;
        ASSERT_TRUE(t1.connectTo(port(1))) << i;
        QElapsedTimer answered;
        answered.start();
        EXPECT_EQ(t1.ask("oi", 10), "estou aqui") << i;
        EXPECT_LT(answered.elapsed(), 1000) << i;
        if (i % 2) server.dropTerminal(1);  // the console's drop: the port is bound afresh
    }
}

TEST_F(TerminalServerTest, ASilentPeerLosesThePortAndAReturningAddressReplacesItsConnection) {
    IniSettings::setValue("tcp/idle_limit", "0.3");
    server.resetTerminal(1);  // listening again reads the limit
    server.resetTerminal(5);
    CaptureWarnings warnings;
    Peer squatter, display;
    ASSERT_TRUE(squatter.connectTo(port(1)));
    ASSERT_TRUE(display.connectTo(port(5)));
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Connected; }));
    {
        Peer refused;
        refused.connectTo(port(1), QHostAddress("127.0.0.2"));
        EXPECT_TRUE(waitUntil([&] { return refused.socket.state() == QAbstractSocket::UnconnectedState; }));
    }
    // Nothing said within the limit: the terminal's port is free again; the kitchen display, which
    // waits for its orders, keeps its connection.
    EXPECT_TRUE(waitUntil([&] { return squatter.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server.socket(1).state(), PortSocket::Listening);
    EXPECT_EQ(display.socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(server.socket(5).state(), PortSocket::Connected);
    ASSERT_FALSE(warnings.lines.isEmpty());
    EXPECT_TRUE(warnings.lines.last().contains("nothing received")) << warnings.lines.last().toStdString();

    // A terminal that lost its link comes back from its address before the old connection ended:
    // the new one is served, and the order the old one left cut is stored nowhere. A limit no loaded
    // machine reaches here, so that only the replacing is logged.
    IniSettings::setValue("tcp/idle_limit", "60");
    server.resetTerminal(1);
    Peer before, after;
    ASSERT_TRUE(before.connectTo(port(1), QHostAddress("127.0.0.2")));
    EXPECT_EQ(before.ask("oi", 10), "estou aqui");
    before.socket.write("P;a;b;12;1;COCA;Sem");
    ASSERT_TRUE(waitUntil(
        [&] { return terminalEchoes().echo(1).received == "oi" && before.socket.bytesToWrite() == 0; }));
    runEventsFor(50);
    warnings.lines.clear();
    ASSERT_TRUE(after.connectTo(port(1), QHostAddress("127.0.0.2")));
    EXPECT_EQ(after.ask("P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0x", 2), "ok");
    EXPECT_TRUE(waitUntil([&] { return before.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(count("consumo"), 3);
    ASSERT_EQ(warnings.lines.size(), 2) << warnings.lines.join(" | ").toStdString();
    EXPECT_TRUE(warnings.lines[0].contains("connected again")) << warnings.lines[0].toStdString();
    EXPECT_TRUE(warnings.lines[1].contains("conexão encerrada no meio de uma mensagem"))
        << warnings.lines[1].toStdString();
}

TEST_F(TerminalServerTest, ASilentPeerGivesWayToAnotherAddressAndATalkingOneKeepsThePort) {
    server.setGiveWayMs(300);  // 10 s on deck
    server.resetTerminal(1);   // the port takes it when it opens, as at the program's start
    CaptureWarnings warnings;
    Peer other;
    ASSERT_TRUE(other.connectTo(port(1), QHostAddress("127.0.0.5")));
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Connected; }));
    // While it talks, the terminal is refused as before.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(other.ask("oi", 10), "estou aqui");
        pause(100);
    }
    {
        Peer refused;
        refused.connectTo(port(1));
        EXPECT_TRUE(waitUntil([&] { return refused.socket.state() == QAbstractSocket::UnconnectedState; }));
    }
    EXPECT_EQ(other.ask("oi", 10), "estou aqui");
    // Silent past its time, it gives way.
    pause(400);
    Peer terminal;
    ASSERT_TRUE(terminal.connectTo(port(1)));
    EXPECT_EQ(terminal.ask("oi", 10), "estou aqui");
    EXPECT_TRUE(waitUntil([&] { return other.socket.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_FALSE(warnings.lines.isEmpty());
    EXPECT_TRUE(warnings.lines.last().contains("closed the connection of 127.0.0.5"))
        << warnings.lines.last().toStdString();
    EXPECT_TRUE(warnings.lines.last().contains("gives way to 127.0.0.1"))
        << warnings.lines.last().toStdString();
}

TEST_F(TerminalServerTest, ResetAndDropCloseTheConnection) {
    Peer peer;
    ASSERT_TRUE(peer.connectTo(port(1)));
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Connected; }));
    server.resetTerminal(1);  // the button: listening again at once
    EXPECT_EQ(server.socket(1).state(), PortSocket::Listening);
    EXPECT_EQ(terminalStates().serverLabel(1).caption, "desconectado");
    EXPECT_TRUE(waitUntil([&] { return peer.socket.state() == QAbstractSocket::UnconnectedState; }));

    Peer second;
    ASSERT_TRUE(second.connectTo(port(1)));
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Connected; }));
    terminalStates().requestDrop(1);  // the console's double-click: listening again at once
    EXPECT_EQ(server.socket(1).state(), PortSocket::Listening);
    EXPECT_TRUE(waitUntil([&] { return second.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(terminalStates().consoleLabel(1).caption, "");  // the labels wait for the next tick
}

TEST_F(TerminalServerTest, TheKitchenDisplayGetsTheTestAndTheOrders) {
    EXPECT_FALSE(server.sendKitchenTest());
    Peer display;
    ASSERT_TRUE(display.connectTo(port(5)));
    ASSERT_TRUE(waitUntil([&] { return server.socket(5).state() == PortSocket::Connected; }));
    ASSERT_TRUE(server.sendKitchenTest());
    EXPECT_TRUE(waitUntil([&] { return display.received == "false"; }));

    display.received.clear();
    Peer t1;
    ASSERT_TRUE(t1.connectTo(port(1)));
    EXPECT_EQ(t1.ask("P;a;b;12;1;BATATA;Sem;sem;bor;JOAO;0x", 2), "ok");
    EXPECT_TRUE(waitUntil([&] { return display.received == "P 12;1; 1 - BATATA/"; }))
        << display.received.data();
}

TEST_F(TerminalServerTest, TerminalsThreeAndFourAndTheKitchenDisplayTalkOverTheirPorts) {
    Peer t3, t4, display;
    ASSERT_TRUE(t3.connectTo(port(3)));
    ASSERT_TRUE(t4.connectTo(port(4)));
    const QByteArray states = "true;ANA;true;BETO;";
    EXPECT_EQ(t3.ask("C;12", states.size()), states);
    const QByteArray lines = "XX,1;2 - SUCO;12>,2;1 - PIZZA;38>55,00>";
    EXPECT_EQ(t4.ask("X;12", lines.size()), lines);
    EXPECT_EQ(t4.ask("z", 2), "na");

    ReplyLists r = serverLists().replies();
    r.kitchenOrderList = "LC;1;12;JOAO;)";
    serverLists().setReplies(r);
    ASSERT_TRUE(display.connectTo(port(5)));
    display.socket.write("Pedidos");  // letter case counts: no reply
    ASSERT_TRUE(waitUntil([&] { return terminalEchoes().echo(5).received == "Pedidos"; }));
    EXPECT_EQ(display.ask("pedidos", 14), "LC;1;12;JOAO;)");
}

namespace {
class PortServicesTest : public TerminalServerTest {
  protected:
    PortServices &services() { return server.services(); }
    int resetPort() { return services().resetSocket().localPort(); }
    int countPort() { return services().countSocket().localPort(); }
    // Sends a message the service answers with silence, and waits until the service has read it.
    static void tell(Peer &peer, PortSocket &service, const QByteArray &message) {
        int arrivals = 0;
        QObject guard;
        QObject::connect(&service, &PortSocket::dataArrival, &guard, [&] { ++arrivals; });
        peer.socket.write(message);
        EXPECT_TRUE(waitUntil([&] { return arrivals == 1; })) << message.data();
    }
};
}  // namespace

TEST_F(PortServicesTest, ResetTargets) {
    const struct {
        QString request;
        std::optional<int> target;
    } cases[] = {{"100", 1}, {"300", 3},  {"500", 5},  {"150", 0}, {"300,0", 3},
                 {"99", {}}, {"501", {}}, {"abc", {}}, {"", {}},   {"3OO", {}}};
    for (const auto &c : cases)
        EXPECT_EQ(PortServices::resetTarget(c.request), c.target) << c.request.toStdString();
}

TEST_F(PortServicesTest, AResetRequestDropsTheNamedTerminalAndTheServiceListensAgainAfterThePause) {
    Peer t3, reset;
    ASSERT_TRUE(t3.connectTo(port(3)));
    ASSERT_TRUE(waitUntil([&] { return server.socket(3).state() == PortSocket::Connected; }));
    ASSERT_TRUE(reset.connectTo(resetPort()));
    ASSERT_TRUE(waitUntil([&] { return services().connectionState() == "Conectado"; }));

    for (const QByteArray out : {"99", "501", "abc"}) tell(reset, services().resetSocket(), out);
    EXPECT_TRUE(reset.received.isEmpty());
    EXPECT_EQ(services().resetSocket().state(), PortSocket::Connected);

    EXPECT_EQ(reset.ask("300", 8), "resetado");
    EXPECT_EQ(services().resetPort(), "300");
    EXPECT_TRUE(services().resetPending());
    EXPECT_TRUE(waitUntil([&] { return reset.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(waitUntil([&] { return t3.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server.socket(3).state(), PortSocket::Listening);
    EXPECT_EQ(terminalStates().serverLabel(3).caption, "Conectado");  // left to the next tick

    ASSERT_TRUE(waitUntil([&] { return services().resetSocket().state() == PortSocket::Listening; }));
    EXPECT_EQ(services().connectionState(), "desconectado");
    EXPECT_EQ(services().resetPort(), "");

    // A number in the range that names no terminal still gets its reply.
    Peer again;
    ASSERT_TRUE(again.connectTo(resetPort()));
    EXPECT_EQ(again.ask("150", 8), "resetado");

    // A peer that hangs up without a request finds 9091 listening again at once, on its port.
    ASSERT_TRUE(waitUntil([&] { return services().resetSocket().state() == PortSocket::Listening; }));
    const int before = resetPort();
    Peer silent;
    ASSERT_TRUE(silent.connectTo(before));
    ASSERT_TRUE(waitUntil([&] { return services().resetSocket().state() == PortSocket::Connected; }));
    silent.socket.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return services().resetSocket().state() == PortSocket::Listening; }));
    EXPECT_EQ(resetPort(), before);
    Peer next;
    ASSERT_TRUE(next.connectTo(before));
    EXPECT_EQ(next.ask("300", 8), "resetado");
}

TEST_F(PortServicesTest, ThePassengerCountAnswersUntilDescOrAHangUp) {
    // full fare 2, 3 and 1 in the fixture, whatever the other kinds
    Peer count;
    ASSERT_TRUE(count.connectTo(countPort()));
    tell(count, services().countSocket(), "PASSA");
    EXPECT_EQ(services().lastCountRequest(), "PASSA");
    EXPECT_EQ(count.ask("passa", 7), "passa;6");
    EXPECT_EQ(services().lastCountRequest(), "valeu");
    ASSERT_TRUE(exec("INSERT INTO passagens (comanda, passageiros) VALUES (30, 4)"));
    EXPECT_EQ(count.ask("passa", 8), "passa;10");
    EXPECT_EQ(services().lastCount(), "passa;10");

    tell(count, services().countSocket(), "desc");
    EXPECT_TRUE(waitUntil([&] { return count.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(services().countSocket().state(), PortSocket::Listening);

    // A peer that hangs up without "desc" frees the port as well.
    Peer second;
    ASSERT_TRUE(second.connectTo(countPort()));
    ASSERT_TRUE(waitUntil([&] { return services().countSocket().state() == PortSocket::Connected; }));
    second.socket.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return services().countSocket().state() == PortSocket::Listening; }));
    Peer third;
    ASSERT_TRUE(third.connectTo(countPort()));
    EXPECT_EQ(third.ask("passa", 8), "passa;10");

    ASSERT_TRUE(exec("DELETE FROM passagens"));
    EXPECT_EQ(third.ask("passa", 7), "passa;0");
}

namespace {
// Reads as a terminal sends them, with a pause between them, and what they must give. An empty
// read stands for the terminal connecting again once it has seen its connection closed; the
// replies are those of all its connections.
struct FramingCase {
    const char *what;
    int terminal;
    QList<QByteArray> reads;
    int pauseMs;
    QByteArray replies;
    int messages;             // lines added to the terminal's message log: the requests run
    int consumo;              // rows added
    int passagens;            // rows added
    QStringList warnings;     // pdv.log lines containing these, in order
    bool resetAfter = false;  // the peer resets the connection after its reads
};

// Cuts a message into pieces before each of the given texts.
QList<QByteArray> cut(const QByteArray &message, const QList<QByteArray> &before) {
    QList<QByteArray> pieces;
    qsizetype from = 0;
    for (const QByteArray &b : before) {
        const qsizetype at = message.indexOf(b, from + 1);
        pieces.append(message.mid(from, at - from));
        from = at;
    }
    pieces.append(message.mid(from));
    return pieces;
}

class FramingTest : public TerminalServerTest {
  protected:
    // A tenth of the program's waits, so that each pause of the cases means what a pause ten
    // times as long means on deck; the quiet after a drop half of the program's, for a margin.
    static constexpr MessageFramer::Waits kWaits{50, 1000, 500};

    void SetUp() override {
        TerminalServerTest::SetUp();
        server.setFramingWaits(kWaits);
        // An unsettled line that a fragment read as "m;14;" would delete.
        ASSERT_TRUE(
            exec("INSERT INTO consumo (codigo, ticketconsumo, produto, quantidade) VALUES "
                 "(14, '12', 'BATATA', 1)"));
        // Message logs with lines already, so that each message adds one.
        for (int t = 1; t <= 4; ++t)
            for (int i = 0; i < 2; ++i) serverLists().logLine(t, "08:00:00;inicio");
    }

    void run(const FramingCase &c) {
        // The fixed clock moves as the time on deck stands: a second from the case before, ten times
        // each pause. Keep-alives and unknown messages are logged once a second.
        clock.advance(1);
        CaptureWarnings warnings;
        const int consumo = count("consumo"), passagens = count("passagens");
        const qsizetype logged = serverLists().list(c.terminal).size();
        ASSERT_TRUE(waitUntil([&] { return server.socket(c.terminal).state() == PortSocket::Listening; }))
            << c.what;
        std::list<Peer> peers(1);
        ASSERT_TRUE(peers.back().connectTo(port(c.terminal))) << c.what;
        for (const QByteArray &read : c.reads) {
            if (&read != &c.reads.first()) {
                pause(c.pauseMs);
                clock.set(Clock::now().addMSecs(10 * c.pauseMs));
            }
            if (read.isEmpty()) {
                // The terminal sends again only once it has seen the close.
                Peer &last = peers.back();
                ASSERT_TRUE(waitUntil([&] {
                    return last.socket.state() == QAbstractSocket::UnconnectedState;
                })) << c.what
                    << ": the connection was not closed";
                ASSERT_TRUE(peers.emplace_back().connectTo(port(c.terminal))) << c.what;
                continue;
            }
            peers.back().socket.write(read);
            peers.back().socket.flush();
        }
        Peer &peer = peers.back();
        const auto received = [&] {
            QByteArray all;
            for (const Peer &p : peers) all += p.received;
            return all;
        };
        if (c.resetAfter) {
            // Only once the server has the piece.
            waitUntil([&] { return peer.socket.bytesToWrite() == 0; });
            pause(50);
            peer.socket.abort();
        } else {
            waitUntil(
                [&] {
                    return received().size() >= c.replies.size() &&
                           warnings.lines.size() >= c.warnings.size();
                },
                kWaits.cutMs + kWaits.quietMs + 1500);
            pause(20);
            EXPECT_EQ(received(), c.replies) << c.what;
            for (Peer &p : peers) p.socket.disconnectFromHost();
        }
        ASSERT_TRUE(waitUntil([&] { return server.socket(c.terminal).state() == PortSocket::Listening; }))
            << c.what;
        EXPECT_EQ(serverLists().list(c.terminal).size() - logged, c.messages) << c.what;
        EXPECT_EQ(count("consumo") - consumo, c.consumo) << c.what;
        EXPECT_EQ(count("passagens") - passagens, c.passagens) << c.what;
        EXPECT_EQ(db().scalar("SELECT count(*) FROM consumo WHERE codigo = 14").toInt(), 1) << c.what;
        ASSERT_EQ(warnings.lines.size(), c.warnings.size())
            << c.what << ": " << warnings.lines.join(" | ").toStdString();
        for (int i = 0; i < c.warnings.size(); ++i)
            EXPECT_TRUE(warnings.lines[i].contains(c.warnings[i]))
                << c.what << ": " << warnings.lines[i].toStdString();
    }
};

// Terminal 1's three-item order, whose second item has a two-digit quantity; terminal 4's two-item
// order, whose tail after "Sem;se" reads as the deletion of line 14.
const QByteArray kOrder1 = "P;x;y;12;2;COCA;Sem;T i0;14;12;BATATA;Sem;T i1;12;1;SUCO;Sem;T i2;bom;T;0x";
const QByteArray kOrder4 = "P;x;y;12;1;COCA;Sem;sem;14;1;SUCO;Sem;sem;bom;V;0x";
// A cut order and the whole order sent after it; terminal 4's order whose seller is cut after two
// characters.
const QByteArray kOrderA = "P;x;y;5;2;Coca;Sem;Ai0;14;1;Porcao;Sem;Ai1;7;1;Agua;Sem;Ai2;bom;A;0x";
const QByteArray kOrderB = "P;x;y;21;1;Agua;Sem;Bi0;22;1;Bone;Sem;Bi1;bom;B;0x";
const QByteArray kLunch4 = "P;x;y;5;1;PF;Sem;sem;bom;ANA;1x";
// Stands for 25 s on deck, past the wait for a cut message and the quiet after it.
constexpr int kStall = 2500;
}  // namespace

TEST_F(FramingTest, AnOrderCutAnywhereIsStoredWholeOrNotAtAll) {
    // The pauses stand for 0.6 s, 2 s and 5 s on deck; the wait for a cut message is 10 s there.
    const int pauses[] = {60, 200, 500};
    const QList<QList<QByteArray>> cutsOf1 = {
        {"BATATA"},    // before the tail's "P"
        {"2;BATATA"},  // inside the two-digit quantity
        {";BATATA"},   // after it: seller "14" for an order without deck code?
        {"COCA"},      // a tail read as "C"
        {"Sem;T i0"},  // a tail read as "S"
        {"COCA", "4;12", "T;0x"},
    };
    for (int p : pauses) {
        for (const QList<QByteArray> &before : cutsOf1)
            run({"terminal 1", 1, cut(kOrder1, before), p, "ok", 1, 3, 0, {}});
        run({"terminal 4 after Sem;se", 4, cut(kOrder4, {"m;14"}), p, "ok", 1, 2, 0, {}});
        run({"terminal 4 after Sem", 4, cut(kOrder4, {";sem;14"}), p, "ok", 1, 2, 0, {}});
    }
}

TEST_F(FramingTest, WholeMessagesWhateverTheReads) {
    QList<QByteArray> bytes;
    const QByteArray order = "P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0x";
    for (char c : order) bytes.append(QByteArray(1, c));
    const QByteArray c14 = "true;CONCEI\xC7\xC3O;false";
    const FramingCase cases[] = {
        {"one-byte pieces", 1, bytes, 2, "ok", 1, 1, 0, {}},
        {"two in one read", 1, {"oi" + order}, 0, "estou aquiok", 2, 1, 0, {}},
        {"C;14 and an order in one read", 1, {"C;14" + order}, 0, c14 + "ok", 2, 1, 0, {}},
        {"an order and the start of the next",
         1,
         {order + "P;a;b;12;1;CO", "CA;Sem;sem;bor;JOAO;0x"},
         100,
         "okok",
         2,
         2,
         0,
         {}},
        {"cut by a reset",
         1,
         {"P;a;b;12;1;COCA;Sem;sem;13;2;PF"},
         0,
         "",
         0,
         0,
         0,
         {"conexão encerrada"},
         true},
        {"P alone", 1, {"P"}, 0, "", 0, 0, 0, {"mensagem incompleta descartada"}},
        {"T alone", 1, {"T"}, 0, "", 0, 0, 0, {"mensagem incompleta descartada"}},
        {"17 KB", 1, {"X;" + QByteArray(17 * 1024, '9')}, 0, "", 0, 0, 0, {"17410 bytes recusada"}},
        {"17 KB and a hang-up",
         1,
         {"X;" + QByteArray(17 * 1024, '9')},
         0,
         "",
         0,
         0,
         0,
         {"bytes recusada"},
         true},
        {"a split S", 1, {"S", ";123"}, 200, "usANA", 1, 0, 0, {}},
        {"S alone", 1, {"S"}, 0, "na", 1, 0, 0, {}},
        {"a split ticket", 1, {"T;x;y;500;;bia;1;0;0;0;tr", "ue;;z;;40;pag;"}, 200, "ok 9", 1, 0, 1, {}},
        {"a short ticket after the long wait", 1, {"T;x;y;501;;ana;"}, 0, "ok 9", 1, 0, 1, {}},
        {"no deck code", 1, {"P;a;b;12;1;COCA;Sem;sem;JOAO;0x"}, 0, "ok", 1, 1, 0, {}},
        {"deck code alone on terminal 4", 4, {"P;a;b;12;1;COCA;Sem;sem;pop;1x"}, 0, "ok", 1, 1, 0, {}},
        // the rest comes after the head was given up: it is no request of its own
        {"the rest after the wait",
         1,
         cut(kOrder1, {"BATATA"}),
         kWaits.cutMs + kWaits.quietMs / 2,
         "",
         0,
         0,
         0,
         {"mensagem incompleta descartada"}},
        // After a long stall the rest is not read (the terminal sees the close) and a resend on a
        // new connection is stored once; a tail that reads as a deletion deletes nothing.
        {"the tail after the drop, then the resend",
         1,
         {kOrderA.left(27), kOrderA.mid(27), "", kOrderA},
         kStall,
         "ok",
         1,
         3,
         0,
         {"mensagem incompleta descartada após 1000 ms, conexão encerrada"}},
        {"terminal 4's tail after the drop",
         4,
         {"P;x;y;5;1;Coca;Sem;se", "m;14;1;Agua;Sem;sem;bom;V;0x"},
         kStall,
         "",
         0,
         0,
         0,
         {"mensagem incompleta descartada após"}},
        // Terminal 4's seller cut after two characters waits the long wait for its rest.
        {"terminal 4's seller cut at 0.6 s", 4, cut(kLunch4, {"A;1x"}), 60, "ok", 1, 1, 0, {}},
        {"terminal 4's seller cut at 2 s", 4, cut(kLunch4, {"A;1x"}), 200, "ok", 1, 1, 0, {}},
        {"a seller that begins with S", 4, {"P;x;y;5;1;PF;Sem;sem;bom;JO", "SE;0x"}, 60, "ok", 1, 1, 0, {}},
        // A cut order followed by a whole one: the cut one is dropped, the whole one answered.
        {"P;x;y;5; then a whole order",
         1,
         {kOrderA.left(8), kOrderB},
         100,
         "ok",
         1,
         2,
         0,
         {"descartada, seguida de outra mensagem: P;x;y;5;"}},
        {"P;x;y;5;2; then a whole order",
         1,
         {kOrderA.left(10), kOrderB},
         100,
         "ok",
         1,
         2,
         0,
         {"seguida de outra"}},
        {"...;7;1;A then a whole order",
         1,
         {kOrderA.left(kOrderA.indexOf("7;1;A") + 5), kOrderB},
         100,
         "ok",
         1,
         2,
         0,
         {"seguida de outra"}},
        {"a cut order, then oi every 3 s",
         1,
         {kOrderA.left(8), "oi", "oi", "oi", "oi", "oi"},
         300,
         "estou aquiestou aquiestou aquiestou aquiestou aqui",
         5,
         0,
         0,
         {"seguida de outra"}},
        {"a quantity that is no number", 1, {"P;x;y;5;dois;COCA;Sem;sem;bom;ANA;0x"}, 0, "na", 1, 0, 0, {}},
        {"NUL and CR LF in fields",
         1,
         {QByteArray("P;a;b;12;1;CO\0CA;Sem;gelo\r\nX;bor;JOAO;0x", 40)},
         0,
         "ok",
         1,
         1,
         0,
         {}},
    };
    for (const FramingCase &c : cases) run(c);
    // Fields keep no control character: a NUL cut nothing short and no line was forged.
    EXPECT_EQ(
        db().scalar("SELECT produto || '|' || obs FROM consumo ORDER BY codigo DESC LIMIT 1").toString(),
        "CO CA|gelo  X");
    for (const QString &line : serverLists().list(1))
        EXPECT_FALSE(line.startsWith("X;")) << line.toStdString();
}

TEST_F(TerminalServerTest, AnOrderPausedAsOnDeckAtTheProgramsOwnWaits) {
    // 0.6 s before the tail's "P" on terminal 1, 2 s after "Sem;se" on terminal 4.
    const struct {
        int terminal;
        QList<QByteArray> reads;
        int pauseMs;
        int consumo;
    } cases[] = {{1, cut(kOrder1, {"BATATA"}), 600, 3}, {4, cut(kOrder4, {"m;14"}), 2000, 2}};
    for (const auto &c : cases) {
        const int before = count("consumo");
        Peer peer;
        ASSERT_TRUE(peer.connectTo(port(c.terminal)));
        peer.socket.write(c.reads[0]);
        peer.socket.flush();
        pause(c.pauseMs);
        peer.socket.write(c.reads[1]);
        EXPECT_TRUE(waitUntil([&] { return peer.received == "ok"; }));
        EXPECT_EQ(count("consumo") - before, c.consumo);
    }
}

// The waits never end early: a cut message is dropped, and a form that may be whole stands, only
// once its whole wait has run since the read. Measured from before the send, so a slow machine
// only makes the time longer; each wait is tried from several starting moments.
TEST_F(TerminalServerTest, TheWaitsRunTheirWholeTime) {
    const MessageFramer::Waits waits{120, 300, 100};
    server.setFramingWaits(waits);
    const struct {
        const char *what;
        QByteArray sent;
        int waitMs;
        QByteArray replies;  // then the terminal sees the close
    } cases[] = {
        {"cut", "P;x;y;5;1;CO", waits.cutMs, ""},
        {"may be whole", "P;a;b;12;1;COCA;Sem;sem;JOAO;0x", waits.ambiguousMs, "ok"},
    };
    for (const auto &c : cases) {
        for (int round = 0; round < 4; ++round) {
            Peer peer;
            ASSERT_TRUE(peer.connectTo(port(1))) << c.what;
            runEventsFor(17 * round);
            QElapsedTimer since;
            since.start();
            peer.socket.write(c.sent);
            peer.socket.flush();
            if (c.replies.isEmpty()) {
                ASSERT_TRUE(waitUntil([&] {
                    return peer.socket.state() == QAbstractSocket::UnconnectedState;
                })) << c.what;
            } else {
                ASSERT_TRUE(waitUntil([&] { return peer.received == c.replies; })) << c.what;
            }
            EXPECT_GE(since.elapsed(), c.waitMs) << c.what << " " << round;
        }
    }
}

// A rest that came before the wait ended is joined, even when the program looks late: the test
// holds the event loop while the rest comes in time and the wait runs out.
TEST_F(TerminalServerTest, ARestThatCameBeforeTheWaitEndedIsJoined) {
    const MessageFramer::Waits waits{50, 400, 200};
    server.setFramingWaits(waits);
    const int before = count("consumo");
    Peer peer;
    ASSERT_TRUE(peer.connectTo(port(1)));
    bool headRead = false;
    QObject::connect(&server.socket(1), &PortSocket::dataArrival, &peer.socket, [&] { headRead = true; });
    peer.socket.write("P;x;y;5;1;CO");
    peer.socket.flush();
    ASSERT_TRUE(waitUntil([&] { return headRead; }));
    QThread::msleep(waits.cutMs - 100);
    peer.socket.write("CA;Sem;sem;bom;ANA;0x");
    peer.socket.flush();
    QThread::msleep(200);  // the wait has run out by now
    EXPECT_TRUE(waitUntil([&] { return peer.received == "ok"; }));
    EXPECT_EQ(count("consumo"), before + 1);
    EXPECT_EQ(peer.socket.state(), QAbstractSocket::ConnectedState);
}

// The quit: what a terminal sent but the server had not read yet is not taken; a reply written just
// before reaches its peer ahead of the close; no port listens again afterwards.
TEST_F(TerminalServerTest, AtTheQuitNothingMoreIsTakenAndEveryReplyGoesOutBeforeTheClose) {
    const int before = count("consumo");
    Peer terminal, display;
    ASSERT_TRUE(terminal.connectTo(port(1)));
    ASSERT_TRUE(display.connectTo(port(5)));
    EXPECT_EQ(terminal.ask("oi", 10), "estou aqui");
    ASSERT_TRUE(waitUntil([&] { return server.socket(5).state() == PortSocket::Connected; }));
    terminal.socket.write("P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0x");
    terminal.socket.flush();
    ASSERT_TRUE(server.sendKitchenTest());  // written, not yet sent
    server.endServing();
    EXPECT_TRUE(waitUntil([&] {
        return terminal.socket.state() == QAbstractSocket::UnconnectedState &&
               display.socket.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(display.received, "false");
    EXPECT_EQ(terminal.received, "estou aqui");
    EXPECT_EQ(count("consumo"), before);
    server.tick();
    server.reopen(1);
    runEventsFor(50);
    for (int t = 1; t <= TerminalServer::kTerminals; ++t)
        EXPECT_EQ(server.socket(t).state(), PortSocket::Closed) << t;
    EXPECT_EQ(server.services().resetSocket().state(), PortSocket::Closed);
    EXPECT_EQ(server.services().countSocket().state(), PortSocket::Closed);
}

TEST_F(TerminalServerTest, APeerThatNeverReadsIsDropped) {
    ReplyLists r = serverLists().replies();
    r.kitchenOrderList = "LC;" + QString(256 * 1024, 'x') + ")";
    serverLists().setReplies(r);
    // A kitchen display that asks and asks and never reads, with a small receive buffer.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port(5)));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to), 0);
    ASSERT_TRUE(waitUntil([&] { return server.socket(5).state() == PortSocket::Connected; }));
    CaptureWarnings warnings;
    bool dropped = false;
    for (int i = 0; i < 200 && !dropped; ++i) {
        ::send(fd, "pedidos", 7, MSG_NOSIGNAL);
        dropped = waitUntil([&] { return server.socket(5).state() != PortSocket::Connected; }, 30);
    }
    ::close(fd);
    EXPECT_TRUE(dropped);
    ASSERT_FALSE(warnings.lines.isEmpty());
    EXPECT_TRUE(warnings.lines.first().contains("leaves its replies unread"))
        << warnings.lines.first().toStdString();
    // The port is free for the next display.
    EXPECT_TRUE(waitUntil([&] { return server.socket(5).state() == PortSocket::Listening; }));
}

TEST_F(TerminalServerTest, WrongSalesCodesLockTheAddressAcrossConnectionsAndTerminals) {
    {
        Peer t1;
        ASSERT_TRUE(t1.connectTo(port(1)));
        for (int i = 0; i < SalesCodeLockout::kMaxFailedCodes; ++i) EXPECT_EQ(t1.ask("S;000", 2), "na");
    }
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Listening; }));
    Peer again, t2;
    ASSERT_TRUE(again.connectTo(port(1)));
    EXPECT_EQ(again.ask("S;123", 2), "na");  // locked, not checked
    ASSERT_TRUE(t2.connectTo(port(2)));
    EXPECT_EQ(t2.ask("S;123", 2), "na");
    t2.socket.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return server.socket(2).state() == PortSocket::Listening; }));
    // Another address is not locked.
    Peer other;
    ASSERT_TRUE(other.connectTo(port(2), QHostAddress("127.0.0.2")));
    EXPECT_EQ(other.ask("S;123", 5), "usANA");
}
