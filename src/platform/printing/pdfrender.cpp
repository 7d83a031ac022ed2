/*
 * Renders a PrintDocument's pages as PDF through QPdfWriter, painting each item after shifting it
 * by the margins and scaling by the fit factor. On a roll, a first pass over every item sizes one
 * page as long as the content and finds the fit factor from the widest non-rule item. Rules are
 * then cut at the printing width by cutRule rather than widening that fit. stops is polled before
 * each item.
 */
#include "platform/printing/pdfrender.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace {
// Boxes, filled boxes and pictures are never rules.
bool isRule(const PrintItem &item) {
    if (item.kind == PrintItem::Line) return item.at.y() == item.to.y();
    return item.kind == PrintItem::Text && isRuleText(item.text);
}

// The rule cut where the printing width ends (width in the document's own twips).
PrintItem cutRule(PrintItem item, double width) {
    // A line starting past the width is dropped as a default PrintItem; otherwise its end is
    // clamped.
    if (item.kind == PrintItem::Line) {
        if (item.at.x() > width) return {};
        item.to.setX(std::min(item.to.x(), width));
        return item;
    }
    // For example, "------" from x 0 to 600 gives 100 twips per mark. With a width of 350, 3 marks
    // fit and the text ends at x 300. The 1e-9 keeps an exact fit such as 4.0 from falling to 3.
    const double advance = item.to.x() - item.at.x();
    if (item.to.x() <= width || advance <= 0) return item;
    const double perMark = advance / item.text.size();
    const qsizetype fits = std::max<qsizetype>(0, qsizetype((width - item.at.x()) / perMark + 1e-9));
    item.text.truncate(fits);
    item.to.setX(item.at.x() + fits * perMark);
    return item;
}

// Draws one of the model's items; coordinates arrive in twips and become device pixels by scale.
void paint(QPainter &painter, const PrintItem &item, double scale) {
    const QPointF at = item.at * scale, to = item.to * scale;
    // One screen pixel wide, as lines and boxes were drawn on screen.
    const QPen pen(Qt::black, Printer::twipsPerPixel * scale);
    switch (item.kind) {
        case PrintItem::Text:
            if (item.text.isEmpty()) return;
            painter.setFont(item.font);
            painter.setPen(Qt::black);
            // drawText takes a baseline, so the ascent is added to make item.at the text's top.
            painter.drawText(QPointF(at.x(), at.y() + painter.fontMetrics().ascent()), item.text);
            return;
        case PrintItem::Line:
            painter.setPen(pen);
            painter.drawLine(at, to);
            return;
        case PrintItem::Box:
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // normalized() accepts the two corners in any order.
            painter.drawRect(QRectF(at, to).normalized());
            return;
        case PrintItem::FilledBox:
            painter.fillRect(QRectF(at, to).normalized(), Qt::black);
            return;
        case PrintItem::Picture:
            painter.drawImage(QRectF(at, to).normalized(), item.picture);
            return;
    }
}
}  // namespace

bool isRuleText(const QString &text) {
    const QString t = text.trimmed();
    // After trimming, fewer than three marks never count as a rule.
    if (t.size() < 3) return false;
    const QChar mark = t.front();
    if (mark.isLetterOrNumber()) return false;
    return std::all_of(t.cbegin(), t.cend(), [mark](QChar c) { return c == mark; });
}

bool renderPdf(const PrintDocument &doc, QIODevice *out, QString *error, const std::function<bool()> &stops) {
    QPdfWriter writer(out);
    writer.setTitle(Paper::title(doc.paper));
    writer.setCreator(QStringLiteral("pdv"));
    const PaperLayout &l = doc.layout;
    const double printable = l.printableTwips().width();
    double fit = 1;
    if (l.roll) {
        double width = 0, height = 0;
        for (const QList<PrintItem> &page : doc.pages)
            for (const PrintItem &i : page) {
                // Rules are left out of the width but still count toward the height, so the page
                // reaches the last rule.
                if (!isRule(i)) width = std::max({width, i.at.x(), i.to.x()});
                height = std::max({height, i.at.y(), i.to.y()});
            }
        // For example, a printable width of 3000 twips with content 4000 wide gives a fit of 0.75.
        fit = width > printable ? printable / width : 1;
        // The scaled height becomes millimetres, plus the top and bottom margins. For example,
        // 14400 twips at 0.75 gives 190.5 mm plus margins.
        const double lengthMm =
            height * fit / PaperLayout::twipsPerMm + l.marginsMm.top() + l.marginsMm.bottom();
        // ExactMatch keeps the custom roll size, while a sheet may match a standard size. The
        // layout's margins are zero because the margins are applied by translate().
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(l.widthMm, lengthMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    } else {
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(l.widthMm, l.lengthMm), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("cannot render the document");
        return false;
    }
    // Resolution is in dots per inch, and an inch is 1440 twips.
    const double scale = writer.resolution() / 1440.0;
    const double dotsPerMm = writer.resolution() / 25.4;
    // The printing width in the document's own twips, where the rules of a roll end.
    const double ruleEnd = printable / fit;
    for (qsizetype n = 0; n < doc.pages.size(); ++n) {
        if (n > 0) writer.newPage();
        // save() and restore() keep each page's translate and scale from adding to the previous
        // page's.
        painter.save();
        painter.translate(l.marginsMm.left() * dotsPerMm, l.marginsMm.top() * dotsPerMm);
        painter.scale(fit, fit);
        for (const PrintItem &i : doc.pages[n]) {
            // On a stop the painter is ended before returning, and the page number given is
            // 1-based.
            if (stops && stops()) {
                painter.restore();
                painter.end();
                *error = QStringLiteral("stopped on page %1 of %2").arg(n + 1).arg(doc.pages.size());
                return false;
            }
            paint(painter, l.roll && isRule(i) ? cutRule(i, ruleEnd) : i, scale);
        }
        painter.restore();
    }
    // end() completes the output, so a failure there is reported like a failure to begin.
    if (!painter.end()) {
        *error = QStringLiteral("cannot render the document");
        return false;
    }
    return true;
}
