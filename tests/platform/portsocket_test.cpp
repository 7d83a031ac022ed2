/*
 * Tests PortSocket, a TCP listener that serves one peer at a time, over real loopback connections
 * driven by the Qt event loop. Most tests call the fixture's listen() to get a system-chosen port.
 * They then drive Peer clients or raw blocking sockets and poll with waitUntil until states,
 * messages or received bytes settle. SetUp connects the port's signals so that every dataArrival
 * text lands in messages and every connected signal bumps connections. Tests that check logging
 * swap in captureHandler around the code under test and keep only pdv.tcp warnings. They restore
 * the previous handler before the captured list is asserted on.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <array>
#include <functional>
#include <thread>

#include "platform/clock.h"
#include "platform/inisettings.h"
#include "platform/portsocket.h"
#include "support/temp_root.h"
#include "support/wait.h"

namespace {
// Keeps the warnings of the TCP category while a test runs.
QStringList *capturedWarnings = nullptr;
// Filters on both the message type and the category, so unrelated Qt warnings or debug output
// during a test never change the captured count. While installed, it forwards nothing to the
// previous handler, so other output is dropped rather than printed.
void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (capturedWarnings && type == QtWarningMsg && QByteArray(context.category) == "pdv.tcp")
        capturedWarnings->append(text);
}

// A loopback client that accumulates everything it receives. Connecting starts in the constructor
// and completes asynchronously, so tests call waitConnected before writing.
struct Peer {
    QTcpSocket socket;
    QByteArray received;
    explicit Peer(int port, const QHostAddress &from = {}) {
        // A single reply can arrive in several readyRead calls, so bytes are appended, and tests
        // compare the whole accumulated buffer.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        // Binding to a chosen local address before connecting lets a test present a different
        // source address to the port. A null address leaves the choice to the system.
        if (!from.isNull()) socket.bind(from);
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    }
    bool waitConnected() {
        return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    // The socket ends in UnconnectedState both when the port refuses it and when the port closes
    // an accepted connection, so tests use this wait for either outcome.
    bool waitDropped() {
        return waitUntil([this] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }
};
}  // namespace

// Owns one PortSocket per test and the observers of its signals. They are connected in SetUp,
// before any listen, so no early signal is missed.
class PortSocketTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        QObject::connect(&port, &PortSocket::dataArrival, [this](const QString &m) { messages << m; });
        QObject::connect(&port, &PortSocket::connected, [this] { ++connections; });
    }
    // Listening on port 0 lets the system pick a free port, and the chosen one is kept in number
    // for peers and for listening again. An ASSERT here returns only from this helper, so on
    // failure the calling test body still runs on.
    void listen() {
        ASSERT_TRUE(port.listen(0)) << port.errorString().toStdString();
        ASSERT_EQ(port.state(), PortSocket::Listening);
        ASSERT_GT(port.localPort(), 0);
        number = port.localPort();
    }
    bool waitState(PortSocket::State s) {
        return waitUntil([&] { return port.state() == s; });
    }

    PortSocket port;
    int number = 0;
    QStringList messages;
    int connections = 0;
};

// The port's state can turn Connected before the client's own socket does. The terminal therefore
// waits for its side before writing, and the reply is checked against the whole received buffer.
TEST_F(PortSocketTest, AcceptsPeerAndExchangesMessages) {
    listen();
    Peer terminal(number);
    ASSERT_TRUE(waitState(PortSocket::Connected));
    EXPECT_EQ(connections, 1);
    EXPECT_EQ(port.peerAddress(), "127.0.0.1");

    ASSERT_TRUE(terminal.waitConnected());
    terminal.socket.write("conecta");
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{"conecta"});

    ASSERT_TRUE(port.send("conectado"));
    ASSERT_TRUE(waitUntil([&] { return terminal.received == "conectado"; }));
}

// A connection from a second loopback address is dropped without a connected signal while the
// first peer keeps working. A new connection from the first peer's address replaces it: one
// peerClosed, the old socket dropped, and later sends reach only the newest peer.
TEST_F(PortSocketTest, RefusesAnotherAddressWhileOneIsServedAndTheSameAddressReplacesIt) {
    listen();
    int closed = 0;
    QObject::connect(&port, &PortSocket::peerClosed, [&] { ++closed; });
    Peer first(number);
    ASSERT_TRUE(waitState(PortSocket::Connected));
    ASSERT_TRUE(first.waitConnected());

    Peer other(number, QHostAddress("127.0.0.2"));
    ASSERT_TRUE(other.waitDropped());
    EXPECT_EQ(connections, 1);
    first.socket.write("oi");
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages.first(), "oi");
    EXPECT_EQ(port.state(), PortSocket::Connected);

    // The same address again: a terminal that lost its link and came back.
    Peer again(number);
    // Waits on the connected count rather than on the state, because the state stays Connected
    // throughout the replacement.
    ASSERT_TRUE(waitUntil([&] { return connections == 2; }));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(first.waitDropped());
    ASSERT_TRUE(again.waitConnected());
    again.socket.write("ola");
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages.last(), "ola");
    ASSERT_TRUE(port.send("estou aqui"));
    EXPECT_TRUE(waitUntil([&] { return again.received == "estou aqui"; }));
}

// With a 400 ms limit, five messages about 100 ms apart keep the peer for roughly 500 ms, longer
// than the limit, and closed stays 0. Only after the talker falls silent does the port drop it,
// emit peerClosed once, return to Listening and log exactly one warning.
TEST_F(PortSocketTest, ASilentPeerIsClosedAfterTheIdleLimit) {
    QStringList warnings;
    capturedWarnings = &warnings;
    // Installed before listen so the idle warning, which comes much later, is caught.
    const QtMessageHandler previous = qInstallMessageHandler(captureHandler);
    port.setIdleLimit(400);
    listen();
    int closed = 0;
    QObject::connect(&port, &PortSocket::peerClosed, [&] { ++closed; });
    Peer talker(number);
    ASSERT_TRUE(talker.waitConnected());
    // Each message starts the limit again: talking for longer than the limit keeps the connection.
    for (int i = 0; i < 5; ++i) {
        talker.socket.write("oi");
        ASSERT_TRUE(waitUntil([&] { return messages.size() == i + 1; }));
        // Lets real time pass between messages, so the limit would expire if messages did not
        // restart it.
        runEventsFor(100);
    }
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(talker.waitDropped());
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(port.state(), PortSocket::Listening);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains("nothing received")) << warnings.first().toStdString();
}

// close still flushes a reply queued just before it: the peer receives "resetado" and then sees
// the end. send after close returns false. Listening again on the saved number serves a new peer,
// counted as the second connection.
TEST_F(PortSocketTest, CloseDropsPeerAndListenServesANewOne) {
    listen();
    Peer first(number);
    ASSERT_TRUE(waitState(PortSocket::Connected));
    ASSERT_TRUE(first.waitConnected());

    // A reply sent just before the close still reaches the peer ("resetado", then close).
    ASSERT_TRUE(port.send("resetado"));
    port.close();
    EXPECT_EQ(port.state(), PortSocket::Closed);
    EXPECT_FALSE(port.send("late"));
    ASSERT_TRUE(first.waitDropped());
    EXPECT_EQ(first.received, "resetado");

    ASSERT_TRUE(port.listen(number)) << port.errorString().toStdString();
    Peer second(number);
    ASSERT_TRUE(waitState(PortSocket::Connected));
    EXPECT_EQ(connections, 2);
}

// Data written just before a hang-up still reaches messages. The port then goes back to Listening
// on the same port number, clears peerAddress and accepts the next peer. The inner scope destroys
// the first client before those checks.
TEST_F(PortSocketTest, APeerHangingUpLeavesThePortListening) {
    listen();
    {
        Peer terminal(number);
        ASSERT_TRUE(waitState(PortSocket::Connected));
        ASSERT_TRUE(terminal.waitConnected());
        terminal.socket.write("tchau");
        terminal.socket.flush();
        terminal.socket.disconnectFromHost();
        ASSERT_TRUE(waitState(PortSocket::Listening));
    }
    EXPECT_EQ(messages, QStringList{"tchau"});
    EXPECT_TRUE(port.peerAddress().isEmpty());
    EXPECT_EQ(port.localPort(), number);
    Peer next(number);
    ASSERT_TRUE(waitState(PortSocket::Connected));
    EXPECT_EQ(connections, 2);
}

TEST_F(PortSocketTest, RefusesPeerOutsideAllowListAndLogsIt) {
    IniSettings::setValue(PeerAllowList::settingsKey(), "10.0.0.0/8");
    QStringList warnings;
    capturedWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(captureHandler);
    listen();
    Peer stranger(number);
    // Kept in a variable so the handler is restored before an assertion could return from the
    // test.
    const bool dropped = stranger.waitDropped();
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;

    ASSERT_TRUE(dropped);
    EXPECT_TRUE(stranger.received.isEmpty());
    EXPECT_EQ(connections, 0);
    EXPECT_EQ(port.state(), PortSocket::Listening);  // still waiting for an allowed peer
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains("127.0.0.1")) << warnings.first().toStdString();
}

// Refusal logging is throttled per address by state reached through static calls on PortSocket, so
// resetRefusals runs at both ends. That way this test neither inherits counts nor leaves them
// behind. Worked case: five knocks at 14:05:00 log once and count four more. After the clock moves
// on by kRefusalLogSeconds, a sixth knock logs again, ending "(4 more since 14:05:00)".
TEST_F(PortSocketTest, ARefusedAddressIsLoggedOnceAMinuteWithItsCount) {
    PortSocket::resetRefusals();
    FixedClock clock(QDateTime(QDate(2024, 1, 15), QTime(14, 5, 0)));
    IniSettings::setValue(PeerAllowList::settingsKey(), "10.0.0.0/8");
    QStringList warnings;
    capturedWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(captureHandler);
    listen();
    const auto knock = [&] {
        Peer stranger(number);
        EXPECT_TRUE(stranger.waitDropped());
    };
    // Each knock runs in its own scope, so one client is dropped and destroyed before the next one
    // connects.
    for (int i = 0; i < 5; ++i) knock();
    const QStringList first = warnings;
    clock.advance(PortSocket::kRefusalLogSeconds);
    knock();
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    PortSocket::resetRefusals();

    EXPECT_EQ(first.size(), 1);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings.last().endsWith("(4 more since 14:05:00)")) << warnings.last().toStdString();
}

// Bytes 0x80 to 0xFF each decode to exactly one character, 128 in all. Even bytes with no
// Windows-1252 glyph, such as 0x81, map to the same code point and are not lost or merged. On
// sending, each character outside the code page becomes one '?': the CJK character, and also the
// emoji, although it is a surrogate pair in QString.
TEST_F(PortSocketTest, TextTravelsAsWindows1252) {
    listen();
    Peer terminal(number);
    ASSERT_TRUE(waitState(PortSocket::Connected));
    ASSERT_TRUE(terminal.waitConnected());

    QByteArray high;
    for (int b = 0x80; b <= 0xFF; ++b) high.append(static_cast<char>(b));
    terminal.socket.write(high);
    // The 128 bytes may come as several dataArrival messages, so the texts are joined before
    // counting.
    ASSERT_TRUE(waitUntil([&] { return messages.join(QString()).size() >= 128; }));
    const QString text = messages.join(QString());
    ASSERT_EQ(text.size(), 128);
    const std::pair<int, char16_t> cases[] = {
        {0x80, u'€'}, {0x81, 0x0081}, {0x8A, u'Š'},   {0x93, u'“'}, {0x94, u'”'}, {0x96, u'–'},
        {0x99, u'™'}, {0x9F, u'Ÿ'},   {0xA0, 0x00A0}, {0xC7, u'Ç'}, {0xE3, u'ã'}, {0xFF, u'ÿ'},
    };
    for (const auto &[byte, expected] : cases)
        EXPECT_EQ(text.at(byte - 0x80).unicode(), expected) << std::hex << byte;

    ASSERT_TRUE(port.send(QStringLiteral("Ação € “ok” ™ 中 😀")));
    // "Ação" goes out as A, 0xE7, 0xE3, o: one byte for each character, so the byte count matches
    // the character count.
    const QByteArray wire("A\xE7\xE3o \x80 \x93ok\x94 \x99 ? ?");
    ASSERT_TRUE(waitUntil([&] { return terminal.received.size() >= wire.size(); }));
    EXPECT_EQ(terminal.received, wire);
}

// A taken port makes listen fail and leaves the state Closed, with the port number in errorString.
// Two calls produce a single warning. After a failure the port retries by itself: once the holder
// closes, it reaches Listening within kMustHappenMs without another call, and errorString is
// cleared.
TEST_F(PortSocketTest, ReportsPortThatCannotBeBound) {
    QTcpServer holder;
    // Holding the port on every interface makes it busy whatever address PortSocket binds to.
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    const int busy = holder.serverPort();
    QStringList warnings;
    capturedWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(captureHandler);
    const bool first = port.listen(busy);
    const bool retry = port.listen(busy);  // the supervision's next try
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    EXPECT_FALSE(first);
    EXPECT_FALSE(retry);
    EXPECT_EQ(port.state(), PortSocket::Closed);
    EXPECT_TRUE(port.errorString().contains(QString::number(busy))) << port.errorString().toStdString();
    EXPECT_EQ(warnings, QStringList{port.errorString()});  // logged once, not at every retry

    EXPECT_FALSE(port.listen(-1));  // an offset that leaves the port range
    EXPECT_FALSE(port.errorString().isEmpty());

    // Once the port is free the same socket listens, soon and without being asked again.
    EXPECT_FALSE(port.listen(busy));
    holder.close();
    EXPECT_TRUE(waitUntil([&] { return port.state() == PortSocket::Listening; }, kMustHappenMs));
    EXPECT_EQ(port.localPort(), busy);
    EXPECT_TRUE(port.errorString().isEmpty());
}

namespace {
// A blocking loopback connection to port, its receive buffer small when asked; -1 on failure.
int connectRaw(int port, int receiveBuffer = 0) {
    // Uses plain blocking POSIX calls so that peers can be read from threads outside the Qt event
    // loop.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    // A small receive buffer limits how much the kernel takes in for a socket that is never read,
    // so the port's writes to it stall. A failing setsockopt is ignored.
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    const timeval bound{30, 0};  // a test gone wrong still ends
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On a refused connect, the descriptor is closed before returning -1, so a failed call leaves
    // nothing open.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

// The quit: a peer that never reads its replies does not hold up the others. Theirs all arrive,
// followed by the orderly close, while the one that does not read is given up at the deadline.
TEST_F(PortSocketTest, AtTheQuitAPeerThatDoesNotReadHoldsUpNoOther) {
    // Three ports, each with one raw peer. The first peer has a 4096-byte receive buffer and never
    // reads, while threads drain the other two. deliverAndClose blocks for up to 3000 ms and
    // returns the ports it could not finish, here only the first. Every port ends Closed.
    std::array<PortSocket, 3> ports;  // the first one's peer does not read
    std::array<int, 3> fds{};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ports[i].listen(0));
        fds[i] = connectRaw(ports[i].localPort(), i == 0 ? 4096 : 0);
        ASSERT_GE(fds[i], 0);
    }
    ASSERT_TRUE(waitUntil([&] {
        for (const PortSocket &p : ports)
            if (p.state() != PortSocket::Connected) return false;
        return true;
    }));
    // More than the one that does not read can take in; all still unsent when the quit comes.
    const QString replies(900 * 1024, 'r');
    // Each 'r' is one byte on the wire, so a fully delivered reply is 900 × 1024 = 921600 bytes,
    // the count checked below.
    for (PortSocket &p : ports) ASSERT_TRUE(p.send(replies));
    struct Heard {
        qint64 bytes = 0;
        bool closed = false;  // the orderly end after the replies, not a reset
    };
    std::array<Heard, 2> heard;
    std::array<std::thread, 2> readers;
    for (int i = 0; i < 2; ++i)
        readers[i] = std::thread([fd = fds[i + 1], &h = heard[i]] {
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                // 0 from recv is the orderly close. A negative value, an error or the 30 s receive
                // timeout, leaves closed false.
                if (n <= 0) {
                    h.closed = n == 0;
                    return;
                }
                h.bytes += n;
            }
        });
    const QList<PortSocket *> late =
        PortSocket::deliverAndClose({&ports[0], &ports[1], &ports[2]}, QDeadlineTimer(3000));
    // Threads are joined before the descriptors they read are closed.
    for (std::thread &t : readers) t.join();
    for (int fd : fds) ::close(fd);
    EXPECT_EQ(late, QList<PortSocket *>{&ports[0]});
    for (const Heard &h : heard) {
        EXPECT_EQ(h.bytes, replies.size());
        EXPECT_TRUE(h.closed);
    }
    for (const PortSocket &p : ports) EXPECT_EQ(p.state(), PortSocket::Closed);
}
