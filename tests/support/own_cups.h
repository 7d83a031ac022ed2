#pragma once
// A CUPS scheduler of a test's own (scripts/test-cups on a folder of its own), for the tests that
// stop, kill or restart the print server: the scheduler that scripts/test shares between test
// programs must keep answering them. The program's printing is pointed at it while it runs
// (CupsConnection::setServer), with bounds short enough for a test, and back at the shared one
// when it stops.
//
//     OwnCups cups;
//     ASSERT_TRUE(cups.start());
//     const QString queue = cups.add("cozinha", "roll80");
//     ASSERT_TRUE(cups.pause());   // stopped: the server holds every request
//     ...
#include <QString>
#include <QStringList>

class OwnCups {
  public:
    OwnCups() = default;
    ~OwnCups();
    OwnCups(const OwnCups &) = delete;
    OwnCups &operator=(const OwnCups &) = delete;

    // Starts the scheduler, points the program's printing at it (requests bounded to 1.5 s, papers
    // told waiting after 1 s, the list read every 0.2 s while watched) and installs the system's
    // printers on it.
    bool start();
    // Waits for the print worker to be done with its papers and jobs, points printing back at the
    // shared scheduler with the program's bounds, and stops this one.
    void stop();
    // Stops the scheduler at once and forgets it, printing left pointed nowhere: for a process that
    // is about to end, whose print worker has stopped.
    void abandon();

    // A queue of that kind (scripts/test-cups add), read into the printer list.
    QString add(const QString &name, const QString &kind);
    // SIGSTOP, then waits until the scheduler is seen stopped: the process listening on its socket
    // in state T. It holds every request from then on, until resume(). False (a failure added) when
    // it is not seen so within a minute.
    [[nodiscard]] bool pause() const;
    void resume() const;  // SIGCONT: it runs again as the signal is sent
    // SIGKILL, then waits until its process has ended: its socket stays, nothing answers on it. False
    // (a failure added) when it has not ended within a minute.
    [[nodiscard]] bool kill() const;
    bool restart();   // the scheduler again on its folder, its queues as it last saved them
    int pid() const;  // the scheduler's process while it runs; 0 once it is gone

    // A CUPS command (lpadmin, cupsreject ...) run against this scheduler; its standard output.
    QString run(const QString &program, const QStringList &args) const;
    // The titles of the jobs a queue's device received, in order.
    QStringList jobTitles(const QString &queue) const;
    // The id of the queue's job of that title that has not ended (pending, held or printing); 0 when
    // there is none. The server keeps ended jobs, a cancelled one of the same title among them.
    int pendingJob(const QString &queue, const QString &title) const;
    QStringList jobFiles(const QString &queue) const;
    QString dir() const { return dir_; }

    // The script behind it (scripts/test-cups), for a test of the script itself.
    static QString script();

  private:
    int signal(int sig) const;  // sent to the scheduler while it runs; its pid, or 0 when none runs
    QString dir_;
};
