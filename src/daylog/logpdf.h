#pragma once
// The operator log on a printer. A PDF document cannot take one more line, and a file a line would
// bury the day under files; on a roll with a cutter a job a line is a cut and a page of feed a line.
//
// On the built-in "PDF" printer each printed line is appended to the business day's
// impressoes/log-yyyyMMdd.txt at once, and the day's impressoes/log-yyyyMMdd.pdf is rendered from
// that file by the print worker (never on this thread) at most once per wait (30 s) after a line
// came, and when the program ends. A line costs one append, however long the day. A render that the
// end of the program stops (Printer::stopping) leaves the PDF as it was and says so in pdv.log.
// On a system printer the lines are gathered and sent as one document, as long as its lines, at the
// same moments.
// Both wait for a quiet moment (no line for 2 s), so that the terminals are not held while they are
// busy; after ten waits they go whatever comes.
//
//     LogPdf::shared().keep(lines);            // the printed lines of one log line, on "PDF"
//     LogPdf::shared().gather(lines, print);   // on a system printer: print(lines) at the pause
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class LogPdf : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDefaultWaitMs = 30000;
    static constexpr int kQuietMs = 2000;
    static constexpr int kLongestWaits = 10;

    // The one renderer of the program, a child of the application object: what is pending goes to
    // the printer when the printer finishes (Printer::finish, at the program's end).
    static LogPdf &shared();

    // Appends the lines to the business day's text file and has the day's PDF rendered within the
    // wait. A line of another day renders the earlier day's file first. False when the text file
    // could not take them (the failure is logged).
    bool keep(const QStringList &lines);
    // Keeps the lines for one document on a system printer; print draws the gathered lines, within
    // the wait, on the printer of the latest gather.
    void gather(const QStringList &lines, std::function<void(const QStringList &)> print);
    // Hands the pending day's PDF to the print worker and prints the gathered lines now (nothing
    // pending: nothing happens).
    void render();
    bool pending() const { return !pendingDay_.isEmpty() || !gathered_.isEmpty(); }

    // The wait from a kept line to the render; tests shorten it. The quiet a render waits for is at
    // most the wait.
    void setWait(int ms) { wait_ = ms; }
    // Forgets what is pending and restores the wait (a test starting afresh).
    void reset();

    // The day whose files the log writes now: the business day.
    static QString today();
    // The day's files: impressoes/log-yyyyMMdd with .txt and .pdf.
    static QString textFile(const QString &day);
    static QString pdfFile(const QString &day);

  private:
    explicit LogPdf(QObject *parent);
    void waitEnded();
    void lineCame(bool first);
    int quietMs() const { return qMin(kQuietMs, wait_); }

    QTimer timer_;
    QString pendingDay_;    // yyyyMMdd of the day whose PDF is behind its text file
    QStringList gathered_;  // lines for a system printer
    std::function<void(const QStringList &)> print_;
    QElapsedTimer pendingFor_;  // since the first line the PDF is behind by
    QElapsedTimer lastLine_;    // since the last kept line
    int wait_ = kDefaultWaitMs;
};
