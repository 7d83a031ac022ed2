#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include "platform/cp1252.h"
#include "platform/inisettings.h"
#include "server/terminalserver.h"
#include "terminal_fixture.h"

namespace {
bool waitUntil(const std::function<bool()> &done, int ms = 3000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A terminal on loopback.
struct Peer {
    QTcpSocket socket;
    QByteArray received;
    bool connectTo(int port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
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
        for (TcpService s : {TcpService::Terminal1, TcpService::Terminal2, TcpService::Terminal3,
                             TcpService::Terminal4, TcpService::KitchenDisplay})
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

    first.socket.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return server.socket(1).state() != PortSocket::Connected; }));
    server.tick();
    EXPECT_EQ(terminalStates().consoleLabel(1), (TerminalLabel{"desconectado", TerminalLabel::Colour::Red}));
    ASSERT_EQ(server.socket(1).state(), PortSocket::Listening);
    Peer again;
    EXPECT_TRUE(again.connectTo(port(1)));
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
    terminalStates().requestDrop(1);  // the console's double-click: closed until the next tick
    EXPECT_EQ(server.socket(1).state(), PortSocket::Closed);
    server.tick();
    EXPECT_EQ(server.socket(1).state(), PortSocket::Listening);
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
