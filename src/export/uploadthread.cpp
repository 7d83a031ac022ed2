/*
 * Runs one job at a time on its own QThread and brings its reports and its end back to this
 * object's thread. start creates the thread and queues its finished signal to ended, which waits,
 * deletes the thread, clears thread_ and then runs `done`; queued wraps each event so a call from
 * the job posts to this thread.
 */
#include "export/uploadthread.h"

#include <QThread>

namespace {
// f, called on any thread, runs on target's thread with the values it was called with.
template <class... Args>
std::function<void(Args...)> onThreadOf(QObject *target, const std::function<void(Args...)> &f) {
    // An unset event stays unset, so callers can still test it.
    if (!f) return {};
    // The arguments are copied into the posted call, so they outlive the caller's; calls from one
    // thread run here in the order posted.
    return [target, f](Args... args) {
        QMetaObject::invokeMethod(
            target, [f, args...] { f(args...); }, Qt::QueuedConnection);
    };
}
}  // namespace

UploadThread::UploadThread(QObject *parent) : QObject(parent) {}

UploadThread::~UploadThread() {
    if (!thread_) return;
    thread_->wait();
    delete thread_;
}

bool UploadThread::start(std::function<void()> job, std::function<void()> done) {
    if (thread_) return false;
    done_ = std::move(done);
    thread_ = QThread::create(std::move(job));
    thread_->setObjectName(QStringLiteral("upload"));
    // Emitted on the job's thread after its last report; queued here behind them.
    connect(thread_, &QThread::finished, this, &UploadThread::ended, Qt::QueuedConnection);
    thread_->start();
    return true;
}

void UploadThread::wait() {
    if (thread_) thread_->wait();
}

// `done` is moved out and thread_ cleared before it runs, so running() is false inside it and a
// start() from `done` keeps its own new `done_`.
void UploadThread::ended() {
    if (!thread_) return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    const std::function<void()> done = std::move(done_);
    done_ = nullptr;
    if (done) done();
}

UploadEvents UploadThread::queued(const UploadEvents &events) {
    UploadEvents q;
    q.fileBegun = onThreadOf(this, events.fileBegun);
    q.path = onThreadOf(this, events.path);
    q.day = onThreadOf(this, events.day);
    q.phase = onThreadOf(this, events.phase);
    q.log = onThreadOf(this, events.log);
    q.counted = onThreadOf(this, events.counted);
    q.sent = onThreadOf(this, events.sent);
    q.finished = onThreadOf(this, events.finished);
    return q;
}
