#pragma once
// The request handler of one order terminal, without sockets: a message in, the replies out, in
// the order they are sent. Every message is echoed on the server window and appended to the
// terminal's message log before the requests are tested in the profile's order; a message no
// test recognises gets no reply.
//
//     TerminalDispatcher t1(TerminalProfile::terminal1());
//     QStringList replies = t1.handle(PdvDb::live(), "comandas").replies;   // {Text6}
//
// Sales codes ("S") are looked up by their keyed digest (platform/passwords.h). Wrong codes are
// counted per peer address and across addresses (server/salescodelockout.h): a locked address
// hears "na" unchecked. The day-log lines of list requests are rated per peer, the message log's
// lines of keep-alives and unknown messages per terminal (server/lograte.h). An order with a field far beyond
// its natural size, a quantity that is no whole number or above the line bound (orders/linequantity.h), a
// line value beyond what an amount holds, or an empty product is refused whole. Any message too long for a
// log, or with a field far beyond its natural size, is logged by its start and size (TerminalText::logged).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "server/lograte.h"
#include "server/terminalprofile.h"

class Database;

class TerminalDispatcher {
  public:
    explicit TerminalDispatcher(const TerminalProfile &profile) : profile_(profile) {}

    struct Result {
        QStringList replies;
        int deskRefreshes = 0;  // times the ticket desk's day list was to be re-read
    };
    Result handle(const Database &db, const QString &received);

    // A new peer on the terminal's port: its address, by which wrong sales codes are counted.
    void connectionOpened(const QString &peerAddress) { peer_ = peerAddress; }
    // Sends a reply at once, ahead of the work that follows it (the order's "ok" as soon as the
    // order is committed). Without it every reply goes into the result.
    void setImmediateSender(std::function<void(const QString &reply)> send) { sendNow_ = std::move(send); }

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
    // `idle`: a keep-alive or a message no request knows, logged at the rate of idleLog_.
    void logMessage(const QString &message, bool idle);
    QString moduleLine(const QString &what) const;

    const TerminalProfile &profile_;
    QString peer_;
    std::function<void(const QString &)> sendNow_;
    // A peer repeating keep-alives or unknown messages would fill the message log to its cap: one
    // line a second, the count of the others told with the next line written.
    LogRate idleLog_{1, 1000};
};
