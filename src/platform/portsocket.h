#pragma once
// One TCP port serving one peer at a time, the way the terminal and validator links expect: it
// listens, and the first allowed peer is served. While it is served, peers from other addresses
// are refused, unless the served one has sent nothing for a while and the owner lets such a peer
// give way; a new connection from the served address replaces the old one (a terminal that lost
// its link and came back); when the peer hangs up the port serves the next one at once. Served
// connections use TCP keepalive, so a peer that vanished without a word is noticed, and may have an
// idle limit. Every read hands over all bytes available at that moment as one message; text travels
// as Windows-1252.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include "platform/tcpports.h"

Q_DECLARE_LOGGING_CATEGORY(lcTcp)

class QTcpServer;
class QTcpSocket;
class QTimer;

class PortSocket : public QObject {
    Q_OBJECT
  public:
    // The socket control's state numbers, which the supervision compares with.
    enum State {
        Closed = 0,
        Listening = 2,
        Connected = 7,
        Closing = 8,  // the peer hung up and the port does not listen; stays so until close()
        Error = 9,    // the connection failed and the port does not listen; stays so until close()
    };
    Q_ENUM(State)

    // A peer that leaves this much of its replies unread is dropped.
    static constexpr qint64 kMaxUnsent = 1024 * 1024;
    // A refused address is logged at most once in this many seconds, with the count in between.
    static constexpr int kRefusalLogSeconds = 60;
    // Keepalive on a served connection: the first probe after this many idle seconds, then one
    // every kKeepAliveIntervalSeconds; kKeepAliveProbes unanswered ones end the connection.
    static constexpr int kKeepAliveIdleSeconds = 60;
    static constexpr int kKeepAliveIntervalSeconds = 10;
    static constexpr int kKeepAliveProbes = 6;
    // A port whose address is still in use is tried again this often, for kListenRetries tries.
    static constexpr int kListenRetryMs = 50;
    static constexpr int kListenRetries = 40;

    explicit PortSocket(QObject *parent = nullptr);
    ~PortSocket() override;

    State state() const { return state_; }
    // The port listened on or connected on (after listen(0), the port the system chose); 0 when closed.
    int localPort() const;
    // The connected peer, IPv4 written plainly; empty when no peer is connected.
    QString peerAddress() const;
    // The last failure, worded for the operator (status label, console); empty when none.
    QString errorString() const { return error_; }

    // Drops whatever the socket holds and listens on port (0 = any free port). The peer list
    // is read from pdv.ini at each call. False when the port cannot be bound; errorString() says why.
    bool listen(int port);
    // Listens again on the port it last listened on (the one the system chose after listen(0)), so
    // that a peer that hung up finds the same port open; listen(port) when it never listened.
    bool listenAgain(int port);
    // Drops the connection (queued replies are still written) and stops listening.
    void close();
    // Ends the served connection (queued replies are still written) and reads nothing more from
    // it; the port serves the next peer. peerClosed() follows.
    void closeConnection();
    // A served connection from which nothing arrives for this long is closed and logged, as if the
    // peer had hung up (0: never). Applies to the connection being served too.
    void setIdleLimit(int ms);
    // A served connection that has sent nothing for this long gives way to a connection from
    // another allowed address: it is closed and logged, and the new one served (0: never).
    void setGiveWayAfter(int ms) { giveWayMs_ = qMax(0, ms); }
    // Sends text as Windows-1252 bytes; false when no peer is connected. A peer that does not read
    // (kMaxUnsent bytes waiting) is dropped and logged, as if it had hung up.
    bool send(const QString &text);
    // The program's quit, in two steps. stopTaking(): the port stops listening and nothing more
    // that the peer sends is read or reported; the connection stays. deliverAndClose(): for all the
    // ports at once (each stops taking first), every reply written so far goes to the system, the
    // sending side ends (the peer sees the close after the replies), and the peers'
    // acknowledgements of all of it are awaited together, until the one deadline at most; then the
    // sockets close. A peer that does not read thus holds up no other. What a peer sends meanwhile
    // is read and dropped: unread input would turn the close into a reset, which throws away what
    // the system still holds for the peer. Returns the ports whose peer did not acknowledge
    // everything in time (each logged).
    void stopTaking();
    static QList<PortSocket *> deliverAndClose(const QList<PortSocket *> &ports,
                                               const QDeadlineTimer &deadline);
    // Forgets the refusals counted so far (tests).
    static void resetRefusals();

  signals:
    // A peer was accepted. A peer that replaces the one served gives peerClosed(), then connected().
    void connected();
    // Everything that arrived at one read, as one message.
    void dataArrival(const QString &message);
    // The connected peer hung up, stayed silent past the idle limit, was replaced, or the connection
    // failed; the port listens for the next one.
    void peerClosed();

  private:
    bool bind(int port);
    void takePendingConnections();
    void serve(QTcpSocket *s);
    void readPeer();
    void reportListenFailure();
    void refuse(QTcpSocket *s, int port, const QString &why);
    void peerGone();
    void idleLimitReached();
    void dropServer();
    void dropPeer();
    void abortPeer();

    State state_ = Closed;
    QTcpServer *server_ = nullptr;
    QTcpSocket *peer_ = nullptr;
    PeerAllowList allow_;
    QString error_;
    QString loggedFailure_;
    int boundPort_ = 0;
    int idleMs_ = 0;
    int giveWayMs_ = 0;
    QElapsedTimer silent_;     // since the served peer's last read
    QTimer *idle_ = nullptr;   // restarted at every read of the served peer
    QTimer *retry_ = nullptr;  // binds again while the port's address is still in use
    int retryPort_ = 0;
    int retriesLeft_ = 0;
};
