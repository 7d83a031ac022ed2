#include "reportengine/ui/reportpreview.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
ReportPreview preview;

void paintLines(QPrinter *printer, const QStringList &lines, int width) {
    QPainter painter(printer);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    painter.setFont(font);
    // A report of fixed width gets the size at which its lines fit across the page.
    while (width > 0 && font.pointSize() > 6 &&
           painter.fontMetrics().horizontalAdvance(QString(width, QLatin1Char('M'))) >
               painter.viewport().width()) {
        font.setPointSize(font.pointSize() - 1);
        painter.setFont(font);
    }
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
                     [&](QPrinter *p) { paintLines(p, document.lines, document.width); });
    dialog.exec();
}

void installReportPreview() {
    setReportViewer(&preview);
}
