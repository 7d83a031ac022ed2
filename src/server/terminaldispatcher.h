#pragma once
// The request handler of one order terminal, without sockets: a message in, the replies out, in
// the order they are sent. Every message is echoed on the server window and appended to the
// terminal's message log before the requests are tested in the profile's order; a message no
// test recognises gets no reply.
//
//     TerminalDispatcher t1(TerminalProfile::terminal1());
//     QStringList replies = t1.handle(PdvDb::live(), "comandas").replies;   // {Text6}
//
// Sales codes ("S") are looked up by their keyed digest (platform/passwords.h). After
// kMaxFailedCodes wrong codes on one connection, "S" answers "na" without a check for kLockSeconds.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "server/terminalprofile.h"

class Database;

class TerminalDispatcher {
  public:
    static constexpr int kMaxFailedCodes = 5;
    static constexpr int kLockSeconds = 60;

    explicit TerminalDispatcher(const TerminalProfile &profile) : profile_(profile) {}

    struct Result {
        QStringList replies;
        int deskRefreshes = 0;  // times the ticket desk's day list was to be re-read
    };
    Result handle(const Database &db, const QString &message);

    // A new peer on the terminal's port: the count of wrong sales codes starts again.
    void connectionOpened();

    const TerminalProfile &profile() const { return profile_; }

  private:
    enum class Flow { Next, End };
    Flow step(TerminalStep step, const Database &db, const QString &message, Result &r);
    Flow listRequest(const QString &reply, const QString &logLine, Result &r);
    Flow tenho(const Database &db, const QString &message, Result &r);
    Flow opcao(const Database &db, const QString &message, Result &r);
    Flow reservation(const Database &db, const QString &message, Result &r);
    Flow salesCode(const Database &db, const QString &message, Result &r);
    Flow ticket(const Database &db, const QString &message, Result &r);
    Flow order(const Database &db, const QString &message, Result &r);
    Flow deleteLine(const Database &db, const QString &message, Result &r);
    void logMessage(const QString &message);
    QString moduleLine(const QString &what) const;

    const TerminalProfile &profile_;
    int failedCodes_ = 0;
    QDateTime lockedUntil_;
};
