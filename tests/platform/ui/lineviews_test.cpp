#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/linetail.h"
#include "platform/ui/lineviews.h"
#include "support/wait.h"

namespace {
QStringList numbered(int from, int to) {
    QStringList out;
    for (int i = from; i < to; ++i) out << QString::number(i);
    return out;
}
}  // namespace

// The model follows a growing list by rows: trimmed at the front, added at the end; it is reset
// only when the list was replaced or no longer fits what it holds.
TEST(LineListModelTest, FollowsTheTailOfAGrowingListByRows) {
    const struct {
        const char *what;
        QStringList lines;  // the list's kept tail now
        qint64 dropped;     // lines gone from its front since it began
        bool replaced;
        int removed, inserted, resets;
    } cases[] = {
        {"grown", numbered(0, 7), 0, false, 0, 1, 0},
        {"unchanged", numbered(0, 7), 0, false, 0, 0, 0},
        {"trimmed and grown", numbered(3, 9), 3, false, 1, 1, 0},
        {"trimmed only", numbered(5, 9), 5, false, 1, 0, 0},
        {"replaced", {"x", "y"}, 5, true, 0, 0, 1},
        {"shorter than kept", {"x"}, 5, false, 0, 0, 1},
        {"more gone than kept", {"z"}, 20, false, 0, 0, 1},
    };
    LineListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setLines(numbered(0, 4));
    qint64 shown = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.sync(c.lines, c.dropped, shown, c.replaced);
        EXPECT_EQ(model.lines(), c.lines);
        EXPECT_EQ(shown, c.dropped);
        EXPECT_EQ(removed.count(), c.removed);
        EXPECT_EQ(inserted.count(), c.inserted);
        EXPECT_EQ(resets.count(), c.resets);
    }
}

TEST(LineListModelTest, ALongDayKeepsItsTailWithoutAReset) {
    LineList view;
    QAbstractItemModelTester tester(&view.lines(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList day;
    qint64 dropped = 0, shown = 0;
    QSignalSpy resets(&view.lines(), &QAbstractItemModel::modelReset);
    for (int i = 0; i < LineTail::kMaxLines + 10; ++i) {
        day << QString::number(i);
        LineTail::trim(day, dropped);
        if (i % 97 == 0 || i == LineTail::kMaxLines + 9) view.sync(day, dropped, shown, false);
    }
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(view.count(), LineTail::kMaxLines);
    EXPECT_EQ(view.line(0), "10");
    EXPECT_EQ(view.line(view.count() - 1), QString::number(LineTail::kMaxLines + 9));
    EXPECT_EQ(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

// The column fills the box, and a line wider than the box widens it (scrolled to, not cut).
TEST(LineListTest, ItsColumnIsAsWideAsTheBoxOrItsWidestLine) {
    LineList view;
    view.resize(200, 100);
    view.show();
    view.setLines({"curta"});
    EXPECT_EQ(view.columnWidth(0), view.viewport()->width());
    const QString longLine(300, QLatin1Char('x'));
    qint64 shown = 0;
    view.sync({"curta", longLine}, 0, shown, false);
    EXPECT_GT(view.columnWidth(0), view.fontMetrics().horizontalAdvance(longLine));
    QCoreApplication::processEvents();  // the scroll range follows on the next pass
    EXPECT_GE(view.horizontalScrollBar()->maximum(), view.columnWidth(0) - view.viewport()->width());
    view.setLines({"curta"});  // replaced: measured afresh
    EXPECT_EQ(view.columnWidth(0), view.viewport()->width());
}

// A view changed often is repainted at most once per interval: the first change goes through, the
// ones close after it are held together until the interval ends.
TEST(PaintPaceTest, HoldsTheChangesThatComeWithinTheIntervalAndPaintsThemOnce) {
    PaintPace::setInterval(50);
    LineList view;
    view.show();
    qint64 shown = 0;
    view.sync({"a"}, 0, shown, false);
    EXPECT_FALSE(view.pace().holding());
    EXPECT_TRUE(view.updatesEnabled());
    view.sync({"a", "b"}, 0, shown, false);
    view.sync({"a", "b", "c"}, 0, shown, false);
    EXPECT_TRUE(view.pace().holding());
    EXPECT_FALSE(view.updatesEnabled());
    EXPECT_EQ(view.count(), 3);  // the rows are there at once, only the paint waits
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.pace().holding(); }, kMustHappenMs));
    EXPECT_TRUE(view.updatesEnabled());
    PaintPace::setInterval(PaintPace::kDefaultIntervalMs);
}

TEST(RowsModelTest, AppendsRowsUnderItsCaptionsAndClears) {
    RowsTable table({"Código", "Pedido"});
    RowsModel &model = table.rows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy cells(&table, &RowsTable::currentCellChanged);
    model.appendRows({{"1", "10"}, {"2"}});
    model.appendRows({});
    model.appendRows({{"3", "30", "extra"}});
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Pedido");
    EXPECT_EQ(table.text(1, 1), "");  // a short row shows the rest empty
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "30");
    table.setCurrentCell(2, 1);
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_EQ(table.currentColumn(), 1);
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells.at(0).at(0).toInt(), 2);
    model.clear();
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.currentRow(), -1);
}
