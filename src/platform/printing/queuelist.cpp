#include "platform/printing/queuelist.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/printer.h"
#include "platform/printevents.h"
#include "platform/printing/cupswords.h"

namespace {
std::atomic<int> listReadIntervalMs{3000};
}  // namespace

struct QueueList::State {
    using Clock = std::chrono::steady_clock;

    mutable std::mutex mutex;
    std::condition_variable wake, done;
    Status status = Status::NotRead;
    QString trouble;
    QList<QueueInfo> queues;
    bool requested = false, watching = false, stopping = false, parked = false, reading = false;
    bool cut = false;   // the last read was cut short by the program's end
    quint64 reads = 0;  // reads ended
    quint64 asked = 0;  // reads that must have ended for every read asked so far
    Clock::time_point lastRead{};
    std::thread thread;
    std::mutex joining;   // park() on more than one thread joins the thread once
    QString toldTrouble;  // the reader's own: why the last read failed, as pdv.log has it

    // A read asked for (under the lock); the count of reads that must have ended for it. A read in
    // progress may have started before what the caller wants read.
    quint64 ask() {
        requested = true;
        asked = std::max(asked, reads + (reading ? 2 : 1));
        return asked;
    }

    void run() {
        pthread_setname_np(pthread_self(), "pdv-impressoras");
        CupsConnection cups;
        std::unique_lock lock(mutex);
        for (;;) {
            const auto due = [this] {
                if (requested) return Clock::now();
                if (watching || status != Status::Read)
                    return lastRead + std::chrono::milliseconds(listReadIntervalMs.load());
                return Clock::time_point::max();
            };
            while (!stopping && Clock::now() < due()) {
                if (due() == Clock::time_point::max())
                    wake.wait(lock);
                else
                    wake.wait_until(lock, due());
            }
            if (stopping) break;
            requested = false;
            reading = true;
            lock.unlock();
            QList<QueueInfo> read;
            const CupsReply reply = readQueues(cups, &read);
            if (reply.cutByEnd) {
                // Cut short by the program's end: it says nothing of the print server, which may be
                // answering well. The list, its trouble and what the operator was told stay as they
                // were; the read has ended for whoever waits for it, without reading the list.
                lock.lock();
                reading = false;
                cut = true;
                ++reads;
                lastRead = Clock::now();
                done.notify_all();
                continue;
            }
            QString why;
            if (!reply.ok()) {
                why = reply.trouble == CupsReply::Trouble::NoServer   ? CupsWords::notRunning()
                      : reply.trouble == CupsReply::Trouble::NoAnswer ? CupsWords::notAnswering()
                                                                      : CupsWords::refused(reply.status);
                // Said once, and again when the reason changes: a server that stays down is read
                // every few seconds.
                if (reply.message != toldTrouble)
                    qCWarning(lcPrinting).noquote() << "the printer list could not be read:" << reply.message;
                toldTrouble = reply.message;
            } else if (!toldTrouble.isEmpty()) {
                qCWarning(lcPrinting).noquote() << "the printer list is read again";
                toldTrouble.clear();
            }
            lock.lock();
            if (reply.ok()) {
                queues = read;
                status = Status::Read;
                trouble.clear();
            } else {
                if (status == Status::Read) status = Status::Stale;
                trouble = why;
            }
            reading = false;
            cut = false;
            ++reads;
            lastRead = Clock::now();
            done.notify_all();
            lock.unlock();
            printEvents().reportListRead(reply.ok(), why);
            lock.lock();
        }
        parked = true;
        done.notify_all();
    }
};

QueueList::QueueList() : s_(new State) {
    s_->thread = std::thread([this] { s_->run(); });
}

namespace {
std::atomic<bool> listMade{false};
}

QueueList &QueueList::get() {
    // Never destroyed: a thread that did not stop in time is left running at the program's end.
    static QueueList *one = [] {
        auto *l = new QueueList;
        listMade = true;
        return l;
    }();
    return *one;
}

bool QueueList::made() {
    return listMade;
}

QueueList::Status QueueList::status() const {
    std::lock_guard lock(s_->mutex);
    return s_->status;
}

QString QueueList::trouble() const {
    std::lock_guard lock(s_->mutex);
    return s_->trouble;
}

QList<QueueInfo> QueueList::queues() const {
    std::lock_guard lock(s_->mutex);
    return s_->queues;
}

std::optional<QueueInfo> QueueList::queue(const QString &name) const {
    std::lock_guard lock(s_->mutex);
    for (const QueueInfo &q : s_->queues)
        if (q.name == name) return q;
    return std::nullopt;
}

QString QueueList::defaultName() const {
    std::lock_guard lock(s_->mutex);
    for (const QueueInfo &q : s_->queues)
        if (q.isDefault) return q.name;
    return {};
}

void QueueList::requestRead() {
    std::lock_guard lock(s_->mutex);
    s_->ask();
    s_->wake.notify_all();
}

bool QueueList::readNow(int ms) {
    std::unique_lock lock(s_->mutex);
    const quint64 target = s_->ask();
    s_->wake.notify_all();
    if (!s_->done.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s_->reads >= target; }))
        return false;
    return s_->status == Status::Read && !s_->cut;
}

void QueueList::setWatching(bool on) {
    std::lock_guard lock(s_->mutex);
    if (s_->watching == on) return;
    s_->watching = on;
    s_->wake.notify_all();
}

void QueueList::setIntervalMs(int ms) {
    listReadIntervalMs.store(ms);
}

int QueueList::intervalMs() {
    return listReadIntervalMs.load();
}

quint64 QueueList::readsEnded() const {
    std::lock_guard lock(s_->mutex);
    return s_->reads;
}

quint64 QueueList::readsAsked() const {
    std::lock_guard lock(s_->mutex);
    return s_->asked;
}

bool QueueList::park(int ms) {
    {
        std::unique_lock lock(s_->mutex);
        s_->stopping = true;
        s_->wake.notify_all();
        if (!s_->done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return s_->parked; }))
            return false;
    }
    // Out of its loop: what is left of it (its connection closed, the thread's own ends) takes no
    // wait, and is over before the caller goes on to the program's statics.
    std::lock_guard joined(s_->joining);
    if (s_->thread.joinable()) s_->thread.join();
    return true;
}
