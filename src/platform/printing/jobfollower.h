#pragma once
// The jobs the print server took and has not finished, followed until they end: a job that ends
// cancelled or aborted is told as not printed; one the server no longer knows (a server restarted
// without it) or that its queue's deletion ended, as not confirmed; a job that completes is told as printed;
// a queue that holds our jobs (paused, device missing ...) is told once, and again when it prints. Runs on
// the print worker's thread, on its connection.
#include <QHash>
#include <QList>
#include <QString>

#include "platform/papername.h"
#include "platform/paperoutcomes.h"
#include "platform/printing/cupsconnection.h"

struct SentJob {
    int id = 0;
    QString queue;
    PaperName paper;
    quint64 ticket = 0;
    int epoch = 0;       // the connection's epoch when the server took the job
    qint64 takenAt = 0;  // when it did, in seconds since 1970
};

// A job that ended without being printed, as told: not printed, or not confirmed.
struct JobFailed {
    PaperName paper;
    PaperOutcome::Kind kind = PaperOutcome::NotPrinted;
};

class JobFollower {
  public:
    void add(const SentJob &job) { sent_.append(job); }
    // Jobs out, or queues told in trouble: something to look at.
    bool busy() const { return !sent_.isEmpty() || !troubled_.isEmpty(); }
    // One look at every job out and every queue that holds one; the jobs it found ended without being
    // printed are told, and added to told, oldest first. A server that does not answer is looked at
    // next time.
    void look(CupsConnection &cups, QList<JobFailed> *told);
    // The papers of the jobs out, oldest first, as Paper::described() names them.
    QStringList papersOut() const;
    // Whether a job out is on a queue not told holding its jobs (paused, device missing ...): one
    // that may yet print, or be cancelled, any moment.
    bool printing() const;

  private:
    QList<SentJob> sent_;
    QHash<QString, QString> troubled_;  // queue: what holds its jobs, as told
};
