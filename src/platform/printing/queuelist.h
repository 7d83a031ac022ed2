#pragma once
// The printer list in memory: the print server's queues as last read, asked by the caller's thread
// and by the print worker, never read on the caller's thread. One reader thread of its own
// ("pdv-impressoras") reads it on request, and again every few seconds while it could not be read
// or while someone watches it (a role's printer is gone or in trouble), each read bounded
// (platform/printing/cupsconnection.h). A read that fails keeps the list as it was. Each read is
// told through printEvents().listRead, but one the program's end cut short (CupsConnection::endAll):
// that one changes nothing and is told nowhere, the print server being no cause of it.
#include <QList>
#include <QString>
#include <optional>

#include "platform/printing/cupsqueues.h"

class QueueList {
  public:
    static QueueList &get();
    // Whether get() has made it (and so started its thread).
    static bool made();

    // Whether there is a list: not yet read, read by the last read, or only by an earlier one.
    enum class Status { NotRead, Read, Stale };
    Status status() const;
    // Why the last read failed, in the operator's words; empty when it did not.
    QString trouble() const;

    QList<QueueInfo> queues() const;
    std::optional<QueueInfo> queue(const QString &name) const;
    QString defaultName() const;

    // Asks for a read and returns at once.
    void requestRead();
    // Asks for a read and waits up to ms for it: true when it ended in time and read the list.
    bool readNow(int ms);
    void setWatching(bool on);

    // How often the list is read while watched or unread. Tests make it short.
    static void setIntervalMs(int ms);
    static int intervalMs();

    // How many reads have ended, and how many must have ended for every read asked so far.
    quint64 readsEnded() const;
    quint64 readsAsked() const;

    // At the program's end: reads no more, and waits up to ms for a read in progress to end
    // (CupsConnection::endAll ends it); false when it has not. Once it has, the reader's thread has
    // ended when this returns.
    bool park(int ms);

  private:
    QueueList();
    struct State;
    State *s_;
};
