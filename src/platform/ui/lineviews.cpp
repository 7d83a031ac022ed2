#include "platform/ui/lineviews.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace {
int paceIntervalMs = PaintPace::kDefaultIntervalMs;
}  // namespace

PaintPace::PaintPace(QWidget *view, const QAbstractItemModel *model) : view_(view) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &PaintPace::release);
    for (auto signal :
         {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(model, signal, this, &PaintPace::changing);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &PaintPace::changing);
    connect(model, &QAbstractItemModel::dataChanged, this, &PaintPace::changing);
}

void PaintPace::setInterval(int ms) {
    paceIntervalMs = ms;
}

void PaintPace::changing() {
    if (holding()) return;
    const int interval = paceIntervalMs;
    if (!painted_.isValid() || painted_.elapsed() >= interval) {
        painted_.start();
        return;
    }
    // Updates off for the view and its scroll bars until the interval ends; turned on again, the
    // view is painted whole once.
    view_->setUpdatesEnabled(false);
    timer_.start(int(interval - painted_.elapsed()));
}

void PaintPace::release() {
    view_->setUpdatesEnabled(true);
    painted_.start();
}

int LineListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant LineListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size()) return {};
    if (role == Qt::DisplayRole) return lines_.at(index.row());
    return {};
}

void LineListModel::setLines(const QStringList &lines) {
    beginResetModel();
    lines_ = lines;
    endResetModel();
}

void LineListModel::append(const QStringList &lines) {
    if (lines.isEmpty()) return;
    beginInsertRows({}, int(lines_.size()), int(lines_.size() + lines.size() - 1));
    lines_.append(lines);
    endInsertRows();
}

void LineListModel::removeFirst(qsizetype count) {
    count = qMin(count, lines_.size());
    if (count <= 0) return;
    beginRemoveRows({}, 0, int(count - 1));
    lines_.remove(0, count);
    endRemoveRows();
}

void LineListModel::sync(const QStringList &lines, qint64 dropped, qint64 &shownDropped, bool replaced) {
    const qint64 gone = dropped - shownDropped;
    shownDropped = dropped;
    // Replaced, or too much changed to tell the new lines from the kept ones: shown afresh.
    if (replaced || gone < 0 || gone > lines_.size() || lines_.size() - gone > lines.size()) {
        setLines(lines);
        return;
    }
    removeFirst(gone);
    if (lines_.size() < lines.size()) append(lines.mid(lines_.size()));
}

LineList::LineList(QWidget *parent) : QTableView(parent) {
    setModel(&model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);  // within the one column
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // One text line per row, as a list box shows it.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { measure(first, last); });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        widest_ = 0;
        measure(0, count() - 1);
    });
    // After the view's own handlers, which these follow (they were connected first, by setModel).
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model_, signal, this, [this] {
            if (follows_) scrollToBottom();
        });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        if (follows_) scrollToBottom();
    });
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { atEnd_ = value >= bar->maximum(); });
    // A range changes before its value is held to it: the end of the old range is known here.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (follows_ && atEnd_) bar->setValue(maximum);
    });
    fitColumn();
}

void LineList::setFollowsNewest(bool follow) {
    follows_ = follow;
    if (follow) scrollToBottom();
}

void LineList::markRow(int row) {
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    setCurrentIndex(model_.index(row, 0));
    setAutoScroll(scrolls);
}

void LineList::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    fitColumn();
}

void LineList::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    advances_.fill(0);
    widest_ = 0;
    measure(0, count() - 1);
}

void LineList::measure(int first, int last) {
    // The text's width and the item's margins on either side.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    for (int row = first; row <= last; ++row)
        widest_ = qMax(widest_, lineWidth(model_.lines().at(row)) + margins);
    fitColumn();
}

int LineList::lineWidth(const QString &text) {
    // The sum of the characters' advances: a line's width without kerning, which only narrows it.
    const QFontMetricsF metrics(font());
    qreal width = 0;
    for (const QChar c : text) {
        if (c.unicode() >= advances_.size()) {
            width += metrics.maxWidth();
            continue;
        }
        qreal &advance = advances_[c.unicode()];
        if (advance == 0) advance = qMax(qreal(0.01), metrics.horizontalAdvance(c));
        width += advance;
    }
    return int(std::ceil(width));
}

void LineList::fitColumn() {
    const int width = qMax(viewport()->width(), widest_);
    if (columnWidth(0) != width) setColumnWidth(0, width);
}

void LineList::setCurrentRow(int row) {
    setCurrentIndex(model_.index(row, 0));
}

RowsModel::RowsModel(const QStringList &captions, QObject *parent)
    : QAbstractTableModel(parent), captions_(captions) {}

int RowsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int RowsModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(captions_.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rows_.size()) return {};
    return rows_.at(index.row()).value(index.column());
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return captions_.value(section);
    return section + 1;
}

void RowsModel::clear() {
    if (rows_.isEmpty()) return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void RowsModel::appendRows(const QList<QStringList> &rows) {
    if (rows.isEmpty()) return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + rows.size() - 1));
    rows_.append(rows);
    endInsertRows();
}

RowsTable::RowsTable(const QStringList &captions, QWidget *parent) : QTableView(parent), model_(captions) {
    setModel(&model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows of one height: a new row is placed without measuring the others.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now) { Q_EMIT currentCellChanged(now.row(), now.column()); });
}

void RowsTable::setCurrentCell(int row, int column) {
    setCurrentIndex(model_.index(row, column));
}
