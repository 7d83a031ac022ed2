#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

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
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
    r.lista_cozinha = "LC;1;12;JOAO;)";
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
    ASSERT_TRUE(waitUntil([&] { return services().Label10() == "Conectado"; }));

    for (const QByteArray out : {"99", "501", "abc"}) tell(reset, services().resetSocket(), out);
    EXPECT_TRUE(reset.received.isEmpty());
    EXPECT_EQ(services().resetSocket().state(), PortSocket::Connected);

    EXPECT_EQ(reset.ask("300", 8), "resetado");
    EXPECT_EQ(services().Text23(), "300");
    EXPECT_TRUE(services().resetPending());
    EXPECT_TRUE(waitUntil([&] { return reset.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(waitUntil([&] { return t3.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server.socket(3).state(), PortSocket::Listening);
    EXPECT_EQ(terminalStates().serverLabel(3).caption, "Conectado");  // left to the next tick

    ASSERT_TRUE(waitUntil([&] { return services().resetSocket().state() == PortSocket::Listening; }));
    EXPECT_EQ(services().Label10(), "desconectado");
    EXPECT_EQ(services().Text23(), "");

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
    EXPECT_EQ(services().Text24(), "PASSA");
    EXPECT_EQ(count.ask("passa", 7), "passa;6");
    EXPECT_EQ(services().Text24(), "valeu");
    ASSERT_TRUE(exec("INSERT INTO passagens (comanda, passageiros) VALUES (30, 4)"));
    EXPECT_EQ(count.ask("passa", 8), "passa;10");
    EXPECT_EQ(services().resp(), "passa;10");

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
// Reads as a terminal sends them, with a pause after each, and what they must give.
struct FramingCase {
    const char *what;
    QList<QByteArray> reads;
    int pauseMs;
    QByteArray replies;
    int consumo;              // rows added
    int passagens;            // rows added
    QString warning;          // a pdv.log line containing this; empty: none
    bool resetAfter = false;  // the peer resets the connection after its reads
};
}  // namespace

TEST_F(TerminalServerTest, WholeMessagesWhateverTheReads) {
    const QByteArray order = "P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0x";
    QList<QByteArray> bytes;
    for (char c : order) bytes.append(QByteArray(1, c));
    const FramingCase cases[] = {
        {"split in two", {"P;a;b;12;1;CO", "CA;Sem;sem;bor;JOAO;0x"}, 50, "ok", 1, 0, {}},
        {"split in three", {"P;a;b;1", "2;1;COCA;Sem;sem;bor;JO", "AO;0x"}, 50, "ok", 1, 0, {}},
        {"one-byte pieces", bytes, 2, "ok", 1, 0, {}},
        {"two in one read", {"oi" + order}, 0, "estou aquiok", 1, 0, {}},
        {"cut by a reset", {"P;a;b;12;1;COCA;Sem;sem;13;2;PF"}, 50, "", 0, 0, "conexão encerrada", true},
        {"P alone", {"P"}, 700, "", 0, 0, "mensagem incompleta descartada"},
        {"T alone", {"T"}, 700, "", 0, 0, "mensagem incompleta descartada"},
        {"17 KB", {"X;" + QByteArray(17 * 1024, '9')}, 700, "", 0, 0, "17410 bytes recusada"},
        {"a split S", {"S", ";123"}, 50, "usANA", 0, 0, {}},
        {"a split ticket", {"T;x;y;500;;bia;1;0;0;0;tr", "ue;;z;;40;pag;"}, 50, "ok 9", 0, 1, {}},
        {"NUL and CR LF in fields",
         {QByteArray("P;a;b;12;1;CO\0CA;Sem;gelo\r\nX;bor;JOAO;0x", 40)},
         0,
         "ok",
         1,
         0,
         {}},
    };
    for (const FramingCase &c : cases) {
        CaptureWarnings warnings;
        const int consumo = count("consumo"), passagens = count("passagens");
        ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Listening; })) << c.what;
        Peer t1;
        ASSERT_TRUE(t1.connectTo(port(1))) << c.what;
        for (const QByteArray &read : c.reads) {
            t1.socket.write(read);
            t1.socket.flush();
            pause(c.pauseMs);
        }
        if (c.resetAfter) {
            t1.socket.abort();
        } else {
            waitUntil([&] { return t1.received.size() >= c.replies.size(); }, 1500);
            pause(20);
            EXPECT_EQ(t1.received, c.replies) << c.what;
            t1.socket.disconnectFromHost();
        }
        ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() == PortSocket::Listening; })) << c.what;
        EXPECT_EQ(count("consumo") - consumo, c.consumo) << c.what;
        EXPECT_EQ(count("passagens") - passagens, c.passagens) << c.what;
        if (c.warning.isEmpty()) {
            EXPECT_EQ(warnings.lines, QStringList()) << c.what;
        } else {
            ASSERT_EQ(warnings.lines.size(), 1) << c.what << " " << warnings.lines.join(" | ").toStdString();
            EXPECT_TRUE(warnings.lines.first().contains(c.warning)) << warnings.lines.first().toStdString();
        }
    }
    // Fields keep no control character: a NUL cut nothing short and no line was forged.
    EXPECT_EQ(
        db().scalar("SELECT produto || '|' || obs FROM consumo ORDER BY codigo DESC LIMIT 1").toString(),
        "CO CA|gelo  X");
    for (const QString &line : serverLists().list(1))
        EXPECT_FALSE(line.startsWith("X;")) << line.toStdString();
}

TEST_F(TerminalServerTest, APeerThatNeverReadsIsDropped) {
    ReplyLists r = serverLists().replies();
    r.lista_cozinha = "LC;" + QString(256 * 1024, 'x') + ")";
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
