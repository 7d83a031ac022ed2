/*
 * Each report made from any thread is passed to the hub's thread through a queued call, and the
 * signal is emitted there. Job failures are also kept in a locked queue, oldest first. Each queued
 * call tells only the oldest one, and tellJobFailures() can tell all that are still waiting at the
 * end, so every failure is told once and in order.
 */
#include "platform/printevents.h"

#include <QMetaObject>

void PrintEvents::reportJobFailed(const PaperName &paper, const QString &printer,
                                  const PaperOutcome &outcome) {
    {
        QMutexLocker lock(&failuresMutex_);
        failures_.push_back({paper, printer, outcome});
    }
    // Each call tells the oldest: in service, each failure in its place among the other reports. One
    // told already by tellJobFailures leaves its call nothing to do.
    QMetaObject::invokeMethod(
        this, [this] { (void)tellOldestJobFailure(); }, Qt::QueuedConnection);
}

bool PrintEvents::tellOldestJobFailure() {
    JobFailure f;
    {
        QMutexLocker lock(&failuresMutex_);
        if (failures_.empty()) return false;
        // The failure is taken out under the lock, and the signal is emitted after the lock is
        // released, so receivers run without holding it.
        f = std::move(failures_.front());
        failures_.pop_front();
    }
    emit jobFailed(f.paper, f.printer, f.outcome);
    return true;
}

void PrintEvents::tellJobFailures() {
    // This stops when the queue is empty, and the queued calls that run later find nothing to
    // tell.
    while (tellOldestJobFailure()) {
    }
}

void PrintEvents::reportQueueTrouble(const QString &printer, const QString &text) {
    QMetaObject::invokeMethod(
        this, [this, printer, text] { emit queueTrouble(printer, text); }, Qt::QueuedConnection);
}

void PrintEvents::reportQueueFine(const QString &printer) {
    QMetaObject::invokeMethod(
        this, [this, printer] { emit queueFine(printer); }, Qt::QueuedConnection);
}

void PrintEvents::reportPrinted(const QString &printer) {
    QMetaObject::invokeMethod(
        this, [this, printer] { emit printed(printer); }, Qt::QueuedConnection);
}

void PrintEvents::reportServerSilent(int waiting, const QString &why) {
    QMetaObject::invokeMethod(
        this, [this, waiting, why] { emit serverSilent(waiting, why); }, Qt::QueuedConnection);
}

void PrintEvents::reportListRead(bool ok, const QString &trouble) {
    QMetaObject::invokeMethod(
        this, [this, ok, trouble] { emit listRead(ok, trouble); }, Qt::QueuedConnection);
}

void PrintEvents::reportAbsentWaiting(const QString &printer, int waiting) {
    QMetaObject::invokeMethod(
        this, [this, printer, waiting] { emit absentWaiting(printer, waiting); }, Qt::QueuedConnection);
}

void PrintEvents::reportLeftAtExit(const QStringList &notPrinted, const QStringList &unconfirmed) {
    // The caller is already on the hub's thread, so the signal is emitted at once.
    emit leftAtExit(notPrinted, unconfirmed);
}

PrintEvents &printEvents() {
    // Never destroyed: a worker may still report while the application goes down.
    static PrintEvents *hub = new PrintEvents;
    return *hub;
}
