// Logout and shutdown (SIGTERM, SIGHUP) end the program as a quit without questions: the quiet end
// steps run, the database closes, the status is 0; a second signal ends it at once.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>

#include "app/quitsignals.h"
#include "app/ui/exitwindows.h"
#include "daylog/logpdf.h"
#include "platform/clock.h"
#include "support/live_db.h"
#include "support/wait.h"

namespace {
class QuitSignalsTest : public LiveDbTest {
  protected:
    void TearDown() override {
        QuitSignals::uninstall();
        LiveDbTest::TearDown();
    }
};

// The program itself, on a data root of its own, waiting at its first question (a new database).
class Program {
  public:
    Program() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(PDV_PROGRAM), {"--home", root.path()});
    }
    // Up once the database exists: the handlers were installed before it was opened.
    bool waitUntilUp() {
        return waitUntil([this] { return QFile::exists(root.filePath("pdv.db")); }, 20000);
    }
    void signal(int sig) const { ::kill(pid_t(process.processId()), sig); }
    // The process state letter of /proc/PID/stat ('T': stopped).
    char state() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
        if (!stat.open(QIODevice::ReadOnly)) return 0;
        const QByteArray line = stat.readAll();
        const qsizetype name = line.lastIndexOf(')');
        return name >= 0 && name + 2 < line.size() ? line.at(name + 2) : 0;
    }
    QTemporaryDir root;
    QProcess process;
};
}  // namespace

// A day-log line waiting for its PDF when the session ends: the PDF is rendered, the status is 0.
TEST_F(QuitSignalsTest, SigtermRendersThePendingDayLogPdfAndEndsWithStatusZero) {
    const FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(23, 50)));
    ASSERT_TRUE(LogPdf::shared().keep({"23:50 Fecha C-12"}));
    ASSERT_TRUE(LogPdf::shared().pending());
    ASSERT_TRUE(QuitSignals::install(endProgram));  // as the program installs it
    QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
    QTimer watchdog;  // ends with the test: never fires once the quit has come
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(20000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(QuitSignals::received());
    EXPECT_FALSE(LogPdf::shared().pending());
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents().last().printerName, "PDF");
    EXPECT_EQ(printers->documents().last().pdfFile, LogPdf::pdfFile(LogPdf::today()));
    EXPECT_EQ(printers->documents().last().lines(), QStringList("23:50 Fecha C-12"));
}

TEST(QuitSignalsProgram, SigtermOrSighupEndsTheProgramWithStatusZeroAndTheDatabaseClosed) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        Program pdv;
        ASSERT_TRUE(pdv.waitUntilUp()) << pdv.process.readAll().toStdString();
        pdv.signal(sig);
        ASSERT_TRUE(pdv.process.waitForFinished(20000));
        EXPECT_EQ(pdv.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(pdv.process.exitCode(), 0) << pdv.process.readAll().toStdString();
        // Closed: the last connection folds its journal back into the file; the root is free again.
        EXPECT_FALSE(QFile::exists(pdv.root.filePath("pdv.db-wal")));
        EXPECT_FALSE(QFile::exists(pdv.root.filePath("pdv.lock")));
    }
}

// Two signals before the first could be handled: the second ends the program at once. Both wait
// while the program is stopped, so that they come together, to one thread or to two at once.
TEST(QuitSignalsProgram, ASecondSignalEndsTheProgramAtOnce) {
    Program pdv;
    ASSERT_TRUE(pdv.waitUntilUp());
    pdv.signal(SIGSTOP);
    ASSERT_TRUE(waitUntil([&] { return pdv.state() == 'T'; }, 20000));
    pdv.signal(SIGTERM);
    pdv.signal(SIGHUP);
    pdv.signal(SIGCONT);
    ASSERT_TRUE(pdv.process.waitForFinished(20000));
    EXPECT_EQ(pdv.process.exitStatus(), QProcess::CrashExit);
}
