#include <gtest/gtest.h>
#include <QFile>
#include <QLoggingCategory>

#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/programlog.h"
#include "support/temp_root.h"

namespace {
Q_LOGGING_CATEGORY(lcTest, "pdv.test")
}

TEST(ProgramLog, LineCarriesDateTimeKindAndCategory) {
    const QDateTime when(QDate(2026, 12, 10), QTime(14, 5, 15));
    EXPECT_EQ(ProgramLog::line(when, QtWarningMsg, "pdv.tcp", "Porta 100 não pode ser aberta"),
              "2026-12-10 14:05:15 aviso pdv.tcp: Porta 100 não pode ser aberta");
    EXPECT_EQ(ProgramLog::line(when, QtCriticalMsg, "default", "x"), "2026-12-10 14:05:15 erro: x");
}

using ProgramLogFile = TempRootTest;

TEST_F(ProgramLogFile, WarningsGoToTheFileAndDebugLinesDoNot) {
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 15)));
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(before);
    const QString path = DataRoot::file("pdv.log");
    ProgramLog::install(path);
    qCWarning(lcTest) << "sincronizador não configurado";
    qCDebug(lcTest) << "nothing to keep";
    qInstallMessageHandler(before);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "2026-12-10 14:05:15 aviso pdv.test: sincronizador não configurado\n");
}
