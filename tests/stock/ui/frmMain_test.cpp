/*
 * Drives frmMain, a picture browser over a folder of the data root. It opens on the logo folder
 * and shows one picture fitted or at actual size. It steps with first, back, next and last, and
 * can lay the listed files out as thumbnails. FrmMainTest works in a temporary root where SetUp
 * writes three pictures of known sizes, so pixel geometries can be checked exactly.
 * frmMain::choose runs the window modally and returns a path or nothing. A second fixture on the
 * live database checks how the database's own files are treated.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "data/pdvdb.h"
#include "platform/dataroot.h"
#include "platform/ui/forms.h"
#include "stock/ui/frmMain.h"
#include "support/held_database.h"
#include "support/live_db.h"
#include "support/qt_print.h"
#include "support/scripted_dialogs.h"
#include "support/temp_root.h"
#include "support/ui/windows.h"

namespace {
class FrmMainTest : public TempRootTest {
  protected:
    // A landscape, a portrait and a square picture. The portrait's upper-case .JPG extension is
    // still listed, since the count is 3.
    void SetUp() override {
        TempRootTest::SetUp();
        logo = DataRoot::folder("logo");
        picture("a.jpg", 800, 600);
        picture("b.JPG", 600, 800);
        picture("c.bmp", 500, 500);
    }
    // A solid blue picture, written in the format Qt picks from the file's suffix. An empty folder
    // means the logo folder.
    void picture(const QString &name, int w, int h, const QString &folder = {}) {
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(Qt::blue);
        ASSERT_TRUE(i.save(QDir(folder.isEmpty() ? logo : folder).filePath(name)));
    }
    // Writes raw bytes, for files that carry a picture extension but hold no picture.
    static void file(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Opens the browser modally for the code and lets `act` work in it.
    static std::optional<QString> chooseWith(const QString &code, std::function<void(frmMain &)> act) {
        // A zero-delay timer fires only once an event loop runs, here the modal loop inside
        // choose, so act meets the window already open.
        QTimer::singleShot(0, [act] { act(forms().form<frmMain>()); });
        return frmMain::choose(code);
    }
    frmMain &win() { return forms().form<frmMain>(); }
    QString logo;
};
}  // namespace

TEST_F(FrmMainTest, OpensOnTheLogoFolderShowingTheFirstPictureFitted) {
    EXPECT_EQ(win().windowTitle(), "Visualizador de Imagens e Fotos");
    EXPECT_EQ(win().File1->count(), 3);
    EXPECT_EQ(win().NroPics(), 3);
    EXPECT_EQ(win().txtTotalImg->text(), "3");
    EXPECT_EQ(win().txtActualImg->text(), "1");
    EXPECT_EQ(win().txtFileSelected->text(), logo + "/a.jpg");
    // Fitted on opening, with the menu's adjusted view checked and the scroll bar hidden.
    EXPECT_EQ(win().Image1->geometry(), QRect(0, 0, 392, 294));
    EXPECT_FALSE(win().VScroll->isVisibleTo(&win()));
    EXPECT_TRUE(win().mnuViewAdjusted->isChecked());
    EXPECT_EQ(win().Text1->text(), "Text1");

    win().cmdAvanzar_Click();
    EXPECT_EQ(win().txtFileSelected->text(), logo + "/b.JPG");
    EXPECT_EQ(win().Image1->geometry(), QRect(0, 0, 304, 405));  // 303.75 x 405
    win().cmdUltimo_Click();
    // The square 500 x 500 picture fits as 405 x 405 and shows at 500 x 500 at actual size.
    EXPECT_EQ(win().Image1->geometry(), QRect(0, 0, 405, 405));
    EXPECT_EQ(win().txtActualImg->text(), "3");
    win().cmdAvanzar_Click();  // no wrap-around
    EXPECT_EQ(win().txtActualImg->text(), "3");
    win().mnuViewActualSize->trigger();
    EXPECT_EQ(win().Image1->geometry(), QRect(0, 0, 500, 500));
    win().cmdPrimero_Click();
    // Back from the first picture stays on it: no wrap-around this way either.
    win().cmdRetroceder_Click();
    EXPECT_EQ(win().txtActualImg->text(), "1");
}

TEST_F(FrmMainTest, SalvaHandsThePathForTheTwoCodesOnly) {
    auto pickSecond = [](frmMain &w) {
        w.File1->setCurrentRow(1);
        QTest::mouseClick(w.salva, Qt::LeftButton);
    };
    EXPECT_EQ(chooseWith("lo", pickSecond), logo + "/b.JPG");
    flushDeletes();
    EXPECT_EQ(chooseWith("qr", pickSecond), logo + "/b.JPG");
    flushDeletes();
    // A code other than "lo" and "qr" gives nothing back, even after Salva.
    EXPECT_EQ(chooseWith("xx", pickSecond), std::nullopt);
    flushDeletes();
    EXPECT_EQ(chooseWith("lo", [](frmMain &w) { QTest::mouseClick(w.cmdExit, Qt::LeftButton); }),
              std::nullopt);
    flushDeletes();
    EXPECT_EQ(chooseWith("lo", [](frmMain &w) { w.close(); }), std::nullopt);
    flushDeletes();
    // Salva, the exit button and the close box each leave the window unloaded.
    EXPECT_FALSE(forms().isLoaded<frmMain>());
}

TEST_F(FrmMainTest, AFolderWithoutPicturesEmptiesTheCountersAndSalvaHandsWhatThePathHeld) {
    const QString empty = QDir(logo).filePath("vazia");
    QDir().mkpath(empty);
    win().setFolder(empty);
    EXPECT_TRUE(win().txtTotalImg->text().isEmpty());
    EXPECT_TRUE(win().txtActualImg->text().isEmpty());
    EXPECT_FALSE(win().Picture1->isVisibleTo(&win()));
    // Emptying the counters leaves the last path in place.
    EXPECT_EQ(win().txtFileSelected->text(), logo + "/a.jpg");
    forms().unload<frmMain>();
    flushDeletes();

    // A logo folder without pictures: "Salva" hands over an empty text.
    for (const char *name : {"a.jpg", "b.JPG", "c.bmp"}) QFile::remove(QDir(logo).filePath(name));
    // An empty text, not nullopt: Salva hands on whatever the path box holds, even when nothing
    // was found.
    EXPECT_EQ(chooseWith("lo", [](frmMain &w) { QTest::mouseClick(w.salva, Qt::LeftButton); }), QString());
}

TEST_F(FrmMainTest, AFileThatIsNoPictureGivesTheShowingMessage) {
    file(QDir(logo).filePath("0.jpg"), "not a picture");
    file(QDir(logo).filePath("d.wmf"), "wmf");
    // The script must exist before win() first runs, because the window loads its first file,
    // 0.jpg, as it opens.
    ScriptedDialogs dialogs;
    dialogs.expectContaining("Error en frmMain.File1_Click ; 2\r\n", MsgResult::OK);
    EXPECT_EQ(win().File1->count(), 5);
    EXPECT_EQ(win().txtFileSelected->text(), logo + "/0.jpg");  // the failing path stays
    dialogs.verifyDone();
    dialogs.expectContaining("Error en frmMain.File1_Click ; 2\r\n", MsgResult::OK);
    // The last listed file also fails to load and gives the same message.
    win().cmdUltimo_Click();
}

TEST_F(FrmMainTest, AFilterChangeRelistsAndRecountsAndATypedPatternWaitsForTheNextPicture) {
    win().cboFiltro->setCurrentIndex(2);  // "*.bmp"
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the signal
    // is sent by hand.
    emit win().cboFiltro->activated(2);
    EXPECT_EQ(win().File1->count(), 1);
    EXPECT_EQ(win().NroPics(), 1);
    EXPECT_EQ(win().txtTotalImg->text(), "1");

    picture("e.png", 10, 10);
    win().cboFiltro->setEditText("*.png");
    // A typed pattern leaves the list as it was: still only c.bmp.
    EXPECT_EQ(win().File1->count(), 1);
    win().cmdPrimero_Click();
    ASSERT_EQ(win().File1->count(), 1);
    EXPECT_EQ(win().File1->item(0)->text(), "e.png");
}

TEST_F(FrmMainTest, ThumbnailsFillTheGridAndAClickHighlightsOne) {
    win().mnuViewThumbnail->trigger();
    EXPECT_TRUE(win().thumbnailsOn());
    EXPECT_TRUE(win().VScroll->isVisibleTo(&win()));
    EXPECT_EQ(win().VScroll->maximum(), 0);  // 85 - 405 + 10 is below the minimum
    EXPECT_EQ(win().Picture1->y(), 0);
    ASSERT_EQ(win().frames().size(), 3);
    EXPECT_EQ(win().frames()[0]->geometry(), QRect(26, 10, 75, 75));
    // Frames are 85 apart in x: 26, 111 and 196, each 10 from the top.
    EXPECT_EQ(win().frames()[2]->geometry(), QRect(196, 10, 75, 75));
    // 800 x 600 becomes 75 x 56.25, 9.375 below its frame's top.
    EXPECT_EQ(win().images()[0]->geometry(), QRectF(26, 19.375, 75, 56.25).toRect());
    // The pixmap is cut to whole pixels, 56.25 becoming 56.
    EXPECT_EQ(win().images()[0]->pixmap().size(), QSize(75, 56));
    EXPECT_FALSE(win().Image1->isVisibleTo(&win()));

    QTest::mouseClick(win().images()[1], Qt::LeftButton);
    // A click marks one frame with a thick red border, and every other frame keeps the black one.
    EXPECT_EQ(win().frames()[1]->styleSheet(), "border: 5px solid #ff0000;");
    EXPECT_EQ(win().frames()[0]->styleSheet(), "border: 3px solid black;");
    QTest::mouseDClick(win().images()[1], Qt::LeftButton);
    // A double click checks the new-window view.
    EXPECT_TRUE(win().mnuViewNewWindow->isChecked());

    // A filter change rebuilds the thumbnails of the new list.
    win().cboFiltro->setCurrentIndex(2);  // "*.bmp"
    emit win().cboFiltro->activated(2);
    EXPECT_EQ(win().frames().size(), 1);
    EXPECT_FALSE(win().Image1->isVisibleTo(&win()));

    // Showing a file switches the view off.
    win().cmdPrimero_Click();
    EXPECT_FALSE(win().thumbnailsOn());
    EXPECT_TRUE(win().frames().isEmpty());
    EXPECT_FALSE(win().mnuViewThumbnail->isChecked());
    EXPECT_TRUE(win().Image1->isVisibleTo(&win()));
}

namespace {
using FrmMainBesideTheDatabaseTest = LiveDbTest;
}  // namespace

// A typed filter lists every file of the data root, the live database's among them: choosing one of
// those says it is no picture, the thumbnails leave them empty, and none is opened, so the program
// keeps its locks and an outside reader leaves the log in place. A picture beside them still shows.
TEST_F(FrmMainBesideTheDatabaseTest, TheDatabaseFilesAreListedButNeverOpened) {
    const QString live = PdvDb::livePath();
    // The live database runs with a write-ahead log, so its -wal file is present for the test to
    // look at.
    ASSERT_TRUE(QFileInfo::exists(live + "-wal"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    // 000.png is expected to list first, ahead of the pdv.db files, which is why the folder change
    // lands on it.
    ASSERT_TRUE(photo.save(DataRoot::file("000.png")));
    ASSERT_TRUE(photo.save(DataRoot::folder("logo") + "/a.jpg"));
    frmMain &w = forms().form<frmMain>();
    // The typed filter takes hold at the next picture shown.
    w.cboFiltro->lineEdit()->selectAll();
    QTest::keyClicks(w.cboFiltro->lineEdit(), "*.*");
    w.cmdPrimero_Click();
    w.setFolder(DataRoot::path());
    const QStringList listed = [&w] {
        QStringList names;
        for (int i = 0; i < w.File1->count(); ++i) names.append(w.File1->item(i)->text());
        return names;
    }();
    ASSERT_TRUE(listed.contains("pdv.db") && listed.contains("pdv.db-shm") && listed.contains("pdv.db-wal"))
        << listed.join(' ').toStdString();
    EXPECT_EQ(w.txtFileSelected->text(), DataRoot::file("000.png"));

    ScriptedDialogs dialogs;
    for (const QString name : {"pdv.db", "pdv.db-shm"}) {
        dialogs.expect("Error en frmMain.File1_Click ; 2\r\n" + DataRoot::file(name) +
                           " não é uma imagem (é um arquivo do banco de dados).",
                       MsgResult::OK);
        w.File1->setCurrentRow(int(listed.indexOf(name)));
        dialogs.verifyDone();
    }
    w.mnuViewThumbnail->trigger();
    // One thumbnail per listed file, so listed positions index the images.
    ASSERT_EQ(w.images().size(), listed.size());
    EXPECT_FALSE(w.images()[listed.indexOf("000.png")]->pixmap().isNull());
    // The database files get empty thumbnails, while the real picture beside them gets one.
    for (const QString name : {"pdv.db", "pdv.db-shm", "pdv.db-wal"})
        EXPECT_TRUE(w.images()[listed.indexOf(name)]->pixmap().isNull()) << name.toStdString();
    EXPECT_TRUE(stillHeldAfterAnOutsideRead(live));
}
