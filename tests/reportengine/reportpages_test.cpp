#include <gtest/gtest.h>
#include <QColor>

#include "reportengine/reportpages.h"

namespace {
// A face whose character is as wide as its point size in pixels and whose line is twice as tall.
QSizeF evenFace(int pointSize) {
    return QSizeF(pointSize, 2 * pointSize);
}

QStringList numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines.append(QString::number(i));
    return lines;
}

struct LayoutCase {
    const char *name;
    int lines;
    int width;  // characters; 0: not fixed
    QSizeF area;
    int pointSize;
    QList<int> linesPerPage;
};

class ReportPagesLayout : public ::testing::TestWithParam<LayoutCase> {};
}  // namespace

TEST_P(ReportPagesLayout, SizeAndPageBreaks) {
    const LayoutCase &c = GetParam();
    const ReportPages layout = layoutReportPages(numberedLines(c.lines), c.width, c.area, evenFace);
    EXPECT_EQ(layout.pointSize, c.pointSize);
    EXPECT_EQ(layout.lineHeight, 2 * c.pointSize);
    QList<int> perPage;
    QStringList inOrder;
    for (const QStringList &page : layout.pages) {
        perPage.append(int(page.size()));
        inOrder += page;
    }
    EXPECT_EQ(perPage, c.linesPerPage);
    EXPECT_EQ(inOrder, numberedLines(c.lines));
}

// At 10 pt a line is 20 px tall: a text area 100 px tall holds 5 lines, the sixth starts a page.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPagesLayout,
    ::testing::Values(LayoutCase{"Fits", 3, 10, {200, 100}, 10, {3}},
                      LayoutCase{"FillsThePageExactly", 5, 20, {200, 100}, 10, {5}},
                      LayoutCase{"BreaksWhenTheNextLinePassesTheBottom", 11, 0, {200, 100}, 10, {5, 5, 1}},
                      // 25 characters fit 200 px at 8 pt, not at 9; smaller lines, more to a page.
                      LayoutCase{"AWideReportShrinksTheFont", 7, 25, {200, 100}, 8, {6, 1}},
                      LayoutCase{"NeverBelowSixPoints", 3, 100, {200, 100}, 6, {3}},
                      // A line of no fixed width keeps the size; what passes the edge is cut.
                      LayoutCase{"NoFixedWidthKeepsTenPoints", 2, 0, {20, 100}, 10, {2}},
                      LayoutCase{"AnEmptyReportIsOneBlankPage", 0, 0, {200, 100}, 10, {0}}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

// The page drawn is the page measured: a line of the report's full width, at the smaller size the
// layout chose for it on an A4 sheet on a 96 dpi screen, ends where it was measured to end, inside
// the margin.
TEST(ReportPagesDrawing, AFullWidthLineReachesTheRightMarginAndNoFurther) {
    const ReportSheet sheet = ReportSheet::a4(96);
    EXPECT_EQ(sheet.page, QSize(794, 1123));
    const ReportDocument document{"vendas", "VENDAS", {QString(100, QLatin1Char('M'))}, 100};
    const ReportPages layout = layoutReportPages(document, sheet);
    EXPECT_LT(layout.pointSize, 10);
    EXPECT_GE(layout.pointSize, 6);
    const QImage page = drawReportPage(layout, sheet, 0);
    EXPECT_EQ(page.size(), sheet.page);
    int right = -1;
    for (int x = 0; x < page.width(); ++x)
        for (int y = 0; y < qRound(sheet.text.top() + layout.lineHeight); ++y)
            if (qGray(page.pixel(x, y)) < 128) right = std::max(right, x);
    EXPECT_LE(right, sheet.text.right());
    // The ink ends where the layout measured the line to end.
    const qreal measuredEnd = sheet.text.left() + 100 * reportPageFace(96)(layout.pointSize).width();
    EXPECT_NEAR(right, measuredEnd, 3);
}
