#include "platform/printing/printworker.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/paperoutcomes.h"
#include "platform/printevents.h"
#include "platform/printing/cupsqueues.h"
#include "platform/printing/cupswords.h"
#include "platform/printing/jobfollower.h"
#include "platform/printing/queuelist.h"
#include "platform/printing/uncertainjob.h"
#include "platform/programend.h"

namespace {
std::atomic<int> silentAfterMs{15000};
std::atomic<int> maxWaitingPapers{PrintWorker::kMaxWaiting};
std::atomic<void (*)()> drawingStep{nullptr};

bool unanswered(const CupsReply &r) {
    return r.trouble == CupsReply::Trouble::NoServer || r.trouble == CupsReply::Trouble::NoAnswer;
}

QString serverTrouble(const CupsReply &r) {
    return r.trouble == CupsReply::Trouble::NoServer ? CupsWords::notRunning() : CupsWords::notAnswering();
}

void cancelJob(CupsConnection &cups, int id) {
    ipp_t *request = ippNewRequest(IPP_OP_CANCEL_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 CupsConnection::jobUri(id).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const CupsReply reply = cups.request(request);
    if (!reply.ok())
        qCInfo(lcPrinting).noquote() << "job" << id << "could not be cancelled:" << reply.message;
}

QList<JobSeen> jobsOf(ipp_t *response) {
    QList<JobSeen> jobs;
    JobSeen job;
    bool in = false;
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (!ippGetName(a) || ippGetGroupTag(a) != IPP_TAG_JOB) {
            if (in) jobs.append(job);
            job = {};
            in = false;
            continue;
        }
        in = true;
        const QByteArray name = ippGetName(a);
        if (name == "job-id") job.id = ippGetInteger(a, 0);
        if (name == "job-name") job.name = QString::fromUtf8(ippGetString(a, 0, nullptr));
        if (name == "time-at-creation") job.createdAt = ippGetInteger(a, 0);
        if (name == "number-of-documents") job.documents = ippGetInteger(a, 0);
        if (name == "job-state") job.state = ippGetInteger(a, 0);
    }
    if (in) jobs.append(job);
    return jobs;
}

void askFor(ipp_t *request) {
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const wanted[] = {"job-id", "job-name", "time-at-creation", "number-of-documents",
                                         "job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 5, nullptr, wanted);
}
}  // namespace

namespace printworker {
// A paper in line, with what the worker learnt of it on the way.
struct Entry : PaperJob {
    QByteArray pdf;  // rendered once, sent as often as it must be
    // An attempt whose answer never came: when, and what it got to.
    bool uncertain = false;
    qint64 attemptedAt = 0;  // seconds since the epoch
    int jobId = 0;           // the job it made, if the server said so
    bool documentWritten = false;
    // Its end told as not printed or not confirmed (ended()); Waiting: none told.
    PaperOutcome::Kind told = PaperOutcome::Waiting;
};

}  // namespace printworker
using printworker::Entry;

QString PaperJob::printerName() const {
    return queue.isEmpty() ? QStringLiteral("PDF") : queue;
}

struct PrintWorker::State {
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kFollowEvery{1000};  // jobs out, troubled queues
    // Once the program's end has begun: its wait for the printers ends when the jobs out have.
    static constexpr std::chrono::milliseconds kFollowAtEndEvery{250};
    static constexpr std::chrono::milliseconds kRetryEvery{1000};  // a server that cannot be reached
    // How often the count of papers waiting is told again.
    static constexpr std::chrono::milliseconds kRecountEvery{5000};

    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Entry> todo;
    // Queues the server no longer has: their papers keep their places in todo and are passed over
    // until the list has the queue again, so that the papers of other printers go on.
    QSet<QString> absent;
    // A role set to another printer (redirect()), kept while its papers wait for the old queue: they
    // follow the role once that queue turns out gone, which may be long after "Salvar" (a server
    // that did not answer when the queue was deleted).
    struct Move {
        QString from, to, role;
        std::function<QString(const PaperName &, QString *)> pdfFile;
    };
    std::vector<Move> moves;
    const Entry *inHand = nullptr;  // the paper the worker is sending now
    std::vector<Entry> done;        // dealt with, left for hand() to free on the thread that made them
    QStringList refused;            // papers handed once stopping, as Paper::described() names them
    int papers = 0;                 // papers in todo (tasks aside)
    bool followed = true;           // no job taken is still out
    // Papers whose end was told since the program's end began (PapersLeft::toldNotPrinted,
    // toldUnconfirmed): out of line, or their job ended, and kept for the end's list.
    QStringList toldNotPrinted, toldUnconfirmed;
    // The jobs out as the follower last had them (JobFollower::papersOut, printing), set in the same
    // step as the papers that leave the line for them and the jobs that end go to the lists above.
    QStringList out;
    bool printing = false;
    bool busy = false, stopping = false, parked = false;
    std::atomic<bool> stopAsked{false};  // stopping, read by a drawing without the lock
    std::thread thread;
    std::mutex joining;  // park() on more than one thread joins the thread once

    // The worker's own.
    JobFollower follower;
    Clock::time_point retryAt{}, lastLook{}, absentLook{};
    bool stalled = false, told = false;
    Clock::time_point stalledSince{}, toldAt{};
    int toldCount = 0;
    QString toldWhy;

    enum class Step { Done, Again, Held };
    enum class Found { Adopted, Resend, Unconfirmed, Unknown };

    bool drawingStops() const {
        if (void (*step)() = drawingStep.load()) step();
        return stopAsked.load();
    }

    // A drawing given up at the program's end: the paper stays waiting, and is named as not printed.
    static void drawingStopped(const Entry &e) {
        qCWarning(lcPrinting).noquote()
            << "exit:" << Paper::title(e.doc.paper) << "not drawn to its end: the program is ending";
    }

    void run() {
        pthread_setname_np(pthread_self(), "pdv-impressao");
        // Below the terminals' thread: a paper may wait a moment, an answer to a terminal may not.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        CupsConnection cups;
        std::unique_lock lock(mutex);
        for (;;) {
            const auto due = [this] {
                auto at = Clock::time_point::max();
                if (next()) at = std::min(at, retryAt);
                if (!absent.isEmpty()) at = std::min(at, absentLook);
                if (follower.busy() && !stalled) at = std::min(at, nextLook());
                return at;
            };
            while (!stopping && Clock::now() < due()) {
                idle.notify_all();
                if (due() == Clock::time_point::max())
                    wake.wait(lock);
                else
                    wake.wait_until(lock, due());
            }
            if (stopping) break;
            MoveNews news;
            carryOut(nullptr, &news);  // before a paper of a moved role is sent to its gone queue
            if (!absent.isEmpty() && Clock::now() >= absentLook) lookForAbsent();
            Entry *head = Clock::now() >= retryAt ? next() : nullptr;
            busy = head != nullptr;
            inHand = head;
            lock.unlock();
            news.tell();
            // The head stays in its place in line, and counted as waiting, until it is done with;
            // hand() only adds at the back and redirect() leaves the paper in hand alone, which
            // leaves it where it is.
            const Step step = head ? process(*head, cups) : Step::Again;
            QList<JobFailed> failed;
            const bool looked = follower.busy() && !stalled && Clock::now() >= nextLook();
            if (looked) {
                follower.look(cups, &failed);
                lastLook = Clock::now();
            }
            lock.lock();
            followed = !follower.busy();
            // A job that ended unprinted since the end began is kept for the end's list, as a paper
            // refused is, in the step that takes it from the jobs out.
            if (ProgramEnd::begun())
                for (const JobFailed &f : failed)
                    (f.kind == PaperOutcome::Unconfirmed ? toldUnconfirmed : toldNotPrinted)
                        << Paper::described(f.paper);
            // The jobs out change only with a look and with a paper taken.
            if (looked || (head && step == Step::Done)) {
                out = follower.papersOut();
                printing = follower.printing();
            }
            if (head && step == Step::Done) {
                if (!head->task) --papers;
                // Taken out of line and kept for the end's list in one step: a look at the papers left
                // finds it in one place or the other, never in both or neither.
                if (head->told != PaperOutcome::Waiting && ProgramEnd::begun())
                    (head->told == PaperOutcome::Unconfirmed ? toldUnconfirmed : toldNotPrinted)
                        << Paper::described(head->doc.paper);
                const auto at =
                    std::find_if(todo.begin(), todo.end(), [head](const Entry &e) { return &e == head; });
                done.push_back(std::move(*at));
                todo.erase(at);
            }
            if (head && step != Step::Again) retryAt = Clock::now();
            inHand = nullptr;
            busy = false;
            idle.notify_all();
        }
        parked = true;
        idle.notify_all();
    }

    Clock::time_point nextLook() const {
        return lastLook + (ProgramEnd::begun() ? kFollowAtEndEvery : kFollowEvery);
    }

    int waitingPapers() {
        std::lock_guard lock(mutex);
        return papers;
    }

    // The first paper in line whose queue is not gone; a task goes in its turn. Under the lock.
    Entry *next() {
        for (Entry &e : todo)
            if (e.task || !absent.contains(e.queue)) return &e;
        return nullptr;
    }

    // The papers waiting for the queue, the one in hand too; only the role's when one is named.
    // Under the lock.
    int waitingFor(const QString &queue, const QString &role = {}) const {
        return int(std::count_if(todo.begin(), todo.end(), [&](const Entry &e) {
            return !e.task && e.queue == queue && (role.isEmpty() || e.doc.paper.printerRole == role);
        }));
    }

    // Gone as a paper found it, or as the list has it (read, and without it). Under the lock.
    bool gone(const QString &queue) const {
        if (absent.contains(queue)) return true;
        const QueueList &list = QueueList::get();
        return list.status() != QueueList::Status::NotRead && !list.queue(queue);
    }

    // What carrying out the moves has to tell, said once the lock is let go.
    struct MoveNews {
        QStringList lines;                            // pdv.log
        QList<std::pair<QString, int>> absentCounts;  // printEvents().reportAbsentWaiting

        void tell() const {
            for (const QString &line : lines) qCWarning(lcPrinting).noquote() << line;
            for (const auto &[queue, waiting] : absentCounts)
                printEvents().reportAbsentWaiting(queue, waiting);
        }
    };

    // Each kept move whose old queue is gone takes its role's papers waiting there to the new queue
    // (empty: a "PDF" file each), in their places in line; another role's papers keep waiting for
    // the old one. A move none of whose papers wait any longer is done with. leave: the paper
    // another thread is sending, left as it is (its move is kept for it). Under the lock.
    void carryOut(const Entry *leave, MoveNews *news) {
        for (auto m = moves.begin(); m != moves.end();) {
            if (gone(m->from)) {
                int moved = 0;
                for (Entry &e : todo) {
                    if (e.task || e.queue != m->from || e.doc.paper.printerRole != m->role || &e == leave)
                        continue;
                    e.pdf.clear();  // laid out again for the queue that takes it
                    e.queue = m->to;
                    if (m->to.isEmpty()) {
                        QString error;
                        e.file = m->pdfFile(e.doc.paper, &error);  // none: writing it fails, and says so
                        e.doc.layout = PaperLayouts::forPdf(e.doc.paper);
                    }
                    ++moved;
                }
                // None left: the queue is no longer looked for.
                const int left = waitingFor(m->from);
                if (left == 0) absent.remove(m->from);
                if (moved > 0) {
                    news->lines << QStringLiteral(
                                       "%1 papers of the %2 printer waiting for %3 go to %4; %5 other "
                                       "papers wait for it")
                                       .arg(moved)
                                       .arg(m->role, m->from, m->to.isEmpty() ? QStringLiteral("PDF") : m->to)
                                       .arg(left);
                    news->absentCounts.append({m->from, absent.contains(m->from) ? left : 0});
                    if (absent.contains(m->to)) news->absentCounts.append({m->to, waitingFor(m->to)});
                }
            }
            if (waitingFor(m->from, m->role) == 0)
                m = moves.erase(m);
            else
                ++m;
        }
    }

    static std::chrono::milliseconds absentLookEvery() {
        return std::chrono::milliseconds(std::max(200, QueueList::intervalMs()));
    }

    // A gone queue the list has again lets its papers go, in their places; the others wait, and the
    // list is read again for them. Under the lock.
    void lookForAbsent() {
        for (auto it = absent.begin(); it != absent.end();) {
            if (!QueueList::get().queue(*it)) {
                ++it;
                continue;
            }
            qCInfo(lcPrinting).noquote() << "printer" << *it << "is there again: its papers go out";
            printEvents().reportAbsentWaiting(*it, 0);
            it = absent.erase(it);
        }
        if (!absent.isEmpty()) QueueList::get().requestRead();
        absentLook = Clock::now() + absentLookEvery();
    }

    // The server no longer has the paper's queue: the paper keeps its place, and so do the later
    // papers for that queue, until a queue of that name is back or they are sent elsewhere.
    void hold(Entry &e) {
        e.pdf.clear();  // laid out again for the queue that takes it
        const QString queue = e.queue;
        const QString title = Paper::title(e.doc.paper);
        int found = 0, waiting = 0;
        MoveNews news;
        {
            std::lock_guard lock(mutex);
            absent.insert(queue);
            found = waitingFor(queue);
            // A role moved before its queue was known gone: its papers follow it now, this one too.
            carryOut(nullptr, &news);
            waiting = waitingFor(queue);
            absentLook = Clock::now() + absentLookEvery();
        }
        qCWarning(lcPrinting).noquote() << "printer" << queue << "is gone from the print server:" << found
                                        << "papers wait for it, from" << title;
        news.tell();
        printEvents().reportAbsentWaiting(queue, waiting);
        // The list learns it, and the roles that print on it say so.
        QueueList::get().requestRead();
    }

    // The server did not answer or could not be reached: the paper waits; after silentAfter the
    // operator is told, and told the count again now and then.
    void stall(const QString &why, Clock::time_point since) {
        if (!stalled) {
            stalled = true;
            stalledSince = since;
        }
        const auto now = Clock::now();
        if (now - stalledSince < std::chrono::milliseconds(silentAfterMs.load())) return;
        const int waiting = waitingPapers();
        if (told && why == toldWhy && (waiting == toldCount || now - toldAt < kRecountEvery)) return;
        if (!told)
            qCWarning(lcPrinting).noquote()
                << "the print server has not answered for"
                << std::chrono::duration_cast<std::chrono::seconds>(now - stalledSince).count() << "s;"
                << waiting << "papers wait";
        told = true;
        toldWhy = why;
        toldCount = waiting;
        toldAt = now;
        printEvents().reportServerSilent(waiting, why);
    }

    void answered() {
        if (!stalled) return;
        stalled = false;
        if (!told) return;
        told = false;
        qCWarning(lcPrinting).noquote() << "the print server answers again";
        printEvents().reportServerSilent(0, {});
    }

    void taken(Entry &e, int id, const CupsConnection &cups) {
        qCDebug(lcPrinting).noquote() << "printer" << e.queue << ": job" << id << Paper::title(e.doc.paper);
        PaperOutcomes::settle(e.ticket, {PaperOutcome::Taken, {}});
        follower.add(
            SentJob{id, e.queue, e.doc.paper, e.ticket, cups.epoch(), QDateTime::currentSecsSinceEpoch()});
    }

    static void notPrinted(Entry &e, const QString &reason, const QString &detail) {
        ended(e, {PaperOutcome::NotPrinted, reason}, detail);
    }

    static void ended(Entry &e, const PaperOutcome &outcome, const QString &detail) {
        qCWarning(lcPrinting).noquote()
            << "printer" << e.printerName() << ":" << Paper::title(e.doc.paper)
            << (outcome.kind == PaperOutcome::Unconfirmed ? "not confirmed:" : "not printed:") << detail;
        e.told = outcome.kind;
        PaperOutcomes::settle(e.ticket, outcome);
        printEvents().reportJobFailed(e.doc.paper, e.printerName(), outcome);
    }

    Step process(Entry &e, CupsConnection &cups) {
        if (e.task) {
            e.task();
            return Step::Done;
        }
        if (e.queue.isEmpty()) return writeFile(e);
        if (e.pdf.isEmpty()) {
            // The queue's paper as the list knows it now: a paper handed over before the list was
            // read was laid out for "PDF".
            if (const std::optional<QueueInfo> q = QueueList::get().queue(e.queue))
                e.doc.layout = PaperLayouts::forQueue(q->media, e.doc.paper);
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            QString error;
            if (!renderPdf(e.doc, &pdf, &error, [this] { return drawingStops(); })) {
                if (stopAsked) {
                    drawingStopped(e);
                    return Step::Again;
                }
                notPrinted(e, QStringLiteral("o papel não pôde ser desenhado"), error);
                return Step::Done;
            }
            e.pdf = pdf.data();
        }
        if (e.uncertain) {
            switch (find(e, cups)) {
                case Found::Unknown:
                    retryAt = Clock::now() + kRetryEvery;
                    return Step::Again;
                case Found::Adopted:
                    answered();
                    taken(e, e.jobId, cups);
                    return Step::Done;
                case Found::Unconfirmed:
                    answered();
                    ended(e, PaperOutcomes::unconfirmed(),
                          QStringLiteral("the print server no longer knows the job"));
                    return Step::Done;
                case Found::Resend:
                    answered();
                    e.uncertain = false;
                    e.jobId = 0;
                    e.documentWritten = false;
                    break;
            }
        }
        const auto attempt = Clock::now();
        const qint64 attemptedAt = QDateTime::currentSecsSinceEpoch();
        const QString title = Paper::title(e.doc.paper);
        int id = 0;
        CupsReply reply = cups.createJob(e.queue, title, &id);
        bool written = false;
        if (reply.ok()) reply = cups.sendPdf(e.queue, id, title, e.pdf, &written);
        if (reply.ok()) {
            answered();
            taken(e, id, cups);
            return Step::Done;
        }
        if (unanswered(reply)) {
            qCInfo(lcPrinting).noquote() << "printer" << e.queue << ":" << title << "waits:" << reply.message;
            // Nothing reached a server that could not be reached, unless a job was made before.
            if (reply.trouble == CupsReply::Trouble::NoAnswer || id > 0) {
                e.uncertain = true;
                e.attemptedAt = attemptedAt;
                e.jobId = id;
                e.documentWritten = written;
            }
            stall(serverTrouble(reply), attempt);
            retryAt =
                Clock::now() +
                (reply.trouble == CupsReply::Trouble::NoServer ? kRetryEvery : std::chrono::milliseconds(0));
            return Step::Again;
        }
        answered();
        if (id > 0) cancelJob(cups, id);
        if (reply.status == IPP_STATUS_ERROR_NOT_FOUND || reply.status == IPP_STATUS_ERROR_GONE) {
            hold(e);
            return Step::Held;
        }
        // The administrator's reason, where one was given (cupsreject -r).
        QString reason;
        QueueInfo q;
        if (reply.status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS && readQueue(cups, e.queue, &q).ok())
            reason = q.message;
        notPrinted(e, CupsWords::refused(reply.status, reason), reply.message);
        return Step::Done;
    }

    // What became of an attempt whose answer never came: the server is asked for the job it said it
    // made, else for the queue's jobs, and the answer judged (platform/printing/uncertainjob.h).
    Found find(Entry &e, CupsConnection &cups) {
        ipp_t *request;
        if (e.jobId > 0) {
            request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                         CupsConnection::jobUri(e.jobId).constData());
        } else {
            request = ippNewRequest(IPP_OP_GET_JOBS);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                         CupsConnection::printerUri(e.queue).constData());
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
            ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
        }
        askFor(request);
        const CupsReply reply = cups.request(request);
        if (unanswered(reply)) {
            stall(serverTrouble(reply), Clock::now());
            return Found::Unknown;
        }
        // Refused: the server does not know the job, or the queue is gone (sending again says so).
        const QList<JobSeen> seen = reply.ok() ? jobsOf(reply.response.get()) : QList<JobSeen>();
        const UncertainAttempt attempt{Paper::title(e.doc.paper), e.attemptedAt, e.jobId, e.documentWritten};
        const AttemptVerdict verdict =
            judgeAttempt(attempt, seen, (CupsConnection::timeoutMs() + 999) / 1000);
        for (const int id : verdict.cancel) cancelJob(cups, id);
        switch (verdict.fate) {
            case AttemptVerdict::Fate::Adopted:
                return Found::Adopted;
            case AttemptVerdict::Fate::Unconfirmed:
                return Found::Unconfirmed;
            case AttemptVerdict::Fate::Resend:
                break;
        }
        return Found::Resend;
    }

    Step writeFile(Entry &e) {
        QString error;
        QFile file(e.file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !renderPdf(e.doc, &file, &error, [this] { return drawingStops(); })) {
            file.remove();  // half a file is none: the day's log keeps its earlier PDF
            if (stopAsked) {
                drawingStopped(e);
                return Step::Again;
            }
            if (error.isEmpty()) error = QStringLiteral("cannot write %1").arg(e.file);
            notPrinted(e, QStringLiteral("o arquivo %1 não pôde ser gravado").arg(e.file), error);
            return Step::Done;
        }
        if (!file.flush() || file.error() != QFileDevice::NoError) {
            file.remove();
            notPrinted(e, QStringLiteral("o arquivo %1 não pôde ser gravado").arg(e.file),
                       QStringLiteral("cannot write %1").arg(e.file));
            return Step::Done;
        }
        file.close();
        // rename() replaces the old file in one step.
        if (!e.replaces.isEmpty() && std::rename(QFile::encodeName(e.file).constData(),
                                                 QFile::encodeName(e.replaces).constData()) != 0) {
            QFile::remove(e.file);
            notPrinted(e, QStringLiteral("o arquivo %1 não pôde ser gravado").arg(e.replaces),
                       QStringLiteral("cannot write %1").arg(e.replaces));
            return Step::Done;
        }
        PaperOutcomes::settle(e.ticket, {PaperOutcome::Taken, {}});
        printEvents().reportPrinted(e.printerName());
        return Step::Done;
    }
};

PrintWorker::PrintWorker() : s_(new State) {
    s_->thread = std::thread([this] { s_->run(); });
}

namespace {
std::atomic<bool> workerMade{false};
}

PrintWorker &PrintWorker::get() {
    // Never destroyed: a thread that did not stop in time is left running at the program's end.
    static PrintWorker *one = [] {
        auto *w = new PrintWorker;
        workerMade = true;
        return w;
    }();
    return *one;
}

bool PrintWorker::made() {
    return workerMade;
}

bool PrintWorker::drawingStops() const {
    return s_->drawingStops();
}

bool PrintWorker::parkAsked() const {
    return s_->stopAsked.load();
}

void PrintWorker::setDrawingStep(void (*step)()) {
    drawingStep.store(step);
}

void PrintWorker::setSilentAfterMs(int ms) {
    silentAfterMs.store(ms);
}

void PrintWorker::setMaxWaiting(int papers) {
    maxWaitingPapers.store(papers);
}

bool PrintWorker::hand(PaperJob job, QString *error) {
    // What the worker is done with is freed here, on the thread that allocated it: freed by the
    // worker, its memory went back to this thread's heap under its lock and out of its fast caches.
    std::vector<Entry> done;
    QString absentQueue;
    int absentWaiting = 0;
    {
        std::lock_guard lock(s_->mutex);
        // Nothing is sent any more: taken now, it would be neither sent nor named.
        if (s_->stopping) {
            if (!job.task) s_->refused << Paper::described(job.doc.paper);
            *error = CupsWords::printingStopped();
            return false;
        }
        if (!job.task && s_->papers >= maxWaitingPapers.load()) {
            *error = CupsWords::tooManyWaiting(s_->papers);
            return false;
        }
        if (!job.task) ++s_->papers;
        if (!job.task && s_->absent.contains(job.queue)) absentQueue = job.queue;
        Entry entry;
        static_cast<PaperJob &>(entry) = std::move(job);
        s_->todo.push_back(std::move(entry));
        if (!absentQueue.isEmpty()) absentWaiting = s_->waitingFor(absentQueue);
        done.swap(s_->done);
    }
    if (!absentQueue.isEmpty()) printEvents().reportAbsentWaiting(absentQueue, absentWaiting);
    s_->wake.notify_all();
    return true;
}

bool PrintWorker::waitIdle(int ms) {
    std::unique_lock lock(s_->mutex);
    return s_->idle.wait_for(lock, std::chrono::milliseconds(ms),
                             [this] { return s_->todo.empty() && !s_->busy; });
}

bool PrintWorker::park(int ms) {
    {
        std::unique_lock lock(s_->mutex);
        s_->stopping = true;
        s_->stopAsked = true;
        s_->wake.notify_all();
        if (!s_->idle.wait_for(lock, std::chrono::milliseconds(ms), [this] { return s_->parked; }))
            return false;
    }
    // Out of its loop: what is left of it (its connection closed, the thread's own ends) takes no
    // wait, and is over before the caller goes on to the program's statics.
    std::lock_guard joined(s_->joining);
    if (s_->thread.joinable()) s_->thread.join();
    return true;
}

bool PrintWorker::waitSettled(int ms) {
    std::unique_lock lock(s_->mutex);
    s_->wake.notify_all();  // the jobs out are looked at as often as the end's wait asks
    return s_->idle.wait_for(lock, std::chrono::milliseconds(ms),
                             [this] { return s_->todo.empty() && !s_->busy && !s_->printing; });
}

PapersLeft PrintWorker::left() const {
    std::lock_guard lock(s_->mutex);
    PapersLeft left;
    // Taken before any paper still in line.
    left.unconfirmed = s_->out;
    for (const Entry &e : s_->todo) {
        if (e.task) continue;
        // The paper in hand is the worker's own until it is done with: only its name is read here.
        // Its request may be out, or go out before the worker stops.
        (&e == s_->inHand || e.uncertain ? left.unconfirmed : left.waiting) << Paper::described(e.doc.paper);
    }
    left.waiting << s_->refused;
    left.toldNotPrinted = s_->toldNotPrinted;
    left.toldUnconfirmed = s_->toldUnconfirmed;
    return left;
}

void PrintWorker::redirect(const QString &from, const QString &to, const QString &printerRole,
                           const std::function<QString(const PaperName &, QString *)> &pdfFile) {
    State::MoveNews news;
    int kept = 0;
    {
        std::lock_guard lock(s_->mutex);
        // A move of the role kept from before goes on to where the role is now; one back to its old
        // queue is none.
        for (State::Move &m : s_->moves) {
            if (m.role != printerRole || (m.to.isEmpty() ? QStringLiteral("PDF") : m.to) != from) continue;
            m.to = to;
            m.pdfFile = pdfFile;
        }
        s_->moves.erase(std::remove_if(s_->moves.begin(), s_->moves.end(),
                                       [](const State::Move &m) { return m.from == m.to; }),
                        s_->moves.end());
        s_->moves.push_back({from, to, printerRole, pdfFile});
        s_->carryOut(s_->inHand, &news);
        for (const State::Move &m : s_->moves)
            if (m.from == from && m.role == printerRole) kept = s_->waitingFor(from, printerRole);
    }
    news.tell();
    if (kept > 0)
        qCWarning(lcPrinting).noquote()
            << "the" << printerRole << "printer moves from" << from << "to"
            << (to.isEmpty() ? QStringLiteral("PDF") : to) + QLatin1Char(':') << kept
            << "of its papers wait for" << from << "and follow once it is found gone";
    s_->wake.notify_all();
}

QList<PaperName> PrintWorker::absentPapers(const QString &queue) const {
    std::lock_guard lock(s_->mutex);
    QList<PaperName> papers;
    if (!s_->absent.contains(queue)) return papers;
    for (const Entry &e : s_->todo)
        if (!e.task && e.queue == queue) papers.append(e.doc.paper);
    return papers;
}

bool PrintWorker::waitFollowed(int ms) {
    std::unique_lock lock(s_->mutex);
    return s_->idle.wait_for(lock, std::chrono::milliseconds(ms),
                             [this] { return s_->todo.empty() && !s_->busy && s_->followed; });
}
