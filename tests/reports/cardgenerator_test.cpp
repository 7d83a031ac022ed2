/*
 * Tests the card generator. checkCardRange validates the typed first and last card numbers, and
 * CardSettings saves and loads its four texts as one line. printCard lays out a single card's
 * texts, pictures, boxes and bars on the printer, and printCards prints a range of cards with one
 * document each. loadCardPicture refuses to read the live database's own files. The fixture
 * records each printed document as items carrying their positions and fonts, which the layout
 * checks compare against fixed coordinates.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

#include "data/pdvdb.h"
#include "platform/dataroot.h"
#include "reports/cardgenerator.h"
#include "support/held_database.h"
#include "support/live_db.h"
#include "support/qt_print.h"
#include "support/recording_printer.h"
#include "support/scripted_dialogs.h"

namespace {
class CardGeneratorTest : public RecordingPrinterTest {
  protected:
    static QImage picture(int w, int h) {
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(Qt::red);
        return i;
    }
};
}  // namespace

// checkCardRange returns either an error message or a CardRange. The checks go in this order:
// blank first number, blank last number, first is 0, last is 0, last below first, then whether
// each number is a valid whole number up to 32767. Because of that order, "0".."5" reports the
// zero rather than anything else.
TEST_F(CardGeneratorTest, RangeChecksInTheirOrder) {
    struct Case {
        const char *first;
        const char *last;
        const char *message;  // empty: the range is taken
    };
    const Case cases[] = {
        {"", "5", "Comanda inicial em branco"},
        {"", "", "Comanda inicial em branco"},
        {"0", "", "Comanda final em branco"},
        {"0", "5", "Comanda inicial nao pode ser 0"},
        {"3", "0", "Comanda final nao pode ser 0"},
        {"7", "5", "Comanda final menor que primeira"},
        {"5", "5", ""},
        {"1,5", "3", "Comanda inicial inválida"},
        {"-2", "3", "Comanda inicial inválida"},
        {"abc", "3", "Comanda inicial inválida"},
        {"1", "40000", "Comanda final inválida"},
        {"1", "32767", ""},
    };
    for (const Case &c : cases) {
        const auto result = checkCardRange(c.first, c.last);
        // An empty message means the range must be accepted, holding the two numbers as typed.
        if (*c.message) {
            ASSERT_TRUE(std::holds_alternative<QString>(result)) << c.first << ".." << c.last;
            EXPECT_EQ(std::get<QString>(result), c.message);
        } else {
            ASSERT_TRUE(std::holds_alternative<CardRange>(result)) << c.first << ".." << c.last;
            EXPECT_EQ(std::get<CardRange>(result).first, QString(c.first).toInt());
            EXPECT_EQ(std::get<CardRange>(result).last, QString(c.last).toInt());
        }
    }
}

// Without a saved file, load gives empty fields. save writes the four fields on one line separated
// by ";" and ending in CRLF, and writes the newline inside info as CRLF. load then reads every
// field back equal to what was saved, the "\n" included.
TEST_F(CardGeneratorTest, SettingsKeepTheirFormAndRoundTrip) {
    const CardSettings empty = CardSettings::load();
    EXPECT_TRUE(empty.header.isEmpty() && empty.info.isEmpty() && empty.logoPath.isEmpty() &&
                empty.menuPath.isEmpty());
    const CardSettings s{"ESCUNA", "Bem-vindo, bom passeio\nNao perca a comanda", "/l/logo.jpg",
                         "/l/menu.png"};
    ASSERT_TRUE(s.save());
    QFile f(CardSettings::fileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              "ESCUNA;Bem-vindo, bom passeio\r\nNao perca a comanda;/l/logo.jpg;/l/menu.png\r\n");
    const CardSettings back = CardSettings::load();
    EXPECT_EQ(back.header, s.header);
    EXPECT_EQ(back.info, s.info);
    EXPECT_EQ(back.logoPath, s.logoPath);
    EXPECT_EQ(back.menuPath, s.menuPath);
    // A ";" would shift the fields: refused, the file stays.
    EXPECT_FALSE((CardSettings{"A;B", "", "", ""}.save()));
    EXPECT_FALSE((CardSettings{"", "", "/x;y.jpg", ""}.save()));
    // Both refused saves left the file as it was, so the header read back is still ESCUNA.
    EXPECT_EQ(CardSettings::load().header, "ESCUNA");
}

TEST_F(CardGeneratorTest, ACardCarriesItsTextsRectanglesPicturesAndBars) {
    // Two pictures of different sizes and a two-line text produce one ended document, whose lines,
    // items and fonts are checked below.
    ASSERT_TRUE(printCard(printer(), 5, picture(40, 30), picture(20, 20), "Linha 1\nLinha 2"));
    ASSERT_EQ(printers->documents().size(), 1);
    const RecordedDocument &doc = printers->documents()[0];
    const QString rule(62, '-');
    EXPECT_EQ(doc.lines(), QStringList({"  ", "  ", rule, " ", " ", "[220]  Comanda: 5", " ", " ", " ",
                                        "Linha 1", "Linha 2", "  ", rule, " ", rule}));
    QList<PrintItem> pictures, boxes, bars;
    for (const PrintItem &i : doc.items) {
        if (i.kind == PrintItem::Picture) pictures << i;
        if (i.kind == PrintItem::Box) boxes << i;
        if (i.kind == PrintItem::FilledBox) bars << i;
    }
    ASSERT_EQ(pictures.size(), 2);
    // Both pictures are drawn into fixed rectangles, whatever their own sizes: 40×30 and 20×20
    // here.
    EXPECT_EQ(QRectF(pictures[0].at, pictures[0].to), QRectF(0, 0, 1100, 850));
    EXPECT_EQ(QRectF(pictures[1].at, pictures[1].to), QRectF(2220, 1520, 1600, 1050));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(QRectF(boxes[0].at, boxes[0].to), QRectF(QPointF(200, 1500), QPointF(1900, 3000)));
    EXPECT_EQ(QRectF(boxes[1].at, boxes[1].to), QRectF(QPointF(2200, 1500), QPointF(3900, 3000)));
    ASSERT_FALSE(bars.isEmpty());
    // Only the first filled bar's start point is checked.
    EXPECT_EQ(bars[0].at, QPointF(335, 1990));
    // Fonts: the label at 9 pt, the number at 18 pt on its line, both bold; the text at 10 pt plain.
    for (const PrintItem &t : doc.texts()) {
        if (t.text == "  Comanda:") {
            EXPECT_EQ(t.at, QPointF(220, 1530));
            EXPECT_EQ(t.font.pointSizeF(), 9);
            EXPECT_TRUE(t.font.bold());
        }
        if (t.text == " 5") {
            EXPECT_EQ(t.font.pointSizeF(), 18);
            EXPECT_TRUE(t.font.bold());
        }
        if (t.text == "Linha 1") {
            EXPECT_EQ(t.font.pointSizeF(), 10);
            EXPECT_FALSE(t.font.bold());
        }
    }
}

TEST_F(CardGeneratorTest, TheNumberStaysInsideItsRectangle) {
    // Large while it fits after the label, never past the rectangle's right edge (1900).
    const std::pair<int, bool> cases[] = {{5, true}, {101, false}, {9999, false}, {32767, false}};
    for (const auto &[n, full] : cases) {
        printers->clear();
        ASSERT_TRUE(printCard(printer(), n, QImage(), QImage(), ""));
        const QList<PrintItem> t = printers->documents().last().texts();
        const auto label =
            std::find_if(t.begin(), t.end(), [](const PrintItem &i) { return i.text == "  Comanda:"; });
        ASSERT_NE(label, t.end());
        // The number is the text item right after the label, which is why the label must be found
        // first.
        const PrintItem &number = *(label + 1);
        EXPECT_EQ(number.text, " " + QString::number(n));
        // The number starts no earlier than the label's right edge, allowing for floating-point
        // rounding.
        EXPECT_GE(number.at.x(), label->to.x() - 1e-6) << n;
        EXPECT_LE(number.to.x(), 1900) << n;
        EXPECT_TRUE(number.font.bold());
        EXPECT_EQ(number.font.pointSizeF() == 18, full) << n;
    }
}

TEST_F(CardGeneratorTest, ARunPrintsOneDocumentPerCardWithoutPicturesWhenThereAreNone) {
    EXPECT_EQ(printCards({7, 9}, QImage(), QImage(), ""), 3);
    ASSERT_EQ(printers->documents().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const RecordedDocument &doc = printers->documents()[i];
        EXPECT_TRUE(doc.ended);
        EXPECT_EQ(doc.lines().value(5), QStringLiteral("[220]  Comanda: %1").arg(7 + i));
        for (const PrintItem &item : doc.items) EXPECT_NE(item.kind, PrintItem::Picture);
    }
}

TEST_F(CardGeneratorTest, ACardThePrinterRefusesStopsTheRun) {
    printers->setFailure("sem papel");
    ScriptedDialogs dialogs;
    dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
    // When the printer fails, the operator is told once and the run returns 0, so no card counts
    // as printed.
    EXPECT_EQ(printCards({1, 3}, QImage(), QImage(), "x"), 0);
}

namespace {
using CardPictureBesideTheDatabaseTest = LiveDbTest;
}  // namespace

// A picture path kept in ger_com.dll that names a file of the live database gives no picture and the
// file is not opened: the program keeps its locks, and an outside reader leaves the log in place.
// A picture beside the database is still read.
TEST_F(CardPictureBesideTheDatabaseTest, ADatabaseFileGivesNoPictureAndStaysHeld) {
    // The live database is expected to have a -wal file, showing the write-ahead log is in use.
    const QString live = PdvDb::livePath();
    ASSERT_TRUE(QFileInfo::exists(live + "-wal"));
    // The database file and its -wal and -shm files each give a null image. After each attempt,
    // stillHeldAfterAnOutsideRead must confirm the program still holds its locks.
    for (const QString &path : {live, live + "-wal", live + "-shm"}) {
        EXPECT_TRUE(loadCardPicture(path).isNull()) << path.toStdString();
        EXPECT_TRUE(stillHeldAfterAnOutsideRead(live)) << path.toStdString();
    }
    QImage logo(8, 6, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // A picture saved in the data root, beside the database, still loads at its own 8×6 size.
    ASSERT_TRUE(logo.save(DataRoot::file("logo.png")));
    EXPECT_EQ(loadCardPicture(DataRoot::file("logo.png")).size(), QSize(8, 6));
}
