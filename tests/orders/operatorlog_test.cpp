/*
 * Checks the operator log, which files each line it is given to the day's log file and the console
 * and, when the log printer is on, also prints it in 7-point type. Long lines are cut into printed
 * lines, control characters become spaces before filing, and once settings are mirrored from the
 * server, the mirror's switch decides whether a line prints.
 */
#include <gtest/gtest.h>
#include <QFile>

#include "orders/operatorlog.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "state/serverlists.h"
#include "support/live_db.h"

namespace {
class OperatorLogTest : public LiveDbTest {};
}  // namespace

// The first printed line holds 48 characters and each further one holds three spaces plus 45. So
// 49 gives 48 and "   a" (4), 93 is 48 + 45, and 183 is 48 + 3 × 45 in four lines. At 184 a fifth
// line would be needed, so nothing prints, while an empty text still gives one empty line.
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

TEST_F(OperatorLogTest, FilesEveryLineToPrinterFileAndConsole) {
    OperatorLog::logimp("14:05 Backup efetuado");  // printer off: file and console only
    EXPECT_TRUE(printers->documents().isEmpty());
    generalPrinterOn();
    OperatorLog::logimp("14:05 Backup efetuado");  // the same line again is filed again
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents()[0].lines(), QStringList("14:05 Backup efetuado"));
    EXPECT_EQ(printers->documents()[0].texts()[0].font.pointSizeF(), 7);
    EXPECT_EQ(console().List1(), QStringList({"14:05 Backup efetuado", "14:05 Backup efetuado"}));
    QFile f(OperatorLog::dayLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "14:05 Backup efetuado\r\n14:05 Backup efetuado\r\n");
}

TEST_F(OperatorLogTest, ControlCharactersCannotBreakOrForgeALine) {
    OperatorLog::logimp("14:05 Ab MARIA\r\n14:06 Fecha C-3\tT:0\x1b");
    EXPECT_EQ(console().List1(), QStringList("14:05 Ab MARIA  14:06 Fecha C-3 T:0 "));
    QFile f(OperatorLog::dayLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "\r\n14:05 Ab MARIA  14:06 Fecha C-3 T:0 \r\n");
}

TEST_F(OperatorLogTest, OnceMirroredTheLogPrinterFollowsTheServerWindow) {
    serverLists().reset();
    generalPrinterOn();
    SettingsMirror m;
    m.impger = QStringLiteral("0");
    // impger stays "0", yet the second line prints, so here Text16 decides, over the local general
    // printer switch.
    m.Text16 = QStringLiteral("0");  // switched off at the last activation, on in barco since
    serverLists().setMirror(m);
    OperatorLog::logimp(OperatorLog::stamped(LogToken::backup));
    EXPECT_TRUE(printers->documents().isEmpty());
    m.Text16 = QStringLiteral("1");
    serverLists().setMirror(m);
    OperatorLog::logimp(OperatorLog::stamped(LogToken::backup));
    EXPECT_EQ(lastLines(), QStringList(Format::shortTime(Clock::time()) + " Backup efetuado"));
    serverLists().reset();
}
