#pragma once
// An upload on a thread of its own, so that terminals, kitchen display and console are answered
// while it runs. The job opens, uses and closes its own connections there (Qt's connections belong
// to the thread that opened them) and writes nothing of the live database. What it reports reaches
// the owner's thread as queued calls, in the order it was sent; `done` runs there after every one
// of them, once the thread has ended.
#include <QObject>
#include <functional>

#include "export/dayupload.h"

class QThread;

class UploadThread : public QObject {
    Q_OBJECT
  public:
    explicit UploadThread(QObject *parent = nullptr);
    // Waits for a job still running: no thread outlives its owner. A `done` not yet run is dropped.
    ~UploadThread() override;

    // Starts job on a new thread; false, with nothing started, while a job runs.
    bool start(std::function<void()> job, std::function<void()> done = {});
    // From start() until `done` has run.
    bool running() const { return thread_ != nullptr; }
    // Blocks until the job has returned; `done` still runs at the owner's next event-loop pass.
    void wait();

    // The same events, each run on this object's thread whichever thread calls it.
    UploadEvents queued(const UploadEvents &events);

  private:
    void ended();

    QThread *thread_ = nullptr;
    std::function<void()> done_;
};
