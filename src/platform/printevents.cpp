#include "platform/printevents.h"

#include <QMetaObject>

void PrintEvents::reportJobFailed(const PaperName &paper, const QString &printer, const QString &reason) {
    QMetaObject::invokeMethod(
        this, [this, paper, printer, reason] { emit jobFailed(paper, printer, reason); },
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

PrintEvents &printEvents() {
    // Never destroyed: a worker may still report while the application goes down.
    static PrintEvents *hub = new PrintEvents;
    return *hub;
}
