#pragma once
// The system's printers (CUPS, through QPrinterInfo) and the built-in "PDF" printer, which writes each
// document as <root>/impressoes/<date>-<time>-<role>[-<document>][-n].pdf (platform/papername.h):
// a roll printer's paper on a page 80 mm wide and as long as the paper, any other on A4. Both print
// with a QPainter on a QPrinter.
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
};

// Makes the system's printers the application's printer list (the current printer becomes the
// system default, else "PDF"), and sends a document left open when the application quits.
void installSystemPrinters();
