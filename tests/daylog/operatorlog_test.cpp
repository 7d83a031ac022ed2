#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>

#include "data/businessday.h"
#include "daylog/logpdf.h"
#include "daylog/operatorlog.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/formats.h"
#include "platform/printer.h"
#include "platform/recordingprinters.h"
#include "platform/textfile.h"
#include "state/serverlists.h"
#include "support/live_db.h"

namespace {
class OperatorLogTest : public LiveDbTest {};
}  // namespace

TEST(OperatorLogLines, LongLinesWrapAndTheLongestAreNotPrinted) {
    const QString s(200, 'a');
    const struct {
        int length;
        int printed;
        int last;
    } cases[] = {{0, 1, 0}, {48, 1, 48}, {49, 2, 4}, {93, 2, 48}, {94, 3, 4}, {183, 4, 48}, {184, 0, 0}};
    for (const auto &c : cases) {
        const QStringList lines = OperatorLog::printedLines(s.left(c.length));
        ASSERT_EQ(lines.size(), c.printed) << c.length;
        if (c.printed) {
            EXPECT_EQ(lines.last().size(), c.last) << c.length;
        }
    }
    const QStringList two = OperatorLog::printedLines(QString(48, 'x') + "yz");
    EXPECT_EQ(two, QStringList({QString(48, 'x'), "   yz"}));
}

// A roll paper breaks a long line after a ";" or at a blank, never inside a word that fits a line.
TEST(OperatorLogLines, LongLinesBreakAfterASemicolonOrAtABlank) {
    const struct {
        const char *line;
        QStringList printed;
    } cases[] = {
        {"14:05 T-1;C-12;2-CAIPIRINHA;Sem;gelo;1-BATATA;Sem;bem passada;;JOAO;bor",
         {"14:05 T-1;C-12;2-CAIPIRINHA;Sem;gelo;1-BATATA;", "   Sem;bem passada;;JOAO;bor"}},
        {"14:05 Comanda 22 fechada por MARIA: dinheiro 120,00 troco 7,50",
         {"14:05 Comanda 22 fechada por MARIA: dinheiro", "   120,00 troco 7,50"}},
        // The blanks of a break are not carried to the next line.
        {"14:05 Pedido 118 impresso na impressora cozinha    C-22",
         {"14:05 Pedido 118 impresso na impressora cozinha", "   C-22"}},
        // A continuation line holds 45: "1-CAIPIRINHAS;" would end the second at 46.
        {"14:05 T-1;C-12;1-AGUA;Sem;gelo;1-AGUA;Sem;gelo;1-AGUA;Sem;gelo;1-AGUA;Sem;gelo;1-CAIPIRINHAS;Sem",
         {"14:05 T-1;C-12;1-AGUA;Sem;gelo;1-AGUA;Sem;gelo;", "   1-AGUA;Sem;gelo;1-AGUA;Sem;gelo;",
          "   1-CAIPIRINHAS;Sem"}},
    };
    for (const auto &c : cases) EXPECT_EQ(OperatorLog::printedLines(c.line), c.printed) << c.line;
}

TEST_F(OperatorLogTest, FilesEveryLineToPrinterFileAndConsole) {
    OperatorLog::logimp("14:05 Backup efetuado");  // printer off: file and console only
    EXPECT_TRUE(printers->documents().isEmpty());
    generalPrinterOn();
    OperatorLog::logimp("14:05 Backup efetuado");  // the same line again is filed again
    EXPECT_TRUE(printers->documents().isEmpty());  // printed at the next pause
    LogPdf::shared().render();
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents()[0].lines(), QStringList("14:05 Backup efetuado"));
    EXPECT_EQ(printers->documents()[0].texts()[0].font.pointSizeF(), 7);
    EXPECT_EQ(console().dayLog(), QStringList({"14:05 Backup efetuado", "14:05 Backup efetuado"}));
    QFile f(OperatorLog::dayLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "14:05 Backup efetuado\r\n14:05 Backup efetuado\r\n");
}

TEST_F(OperatorLogTest, ControlCharactersCannotBreakOrForgeALine) {
    OperatorLog::logimp("14:05 Ab MARIA\r\n14:06 Fecha C-3\tT:0\x1b");
    EXPECT_EQ(console().dayLog(), QStringList("14:05 Ab MARIA  14:06 Fecha C-3 T:0 "));
    QFile f(OperatorLog::dayLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "\r\n14:05 Ab MARIA  14:06 Fecha C-3 T:0 \r\n");
}

TEST_F(OperatorLogTest, OnceMirroredTheLogPrinterFollowsTheServerWindow) {
    serverLists().reset();
    generalPrinterOn();
    SettingsMirror m;
    m.generalPrinter = QStringLiteral("0");
    m.generalPrinting = QStringLiteral("0");  // switched off at the last activation, on in barco since
    serverLists().setMirror(m);
    OperatorLog::logimp(OperatorLog::stamped(LogToken::backup));
    EXPECT_TRUE(printers->documents().isEmpty());
    m.generalPrinting = QStringLiteral("1");
    serverLists().setMirror(m);
    OperatorLog::logimp(OperatorLog::stamped(LogToken::backup));
    LogPdf::shared().render();
    EXPECT_EQ(lastLines(), QStringList(Format::shortTime(Clock::time()) + " Backup efetuado"));
    serverLists().reset();
}

// On the built-in PDF printer, chosen by index or as the current printer, the day's lines go into
// the day's text file at once and into the day's one PDF within the wait, in order, none lost and no
// file a line; a system printer gets the lines of a pause as one document.
TEST_F(OperatorLogTest, OnThePdfPrinterTheDaysLinesReachTheDaysPdfWithinTheWait) {
    const struct {
        const char *how;
        QString index;
        QString current;  // the system's default printer
    } cases[] = {
        {"by index", "1", "Geral"}, {"as the current printer", "", ""}, {"index of no printer", "7", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        printers = RecordingPrinters::install({"Geral"}, c.current);
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::General).enabled, 1},
                                            {Barco::role(PrinterRole::General).index, c.index}}));
        LogPdf::shared().setWait(5);
        ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 9)));
        FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5)));
        QStringList day;
        for (int i = 0; i < 120; ++i) {
            day << QStringLiteral("14:05 linha %1").arg(i);
            OperatorLog::logimp(day.last());
        }
        EXPECT_TRUE(printers->documents().isEmpty());  // nothing rendered per line
        const auto rendered = [&] {
            QDeadlineTimer deadline(5000);
            while (LogPdf::shared().pending() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return !LogPdf::shared().pending();
        };
        ASSERT_TRUE(rendered());
        ASSERT_EQ(printers->documents().size(), 1);
        const RecordedDocument &pdf = printers->documents().last();
        EXPECT_EQ(pdf.printerName, "PDF");
        EXPECT_EQ(pdf.pdfFile, DataRoot::file("impressoes/log-20240309.pdf"));
        EXPECT_EQ(pdf.lines().join('\n').remove("\f\n"), day.join('\n'));
        EXPECT_EQ(pdf.texts()[0].font.pointSizeF(), 7);
        EXPECT_EQ(printer().deviceName(), c.current.isEmpty() ? "PDF" : c.current);  // left as found

        // More lines: the whole day again, once. A line of the next day renders this day first.
        OperatorLog::logimp("14:06 mais");
        clock.set(QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
        ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 10)));  // the day reset
        OperatorLog::logimp("08:00 outro dia");
        ASSERT_EQ(printers->documents().size(), 2);
        EXPECT_EQ(printers->documents().last().lines().last(), "14:06 mais");
        ASSERT_TRUE(rendered());
        ASSERT_EQ(printers->documents().size(), 3);
        EXPECT_EQ(printers->documents().last().pdfFile, DataRoot::file("impressoes/log-20240310.pdf"));
        EXPECT_EQ(printers->documents().last().lines(), QStringList("08:00 outro dia"));
        QFile::remove(DataRoot::file("impressoes/log-20240309.txt"));
        QFile::remove(DataRoot::file("impressoes/log-20240310.txt"));
    }

    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::General).index, QStringLiteral("0")}}));
    const auto rendered = [] {
        QDeadlineTimer deadline(5000);
        while (LogPdf::shared().pending() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return !LogPdf::shared().pending();
    };
    const qsizetype before = printers->documents().size();
    OperatorLog::logimp("08:01 quatro");
    OperatorLog::logimp("08:01 cinco");
    EXPECT_EQ(printers->documents().size(), before);
    ASSERT_TRUE(rendered());
    ASSERT_EQ(printers->documents().size(), before + 1);
    EXPECT_EQ(printers->documents().last().printerName, "Geral");
    EXPECT_EQ(printers->documents().last().pdfFile, "");
    EXPECT_EQ(printers->documents().last().lines(), QStringList({"08:01 quatro", "08:01 cinco"}));
    EXPECT_FALSE(LogPdf::shared().pending());
}

// The day's log files are the business day's: the lines after midnight of a day that closes later
// go into that day's files, not the next date's.
TEST_F(OperatorLogTest, TheDaysLogFilesAreNamedByTheBusinessDay) {
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::General).enabled, 1},
                                        {Barco::role(PrinterRole::General).index, QString()}}));
    ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 9)));
    FixedClock clock(QDateTime(QDate(2024, 3, 10), QTime(0, 40)));
    OperatorLog::logimp("00:40 Fecha C-3");
    LogPdf::shared().render();
    EXPECT_EQ(TextFile::readLines(DataRoot::file("impressoes/log-20240309.txt")).join('|'),
              "|00:40 Fecha C-3");
    EXPECT_FALSE(QFile::exists(DataRoot::file("impressoes/log-20240310.txt")));
    ASSERT_FALSE(printers->documents().isEmpty());
    EXPECT_EQ(printers->documents().last().pdfFile, DataRoot::file("impressoes/log-20240309.pdf"));
}

// While lines keep coming (terminals busy) the day's PDF, which takes the whole day, waits past its
// wait for a pause, then takes every line at once.
TEST_F(OperatorLogTest, OnThePdfPrinterTheDaysPdfWaitsForAPauseInTheLines) {
    printers = RecordingPrinters::install({"Geral"}, "");
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::General).enabled, 1},
                                        {Barco::role(PrinterRole::General).index, QString()}}));
    LogPdf::shared().setWait(300);  // a pause is 300 ms without a line; rendered after 3 s anyway
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5)));
    QStringList day;
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 700) {  // a line every 10 ms, past the wait
        day << QStringLiteral("14:05 linha %1").arg(day.size());
        OperatorLog::logimp(day.last());
        QDeadlineTimer next(10);
        while (!next.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_TRUE(printers->documents().isEmpty());
    EXPECT_TRUE(LogPdf::shared().pending());
    QDeadlineTimer deadline(5000);
    while (LogPdf::shared().pending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents().last().lines().join('\n').remove("\f\n"), day.join('\n'));
    QFile::remove(DataRoot::file("impressoes/log-20240309.txt"));
}
