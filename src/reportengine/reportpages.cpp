/*
 * Lays report lines out on A4 pages measured in screen pixels and draws each page into an image.
 * ReportSheet::a4 turns paper and margin millimetres into pixels at a dpi. reportPageFace measures
 * the fixed-pitch system font on an image that carries that dpi, so layoutReportPages can shrink
 * the point size until a fixed-width line fits and then split the lines into pages by line height.
 * drawReportPage draws one page with the same font and line height, so the layout and the drawing
 * agree when both are given the same sheet.
 */
#include "reportengine/reportpages.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr qreal mmPerInch = 25.4;

// An image that says its resolution, so that a font measured or drawn on it takes its point size
// at that resolution.
QImage sheetImage(const QSize &size, int dpi) {
    QImage image(size, QImage::Format_RGB32);
    // The image stores resolution per metre, not per inch: 96 dpi gives 96 / 0.0254 ≈ 3779.5,
    // stored as 3780.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}
}  // namespace

ReportSheet ReportSheet::a4(int dpi) {
    const auto pixels = [dpi](qreal mm) { return mm / mmPerInch * dpi; };
    ReportSheet sheet;
    sheet.dpi = dpi;
    // At 96 dpi: 210 mm gives 793.7 and is rounded to 794 px; 297 mm gives 1123 px. The 10 mm
    // margin is 37.8 px, so the text area is about 718 x 1047 px.
    sheet.page = QSize(qRound(pixels(210)), qRound(pixels(297)));
    const qreal margin = pixels(10);
    sheet.text = QRectF(margin, margin, sheet.page.width() - 2 * margin, sheet.page.height() - 2 * margin);
    return sheet;
}

QFont reportPageFont(int pointSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    return font;
}

ReportPageFace reportPageFace(int dpi) {
    return [dpi](int pointSize) {
        // Only the image's resolution matters for the metrics, so a 1x1 image is enough.
        const QImage device = sheetImage(QSize(1, 1), dpi);
        const QFontMetricsF metrics(reportPageFont(pointSize), &device);
        // The face is fixed-pitch, so the advance of 'M' holds for every character.
        return QSizeF(metrics.horizontalAdvance(QLatin1Char('M')), metrics.lineSpacing());
    };
}

ReportPages layoutReportPages(const QStringList &lines, int width, const QSizeF &area,
                              const ReportPageFace &face) {
    ReportPages layout;
    QSizeF cell = face(layout.pointSize);
    // A report of fixed width gets the size at which its lines fit across the page.
    while (width > 0 && layout.pointSize > ReportPages::smallestPointSize &&
           cell.width() * width > area.width()) {
        --layout.pointSize;
        cell = face(layout.pointSize);
    }
    layout.lineHeight = cell.height();
    // The layout always has at least one page, even when there are no lines.
    layout.pages.append(QStringList());
    qreal bottom = layout.lineHeight;  // where the next line ends
    for (const QString &line : lines) {
        // A new page is started only when the current one already holds a line, so no page is left
        // empty. With a height of 100 and lines of 30, bottom runs 30, 60, 90, then 120: three
        // lines per page.
        if (bottom > area.height() && !layout.pages.last().isEmpty()) {
            layout.pages.append(QStringList());
            bottom = layout.lineHeight;
        }
        layout.pages.last().append(line);
        bottom += layout.lineHeight;
    }
    return layout;
}

ReportPages layoutReportPages(const ReportDocument &document, const ReportSheet &sheet) {
    return layoutReportPages(document.lines, document.width, sheet.text.size(), reportPageFace(sheet.dpi));
}

QImage drawReportPage(const ReportPages &layout, const ReportSheet &sheet, int index) {
    QImage image = sheetImage(sheet.page, sheet.dpi);
    image.fill(Qt::white);
    // An index outside the layout gives a blank white sheet.
    if (index < 0 || index >= layout.pages.size()) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    painter.setFont(reportPageFont(layout.pointSize));
    // Lines wider than the text area are cut at its edge.
    painter.setClipRect(sheet.text);
    // drawText places text by its baseline, so each line is moved down by the ascent, measured at
    // the sheet's dpi.
    const qreal ascent = QFontMetricsF(painter.font(), &image).ascent();
    qreal top = sheet.text.top();
    for (const QString &line : layout.pages[index]) {
        painter.drawText(QPointF(sheet.text.left(), top + ascent), line);
        top += layout.lineHeight;
    }
    return image;
}
