// Printer roles on the queues of a real (private) CUPS scheduler, which scripts/test starts: a role
// follows its queue by name when queues come and go.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include "daylog/operatorlog.h"
#include "daylog/printernotices.h"
#include "orders/orderprintout.h"
#include "platform/dataroot.h"
#include "platform/printer.h"
#include "platform/printing/cupsconnection.h"
#include "platform/printing/systemprinters.h"
#include "platform/textfile.h"
#include "platform/ui/forms.h"
#include "settings/printerroles.h"
#include "settings/settings_db.h"
#include "settings/settingswindow.h"
#include "settings/ui/configuracao.h"
#include "state/serverlists.h"
#include "state/serverstate.h"
#include "support/own_cups.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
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
        // A queue of that name in an earlier repetition left its record of jobs.
        QFile::remove(cupsDir + "/out/" + name + ".jobs");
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

TEST_F(RoleQueuesTest, ARoleWhoseQueueWasDeletedKeepsItsPapersForItAndSaysSoOnce) {
    addQueue(q("pdvt-some"));
    addQueue(q("pdvt-tomada"));
    readQueues();
    storeKitchen(q("pdvt-some"), position(q("pdvt-some")));
    removeQueue(q("pdvt-some"));
    readQueues();  // the stored index now names "pdvt-tomada"

    // The order is still stored and answered by the caller; its papers wait for their queue.
    for (const char *number : {"118", "119"}) {
        const OrderPaperResult r = kitchenOrder(number);
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(r.print, RolePrint::Printed);
        EXPECT_FALSE(r.copyLines.isEmpty());  // the copy still reaches logcoz.txt
    }
    const QString waiting = "Impressora Cozinha ausente: 2 papéis aguardando";
    ASSERT_TRUE(waitUntil([&] { return console().printerStatus() == waiting; }, 10000))
        << console().printerStatus().toStdString();
    EXPECT_TRUE(jobs(q("pdvt-tomada")).isEmpty());
    EXPECT_TRUE(QDir(DataRoot::file("impressoes")).entryList(QDir::Files).isEmpty());  // nor on "PDF"
    EXPECT_EQ(dayLog(), QStringList{" Impressora Cozinha ausente: " + q("pdvt-some")});

    // Back under its name: the papers print there, once each, in order, without anyone reading the list.
    addQueue(q("pdvt-some"));
    ASSERT_TRUE(waitUntil(
        [&] { return jobs(q("pdvt-some")).size() == 2 && console().printerStatus().isEmpty(); }, 20000))
        << console().printerStatus().toStdString();
    EXPECT_TRUE(jobs(q("pdvt-some")).first().endsWith("cozinha-pedido-118"));
    EXPECT_TRUE(jobs(q("pdvt-some")).last().endsWith("cozinha-pedido-119"));
    EXPECT_TRUE(jobs(q("pdvt-tomada")).isEmpty());
}

TEST_F(RoleQueuesTest, OlderDataWithOnlyAnIndexPrintsOnThePrinterAtThatIndex) {
    addQueue(q("pdvt-indice"));
    readQueues();
    storeKitchen("", position(q("pdvt-indice")));
    EXPECT_EQ(kitchenOrder("120").print, RolePrint::Printed);
    ASSERT_TRUE(waitUntil([&] { return !jobs(q("pdvt-indice")).isEmpty(); }, 30000));
    EXPECT_EQ(jobs(q("pdvt-indice")).size(), 1);
}

namespace {
// The settings window on a scheduler of the test's own, which the test stops.
class SettingsOnOwnCupsTest : public SettingsDbTest {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
        SettingsDbTest::SetUp();
        forgetAbsentPrinters();
        PrinterNotices::instance().reset();
        PrinterNotices::instance().install();
        ASSERT_TRUE(cups.start());
    }
    void TearDown() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) return;
        forms().unload<Configuracao>();
        cups.stop();
        PrinterNotices::instance().reset();
        forgetAbsentPrinters();
        SettingsDbTest::TearDown();
    }
    template <class W>
    static W *child(QWidget &w, const char *name) {
        W *c = w.findChild<W *>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QStringList items(QComboBox *list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
        return out;
    }
    OwnCups cups;
};
}  // namespace

// Opened while the print server does not answer, the settings window comes at once with the list it
// has, says the list could not be read, and fills its lists once the server answers.
TEST_F(SettingsOnOwnCupsTest, TheSettingsWindowOpensAtOnceOnAStoppedServerAndUpdatesWhenItAnswers) {
    const QString known = cups.add("conhecida", "raw");
    cups.run("lpadmin", {"-p", "nova", "-E", "-v", "capture:" + cups.dir() + "/out/nova"});  // not read yet
    // A request held by the stopped server would hold the window 5 s, well past what is measured.
    CupsConnection::setTimeoutMs(5000);
    ASSERT_TRUE(cups.pause());
    QElapsedTimer t;
    t.start();
    Configuracao &w = forms().form<Configuracao>();
    w.show();
    QCoreApplication::processEvents();
    EXPECT_LT(t.elapsed(), 2500);
    QComboBox *bar = child<QComboBox>(w, "Combo1");
    EXPECT_EQ(items(bar), QStringList({known, "PDF"}));
    // Said at once that the list is being read, and what came of it once the read ends.
    QLabel *trouble = child<QLabel>(w, "listaImpressoras");
    EXPECT_TRUE(trouble->isVisibleTo(&w));
    EXPECT_EQ(trouble->text(), "Lendo a lista de impressoras...");
    ASSERT_TRUE(waitUntil([&] { return trouble->text() != "Lendo a lista de impressoras..."; }, 20000));
    EXPECT_TRUE(trouble->isVisibleTo(&w));
    EXPECT_EQ(trouble->text(), "Lista de impressoras não lida: servidor de impressão não responde");
    cups.resume();
    ASSERT_TRUE(waitUntil([&] { return items(bar).contains("nova"); }, 10000));
    EXPECT_FALSE(trouble->isVisibleTo(&w));
}

// "Teste" says at once what the printer answered: a driver that takes no PDF refuses the paper; a
// queue without a driver takes it, and the operator is warned, as when it is chosen for a role.
TEST_F(SettingsOnOwnCupsTest, TesteSaysAtOnceWhenTheQueueCannotTakeThePaperAndWarnsOfARawQueue) {
    const QString nopdf = cups.add("semdriver", "nopdf");
    const QString raw = cups.add("crua", "raw");
    ScriptedDialogs dialogs;
    dialogs.expect(
        "Falha na impressora da cozinha: o driver da impressora não aceita o papel\n"
        "Voce deve verificar sua impressora",
        MsgResult::OK);
    EXPECT_FALSE(PrinterRoles::printTest(1, nopdf, QString()));
    dialogs.expect(rawQueueWarning(raw), MsgResult::OK);
    EXPECT_TRUE(PrinterRoles::printTest(1, raw, QString()));
    dialogs.verifyDone();

    Configuracao &w = forms().form<Configuracao>();
    w.show();
    QTest::mouseClick(child<QCheckBox>(w, "Check1"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "Command3"), Qt::LeftButton);  // "Alterar" of the bar
    QComboBox *bar = child<QComboBox>(w, "Combo1");
    bar->setCurrentIndex(bar->findText(raw));
    dialogs.expect(rawQueueWarning(raw), MsgResult::OK);
    QTest::mouseClick(child<QPushButton>(w, "Command3"), Qt::LeftButton);  // "Grava"
    dialogs.verifyDone();
    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(raw).size() == 1; }, 20000));
}

// The role lists mark a queue that cannot print its papers now as they mark a gone one; choosing one
// still gives its place in the list, and "Salvar" stores the name alone.
TEST_F(SettingsOnOwnCupsTest, TheRoleListsMarkAQueueGonePausedOrRejecting) {
    const struct {
        PrinterRole role;
        const char *combo;
        QString queue;
        QStringList commands;  // what the administrator did to it
        QString shown;
    } roles[] = {
        {PrinterRole::Bar, "Combo1", "parada", {"cupsdisable"}, "parada (pausada)"},
        {PrinterRole::Kitchen, "Combo2", "recusa", {"cupsreject"}, "recusa (rejeitando)"},
        {PrinterRole::Reports,
         "Combo3",
         "ambas",
         {"cupsdisable", "cupsreject"},
         "ambas (pausada, rejeitando)"},
        {PrinterRole::Comandas, "Combo4", "sumida", {"lpadmin -x"}, "sumida (ausente)"},
        {PrinterRole::General, "Combo5", "boa", {}, "boa"},
    };
    for (const auto &r : roles) {
        cups.add(r.queue, "roll80");
        for (const QString &command : r.commands) {
            QStringList args = command.split(' ');
            const QString program = args.takeFirst();
            cups.run(program, args << r.queue);
        }
        const Barco::RoleFields f = Barco::role(r.role);
        ASSERT_TRUE(Barco::setFields(db(), {{f.enabled, 1}, {f.deviceName, r.queue}, {f.index, "0"}}));
    }
    ASSERT_TRUE(printer().refreshPrinters(10000));
    const QString gone = "Impressora Comandas ausente: sumida\nVoce deve verificar sua impressora";
    ScriptedDialogs dialogs;
    dialogs.expect(gone, MsgResult::OK);
    Configuracao &w = forms().form<Configuracao>();
    ASSERT_TRUE(activate(&w));
    for (const auto &r : roles) EXPECT_EQ(child<QComboBox>(w, r.combo)->currentText(), r.shown) << r.combo;
    // The drop-down marks them as the chosen name does; a gone queue is in no list.
    EXPECT_EQ(items(child<QComboBox>(w, "Combo1")),
              QStringList(
                  {"ambas (pausada, rejeitando)", "boa", "parada (pausada)", "recusa (rejeitando)", "PDF"}));
    // "Alterar", "Grava": the paused queue's place, its mark kept.
    QTest::mouseClick(child<QPushButton>(w, "Command3"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "Command3"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(w, "bar")->text(),
              QString::number(printer().printerNames().indexOf("parada")));
    EXPECT_EQ(child<QComboBox>(w, "Combo1")->currentText(), "parada (pausada)");
    // Accepting again: shown so at the next read of the list.
    cups.run("cupsaccept", {"recusa"});
    ASSERT_TRUE(waitUntil([&] { return child<QComboBox>(w, "Combo2")->currentText() == "recusa"; }, 60000));

    dialogs.expect("Arquivo de configuração gerado com sucesso !!", MsgResult::OK)
        .expect(gone, MsgResult::OK);
    QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
    dialogs.verifyDone();
    for (const auto &r : roles)
        EXPECT_EQ(Barco::field(db(), Barco::role(r.role).deviceName).toString(), r.queue) << r.combo;
}
