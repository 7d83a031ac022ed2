#pragma once
// What happens to papers after they left the caller: the print worker learns of a refused,
// cancelled or aborted job, and of a queue that is paused or whose device is missing, long after the
// printout returned. It reports here, from any thread; the signals reach their receivers on the
// thread the hub lives on (the application's), where the operator is told.
//
//     printEvents().reportJobFailed(paper, QStringLiteral("cozinha"), QStringLiteral("job cancelled"));
//     connect(&printEvents(), &PrintEvents::jobFailed, ...);
#include <QObject>
#include <QString>

#include "platform/papername.h"

class PrintEvents : public QObject {
    Q_OBJECT
  public:
    // Thread-safe: each queues its signal to the hub's thread.
    void reportJobFailed(const PaperName &paper, const QString &printer, const QString &reason);
    void reportQueueTrouble(const QString &printer, const QString &text);
    void reportQueueFine(const QString &printer);

  signals:
    // A paper the printer did not print: refused at submission, cancelled or aborted by the queue.
    void jobFailed(const PaperName &paper, const QString &printer, const QString &reason);
    // A queue holds its jobs (paused, device missing ...): text says why, in the operator's words.
    void queueTrouble(const QString &printer, const QString &text);
    // The queue prints again.
    void queueFine(const QString &printer);

  private:
    friend PrintEvents &printEvents();
    PrintEvents() = default;
};

// The one hub of the application, created on first use on the thread that asks first (the
// application's: the console wires it at start-up).
PrintEvents &printEvents();
