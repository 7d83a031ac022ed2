#pragma once
// The system's printers (CUPS queues) and the built-in "PDF" printer, which writes each document as
// <root>/impressoes/<date>-<time>-<role>[-<document>][-n].pdf (platform/papername.h), as the
// application's printer list.
//
// The list is the one in memory (platform/printing/queuelist.h): choosing a printer never asks CUPS,
// and nothing here waits for CUPS on the caller's thread. A document is recorded on the caller's
// thread and handed whole, at its end, to the print worker (platform/printing/printworker.h). What
// is known at once is said at once: a "PDF" file that cannot be made, too many papers waiting. A
// paper for a queue the list does not have waits for it in the worker. Whether a queue takes the
// paper is CUPS's to say, to the worker.
//
// Papers: platform/printing/paperlayout.h.
#include <QDeadlineTimer>
#include <QStringList>
#include <functional>

#include "platform/printer.h"

class SystemPrinters : public PrinterDriver {
  public:
    // By name, so that the order does not depend on how CUPS lists them today. A CUPS queue named
    // "PDF" is left out: that name belongs to the built-in printer.
    QStringList systemPrinters() const override;
    QString defaultPrinter() const override;
    PrinterPresence presence(const QString &name) const override;
    QString listTrouble() const override;
    quint64 listReadsEnded() const override;
    quint64 listReadsAsked() const override;
    std::unique_ptr<PrintBackend> open(const QString &printerName, const PaperName &paper,
                                       QString *error) override;
    std::unique_ptr<PrintBackend> openPdfFile(const QString &path, const PaperName &paper,
                                              QString *error) override;
    bool refresh(int waitMs) override;
    void watchList(bool on) override;
    bool isRaw(const QString &name) const override;
    Holds holds(const QString &name) const override;
    PapersLeft papersLeft() const override;
    bool keepsPapersForAbsent() const override { return true; }
    void redirectWaiting(const QString &from, const QString &to, const QString &printerRole) override;
    QList<PaperName> absentPapers(const QString &printer) const override;
    void post(std::function<void()> task) override;
    bool waitIdle(int ms) override;
    bool waitSettled(int ms) override;
    bool stopping() const override;
    std::unique_ptr<PrinterDriver> share() override;
};

// Starts reading the printer list (waiting for it at most a second: a print server that does not
// answer is read later) and makes the system's printers the application's printer list; the current
// printer becomes the system default, else "PDF".
void installSystemPrinters();

// The printers' steps of the program's end, run in this order (app/ui/exitwindows.cpp, endProgram):
//   listUnprinted   the papers waiting now, listed before anything waits
//   finishPrinting  what is open handed over, the wait within the exit's bound, the list kept current
//   stopPrinting    no request more: the print threads stop sending and stop
//   nameUnprinted   what is left, named once nothing more can be sent, and the list written last
// so that a paper the print server took is never named as not printed.

// The exit's one bound for the printers: 20 s from the first call, however many ways out ask.
QDeadlineTimer exitPrintingDeadline();
constexpr int kExitPrintingWaitMs = 20000;
// Its last second is for the print threads to leave what they wait for.
constexpr int kExitThreadsLeaveMs = 1000;
// Tests: the bound starts again, ms long, its last threadsLeaveMs for the print threads to leave. A
// test that must see them stop gives them a must-happen time here: the print worker runs below the
// other threads, and on a loaded machine its second may pass before it reaches its stop.
void restartExitPrintingDeadline(int ms = kExitPrintingWaitMs, int threadsLeaveMs = kExitThreadsLeaveMs);

// Waits until deadline for the print worker to be done with every paper handed over and the printers
// with the jobs they took (PrinterDriver::waitSettled), calling tick with the papers left every tenth
// of a second; false when papers are left.
bool waitForPrintWorker(QDeadlineTimer deadline,
                        const std::function<void(const PapersLeft &left)> &tick = {});
// The papers waiting now, written to the list of papers not printed (platform/printing/unprintedlist.h):
// an end forced from here on still leaves their names.
void listUnprinted();
// Hands over what is still open (Printer::finish) and waits within the exit's bound
// (exitPrintingDeadline), up to its last second, keeping the list of the papers not printed current;
// false when papers are left.
bool finishPrinting(const std::function<void(const PapersLeft &left)> &tick = {});
// Every request to the print server ends, a long drawing on the print worker gives up
// (PrinterDriver::stopping), and the print worker and the list reader stop within what is left of
// the exit's bound, their threads ended; false (and said in pdv.log) when one has not stopped.
// Nothing is sent after it. Every program that may have started them calls it before its static
// objects go (main, the test mains' last step).
bool stopPrinting();
// Whether the print threads are known not to be stopped: stopPrinting() said so. The program must
// then not go through its static objects' ends (fonts, the application), which they may still use.
bool printThreadsLeftRunning();
// Whether either print thread was ever started (by a paper, a list read, or stopPrinting itself).
bool printThreadsStarted();
// After stopPrinting, on the application's thread: first what the print threads told and this thread
// has not heard yet (printEvents(): a paper refused in the wait's last moments) is told, each once,
// as in service; then the papers left (PapersLeft, as the print worker tells them apart), named in
// pdv.log, written to the list and named through printEvents().leftAtExit, those not printed apart
// from those whose job may exist (a job the print server took and has not ended, a request cut off by
// the stop, an answer that never came, a paper a worker that did not stop still holds). Returns them. A paper
// told during the end is not named again: only the list keeps it. A paper handed after the stop is refused
// (PrintWorker::hand): named here with the rest, or on its own once these are named.
PapersLeft nameUnprinted();
