/*
 * Tracks what became of each paper, by ticket. newTicket hands out rising numbers, and settle
 * records the first final outcome under a mutex and then runs that ticket's watchers on the Hub's
 * thread. whenSettled registers a callback, whenAllSettled folds several tickets into one result,
 * and await runs a local event loop until the ticket settles or the time runs out. Settled
 * outcomes are kept in the order they came; past kKept the oldest are dropped and read as Waiting
 * again.
 */
#include "platform/paperoutcomes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <deque>
#include <memory>

namespace {
// Outcomes are kept for the last tickets only: a caller asks right after the paper is handed over.
constexpr size_t kKept = 20000;

// hasContext tells "no context given", which always runs, apart from a given context that has
// since been destroyed. QPointer turns that one null, and then is skipped.
struct Watcher {
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void(const PaperOutcome &)> then;
};

class Hub : public QObject {
  public:
    static Hub &get() {
        static Hub *hub = new Hub;  // never destroyed: a worker may settle while the program ends
        return *hub;
    }

    quint64 next() { return ++last_; }

    // Waiting is not a final outcome, and ticket 0 needs none. A repeated settle returns before
    // run(), so each ticket's watchers run at most once.
    void settle(quint64 ticket, const PaperOutcome &outcome) {
        if (ticket == 0 || outcome.kind == PaperOutcome::Waiting) return;
        {
            QMutexLocker lock(&mutex_);
            if (settled_.contains(ticket)) return;
            settled_.insert(ticket, outcome);
            order_.push_back(ticket);
            // Evicts in settle order, oldest first, keeping settled_ and order_ the same size.
            while (order_.size() > kKept) {
                settled_.remove(order_.front());
                order_.pop_front();
            }
        }
        // Watchers live on the Hub's thread, so a settle from a worker queues run() there; from
        // that thread it runs at once.
        if (QThread::currentThread() == thread())
            run(ticket);
        else
            QMetaObject::invokeMethod(
                this, [this, ticket] { run(ticket); }, Qt::QueuedConnection);
    }

    PaperOutcome outcome(quint64 ticket) {
        // Ticket 0 ("no paper") counts as taken. An unknown or evicted ticket gets the default
        // value, which is Waiting.
        if (ticket == 0) return {PaperOutcome::Taken, {}};
        QMutexLocker lock(&mutex_);
        return settled_.value(ticket);
    }

    // Checks before adding: a ticket already settled runs then at once and stores nothing.
    // watchers_ has no lock, so this runs on the same thread as run().
    void watch(quint64 ticket, QObject *context, std::function<void(const PaperOutcome &)> then) {
        const PaperOutcome now = outcome(ticket);
        if (now.kind != PaperOutcome::Waiting) {
            then(now);
            return;
        }
        watchers_.insert(ticket, Watcher{context, context != nullptr, std::move(then)});
    }

  private:
    Hub() {
        // Moves the Hub to the application's thread, so queued run() calls land there even when a
        // worker calls get() first.
        if (QCoreApplication::instance()) moveToThread(QCoreApplication::instance()->thread());
    }

    void run(quint64 ticket) {
        const PaperOutcome now = outcome(ticket);
        // Takes the watchers out before calling any, so a callback that watches the same ticket is
        // run at once by watch and not added twice.
        const QList<Watcher> watchers = watchers_.values(ticket);
        watchers_.remove(ticket);
        // values() gives the last added first.
        for (auto it = watchers.crbegin(); it != watchers.crend(); ++it)
            if (!it->hasContext || it->context) it->then(now);
    }

    std::atomic<quint64> last_{0};
    QMutex mutex_;
    QHash<quint64, PaperOutcome> settled_;
    std::deque<quint64> order_;
    QMultiHash<quint64, Watcher> watchers_;  // the application's thread only
};
}  // namespace

quint64 PaperOutcomes::newTicket() {
    return Hub::get().next();
}

void PaperOutcomes::settle(quint64 ticket, const PaperOutcome &outcome) {
    Hub::get().settle(ticket, outcome);
}

PaperOutcome PaperOutcomes::outcome(quint64 ticket) {
    return Hub::get().outcome(ticket);
}

void PaperOutcomes::whenSettled(quint64 ticket, QObject *context,
                                std::function<void(const PaperOutcome &)> then) {
    Hub::get().watch(ticket, context, std::move(then));
}

void PaperOutcomes::whenAllSettled(const QList<quint64> &tickets, QObject *context,
                                   std::function<void(PaperOutcome::Kind together)> then) {
    if (tickets.isEmpty()) {
        then(PaperOutcome::Taken);
        return;
    }
    struct Wait {
        qsizetype left;
        PaperOutcome::Kind together = PaperOutcome::Taken;
        std::function<void(PaperOutcome::Kind)> then;
    };
    // The shared count and result live as long as any ticket's callback holds them. With Taken,
    // Unconfirmed and NotPrinted the result goes Taken, then Unconfirmed, then NotPrinted, and any
    // order gives the same answer.
    auto wait = std::make_shared<Wait>(Wait{tickets.size(), PaperOutcome::Taken, std::move(then)});
    for (const quint64 ticket : tickets)
        whenSettled(ticket, context, [wait](const PaperOutcome &o) {
            // A paper not printed is the one to say; one not confirmed is said over those taken.
            if (o.kind == PaperOutcome::NotPrinted ||
                (o.kind == PaperOutcome::Unconfirmed && wait->together == PaperOutcome::Taken))
                wait->together = o.kind;
            // then runs on the last ticket to settle, whichever it is.
            if (--wait->left == 0) wait->then(wait->together);
        });
}

PaperOutcome PaperOutcomes::await(quint64 ticket, int ms) {
    PaperOutcome now = outcome(ticket);
    if (now.kind != PaperOutcome::Waiting) return now;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The loop is the context. If the timer ends the wait first, the watcher stays registered, but
    // when it later runs its pointer to the destroyed loop is null and it is skipped.
    whenSettled(ticket, &loop, [&loop](const PaperOutcome &) { loop.quit(); });
    limit.start(ms);
    loop.exec();
    // Read again because the loop may have ended on the timer, in which case this is still
    // Waiting.
    return outcome(ticket);
}

QString PaperOutcomes::noAnswerText() {
    return QStringLiteral(
        "O servidor de impressão não respondeu: o papel aguarda na fila e sai quando ele responder");
}

PaperOutcome PaperOutcomes::unconfirmed() {
    return {PaperOutcome::Unconfirmed, QStringLiteral("impressão não confirmada")};
}
