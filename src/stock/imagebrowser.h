#pragma once
// The image browser's arithmetic, without widgets: a picture fitted to the viewport, a thumbnail
// fitted and centred in its frame, the thumbnail grid (columns, rows, margins, canvas height,
// scroll range), the filter patterns and the folder listing. Lengths are pixels; fractions kept.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace imagebrowser {
constexpr int kThumb = 75;            // TamPic
constexpr int kGap = 10;              // Separacion
constexpr int kCell = kThumb + kGap;  // TamCelda
constexpr int kTop = 10;              // MargenSup

// The filter entries, the first chosen at every opening.
QStringList filterEntries();
// The file patterns of a filter text: "All image files" stands for every picture kind; any other
// text is its own pattern list (";" between patterns).
QStringList patterns(const QString &filterText);
// The files of a folder that match the patterns, letter case ignored, sorted by name.
QStringList listFiles(const QString &folder, const QStringList &patterns);
// The subfolders of a folder, sorted by name.
QStringList listFolders(const QString &folder);

// The picture fitted to the canvas at (0, 0): an upright or square picture takes the canvas
// height, a wide one its width; the ratio is kept.
QSizeF fitted(QSize picture, QSizeF canvas);
// A thumbnail in its square frame: fitted the same way, centred.
QRectF thumbnail(QSize picture, QRectF frame);

// A picture file decoded at the size it takes in the frame (a photo is not decoded in full), and
// where it sits; a null image when the file is no picture or one of the live database's files
// (which is not opened).
QImage loadThumbnail(const QString &path, const QRectF &frame, QRectF *at);

struct Grid {
    int columns = 0;             // NroCols
    int rows = 0;                // NroFilas: one more than whole rows, so an exact multiple has an empty row
    int leftMargin = 0;          // MargenIzq: half the width left over, a half to the even number
    int canvasHeight = 0;        // TamCelda x rows
    int scrollMaximum = 0;       // canvas height - viewport height + 10
    QPointF frame(int k) const;  // top left of thumbnail frame k
};
Grid grid(int files, int canvasWidth, int viewportHeight);

// The scroll bar at the opening: range 0..canvas height, steps of a tenth and three tenths.
struct ScrollSteps {
    int single = 0;
    int page = 0;
};
ScrollSteps scrollSteps(int range);
}  // namespace imagebrowser
