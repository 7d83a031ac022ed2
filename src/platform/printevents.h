#pragma once
// What happens to papers and printers away from the caller: the print worker learns of a refused,
// cancelled or aborted job, of a queue that is paused or whose device is missing, of a paper that
// came out, of a print server that does not answer, of papers waiting for a queue that is gone;
// the printer list reader of each list read. They report here, from any thread; the signals reach
// their receivers on the thread the hub lives on (the application's), where the operator is told.
//
//     printEvents().reportJobFailed(paper, QStringLiteral("cozinha"),
//                                   {PaperOutcome::NotPrinted, QStringLiteral("trabalho cancelado")});
//     connect(&printEvents(), &PrintEvents::jobFailed, ...);
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>

#include "platform/papername.h"
#include "platform/paperoutcomes.h"

class PrintEvents : public QObject {
    Q_OBJECT
  public:
    // Thread-safe: each queues its signal to the hub's thread.
    void reportJobFailed(const PaperName &paper, const QString &printer, const PaperOutcome &outcome);
    void reportQueueTrouble(const QString &printer, const QString &text);
    void reportQueueFine(const QString &printer);
    void reportPrinted(const QString &printer);
    void reportServerSilent(int waiting, const QString &why);
    void reportListRead(bool ok, const QString &trouble);
    void reportAbsentWaiting(const QString &printer, int waiting);
    // On the hub's thread, at the program's end: the signal is emitted at once.
    void reportLeftAtExit(const QStringList &notPrinted, const QStringList &unconfirmed);
    // On the hub's thread, at the program's end: the papers reported failed whose word has not come
    // yet (jobFailed) are told now, in the order reported, each once; nothing else is. A refusal in
    // the last moments of the end's wait is thus told before the program ends, as in service.
    void tellJobFailures();

  signals:
    // A paper the printer did not print (refused, cancelled or aborted: NotPrinted), or one whose
    // printing is not confirmed (Unconfirmed: the server no longer knows its job); outcome.reason
    // is in the operator's words.
    void jobFailed(const PaperName &paper, const QString &printer, const PaperOutcome &outcome);
    // A queue holds its jobs (paused, device missing ...): text says why, in the operator's words.
    void queueTrouble(const QString &printer, const QString &text);
    // The queue prints again.
    void queueFine(const QString &printer);
    // A paper came out of the printer (a job completed, a "PDF" file written).
    void printed(const QString &printer);
    // Papers have been waiting this long for a print server that does not answer; why says how it
    // fails ("servidor de impressão não responde"). 0 waiting: it answers again.
    void serverSilent(int waiting, const QString &why);
    // Papers wait for a printer the print server no longer has, this many of them; 0: none do any
    // more (it is back, or they went to another printer).
    void absentWaiting(const QString &printer, int waiting);
    // The printer list was read (ok), or could not be (trouble says why).
    void listRead(bool ok, const QString &trouble);
    // The papers not printed when the program ended, and those whose printing is not confirmed (its
    // job may exist), as Paper::described() names them.
    void leftAtExit(const QStringList &notPrinted, const QStringList &unconfirmed);

  private:
    friend PrintEvents &printEvents();
    PrintEvents() = default;
    struct JobFailure {
        PaperName paper;
        QString printer;
        PaperOutcome outcome;
    };
    // The oldest failure reported and not told yet, told; false when none is left.
    bool tellOldestJobFailure();
    QMutex failuresMutex_;
    std::deque<JobFailure> failures_;  // reported, not told yet
};

// The one hub of the application, created on first use on the thread that asks first (the
// application's: the console wires it at start-up).
PrintEvents &printEvents();
