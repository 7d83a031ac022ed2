#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "stock/imagebrowser.h"
#include "support/qt_print.h"

using namespace imagebrowser;

TEST(ImageBrowserTest, PicturesFitTheViewportAndThumbnailsTheirFrame) {
    const QSizeF viewport(392, 405);
    EXPECT_EQ(fitted({800, 600}, viewport), QSizeF(392, 294));
    EXPECT_EQ(fitted({600, 800}, viewport), QSizeF(303.75, 405));
    EXPECT_EQ(fitted({500, 500}, viewport), QSizeF(405, 405));
    EXPECT_EQ(thumbnail({800, 600}, QRectF(26, 10, 75, 75)), QRectF(26, 19.375, 75, 56.25));
    EXPECT_EQ(thumbnail({600, 800}, QRectF(0, 0, 75, 75)), QRectF(9.375, 0, 56.25, 75));
}

TEST(ImageBrowserTest, TheThumbnailGrid) {
    struct Case {
        int files, columns, rows, height, maximum;
    };
    for (const Case &c : {Case{8, 4, 3, 255, -140}, Case{20, 4, 6, 510, 115}, Case{1, 4, 1, 85, -310}}) {
        const Grid g = grid(c.files, 392, 405);
        EXPECT_EQ(g.columns, c.columns) << c.files;
        EXPECT_EQ(g.rows, c.rows) << c.files;
        EXPECT_EQ(g.canvasHeight, c.height) << c.files;
        EXPECT_EQ(g.scrollMaximum, c.maximum) << c.files;
        EXPECT_EQ(g.leftMargin, 26);
    }
    const Grid g = grid(8, 392, 405);
    EXPECT_EQ(g.frame(0), QPointF(26, 10));
    EXPECT_EQ(g.frame(5), QPointF(111, 95));
    // 52 left over on 4 columns of a 392 canvas; 17 (a half) rounds to the even 8.
    EXPECT_EQ(grid(1, 357, 405).leftMargin, 8);
    EXPECT_EQ(scrollSteps(405).single, 41);
    EXPECT_EQ(scrollSteps(405).page, 122);
}

TEST(ImageBrowserTest, FiltersListMatchingFilesWhateverTheirLetterCase) {
    QTemporaryDir dir;
    for (const char *name : {"b.JPG", "a.jpeg", "c.png", "d.Bmp", "e.wmf"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir("sub");
    EXPECT_EQ(filterEntries().value(0), "All image files");
    EXPECT_EQ(listFiles(dir.path(), patterns("All image files")),
              QStringList({"a.jpeg", "b.JPG", "d.Bmp", "e.wmf"}));
    EXPECT_EQ(listFiles(dir.path(), patterns("*.jpg;*.jpeg")), QStringList({"a.jpeg", "b.JPG"}));
    EXPECT_EQ(listFiles(dir.path(), patterns("*.png")), QStringList({"c.png"}));
    EXPECT_EQ(listFolders(dir.path()), QStringList({"sub"}));
}
