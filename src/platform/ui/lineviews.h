#pragma once
// The long lists of the windows (logs, order lists, field lists) shown through models: a line or a
// row that comes is inserted as a row, the lines that went from the front are removed as rows, and
// every line is one text line of the same height, so a view lays out only what it shows and never
// the whole list again.
//
//     LineList *log = new LineList(parent);                  // a list box of lines
//     log->sync(lines, dropped, shownDropped, replaced);     // the tail of a growing list
//     RowsTable *orders = new RowsTable(captions, parent);   // a grid of text rows
//     orders->appendRows(rows);
#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QListView>
#include <QStringList>
#include <QTableView>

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

// A list box over its own LineListModel, read-only, one text line per row.
class LineList : public QListView {
    Q_OBJECT
  public:
    explicit LineList(QWidget *parent = nullptr);

    LineListModel &lines() { return model_; }
    const LineListModel &lines() const { return model_; }
    int count() const { return model_.rowCount(); }
    QString line(int row) const { return model_.lines().value(row); }
    int currentRow() const { return currentIndex().row(); }
    void setCurrentRow(int row);

    void setLines(const QStringList &lines) { model_.setLines(lines); }
    void sync(const QStringList &lines, qint64 dropped, qint64 &shownDropped, bool replaced) {
        model_.sync(lines, dropped, shownDropped, replaced);
    }

  private:
    LineListModel model_;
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

  signals:
    // The current cell moved to another row or column (-1: none).
    void currentCellChanged(int row, int column);

  private:
    RowsModel model_;
};
