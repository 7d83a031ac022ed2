#include <gtest/gtest.h>
#include <QFileInfo>

#include "platform/inisettings.h"
#include "platform/outsideprogram.h"
#include "support/temp_root.h"

class OutsideProgramTest : public TempRootTest {};

TEST_F(OutsideProgramTest, StartsAndStopsThroughItsHandle) {
    IniSettings::setValue(OutsideProgram::syncKey(), QStringList{"sleep", "30"});
    OutsideProgram sync(OutsideProgram::syncKey());
    ASSERT_TRUE(sync.start()) << sync.errorString().toStdString();
    ASSERT_TRUE(sync.isRunning());
    const qint64 pid = sync.processId();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));

    EXPECT_TRUE(sync.start());  // already running: still the one process
    EXPECT_EQ(sync.processId(), pid);

    sync.stop();
    EXPECT_FALSE(sync.isRunning());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));
    sync.stop();  // stopping a stopped program does nothing
}

TEST_F(OutsideProgramTest, MissingOrUnconfiguredProgramFails) {
    OutsideProgram sync(OutsideProgram::syncKey());
    EXPECT_TRUE(sync.command().isEmpty());
    EXPECT_FALSE(sync.start());
    EXPECT_TRUE(sync.errorString().contains("programs/sync"));

    IniSettings::setValue(OutsideProgram::syncKey(), "sincronizador/sincronizador");
    EXPECT_EQ(sync.command(), QStringList{root() + "/sincronizador/sincronizador"});
    EXPECT_FALSE(sync.start());
    EXPECT_FALSE(sync.isRunning());
    EXPECT_FALSE(sync.errorString().isEmpty());

    QString error;
    IniSettings::setValue(OutsideProgram::calculatorKey(), "/nonexistent/calculadora");
    EXPECT_FALSE(OutsideProgram::startDetached(OutsideProgram::calculatorKey(), &error));
    EXPECT_TRUE(error.contains("/nonexistent/calculadora"));
}
