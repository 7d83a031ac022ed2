#pragma once
// A rendered report as pages on the screen: which lines go on which page and at which size of the
// fixed-pitch face, and each page drawn into an image. The preview window only shows these images;
// nothing here asks a printer anything.
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <functional>

#include "reportengine/reports.h"

// A sheet of paper on the screen: the page and the area the lines go in, in pixels at dpi.
struct ReportSheet {
    int dpi = 96;
    QSize page;
    QRectF text;

    // An A4 sheet with margins of 10 mm.
    static ReportSheet a4(int dpi);
};

// A fixed-pitch face at a point size, as the page measures it: one character's advance (width) and
// the distance from one line to the next (height), in pixels of the page.
using ReportPageFace = std::function<QSizeF(int pointSize)>;

// The fixed-pitch face the pages are drawn in, and how it measures on a sheet of dpi dots to the inch.
QFont reportPageFont(int pointSize);
ReportPageFace reportPageFace(int dpi);

struct ReportPages {
    static constexpr int largestPointSize = 10;
    static constexpr int smallestPointSize = 6;

    int pointSize = largestPointSize;  // the size every line is drawn at
    qreal lineHeight = 0;              // pixels from the top of one line to the next
    QList<QStringList> pages;          // the lines of each page, top to bottom; at least one page
};

// Lines of `width` characters (0: no fixed width) on pages whose text area is `area` pixels: the face
// at 10 pt, made smaller down to 6 pt until a line of `width` characters fits across (below that, a
// line wider than the area is cut at its edge); a new page when the next line would pass the bottom.
ReportPages layoutReportPages(const QStringList &lines, int width, const QSizeF &area,
                              const ReportPageFace &face);
// The document's lines on the sheet, in the face the pages are drawn in.
ReportPages layoutReportPages(const ReportDocument &document, const ReportSheet &sheet);

// Page `index` of the layout on a white sheet, at the sheet's resolution.
QImage drawReportPage(const ReportPages &layout, const ReportSheet &sheet, int index);
