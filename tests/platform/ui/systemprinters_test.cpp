#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <atomic>

#include "../sample_printout.h"
#include "platform/printer.h"
#include "platform/printing/systemprinters.h"
#include "platform/recordingprinters.h"
#include "support/temp_root.h"

namespace {
QString simplified(QString line) {
    line.replace(QRegularExpression(QStringLiteral("\\[\\d+\\]")), QStringLiteral(" "));
    return line.simplified();
}

// The non-empty lines of a rendering or of a PDF's text, blanks folded, "\f" kept between pages.
std::string comparable(const QStringList &lines) {
    QStringList out;
    for (const QString &l : lines) {
        if (l.startsWith(QLatin1Char('\f'))) out.append(QStringLiteral("\f"));
        const QString s = simplified(l);
        if (!s.isEmpty()) out.append(s);
    }
    if (!out.isEmpty() && out.last() == QStringLiteral("\f")) out.removeLast();  // pdftotext ends each page
    return out.join(QLatin1Char('|')).toStdString();
}

QStringList pdfFiles(const QString &root) {
    QStringList files = QDir(root + "/impressoes").entryList({"*.pdf"}, QDir::Files, QDir::Name);
    for (QString &f : files) f = root + "/impressoes/" + f;
    return files;
}

// The page size pdfinfo gives, in points ("Page size: 226.77 x 311.3 pts").
QSizeF pdfPageSize(const QString &file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(30000)) return {};
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The queues as lpstat lists them, sorted.
QStringList queuesOfLpstat() {
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    if (!p.waitForFinished(30000)) return {};
    QStringList names = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

QString pdfText(const QString &file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

class SystemPrintersTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        installSystemPrinters();
    }
    void TearDown() override {
        EXPECT_TRUE(printer().waitForPrinting(20000));
        RecordingPrinters::install();
    }
    // Ends the document and waits for the worker to have written it.
    static bool printed(Printer &p) {
        const bool taken = p.endDoc();
        EXPECT_TRUE(p.waitForPrinting(20000));
        return taken;
    }
};

TEST_F(SystemPrintersTest, ListIsTheSystemPrintersThenPdf) {
    // Other test programs add and delete queues on the same scheduler: compare with a list that
    // stood still while ours was read.
    QStringList expected;
    QStringList names;
    for (int tries = 0; tries < 50; ++tries) {
        const QStringList before = queuesOfLpstat();
        ASSERT_TRUE(printer().refreshPrinters(10000));
        names = printer().printerNames();
        expected = queuesOfLpstat();
        if (expected == before) break;
    }
    expected.removeAll("PDF");
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), "PDF");
    EXPECT_EQ(names.size(), expected.size() + 1);
    for (const QString &n : expected) EXPECT_TRUE(names.contains(n)) << n.toStdString();
}

TEST_F(SystemPrintersTest, PdfPrinterWritesTheLinesOfTheDocument) {
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName("PDF"));
    printSample(p);
    ASSERT_TRUE(printed(p)) << p.errorString().toStdString();

    const QStringList files = pdfFiles(root());
    ASSERT_EQ(files.size(), 1);
    const QString text = pdfText(files.first());
    ASSERT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
    EXPECT_EQ(comparable(text.split('\n')), comparable(sampleLines)) << text.toStdString();
    // The amount placed by CurrentX stands apart from the product, as it does on paper.
    EXPECT_TRUE(text.contains(QRegularExpression("2 +SUCO {4,}R\\$ 8,50"))) << text.toStdString();
}

TEST_F(SystemPrintersTest, EachDocumentIsItsOwnPdfFile) {
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName("PDF"));
    for (const char *line : {"um", "dois", "tres"}) {
        p.printLine(line);
        p.box(200, 1500, 1900, 3000);
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(Qt::black);
        p.paintPicture(logo, 0, 0, 1100, 850);
        ASSERT_TRUE(printed(p));
    }
    const QStringList files = pdfFiles(root());
    ASSERT_EQ(files.size(), 3);
    QStringList texts;
    for (const QString &f : files) texts.append(pdfText(f).simplified());
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"dois", "tres", "um"}));
}

// Each paper's file says when, on which printer and what it is; the roll printers' papers are 80 mm
// wide and as long as the paper, the others A4.
TEST_F(SystemPrintersTest, PdfFilesAreNamedByTimeRoleAndDocumentOnTheirPapersWidth) {
    constexpr double mm = 72 / 25.4;
    struct Case {
        PaperName paper;
        QString name;  // after the time
        double widthMm;
    };
    const Case cases[] = {
        {{PaperRole::Kitchen, "pedido-118"}, "cozinha-pedido-118", 80},
        {{PaperRole::Bar, "pedido-118"}, "bar-pedido-118", 80},
        {{PaperRole::Receipt, "comanda-12"}, "recibo-comanda-12", 80},
        {{PaperRole::Log, "dia"}, "log-dia", 80},
        {{PaperRole::Report, "fechamento"}, "relatorio-fechamento", 210},
        {{PaperRole::Card, "comanda-101"}, "cartao-comanda-101", 210},
        {{PaperRole::Report, ""}, "relatorio", 210},
        {{PaperRole::Receipt, "../../x y"}, "recibo-------x-y", 80},
    };
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName("PDF"));
    for (const Case &c : cases) {
        QDir(root() + "/impressoes").removeRecursively();
        p.setPaper(c.paper);
        p.printLine(QString(62, 'X'));  // wider than the roll prints: drawn smaller, not cut
        p.printLine("fim");
        ASSERT_TRUE(printed(p)) << p.errorString().toStdString();
        const QStringList files = pdfFiles(root());
        ASSERT_EQ(files.size(), 1) << c.name.toStdString();
        const QString name = QFileInfo(files[0]).fileName();
        EXPECT_TRUE(QRegularExpression("^\\d{8}-\\d{6}-" + QRegularExpression::escape(c.name) + "\\.pdf$")
                        .match(name)
                        .hasMatch())
            << name.toStdString();
        const QSizeF page = pdfPageSize(files[0]);
        EXPECT_NEAR(page.width(), c.widthMm * mm, 0.5) << name.toStdString();
        if (c.widthMm == 80) {
            EXPECT_LT(page.height(), 40 * mm) << name.toStdString();
            EXPECT_EQ(pdfText(files[0]).simplified(), QString(62, 'X') + " fim") << name.toStdString();
        } else {
            EXPECT_NEAR(page.height(), 297 * mm, 0.5) << name.toStdString();
        }
    }

    // A longer paper is a longer page; two papers of the same second are two files.
    QDir(root() + "/impressoes").removeRecursively();
    for (int n = 0; n < 2; ++n) {
        p.setPaper({PaperRole::Kitchen, "pedido-7"});
        for (int i = 0; i < 60; ++i) p.printLine(QString::number(i));
        ASSERT_TRUE(printed(p));
    }
    const QStringList files = pdfFiles(root());
    ASSERT_EQ(files.size(), 2);
    for (const QString &f : files) {
        EXPECT_TRUE(QRegularExpression("-cozinha-pedido-7(-2)?\\.pdf$").match(f).hasMatch())
            << f.toStdString();
        EXPECT_GT(pdfPageSize(f).height(), 200 * mm) << f.toStdString();
        EXPECT_EQ(pdfText(f).simplified().split(' ').size(), 60) << f.toStdString();
    }
    // The paper is said for one document: the next one is a report again.
    p.printLine("sem papel dito");
    ASSERT_TRUE(printed(p));
    EXPECT_EQ(pdfFiles(root()).filter("-relatorio.pdf").size(), 1);
}

// A document asked into a file replaces it whole, and only once it has ended.
TEST_F(SystemPrintersTest, ADocumentAskedIntoAFileReplacesIt) {
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName("PDF"));
    const QString file = root() + "/impressoes/log-20240309.pdf";
    for (const QStringList &lines : {QStringList{"um"}, QStringList{"um", "dois"}}) {
        p.setPdfFile(file);
        for (const QString &l : lines) p.printLine(l);
        ASSERT_TRUE(printed(p)) << p.errorString().toStdString();
    }
    EXPECT_EQ(pdfFiles(root()), QStringList(file));
    EXPECT_EQ(pdfText(file).simplified(), "um dois");
    EXPECT_FALSE(QFile::exists(file + ".part"));
    // The setting lasts one document: the next one is a file of its own.
    p.printLine("tres");
    ASSERT_TRUE(printed(p));
    EXPECT_EQ(pdfFiles(root()).size(), 2);
}

TEST_F(SystemPrintersTest, FailuresAreReportedNotFatal) {
    // A printer the list lacks is chosen only by who means to wait for it.
    EXPECT_FALSE(printer().selectByName("no such printer here"));

    // The PDF folder cannot be made: a file stands in its place.
    QFile blocker(root() + "/impressoes");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName("PDF"));
    p.printLine("perdido");
    EXPECT_FALSE(p.endDoc());
    EXPECT_TRUE(p.errorString().contains("impressoes")) << p.errorString().toStdString();
}

// The program's end hands over what is open, waits for the worker within its bound and names what
// is left; papers held behind a slow one are written once it is done.
TEST_F(SystemPrintersTest, FinishWaitsForTheWorkerWithinItsBoundAndNamesWhatIsLeft) {
    Printer &p = printer();
    std::atomic<bool> release = false;
    p.driver()->post([&] {
        while (!release) QThread::msleep(5);
    });
    ASSERT_TRUE(p.selectByName("PDF"));
    p.setPaper({PaperRole::Kitchen, "pedido-9"});
    p.printLine("1 AGUA");
    ASSERT_TRUE(p.endDoc());
    p.setPaper({PaperRole::Bar, "pedido-9"});
    p.printLine("1 SUCO");  // left open: finish() ends it
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(p.finish(300));
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(printer().driver()->papersLeft().waiting, QStringList({"cozinha-pedido-9", "bar-pedido-9"}));
    release = true;
    EXPECT_TRUE(p.finish(20000));
    EXPECT_TRUE(printer().driver()->papersLeft().isEmpty());
    const QStringList files = pdfFiles(root());
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(pdfText(files.filter("cozinha")[0]).simplified(), "1 AGUA");
    EXPECT_EQ(pdfText(files.filter("bar")[0]).simplified(), "1 SUCO");
}
