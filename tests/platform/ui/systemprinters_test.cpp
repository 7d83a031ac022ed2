#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include "../sample_printout.h"
#include "platform/printer.h"
#include "platform/recordingprinters.h"
#include "platform/ui/systemprinters.h"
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
    void TearDown() override { RecordingPrinters::install(); }
};

TEST_F(SystemPrintersTest, ListIsTheSystemPrintersThenPdf) {
    QStringList expected = QPrinterInfo::availablePrinterNames();
    expected.removeAll("PDF");
    const QStringList names = printer().printerNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), "PDF");
    EXPECT_EQ(names.size(), expected.size() + 1);
    for (const QString &n : expected) EXPECT_TRUE(names.contains(n)) << n.toStdString();
    const QString def = QPrinterInfo::defaultPrinterName();
    EXPECT_EQ(printer().deviceName(), def.isEmpty() || def == "PDF" ? QString("PDF") : def);
}

TEST_F(SystemPrintersTest, PdfPrinterWritesTheLinesOfTheDocument) {
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName("PDF"));
    printSample(p);
    ASSERT_TRUE(p.endDoc()) << p.errorString().toStdString();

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
        ASSERT_TRUE(p.endDoc());
    }
    const QStringList files = pdfFiles(root());
    ASSERT_EQ(files.size(), 3);
    QStringList texts;
    for (const QString &f : files) texts.append(pdfText(f).simplified());
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"dois", "tres", "um"}));
}

// A document asked into a file replaces it whole, and only once it has ended.
TEST_F(SystemPrintersTest, ADocumentAskedIntoAFileReplacesIt) {
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName("PDF"));
    const QString file = root() + "/impressoes/log-20240309.pdf";
    for (const QStringList &lines : {QStringList{"um"}, QStringList{"um", "dois"}}) {
        p.setPdfFile(file);
        for (const QString &l : lines) p.printLine(l);
        ASSERT_TRUE(p.endDoc()) << p.errorString().toStdString();
    }
    EXPECT_EQ(pdfFiles(root()), QStringList(file));
    EXPECT_EQ(pdfText(file).simplified(), "um dois");
    EXPECT_FALSE(QFile::exists(file + ".part"));
    // The setting lasts one document: the next one is a file of its own.
    p.printLine("tres");
    ASSERT_TRUE(p.endDoc());
    EXPECT_EQ(pdfFiles(root()).size(), 2);
}

TEST_F(SystemPrintersTest, FailuresAreReportedNotFatal) {
    QString error;
    EXPECT_EQ(SystemPrinters().open("no such printer here", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());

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
