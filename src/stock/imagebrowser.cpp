#include "stock/imagebrowser.h"

#include <QDir>
#include <QImageReader>
#include <QRegularExpression>
#include <cmath>

#include "platform/dataroot.h"

namespace imagebrowser {
namespace {
const QString kAll = QStringLiteral("All image files");
}

QStringList filterEntries() {
    return {kAll,
            QStringLiteral("*.jpg;*.jpeg"),
            QStringLiteral("*.bmp"),
            QStringLiteral("*.gif"),
            QStringLiteral("*.ico"),
            QStringLiteral("*.wmf")};
}

QStringList patterns(const QString &filterText) {
    const QString text =
        filterText == kAll ? QStringLiteral("*.jpg;*.jpeg;*.bmp;*.gif;*.ico;*.wmf") : filterText;
    QStringList out;
    for (const QString &p : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) out.append(p.trimmed());
    return out;
}

QStringList listFiles(const QString &folder, const QStringList &patterns) {
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QStringList listFolders(const QString &folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QSizeF fitted(QSize picture, QSizeF canvas) {
    if (picture.width() <= 0 || picture.height() <= 0) return canvas;
    const double w = picture.width(), h = picture.height();
    if (h >= w) return {canvas.height() * w / h, canvas.height()};
    return {canvas.width(), canvas.width() * h / w};
}

QRectF thumbnail(QSize picture, QRectF frame) {
    if (picture.width() <= 0 || picture.height() <= 0) return frame;
    const double ratio = double(picture.width()) / picture.height();
    QSizeF size = picture.height() >= picture.width() ? QSizeF(frame.height() * ratio, frame.height())
                                                      : QSizeF(frame.width(), frame.width() / ratio);
    return {QPointF((frame.width() - size.width()) / 2 + frame.left(),
                    (frame.height() - size.height()) / 2 + frame.top()),
            size};
}

QImage loadThumbnail(const QString &path, const QRectF &frame, QRectF *at) {
    if (DataRoot::isDatabaseFile(path)) return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize own = reader.size();
    if (!own.isValid()) return {};
    const QRectF placed = thumbnail(own, frame);
    reader.setScaledSize(placed.size().toSize().expandedTo(QSize(1, 1)));
    if (at) *at = placed;
    return reader.read();
}

Grid grid(int files, int canvasWidth, int viewportHeight) {
    Grid g;
    g.columns = std::max(1, canvasWidth / kCell);
    g.rows = files / g.columns + 1;
    const int leftOver = canvasWidth - g.columns * kCell;
    g.leftMargin = int(std::nearbyint(leftOver / 2.0));  // the default rounding: a half to the even
    g.canvasHeight = kCell * g.rows;
    g.scrollMaximum = g.canvasHeight - viewportHeight + 10;
    return g;
}

QPointF Grid::frame(int k) const {
    return {double(kCell * (k % columns) + leftMargin), double(kCell * (k / columns) + kTop)};
}

ScrollSteps scrollSteps(int range) {
    return {int(std::lround(range / 10.0)), int(std::lround(range * 3 / 10.0))};
}
}  // namespace imagebrowser
