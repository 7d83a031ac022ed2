#pragma once
// The operator log on the built-in "PDF" printer. A PDF document cannot take one more line, and a
// file a line would bury the day under files: there each printed line is appended to the day's
// impressoes/log-yyyyMMdd.txt at once, and the day's impressoes/log-yyyyMMdd.pdf is rendered from
// that file at most once per wait (30 s) after a line came, and when the program ends. A line costs
// one append, however long the day. The render, which takes the whole day, waits for a quiet
// moment (no line for 2 s) so that it does not hold up the terminals while they are busy; after
// ten waits it is rendered whatever comes.
//
//     LogPdf::shared().keep(lines);   // the printed lines of one log line
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class LogPdf : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDefaultWaitMs = 30000;
    static constexpr int kQuietMs = 2000;
    static constexpr int kLongestWaits = 10;

    // The one renderer of the program, a child of the application object: it renders what is
    // pending when the application is about to quit.
    static LogPdf &shared();

    // Appends the lines to the day's text file and has the day's PDF rendered within the wait. A
    // line of another day renders the earlier day's file first. False when the text file could not
    // take them (the failure is logged).
    bool keep(const QStringList &lines);
    // Renders the pending day's PDF now (nothing pending: true). False when the printer could not
    // take it; the lines stay in the text file for the next render.
    bool render();
    bool pending() const { return !pendingDay_.isEmpty(); }

    // The wait from a kept line to the render; tests shorten it. The quiet a render waits for is at
    // most the wait.
    void setWait(int ms) { wait_ = ms; }
    // Forgets what is pending and restores the wait (a test starting afresh).
    void reset();

    // The day's files: impressoes/log-yyyyMMdd with .txt and .pdf.
    static QString textFile(const QString &day);
    static QString pdfFile(const QString &day);

  private:
    explicit LogPdf(QObject *parent);
    void waitEnded();
    int quietMs() const { return qMin(kQuietMs, wait_); }

    QTimer timer_;
    QString pendingDay_;        // yyyyMMdd of the day whose PDF is behind its text file
    QElapsedTimer pendingFor_;  // since the first line the PDF is behind by
    QElapsedTimer lastLine_;    // since the last kept line
    int wait_ = kDefaultWaitMs;
};
