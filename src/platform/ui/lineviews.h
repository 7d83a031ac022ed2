#pragma once
// The long lists of the windows (logs, order lists, field lists) shown through models: a line or a
// row that comes is inserted as a row, the lines that went from the front are removed as rows, and
// every line is one text line of the same height, so a view lays out only what it shows and never
// the whole list again. A view whose rows change while orders come is repainted at most once per
// PaintPace interval: its model follows every change at once, the pixels catch up within the
// interval.
//
//     LineList *log = new LineList(parent);                  // a list box of lines
//     log->sync(lines, dropped, shownDropped, replaced);     // the tail of a growing list
//     RowsTable *orders = new RowsTable(captions, parent);   // a grid of text rows
//     orders->rows().appendRows(rows);
#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <array>

// Repaints of a view whose model changes often, at most once per interval: the first change after
// a quiet interval is painted on the next pass as always; the changes that follow within the
// interval are held (the view's updates off) and painted together when it ends. A busy list thus
// costs a few paints a second, not one per order.
class PaintPace : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDefaultIntervalMs = 200;

    // Paces `view`, which holds it, on every change of `model`.
    PaintPace(QWidget *view, const QAbstractItemModel *model);

    bool holding() const { return timer_.isActive(); }
    // The interval of every pace (tests shorten it).
    static void setInterval(int ms);

  private:
    void changing();
    void release();

    QWidget *view_;
    QTimer timer_;
    QElapsedTimer painted_;  // since the last change let through or released
};

// The lines of a list box.
class LineListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QStringList &lines() const { return lines_; }
    // All lines replaced (a reset of the model).
    void setLines(const QStringList &lines);
    void append(const QStringList &lines);
    void removeFirst(qsizetype count);
    // Brings the model to the tail of a growing list (platform/linetail.h): replaced, it is filled
    // afresh; otherwise the lines that went from the list's front since `shownDropped` go from the
    // model's front, and the new lines are added. `shownDropped` keeps what the model holds.
    void sync(const QStringList &lines, qint64 dropped, qint64 &shownDropped, bool replaced);

  private:
    QStringList lines_;
};

// A list box over its own LineListModel, read-only, one text line per row: a one-column grid
// without headers or lines whose rows are all as high, so an added row is placed without laying
// out the others. The column is as wide as the box or its widest line (a long line is scrolled to,
// not cut), measured once per line as it comes by the advances of its characters (kept per
// character), not shaped as a whole.
class LineList : public QTableView {
    Q_OBJECT
  public:
    explicit LineList(QWidget *parent = nullptr);

    LineListModel &lines() { return model_; }
    const LineListModel &lines() const { return model_; }
    int count() const { return model_.rowCount(); }
    QString line(int row) const { return model_.lines().value(row); }
    int currentRow() const { return currentIndex().row(); }
    void setCurrentRow(int row);
    // The row becomes the current one; the view stays where it is.
    void markRow(int row);
    const PaintPace &pace() const { return pace_; }
    // Keeps the newest (last) line in sight: lines that come or go scroll the view to its end, and a
    // view at its end stays there when its height changes (a view filled while hidden opens at its
    // end).
    void setFollowsNewest(bool follow);

    void setLines(const QStringList &lines) { model_.setLines(lines); }
    void sync(const QStringList &lines, qint64 dropped, qint64 &shownDropped, bool replaced) {
        model_.sync(lines, dropped, shownDropped, replaced);
    }

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void measure(int first, int last);
    int lineWidth(const QString &text);
    void fitColumn();

    LineListModel model_;
    PaintPace pace_{this, &model_};
    int widest_ = 0;  // the widest line shown since the lines were last replaced, in pixels
    bool follows_ = false;
    bool atEnd_ = true;  // the view shows its last line (as the vertical scroll bar last stood)
    std::array<qreal, 256> advances_{};  // Latin-1 characters' advances in the font, 0: not yet known
};

// Rows of texts under column captions.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit RowsModel(const QStringList &captions, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString text(int row, int column) const { return rows_.value(row).value(column); }
    void clear();
    // Rows with fewer texts than columns show the rest empty; texts past the last column are kept
    // but not shown.
    void appendRows(const QList<QStringList> &rows);

  private:
    QStringList captions_;
    QList<QStringList> rows_;
};

// A read-only grid over its own RowsModel: whole rows selected, every row as high as the others.
class RowsTable : public QTableView {
    Q_OBJECT
  public:
    explicit RowsTable(const QStringList &captions, QWidget *parent = nullptr);

    RowsModel &rows() { return model_; }
    int rowCount() const { return model_.rowCount(); }
    QString text(int row, int column) const { return model_.text(row, column); }
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    void setCurrentCell(int row, int column);
    // The cell's rectangle in the viewport.
    QRect cellRect(int row, int column) const { return visualRect(model_.index(row, column)); }
    const PaintPace &pace() const { return pace_; }

  signals:
    // The current cell moved to another row or column (-1: none).
    void currentCellChanged(int row, int column);

  private:
    RowsModel model_;
    PaintPace pace_{this, &model_};
};
