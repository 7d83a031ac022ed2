#include "platform/ui/reportpreview.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
ReportPreview preview;

void paintLines(QPrinter *printer, const QStringList &lines) {
    QPainter painter(printer);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    painter.setFont(font);
    const int lineHeight = painter.fontMetrics().lineSpacing();
    const int bottom = painter.viewport().height();
    int y = lineHeight;
    for (const QString &line : lines) {
        if (y > bottom) {
            printer->newPage();
            y = lineHeight;
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
}
}  // namespace

void ReportPreview::show(const ReportDocument &document) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.file);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(document.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&](QPrinter *p) { paintLines(p, document.lines); });
    dialog.exec();
}

void installReportPreview() {
    setReportViewer(&preview);
}
