#include "platform/printevents.h"

#include <QMetaObject>

void PrintEvents::reportJobFailed(const PaperName &paper, const QString &printer,
                                  const PaperOutcome &outcome) {
    QMetaObject::invokeMethod(
        this, [this, paper, printer, outcome] { emit jobFailed(paper, printer, outcome); },
        Qt::QueuedConnection);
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
    emit leftAtExit(notPrinted, unconfirmed);
}

PrintEvents &printEvents() {
    // Never destroyed: a worker may still report while the application goes down.
    static PrintEvents *hub = new PrintEvents;
    return *hub;
}
