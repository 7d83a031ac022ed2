#pragma once
// The system's printers (CUPS queues, through libcups) and the built-in "PDF" printer, which writes
// each document as <root>/impressoes/<date>-<time>-<role>[-<document>][-n].pdf
// (platform/papername.h).
//
// The list is kept in memory: names, and per queue its default paper, its state, whether it accepts
// jobs and why it holds them. It is read at installation, by refresh() (the settings window) and by
// the print worker after each job and while jobs are out; choosing a printer never asks CUPS.
//
// A document is recorded on the caller's thread and handed whole, at its end, to one print worker
// thread, which renders it to PDF in order and writes it to its file ("PDF") or sends it to its queue
// as one job titled by its paper ("cozinha-pedido-118"), then follows the job until it is done. What
// is known at once is said at once: a printer not in the list, a queue that does not accept jobs, a
// "PDF" file that cannot be made. What CUPS says later (a job refused, cancelled or aborted; a queue
// paused or without its device, and when it prints again) reaches printEvents(); no job is sent twice.
//
// Papers: a roll printer's paper on a roll (a "PDF" file 80 mm wide, or a queue whose default paper
// is at most 112 mm wide) takes a page as wide as the roll and as long as the paper, drawn smaller
// where it is wider than the roll prints, never cut; on any other queue it takes the queue's paper.
// Reports and cards take the queue's paper, A4 on "PDF".
#include "platform/printer.h"

class SystemPrinters : public PrinterDriver {
  public:
    // By name, so that the order does not depend on how CUPS lists them today. A CUPS queue named
    // "PDF" is left out: that name belongs to the built-in printer.
    QStringList systemPrinters() const override;
    QString defaultPrinter() const override;
    std::unique_ptr<PrintBackend> open(const QString &printerName, const PaperName &paper,
                                       QString *error) override;
    std::unique_ptr<PrintBackend> openPdfFile(const QString &path, const PaperName &paper,
                                              QString *error) override;
    void refresh() override;
    void post(std::function<void()> task) override;
    bool waitIdle(int ms) override;
    std::unique_ptr<PrinterDriver> share() override;

    // The titles of the documents the worker holds, not yet sent (the exit says what is left).
    static QStringList held();
};

// Reads the printer list and makes the system's printers the application's printer list (the
// current printer becomes the system default, else "PDF"); when the application quits, the printer
// finishes (Printer::finish) and waits up to 20 s for the worker, and pdv.log says what is left.
void installSystemPrinters();
