/*
 * Tests Printer against a recording backend. RecordingPrinterTest provides printers, the recorder,
 * and printer(), the Printer under test. Each endDoc that has content becomes one
 * RecordedDocument. Its items carry kind, text, font, page and start and end points in twips.
 * lines() renders a document as text with "\f" for a new page and "[x]" before text placed at an
 * explicit position, which is how sampleLines describes printSample. The tests cover layout,
 * device selection, failure reporting, graphics, font choice and text measurement.
 */
#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include "platform/inisettings.h"
#include "platform/printer.h"
#include "platform/printoutlines.h"
#include "platform/recordingprinters.h"
#include "sample_printout.h"
#include "support/recording_printer.h"

class PrinterTest : public RecordingPrinterTest {};

// printSample yields two pages. t[0] is the 18-point bold blanks, and t[1] is the underlined name
// on the same y. t[3] is the amount at CurrentX 3380, back at 8 points and not bold.
TEST_F(PrinterTest, RendersLinesWithFontsAndPositions) {
    Printer &p = printer();
    printSample(p);
    ASSERT_TRUE(p.endDoc()) << p.errorString().toStdString();

    ASSERT_EQ(printers->documents().size(), 1);
    const RecordedDocument &doc = printers->documents().first();
    EXPECT_TRUE(doc.ended);
    EXPECT_EQ(doc.printerName, "PDF");
    EXPECT_EQ(doc.pages, 2);
    EXPECT_EQ(doc.lines(), sampleLines);

    const QList<PrintItem> t = doc.texts();
    ASSERT_GE(t.size(), 4);
    EXPECT_EQ(t[0].font.pointSizeF(), 18);
    EXPECT_TRUE(t[0].font.bold());
    EXPECT_FALSE(t[0].font.underline());
    EXPECT_EQ(t[1].text, "Ruzudo Quelix");
    EXPECT_TRUE(t[1].font.underline());
    EXPECT_EQ(t[1].at.y(), t[0].at.y());
    EXPECT_EQ(t[3].text, "R$ 8,50");
    EXPECT_EQ(t[3].at.x(), 3380);
    EXPECT_EQ(t[3].font.pointSizeF(), 8);
    EXPECT_FALSE(t[3].font.bold());
    // The first line is as tall as its 18-point font; the next starts below it.
    EXPECT_GT(t[2].at.y(), t[0].at.y() + 18 * 20 * 0.9);

    p.setFontSize(8);
    for (const PrintItem &i : t) {
        // print without a line break leaves the position at the end of the text, so "ANA" starts
        // exactly where "  Vendedor :" ends in the 8-point font.
        if (i.text == "ANA") {
            EXPECT_DOUBLE_EQ(i.at.x(), p.textWidth("  Vendedor :"));
        }
        if (i.text == "R$ 5,00") {
            // In the fixed-pitch font, "  Couver " is 9 cells. The first tab moves to the next
            // multiple of 8 after that, 16, and the second to 24.
            EXPECT_NEAR(i.at.x(), 24 * p.textWidth("0"), 1e-6);  // 9 cells, then stops at 16 and 24
        }
        // After newPage, y starts at 0 on page 2, and CurrentX 500 places the text.
        if (i.text == "obs") {
            EXPECT_EQ(i.page, 2);
            EXPECT_EQ(i.at, QPointF(500, 0));
        }
    }
}

// On a page 1000 twips tall, perPage = floor(1000 / h) lines fit. For example, h = 230 gives 4, so
// 9 lines print as 0 to 3, "\f", 4 to 7, "\f", 8: three pages, and no item reaches below 1000.
TEST_F(PrinterTest, BreaksPagesWhenALinePassesTheBottom) {
    printers->setPageSize(QSizeF(11906, 1000));
    Printer &p = printer();
    const double h = p.textHeight();
    const int perPage = int(1000 / h);
    ASSERT_GE(perPage, 2);
    for (int i = 0; i < 2 * perPage + 1; ++i) p.printLine(QString::number(i));
    ASSERT_TRUE(p.endDoc());

    const RecordedDocument &doc = printers->documents().first();
    EXPECT_EQ(doc.pages, 3);
    for (const PrintItem &i : doc.texts()) EXPECT_LE(i.to.y(), 1000 + 1e-6) << i.text.toStdString();
    const QStringList lines = doc.lines();
    EXPECT_EQ(lines.at(perPage), "\f");
    EXPECT_EQ(lines.at(perPage + 1), QString::number(perPage));
    EXPECT_EQ(lines.last(), QString::number(2 * perPage));
}

// endDoc with nothing printed returns true but records no document.
TEST_F(PrinterTest, EachEndDocIsOneDocumentAndAnEmptyOneIsNone) {
    Printer &p = printer();
    EXPECT_TRUE(p.endDoc());
    EXPECT_TRUE(printers->documents().isEmpty());
    p.printLine("primeiro");
    p.setFontSize(12);
    ASSERT_TRUE(p.endDoc());
    p.printLine("segundo");
    ASSERT_TRUE(p.endDoc());
    ASSERT_EQ(printers->documents().size(), 2);
    EXPECT_EQ(printers->documents()[1].lines(), QStringList{"segundo"});
    // The font stays as set across documents; the position starts again at the top.
    EXPECT_EQ(printers->documents()[1].texts().first().font.pointSizeF(), 12);
    EXPECT_EQ(printers->documents()[1].texts().first().at, QPointF(0, 0));
}

// printerNames lists the installed printers with PDF appended, and the default sets the starting
// index. Out-of-range indexes (3 among three names, -1, 99) return false and keep the current
// device. selectByName matches exactly, including case and spaces. Each document records the
// device it was printed on.
TEST_F(PrinterTest, SelectsByIndexOrNameAndKeepsTheCurrentOneOtherwise) {
    printers = RecordingPrinters::install({"Bar", "Cozinha"}, "Cozinha");
    Printer &p = printer();
    EXPECT_EQ(p.printerNames(), (QStringList{"Bar", "Cozinha", "PDF"}));
    EXPECT_EQ(p.deviceName(), "Cozinha");
    EXPECT_EQ(p.currentIndex(), 1);

    EXPECT_TRUE(p.select(0));
    EXPECT_EQ(p.deviceName(), "Bar");
    for (int bad : {3, -1, 99}) {
        EXPECT_FALSE(p.select(bad)) << bad;
        EXPECT_EQ(p.deviceName(), "Bar");
    }
    EXPECT_FALSE(p.selectByName("cozinha"));
    EXPECT_FALSE(p.selectByName(" Cozinha"));
    EXPECT_EQ(p.deviceName(), "Bar");
    EXPECT_TRUE(p.selectByName("Cozinha"));
    EXPECT_EQ(p.currentIndex(), 1);

    p.printLine("pedido");
    ASSERT_TRUE(p.endDoc());
    EXPECT_TRUE(p.select(2));
    p.printLine("log");
    ASSERT_TRUE(p.endDoc());
    ASSERT_EQ(printers->documents().size(), 2);
    EXPECT_EQ(printers->documents()[0].printerName, "Cozinha");
    EXPECT_EQ(printers->documents()[1].printerName, "PDF");
}

TEST_F(PrinterTest, StartsOnTheDefaultPrinterElsePdf) {
    // With no installed printers, or a default name that is not installed, the start falls back to
    // PDF.
    EXPECT_EQ(printer().deviceName(), "PDF");
    EXPECT_EQ(printer().printerNames(), QStringList{"PDF"});
    RecordingPrinters::install({"Bar"}, "Sumiu");
    EXPECT_EQ(printer().deviceName(), "PDF");
    RecordingPrinters::install({"Bar"}, "Bar");
    EXPECT_EQ(printer().deviceName(), "Bar");
}

// Changing the device ends the open document, recorded as ended with its text. The font goes back
// to 10 points, not bold.
TEST_F(PrinterTest, SelectionEndsAnOpenDocumentAndResetsTheFont) {
    printers = RecordingPrinters::install({"Bar", "Cozinha"}, "Bar");
    Printer &p = printer();
    p.setFontSize(18);
    p.setFontBold(true);
    p.print("meio");
    ASSERT_TRUE(p.select(1));
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_TRUE(printers->documents()[0].ended);
    EXPECT_EQ(printers->documents()[0].lines(), QStringList{"meio"});
    EXPECT_EQ(p.fontSize(), 10);
    EXPECT_FALSE(p.fontBold());
}

// A backend failure surfaces only at endDoc, as errorString with the backend's message, and
// nothing is recorded. Once the failure is cleared, the next document is recorded normally.
TEST_F(PrinterTest, FailureIsReportedAtEndDocAndTheNextDocumentStartsAfresh) {
    printers->setFailure("impressora desligada");
    Printer &p = printer();
    p.printLine("perdido");
    p.box(0, 0, 100, 100);
    EXPECT_FALSE(p.endDoc());
    EXPECT_EQ(p.errorString(), "impressora desligada");
    EXPECT_TRUE(printers->documents().isEmpty());

    printers->setFailure({});
    p.printLine("ok");
    EXPECT_TRUE(p.endDoc());
    EXPECT_EQ(printers->documents().size(), 1);
}

// Without a size, a picture takes 15 twips a pixel: 132 × 65 gives 1980 × 975. An explicit size
// sets the end point directly. The null image records nothing, so seven calls give six items, the
// last being the text.
TEST_F(PrinterTest, RecordsPicturesLinesAndBoxes) {
    Printer &p = printer();
    QImage logo(132, 65, QImage::Format_RGB32);
    logo.fill(Qt::white);
    p.paintPicture(logo, 200, 1900);
    p.paintPicture(logo, 0, 0, 1100, 850);
    p.paintPicture(QImage(), 0, 0);
    p.box(200, 1500, 1900, 3000);
    p.box(10, 20, 25, 710, true);
    p.line(0, 0, 62, 0);
    p.printLine("x");
    ASSERT_TRUE(p.endDoc());

    const QList<PrintItem> items = printers->documents().first().items;
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0].kind, PrintItem::Picture);
    EXPECT_EQ(items[0].at, QPointF(200, 1900));
    EXPECT_EQ(items[0].to, QPointF(200 + 1980, 1900 + 975));  // 15 twips a pixel
    EXPECT_EQ(items[1].to, QPointF(1100, 850));
    EXPECT_EQ(items[2].kind, PrintItem::Box);
    EXPECT_EQ(items[2].at, QPointF(200, 1500));
    EXPECT_EQ(items[2].to, QPointF(1900, 3000));
    EXPECT_EQ(items[3].kind, PrintItem::FilledBox);
    EXPECT_EQ(items[4].kind, PrintItem::Line);
    // A line leaves the position at its end point.
    EXPECT_EQ(items[5].at, QPointF(62, 0));
    EXPECT_EQ(printers->documents().first().lines(), QStringList{"[62]x"});
}

TEST_F(PrinterTest, PrintoutFontIsASettingAndSansNamesMapToASansFace) {
    Printer &p = printer();
    EXPECT_EQ(p.font().family(), "DejaVu Sans Mono");
    // The default face is fixed pitch, so narrow and wide letters take the same width.
    EXPECT_DOUBLE_EQ(p.textWidth("iiii"), p.textWidth("MMMM"));  // 48 columns stay 48 columns

    // A face name that is not sans, or empty, keeps a fixed-pitch face, while fontName still
    // reports the name as set. Sans names map to a proportional face.
    for (const char *name : {"Courier New", "", "MS Serif"}) {
        p.setFontName(name);
        EXPECT_EQ(p.fontName(), name);
        EXPECT_TRUE(QFontInfo(p.font()).fixedPitch()) << name;
    }
    for (const char *name : {"Arial", "MS Sans Serif"}) {
        p.setFontName(name);
        EXPECT_FALSE(QFontInfo(p.font()).fixedPitch()) << name;
    }

    // The printing/font setting is taken when a device is selected. Selecting also resets fontName
    // to empty and uses the setting's family.
    IniSettings::setValue("printing/font", "DejaVu Serif");
    p.select(0);
    EXPECT_EQ(p.fontName(), "");
    EXPECT_EQ(p.font().family(), "DejaVu Serif");
}

// Amounts of any length end on the column's edge, in the printout font and in a proportional one;
// the leader stops one blank before the amount; a label too long for it pushes the amount right.
TEST_F(PrinterTest, LeaderLinesEndTheirAmountsOnTheRightEdge) {
    Printer &p = printer();
    const double edge = 5000;
    for (const QString &face : {QString(), QStringLiteral("Arial")}) {
        printers->clear();
        p.setFontName(face);
        p.setFontSize(8);
        Printout::printLeader(p, "Consumo ......", "R$ 1.234,50", edge);
        Printout::printLeader(p, "Serviço", "R$ 5,00", edge);
        p.print("Total");
        Printout::printRightAligned(p, "R$ ,50", edge);
        Printout::printLeader(p, QString(80, 'X'), "R$ 1,00", edge);
        ASSERT_TRUE(p.endDoc());
        // Ten items: each leader line yields label, leader and amount (indexes 0–2, 3–5 and 8–9
        // for the overflowing one, which gets no leader). "Total" and its right-aligned amount are
        // 6 and 7. The label's own trailing dots are dropped, leaving "Consumo".
        const QList<PrintItem> t = printers->documents().first().texts();
        ASSERT_EQ(t.size(), 10);
        const double blank = p.textWidth(" ");
        for (int i : {2, 5, 7}) EXPECT_NEAR(t[i].to.x(), edge, 1e-6) << i;
        for (int i : {1, 4}) {
            EXPECT_TRUE(t[i].text.startsWith(" .")) << t[i].text.toStdString();
            // The leader ends at least one blank before the amount, but less than one more dot
            // short of it, so it holds as many whole dots as fit.
            EXPECT_LE(t[i].to.x() + blank, t[i + 1].at.x() + 1e-6);
            EXPECT_GT(t[i].to.x() + blank + p.textWidth("."), t[i + 1].at.x());
        }
        EXPECT_EQ(t[0].text, "Consumo");
        // A label wider than the column gets no leader, and its amount starts one blank after the
        // label, past the edge.
        EXPECT_NEAR(t[9].at.x(), t[8].to.x() + blank, 1e-6);  // never over the label
    }
}

// textWidth and textHeight must equal QFontMetricsF on a 1440-dpi device for every face, size and
// weight. This holds on a second round and on returning to an earlier font, so no measure from a
// previous font is reused.
TEST_F(PrinterTest, MeasuresEachFontOnItsOwnAsOftenAsItChanges) {
    Printer &p = printer();
    // Twips: the device the printer measures on.
    QImage device(1, 1, QImage::Format_RGB32);
    // 1440 dots an inch over 0.0254 metres an inch is about 56693 dots a metre: one dot a twip.
    device.setDotsPerMeterX(qRound(1440 / 0.0254));
    device.setDotsPerMeterY(qRound(1440 / 0.0254));
    const struct {
        const char *face;
        double points;
        bool bold;
    } fonts[] = {{"", 8, false}, {"", 16, false}, {"", 8, true}, {"Arial", 8, false}, {"", 8, false}};
    for (int round = 0; round < 2; ++round) {
        for (const auto &f : fonts) {
            p.setFontName(f.face);
            p.setFontSize(f.points);
            p.setFontBold(f.bold);
            for (const char *text : {"Pedido", "Pedido num.:> 12", "W"}) {
                const QFontMetricsF direct(p.font(), &device);
                EXPECT_DOUBLE_EQ(p.textWidth(text), direct.horizontalAdvance(text))
                    << f.face << " " << f.points << " " << f.bold << " " << text;
                EXPECT_DOUBLE_EQ(p.textHeight(), direct.height()) << f.face << " " << f.points;
            }
        }
    }
    // What is drawn takes the width of its own font.
    p.setFontName("");
    p.setFontBold(false);
    p.setFontSize(8);
    p.printLine("Pedido");
    p.setFontSize(16);
    p.printLine("Pedido");
    const double wide = p.textWidth("Pedido");
    ASSERT_TRUE(p.endDoc());
    const QList<PrintItem> t = printers->documents().first().texts();
    ASSERT_EQ(t.size(), 2);
    // The 16-point item spans exactly the 16-point width, while the 8-point one is under 0.6 of
    // it, so each item is measured in its own font.
    EXPECT_DOUBLE_EQ(t[1].to.x() - t[1].at.x(), wide);
    EXPECT_LT(t[0].to.x() - t[0].at.x(), wide * 0.6);
}
