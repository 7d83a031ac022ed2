#pragma once
// A printer list whose documents are kept in memory: every item with its position and font, and a
// plain-text rendering of each document, so that tests compare printouts line by line. It is the
// list the program starts with until the system's printers are installed.
//
// The rendering: one string per printed line, in order of page, then y; the items of a line in
// order of x, joined without separators. An item that the caller placed by setting CurrentX is
// preceded by its x in brackets ("[3380]R$ 8,50"), an item that a tab moved is preceded by "\t";
// an empty line is "" and a new page is a line holding only "\f". Shapes and pictures do not appear
// in the text; they are in items().
#include <QList>
#include <QSizeF>
#include <QStringList>

#include "platform/printer.h"

struct RecordedDocument {
    QString printerName;
    QList<PrintItem> items;
    int pages = 1;
    bool ended = false;
    QString pdfFile;  // the file a "PDF" document was asked to replace; empty: a file of its own
    PaperName paper;  // what the printout said it is

    QStringList lines() const;
    QList<PrintItem> texts() const;  // the text items only
};

class RecordingPrinters : public PrinterDriver {
  public:
    explicit RecordingPrinters(const QStringList &systemPrinters = {}, const QString &defaultPrinter = {});

    // Installs a fresh recording list as the application's printer list and returns it; it lives
    // until the next setDriver().
    static RecordingPrinters *install(const QStringList &systemPrinters = {},
                                      const QString &defaultPrinter = {});

    QStringList systemPrinters() const override { return printers_; }
    QString defaultPrinter() const override { return default_; }
    std::unique_ptr<PrintBackend> open(const QString &printerName, const PaperName &paper,
                                       QString *error) override;
    std::unique_ptr<PrintBackend> openPdfFile(const QString &path, const PaperName &paper,
                                              QString *error) override;

    // Every document begun, oldest first, the open one included.
    const QList<RecordedDocument> &documents() const { return documents_; }
    void clear() { documents_.clear(); }
    // While set, every document fails to begin with this message (a printer that is off line).
    void setFailure(const QString &message) { failure_ = message; }
    void setPageSize(const QSizeF &twips) { pageSize_ = twips; }
    // While on, the papers ended are not settled (platform/paperoutcomes.h): they wait, as papers
    // do for a print server that does not answer, until a test settles heldPapers().
    void holdOutcomes(bool on) { holdOutcomes_ = on; }
    QList<quint64> heldPapers() const { return held_; }

  private:
    friend class RecordingBackend;
    QStringList printers_;
    QString default_;
    QString failure_;
    QSizeF pageSize_{11906, 16838};  // A4
    bool holdOutcomes_ = false;
    QList<quint64> held_;
    QList<RecordedDocument> documents_;
};
