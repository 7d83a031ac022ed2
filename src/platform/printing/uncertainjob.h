#pragma once
// What became of a paper's attempt whose answer never came (Create-Job, then Send-Document, cut off
// somewhere), decided from what the print server says of it now. A paper must never print twice
// and never be lost without a word:
// - the job the server said it made is the paper's only if it is the one made then (a restarted
//   server gives old numbers to new jobs): by its title and by when it was made;
// - the paper's job that has its document may print: it is taken, never sent again;
// - the paper's job without a document never prints: it is cancelled, and the paper sent again;
// - a job the server no longer knows after the whole document went out may have printed: not
//   sent again, told as not confirmed; before that, nothing can print and the paper goes again;
// - a Create-Job that was never answered left at most a job without a document: those of the
//   paper's title made since the attempt are cancelled, and the paper sent again.
#include <QList>
#include <QString>

struct UncertainAttempt {
    QString title;                 // the job's name: the paper's title
    qint64 attemptedAt = 0;        // when the attempt began, in seconds since 1970
    int jobId = 0;                 // the job the server said it made; 0: it did not say
    bool documentWritten = false;  // every byte of the document went out
};

// One job as the print server reports it.
struct JobSeen {
    int id = 0;
    QString name;
    qint64 createdAt = 0;  // seconds since 1970
    int documents = 0;
    int state = 0;  // ipp_jstate_t
};

struct AttemptVerdict {
    enum class Fate { Adopted, Resend, Unconfirmed };
    Fate fate = Fate::Resend;
    QList<int> cancel;  // the jobs to cancel first

    bool operator==(const AttemptVerdict &) const = default;
};

// seen: with a job id, the job the server gives for that id (none: it does not know it); without
// one, the queue's own unfinished jobs (none: the queue is gone). boundSeconds: how long a request
// may wait for its answer.
AttemptVerdict judgeAttempt(const UncertainAttempt &attempt, const QList<JobSeen> &seen, int boundSeconds);
