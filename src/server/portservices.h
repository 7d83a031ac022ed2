#pragma once
// The two small services beside the order terminals, each on a port of its own serving one peer
// at a time (only peers of tcp/allow):
//  - socket reset (9091): a peer sends a port number; for a number from 100 to 500 it gets
//    "resetado", its connection is closed, the terminal socket of that port (100 .. 500) is
//    opened afresh and, after a short pause, 9091 listens again. Other texts get no reply.
//  - passenger count (19091): "passa" is answered "passa;" and the full-fare passengers of every
//    ticket; "desc" closes the connection and the port listens again. Other texts get no reply.
// Both listen again as soon as their peer hangs up. The texts the server window shows are kept
// here: the services' connection state (Label10), the port of the reset under way (Text23), the
// last passenger-count request, "valeu" after a count (Text24), and the last count (resp).
//
//     PortServices services([&](int terminal) { terminals.reopen(terminal); });
//     services.start();
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "platform/portsocket.h"

class Database;

class PortServices : public QObject {
    Q_OBJECT
  public:
    // The pause between a reset and 9091 listening again.
    static constexpr int kResetPauseMs = 300;

    // reopen(terminal): close the socket of terminal 1..5 and listen on its port again.
    explicit PortServices(std::function<void(int terminal)> reopen, QObject *parent = nullptr);

    void start();
    // The program's quit: neither service listens again (the owner closes the sockets).
    void stop();

    PortSocket &resetSocket() { return reset_; }
    PortSocket &countSocket() { return count_; }
    bool resetPending() const { return pause_.isActive(); }

    const QString &connectionState() const { return connectionState_; }    // Label10
    const QString &resetPort() const { return resetPort_; }                // Text23
    const QString &lastCountRequest() const { return lastCountRequest_; }  // Text24
    const QString &lastCount() const { return lastCount_; }                // resp

    // The passenger count: "passa;" and the sum of passagens.passageiros over every ticket.
    static QString passengerCount(const Database &db);
    // The terminal (1..5) a reset request names, 0 when it names none; nullopt when the request
    // is no number from 100 to 500 (then it gets no reply).
    static std::optional<int> resetTarget(const QString &request);

  Q_SIGNALS:
    void changed();

  private:
    void listenReset();
    void listenCount();
    void resetRequest(const QString &request);
    void countRequest(const QString &request);
    void resetDone();
    void setConnectionState(const QString &caption);

    std::function<void(int)> reopen_;
    PortSocket reset_;
    PortSocket count_;
    QTimer pause_;
    bool stopped_ = false;
    QString connectionState_, resetPort_, lastCountRequest_, lastCount_;
};
