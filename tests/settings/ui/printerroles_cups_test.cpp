// Printer roles on the queues of a real (private) CUPS scheduler, which scripts/test starts: a role
// follows its queue by name when queues come and go.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "daylog/operatorlog.h"
#include "daylog/printernotices.h"
#include "orders/orderprintout.h"
#include "platform/dataroot.h"
#include "platform/printer.h"
#include "platform/printing/systemprinters.h"
#include "platform/textfile.h"
#include "settings/settings_db.h"
#include "state/serverlists.h"
#include "state/serverstate.h"
#include "support/wait.h"

namespace {
class RoleQueuesTest : public SettingsDbTest {
  protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (env.value("CUPS_SERVER").isEmpty()) GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
        cupsDir = env.value("PDV_TEST_CUPS_DIR");
        ASSERT_FALSE(cupsDir.isEmpty());
        // What an earlier test's jobs still report arrives before this test looks.
        printer().waitForPrinting();
        runEventsFor(100);
        forgetAbsentPrinters();
        PrinterNotices::instance().reset();
        PrinterNotices::instance().install();
    }
    void TearDown() override {
        // The worker follows its jobs once a second: done before their queues go, they are not
        // told as cancelled in the next test.
        printer().waitForPrinting();
        runEventsFor(1200);
        for (const QString &q : added) lpadmin({"-x", q});
        forgetAbsentPrinters();
        PrinterNotices::instance().reset();
        serverLists().reset();
        SettingsDbTest::TearDown();
    }
    static bool lpadmin(const QStringList &args) {
        QProcess p;
        p.start("lpadmin", args);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // A queue's name for this process: the scheduler and the files its queues write outlive it
    // (every test program runs twice in scripts/test).
    static QString q(const char *name) {
        return QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
    }
    // A queue that takes PDF on A4, its jobs written to <dir>/out/<name>.<job>.
    void addQueue(const QString &name) {
        ASSERT_TRUE(lpadmin(
            {"-p", name, "-E", "-v", "capture:" + cupsDir + "/out/" + name, "-P", cupsDir + "/ppd/a4.ppd"}))
            << name.toStdString();
        added.append(name);
    }
    void removeQueue(const QString &name) {
        ASSERT_TRUE(lpadmin({"-x", name}));
        added.removeAll(name);
    }
    // The queues as the program lists them now.
    static void readQueues() { installSystemPrinters(); }
    // The jobs the queue received ("<job id> <title>" lines).
    QStringList jobs(const QString &queue) const {
        return TextFile::readLines(cupsDir + "/out/" + queue + ".jobs");
    }
    void storeKitchen(const QString &name, const QString &index) {
        const Barco::RoleFields k = Barco::role(PrinterRole::Kitchen);
        ASSERT_TRUE(Barco::setFields(db(), {{k.enabled, 1}, {k.deviceName, name}, {k.index, index}}));
        ServerState::rebuild(db());  // the mirror the order papers print from
    }
    static QString position(const QString &name) {
        return QString::number(printer().printerNames().indexOf(name));
    }
    static OrderPaperResult kitchenOrder(const QString &number) {
        return printOrderPaper(OrderPaper::Kitchen, serverLists().mirror().printer(PrinterRole::Kitchen),
                               {"12", "ANA", "JOSE", false, "pop", number}, {{"1", "PEIXE"}});
    }
    // The day log's lines without their time.
    static QStringList dayLog() {
        QStringList lines;
        for (const QString &l : TextFile::readLines(OperatorLog::dayLogPath()))
            if (!l.isEmpty()) lines.append(l.mid(5));
        return lines;
    }

    QString cupsDir;
    QStringList added;
};
}  // namespace

TEST_F(RoleQueuesTest, AKitchenRoleStaysOnItsQueueWhenQueuesComeAndGo) {
    addQueue(q("pdvt-bar"));
    addQueue(q("pdvt-cozinha"));
    readQueues();
    storeKitchen(q("pdvt-cozinha"), position(q("pdvt-cozinha")));

    // Two queues that sort first come, one before the kitchen's goes: the stored index now names
    // "pdvt-a-outra" (other tests share the scheduler, so the test does not count on the position).
    addQueue(q("pdvt-a-nova"));
    addQueue(q("pdvt-a-outra"));
    removeQueue(q("pdvt-bar"));
    readQueues();

    EXPECT_EQ(kitchenOrder("118").print, RolePrint::Printed);
    ASSERT_TRUE(waitUntil([&] { return !jobs(q("pdvt-cozinha")).isEmpty(); }, 30000));
    EXPECT_EQ(jobs(q("pdvt-cozinha")).size(), 1);
    runEventsFor(300);
    EXPECT_TRUE(jobs(q("pdvt-a-nova")).isEmpty());
    EXPECT_TRUE(jobs(q("pdvt-a-outra")).isEmpty());
}

TEST_F(RoleQueuesTest, ARoleWhoseQueueWasDeletedPrintsNowhereAndSaysSoOnce) {
    addQueue(q("pdvt-some"));
    addQueue(q("pdvt-tomada"));
    readQueues();
    storeKitchen(q("pdvt-some"), position(q("pdvt-some")));
    removeQueue(q("pdvt-some"));
    readQueues();  // the stored index now names "pdvt-tomada"

    // The order is still stored and answered by the caller: its papers say what became of them.
    for (const char *number : {"118", "119"}) {
        const OrderPaperResult r = kitchenOrder(number);
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(r.print, RolePrint::NoPrinter);
        EXPECT_FALSE(r.copyLines.isEmpty());  // the copy still reaches logcoz.txt and the console
    }
    runEventsFor(500);
    EXPECT_TRUE(jobs(q("pdvt-tomada")).isEmpty());
    EXPECT_TRUE(QDir(DataRoot::file("impressoes")).entryList(QDir::Files).isEmpty());  // nor on "PDF"
    EXPECT_EQ(dayLog(), QStringList{" Impressora Cozinha ausente: " + q("pdvt-some")});
    EXPECT_EQ(console().printerStatus(), "Impressora Cozinha ausente: " + q("pdvt-some"));
}

TEST_F(RoleQueuesTest, OlderDataWithOnlyAnIndexPrintsOnThePrinterAtThatIndex) {
    addQueue(q("pdvt-indice"));
    readQueues();
    storeKitchen("", position(q("pdvt-indice")));
    EXPECT_EQ(kitchenOrder("120").print, RolePrint::Printed);
    ASSERT_TRUE(waitUntil([&] { return !jobs(q("pdvt-indice")).isEmpty(); }, 30000));
    EXPECT_EQ(jobs(q("pdvt-indice")).size(), 1);
}
