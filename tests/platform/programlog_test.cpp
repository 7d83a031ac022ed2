/*
 * Tests ProgramLog, a Qt message handler that writes pdv.log under the data root with times from a
 * FixedClock. It checks the line format, that debug lines are left out, and per-minute throttling.
 * A kind may write kRepeatsPerMinute lines, then one counted line, with lines differing only in
 * numbers counted as one kind. It also checks the size cap and the setting aside of a full log at
 * the next install. The fixture installs the handler in SetUp and restores the earlier one in
 * TearDown, also clearing the append cap.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QLoggingCategory>

#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/programlog.h"
#include "platform/textfile.h"
#include "support/temp_root.h"

namespace {
Q_LOGGING_CATEGORY(lcTest, "pdv.test")

const QDateTime kNow(QDate(2026, 12, 10), QTime(14, 5, 15));

class ProgramLogFile : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        // Installing nullptr returns the current handler. Reinstalling it at once leaves logging
        // unchanged while before remembers it for TearDown.
        before = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(before);
        path = DataRoot::file("pdv.log");
        ProgramLog::install(path);
    }
    void TearDown() override {
        qInstallMessageHandler(before);
        TextFile::setAppendCapForTests(0);
        TempRootTest::TearDown();
    }
    QStringList lines() const { return TextFile::readLines(path); }
    QString bytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QtMessageHandler before = nullptr;
    QString path;
    FixedClock clock{kNow};
};
}  // namespace

// Warnings are written as "aviso" and critical messages as "erro". The "default" category is left
// out of the line.
TEST(ProgramLog, LineCarriesDateTimeKindAndCategory) {
    const QDateTime when(QDate(2026, 12, 10), QTime(14, 5, 15));
    EXPECT_EQ(ProgramLog::line(when, QtWarningMsg, "pdv.tcp", "Porta 100 não pode ser aberta"),
              "2026-12-10 14:05:15 aviso pdv.tcp: Porta 100 não pode ser aberta");
    EXPECT_EQ(ProgramLog::line(when, QtCriticalMsg, "default", "x"), "2026-12-10 14:05:15 erro: x");
}

TEST_F(ProgramLogFile, WarningsGoToTheFileAndDebugLinesDoNot) {
    qCWarning(lcTest) << "sincronizador não configurado";
    qCDebug(lcTest) << "nothing to keep";
    EXPECT_EQ(bytes(), "2026-12-10 14:05:15 aviso pdv.test: sincronizador não configurado\n");
}

// 25 identical warnings, one a second: 10 are written, kRepeatsPerMinute being 10 here. The rest
// are held until another line comes, then written once with the last time, 14:05:39, and the count
// 14: 10 + 1 + 14 = 25. The count stays for the minute, so the same line afterwards writes
// nothing.
TEST_F(ProgramLogFile, ALineRepeatedInAMinuteIsCountedAndWrittenOnceMoreBeforeTheNextKind) {
    for (int i = 0; i < 25; ++i) {
        clock.set(kNow.addSecs(i));
        qCWarning(lcTest).noquote() << "porta 9091 recusou 10.0.0.5";
    }
    EXPECT_EQ(lines().size(), ProgramLog::kRepeatsPerMinute);
    qCWarning(lcTest).noquote() << "outra coisa";
    const QStringList l = lines();
    ASSERT_EQ(l.size(), ProgramLog::kRepeatsPerMinute + 2);
    EXPECT_EQ(l.at(10),
              "2026-12-10 14:05:39 aviso pdv.test: porta 9091 recusou 10.0.0.5 "
              "(repetida mais 14 vezes neste minuto)");
    EXPECT_EQ(l.at(11), "2026-12-10 14:05:39 aviso pdv.test: outra coisa");
    // The minute's count stays: the line is still held after the other one.
    qCWarning(lcTest).noquote() << "porta 9091 recusou 10.0.0.5";
    EXPECT_EQ(lines().size(), ProgramLog::kRepeatsPerMinute + 2);
}

// Thirty warnings differing only in numbers and thirty identical errors write 10 lines each.
// writeEndedMinutes writes nothing within the minute. At 45 s later the minute is over, and each
// kind gets one closing line: the last address with 19 more (10 + 1 + 19 = 30), and the error with
// 19 repeats.
TEST_F(ProgramLogFile, LinesDifferingOnlyInNumbersAreOneKindAndTheirCountComesWhenTheMinuteEnds) {
    // A sweep of addresses, and another kind counted beside it.
    for (int i = 1; i <= 30; ++i) {
        qCWarning(lcTest).noquote() << QString("porta 9091 recusou 10.0.%1.%2").arg(i / 10).arg(i * 7);
        qCCritical(lcTest).noquote() << "disco cheio";
    }
    EXPECT_EQ(lines().size(), 2 * ProgramLog::kRepeatsPerMinute);
    ProgramLog::writeEndedMinutes();  // the minute has not ended
    EXPECT_EQ(lines().size(), 2 * ProgramLog::kRepeatsPerMinute);

    clock.set(kNow.addSecs(45));
    ProgramLog::writeEndedMinutes();
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 2 * ProgramLog::kRepeatsPerMinute + 2);
    EXPECT_EQ(l.at(20),
              "2026-12-10 14:05:15 aviso pdv.test: porta 9091 recusou 10.0.3.210 "
              "(mais 19 linhas como esta neste minuto, com outros números)");
    EXPECT_EQ(l.at(21),
              "2026-12-10 14:05:15 erro pdv.test: disco cheio (repetida mais 19 vezes neste minuto)");

    // A new minute counts afresh.
    qCWarning(lcTest).noquote() << "porta 9091 recusou 10.0.0.5";
    EXPECT_EQ(lines().size(), 2 * ProgramLog::kRepeatsPerMinute + 3);
}

// With a 400-byte cap, writing stops before all 9 lines and kFullNotice is added once. The next
// install moves the full log to pdv.log.1 and starts the new file with a line saying so. A log
// under the cap is left in place.
TEST_F(ProgramLogFile, StopsAtTheCapWithOneNoticeAndAFullLogIsSetAsideAtTheNextStart) {
    TextFile::setAppendCapForTests(400);
    for (int i = 0; i < 9; ++i)
        qCWarning(lcTest).noquote() << QString("linha %1 de um aviso qualquer").arg(i);
    const QStringList full = lines();
    ASSERT_LT(full.size(), 9);
    EXPECT_EQ(full.last(), ProgramLog::kFullNotice);
    EXPECT_EQ(full.count(ProgramLog::kFullNotice), 1);
    EXPECT_LE(QFile(path).size(), 400 + ProgramLog::kFullNotice.toUtf8().size() + 1);

    ProgramLog::install(path);
    EXPECT_EQ(TextFile::readLines(path + ".1"), full);
    qCWarning(lcTest).noquote() << "depois";
    EXPECT_EQ(
        lines(),
        QStringList({"2026-12-10 14:05:15 aviso: pdv.log chegou ao limite e foi guardado como pdv.log.1",
                     "2026-12-10 14:05:15 aviso pdv.test: depois"}));

    // A log below its cap stays where it is.
    ProgramLog::install(path);
    EXPECT_EQ(lines().size(), 2);
}
