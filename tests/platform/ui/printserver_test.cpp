// Printing when the print server falters: stopped, killed and started again, queues deleted and
// added back, refusing, a driver that takes no PDF. The tests that stop or kill the server do it to
// a scheduler of their own (support/own_cups.h); the others use the one scripts/test shares.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <thread>

#include "daylog/operatorlog.h"
#include "daylog/printernotices.h"
#include "platform/dataroot.h"
#include "platform/paperoutcomes.h"
#include "platform/printer.h"
#include "platform/printevents.h"
#include "platform/printing/cupsconnection.h"
#include "platform/printing/printworker.h"
#include "platform/printing/queuelist.h"
#include "platform/printing/systemprinters.h"
#include "platform/programlog.h"
#include "platform/textfile.h"
#include "support/live_db.h"
#include "support/own_cups.h"
#include "support/wait.h"

namespace {
QString tool(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The horizontal extent of the words on the first page, in points, and the words' boxes.
struct Word {
    QString text;
    double left, right;
};
QList<Word> words(const QString &file) {
    const QString html = tool("pdftotext", {"-bbox", file, "-"});
    QList<Word> out;
    const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return out;
}

double pageWidth(const QString &file) {
    const QRegularExpressionMatch m =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(tool("pdfinfo", {file}));
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

// One paper on the named printer; its ticket.
quint64 printPaper(const QString &queue, const PaperName &paper, const QStringList &lines) {
    Printer &p = printer();
    EXPECT_TRUE(p.selectByName(queue)) << queue.toStdString();
    p.setPaper(paper);
    for (const QString &l : lines) p.printLine(l);
    EXPECT_TRUE(p.endDoc()) << p.errorString().toStdString();
    return p.lastPaper();
}

PaperOutcome::Kind outcomeOf(quint64 paper) {
    return PaperOutcomes::outcome(paper).kind;
}

// The day log's lines without their time.
QStringList dayLog() {
    QStringList lines;
    for (const QString &l : TextFile::readLines(OperatorLog::dayLogPath()))
        if (!l.isEmpty()) lines.append(l.mid(5));
    return lines;
}

// What the print events said of the named printers: "<printer> <paper> <reason>".
QStringList failuresOn(const QSignalSpy &spy, const QStringList &printers) {
    QStringList out;
    for (const QList<QVariant> &f : spy)
        if (printers.contains(f[1].toString()))
            out << f[1].toString() + " " + Paper::title(f[0].value<PaperName>()) + " " + f[2].toString();
    return out;
}

class PrintServerTest : public LiveDbTest {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
        LiveDbTest::SetUp();
        forgetAbsentPrinters();
        PrinterNotices::instance().reset();
        PrinterNotices::instance().install();
    }
    void TearDown() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) return;
        CupsConnection::loseAnswers(IPP_OP_SEND_DOCUMENT, 0);
        CupsConnection::loseAnswers(IPP_OP_GET_JOB_ATTRIBUTES, 0);
        cups.stop();
        PrinterNotices::instance().reset();
        forgetAbsentPrinters();
        LiveDbTest::TearDown();
    }
    OwnCups cups;
};
}  // namespace

// A stopped print server holds no caller: the list is read off the caller's thread, the settings
// window's refresh returns at once, and what could not be read is said and cleared once it answers.
TEST_F(PrintServerTest, ASilentServerHoldsNoCallerAndItsListIsToldThenRead) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("lista", "roll80");
    // A request held by the stopped server would hold the caller 5 s, well past what is measured.
    CupsConnection::setTimeoutMs(5000);
    cups.pause();
    QElapsedTimer t;
    t.start();
    installSystemPrinters();  // as the program starts: it waits a second at most
    EXPECT_LT(t.elapsed(), 2500);
    t.restart();
    EXPECT_TRUE(printer().refreshPrinters());
    (void)printer().printerNames();
    EXPECT_LT(t.elapsed(), 1000);
    const QString told = "Lista de impressoras não lida: servidor de impressão não responde";
    ASSERT_TRUE(waitUntil([&] { return console().printerStatus() == told; }, 20000))
        << console().printerStatus().toStdString();
    EXPECT_EQ(printer().driver()->listTrouble(), "servidor de impressão não responde");
    EXPECT_TRUE(printer().printerNames().contains(queue));  // the list it had is kept
    cups.resume();
    ASSERT_TRUE(waitUntil([&] { return console().printerStatus().isEmpty(); }, 10000));
    EXPECT_TRUE(printer().driver()->listTrouble().isEmpty());
}

// A print server that is not running: pdv.log says why, in the system's words, once however often
// the list is read, and that it is read again once it is.
TEST_F(PrintServerTest, AListThatCannotBeReadIsLoggedOnceWithItsReason) {
    ASSERT_TRUE(cups.start());
    cups.add("lida", "raw");
    const QString log = DataRoot::file("pdv.log");
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(before);
    ProgramLog::install(log);
    QSignalSpy reads(&printEvents(), &PrintEvents::listRead);
    cups.kill();
    EXPECT_TRUE(printer().refreshPrinters());
    // Read again every 0.2 s while it cannot be read. Reads ended before the kill may still be
    // heard: only what comes after the failures counts.
    const auto failedReads = [&] {
        return std::count_if(reads.cbegin(), reads.cend(),
                             [](const QList<QVariant> &r) { return !r[0].toBool(); });
    };
    ASSERT_TRUE(waitUntil([&] { return failedReads() >= 5; }, 20000));
    const qsizetype failed = reads.size();
    ASSERT_TRUE(cups.restart());
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::any_of(reads.cbegin() + failed, reads.cend(),
                               [](const QList<QVariant> &r) { return r[0].toBool(); });
        },
        20000));
    qInstallMessageHandler(before);
    const QStringList lines = TextFile::readLines(log).filter("the printer list");
    const std::string said = lines.join('\n').toStdString();
    // The read under way when it was killed may have failed another way first.
    ASSERT_GE(lines.size(), 2) << said;
    ASSERT_LE(lines.size(), 3) << said;
    EXPECT_TRUE(lines[lines.size() - 2].endsWith("the printer list could not be read: cannot connect to " +
                                                 cups.dir() + "/cups.sock: Connection refused"))
        << said;
    EXPECT_TRUE(lines.last().endsWith("the printer list is read again")) << said;
    EXPECT_FALSE(lines.join('\n').contains("Bad file descriptor")) << said;
}

// Papers for a stopped server are taken at once and wait: after the bound the operator is told how
// many, and told again when it answers; each paper then prints once, in order, and is shown printed
// only then.
TEST_F(PrintServerTest, PapersWaitingForAStoppedServerAreToldAndPrintOnceAfterwards) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("parada", "roll80");
    QSignalSpy silent(&printEvents(), &PrintEvents::serverSilent);
    cups.pause();
    QStringList titles;
    QList<quint64> papers;
    qint64 slowest = 0;
    for (int i = 1; i <= 4; ++i) {
        QElapsedTimer t;
        t.start();
        papers << printPaper(queue, {PaperRole::Kitchen, QStringLiteral("pedido-%1").arg(i)},
                             {"1 AGUA", "fim"});
        slowest = std::max(slowest, t.elapsed());
        titles << QStringLiteral("cozinha-pedido-%1").arg(i);
    }
    EXPECT_LT(slowest, 1000);  // a request to the stopped server would hold it 1.5 s
    ASSERT_TRUE(waitUntil([&] { return !silent.isEmpty(); }, 15000));
    EXPECT_EQ(silent.first()[0].toInt(), 4);
    EXPECT_EQ(console().printerStatus(), "Servidor de impressão não responde: 4 papéis aguardando");
    EXPECT_EQ(dayLog(), QStringList(" Servidor de impressão não responde: 4 papéis aguardando"));
    for (const quint64 paper : papers) EXPECT_EQ(outcomeOf(paper), PaperOutcome::Waiting);

    cups.resume();
    ASSERT_TRUE(printer().waitForPrinting(30000));
    ASSERT_TRUE(waitUntil(
        [&] { return cups.jobTitles(queue).size() >= 4 && console().printerStatus().isEmpty(); }, 20000));
    runEventsFor(1200);  // looked at once more: nothing is sent again
    EXPECT_EQ(cups.jobTitles(queue), titles);
    for (const quint64 paper : papers) EXPECT_EQ(outcomeOf(paper), PaperOutcome::Taken);
    EXPECT_EQ(silent.last()[0].toInt(), 0);
    EXPECT_EQ(dayLog().last(), " Servidor de impressão responde de novo: impressão retomada");
    // The Create-Job the stopped server took without answering left no job waiting for a document.
    EXPECT_EQ(cups.run("lpstat", {"-o"}).trimmed(), "");
}

// Send-Document carried out and its answer lost, the paper printed before the worker learns of
// it: the paper's job is found with its document and taken, not sent again.
TEST_F(PrintServerTest, APaperWhoseDocumentsAnswerWasLostPrintsOnce) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("perdida", "roll80");
    QSignalSpy failed(&printEvents(), &PrintEvents::jobFailed);
    CupsConnection::loseAnswers(IPP_OP_SEND_DOCUMENT, 1);
    CupsConnection::loseAnswers(IPP_OP_GET_JOB_ATTRIBUTES, 1000000);  // its fate not learnt yet
    const quint64 paper = printPaper(queue, {PaperRole::Kitchen, "pedido-1"}, {"1 PEIXE"});
    const quint64 next = printPaper(queue, {PaperRole::Kitchen, "pedido-2"}, {"1 PEIXE"});
    ASSERT_TRUE(waitUntil([&] { return !cups.jobTitles(queue).isEmpty(); }, 20000));
    CupsConnection::loseAnswers(IPP_OP_GET_JOB_ATTRIBUTES, 0);
    // The second goes after whatever the first became.
    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(queue).contains("cozinha-pedido-2"); }, 20000));
    EXPECT_EQ(cups.jobTitles(queue), QStringList({"cozinha-pedido-1", "cozinha-pedido-2"}));
    EXPECT_EQ(outcomeOf(paper), PaperOutcome::Taken);
    EXPECT_EQ(outcomeOf(next), PaperOutcome::Taken);
    EXPECT_EQ(failuresOn(failed, {queue}), QStringList());
    EXPECT_EQ(cups.run("lpstat", {"-o"}).trimmed(), "");
}

// Send-Document's answer lost, then the server restarted without its jobs before the paper's fate was
// known, and its number given to another job: the paper may have printed, so it is told as not
// confirmed, neither sent again nor taken for the other job.
TEST_F(PrintServerTest, APaperWhoseJobTheRestartedServerForgotIsToldAndNotSentAgain) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("esquecida", "roll80");
    ASSERT_TRUE(cups.restart());  // its queue saved, so that it comes back
    QSignalSpy failed(&printEvents(), &PrintEvents::jobFailed);
    CupsConnection::loseAnswers(IPP_OP_SEND_DOCUMENT, 1);
    CupsConnection::loseAnswers(IPP_OP_GET_JOB_ATTRIBUTES, 1000000);  // its fate not learnt yet
    const quint64 paper = printPaper(queue, {PaperRole::Kitchen, "pedido-1"}, {"1 PEIXE"});
    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(queue).size() == 1; }, 20000));
    const QString jobsFile = cups.dir() + "/out/" + queue + ".jobs";
    const int lostId = TextFile::readLines(jobsFile).value(0).section(' ', 0, 0).toInt();
    ASSERT_GT(lostId, 0);

    // The worker reaches no server while this one is killed and started again without its jobs.
    CupsConnection::setServer(cups.dir() + "/nowhere.sock");
    cups.kill();
    QDir spool(cups.dir() + "/spool");
    for (const QString &f : spool.entryList({"c*", "d*"}, QDir::Files)) ASSERT_TRUE(spool.remove(f));
    QFile::remove(cups.dir() + "/cache/job.cache");
    ASSERT_TRUE(cups.restart());
    const QString pdf = cups.jobFiles(queue).value(0);
    int reused = 0;
    for (int i = 0; i < 100 && reused < lostId; ++i) {
        const QString said = cups.run("lp", {"-d", queue, "-t", "outro", pdf});
        reused = QRegularExpression(queue + "-(\\d+)").match(said).captured(1).toInt();
    }
    ASSERT_EQ(reused, lostId) << "the restarted server did not give the number again";
    CupsConnection::loseAnswers(IPP_OP_GET_JOB_ATTRIBUTES, 0);
    CupsConnection::setServer(cups.dir() + "/cups.sock");

    ASSERT_TRUE(waitUntil([&] { return !failuresOn(failed, {queue}).isEmpty(); }, 20000));
    EXPECT_EQ(failuresOn(failed, {queue}), QStringList(queue + " cozinha-pedido-1 impressão não confirmada"));
    EXPECT_EQ(outcomeOf(paper), PaperOutcome::NotPrinted);
    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(queue).count("outro") == reused; }, 20000));
    EXPECT_EQ(cups.jobTitles(queue).count("cozinha-pedido-1"), 1);
}

// A server killed and started again: papers it never took go out afterwards, once; jobs it took
// and then forgot are told as not confirmed and not sent again.
TEST_F(PrintServerTest, AServerKilledAndStartedAgainPrintsWhatItNeverTookAndTellsWhatItForgot) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("reinicio", "held");
    const QString device = "held-" + queue;
    ASSERT_TRUE(cups.restart());  // its queue saved, so that it comes back
    QSignalSpy failed(&printEvents(), &PrintEvents::jobFailed);
    QSignalSpy silent(&printEvents(), &PrintEvents::serverSilent);
    QFile hold(cups.dir() + "/out/" + device + ".hold");
    ASSERT_TRUE(hold.open(QIODevice::WriteOnly));
    hold.close();
    QList<quint64> taken;
    for (int i = 1; i <= 3; ++i)
        taken << printPaper(queue, {PaperRole::Kitchen, QStringLiteral("pedido-%1").arg(i)}, {"1 AGUA"});
    ASSERT_TRUE(waitUntil([&] { return outcomeOf(taken.last()) == PaperOutcome::Taken; }, 15000));

    cups.kill();
    const quint64 after1 = printPaper(queue, {PaperRole::Kitchen, "pedido-4"}, {"1 SUCO"});
    const quint64 after2 = printPaper(queue, {PaperRole::Kitchen, "pedido-5"}, {"1 SUCO"});
    ASSERT_TRUE(waitUntil([&] { return !silent.isEmpty(); }, 15000));
    EXPECT_EQ(silent.first()[1].toString(), "servidor de impressão não está em execução");
    ASSERT_TRUE(hold.remove());
    ASSERT_TRUE(cups.restart());

    ASSERT_TRUE(waitUntil([&] { return outcomeOf(after2) == PaperOutcome::Taken; }, 30000));
    EXPECT_EQ(outcomeOf(after1), PaperOutcome::Taken);
    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(device).count("cozinha-pedido-5") == 1; }, 30000));
    runEventsFor(1500);
    const QStringList printed = cups.jobTitles(device);
    EXPECT_EQ(printed.count("cozinha-pedido-4"), 1);
    EXPECT_EQ(printed.count("cozinha-pedido-5"), 1);
    // Each paper the server took before it went down either printed once or was told, never both.
    const QStringList told = failuresOn(failed, {queue});
    for (int i = 1; i <= 3; ++i) {
        const QString title = QStringLiteral("cozinha-pedido-%1").arg(i);
        const bool wasTold = told.contains(queue + " " + title + " impressão não confirmada");
        EXPECT_EQ(printed.count(title) + (wasTold ? 1 : 0), 1)
            << title.toStdString() << told.join(", ").toStdString();
    }
    EXPECT_FALSE(told.isEmpty()) << "the server kept every job it took: nothing to tell";
}

// The exit with papers waiting for a stopped server names every one of them, the one in hand too,
// in pdv.log and the operator log.
TEST_F(PrintServerTest, TheExitNamesEveryPaperNotPrinted) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("saida", "roll80");
    cups.pause();
    QSignalSpy left(&printEvents(), &PrintEvents::leftAtExit);
    for (int i = 1; i <= 3; ++i)
        printPaper(queue, {PaperRole::Bar, QStringLiteral("pedido-%1").arg(i)}, {"1 SUCO"});
    runEventsFor(300);  // the first is in the worker's hands, sent to a server that does not answer
    EXPECT_FALSE(waitForPrintWorker(QDeadlineTimer(300)));
    nameUnprinted();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0][0].toStringList(), QStringList({"bar-pedido-1", "bar-pedido-2", "bar-pedido-3"}));
    EXPECT_EQ(dayLog(), QStringList({" Papéis não impressos ao sair: 3",
                                     "   bar-pedido-1, bar-pedido-2, bar-pedido-3"}));
}

// Papers waiting have a bound: past it a paper is refused at once, so its caller says so, and none
// of those waiting is dropped.
TEST_F(PrintServerTest, PastTheBoundOfWaitingPapersAPaperIsRefusedAtOnceAndNoneIsDropped) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("limite", "roll80");
    PrintWorker::setMaxWaiting(3);
    cups.pause();
    for (int i = 1; i <= 3; ++i)
        printPaper(queue, {PaperRole::Kitchen, QStringLiteral("pedido-%1").arg(i)}, {"1 AGUA"});
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName(queue));
    p.setPaper({PaperRole::Kitchen, "pedido-4"});
    p.printLine("1 AGUA");
    EXPECT_FALSE(p.endDoc());
    EXPECT_EQ(p.errorString(), "papéis demais aguardando a impressão (3)");
    EXPECT_EQ(outcomeOf(p.lastPaper()), PaperOutcome::NotPrinted);
    cups.resume();
    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(queue).size() == 3; }, 30000));
    EXPECT_EQ(cups.jobTitles(queue),
              QStringList({"cozinha-pedido-1", "cozinha-pedido-2", "cozinha-pedido-3"}));
}

// A kitchen role's queue deleted and added back, with only that role printing: the paper refused
// tells the role gone, the list is read again while it is, and the next paper once it is back prints
// on it; a queue that refuses and accepts again is decided by CUPS's answer, with the administrator's
// reason.
TEST_F(PrintServerTest, AQueueDeletedAndAddedBackOrRefusingAndAcceptingPrintsTheNextPaper) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("cozinha", "roll80");
    const Barco::RoleFields k = Barco::role(PrinterRole::Kitchen);
    ASSERT_TRUE(Barco::setFields(db(), {{k.enabled, 1}, {k.deviceName, queue}, {k.index, "0"}}));
    ASSERT_EQ(PrinterNotices::instance().checkRoles(db()), "");
    const auto kitchenPaper = [&](const QString &number) {
        return printOnRole(RolePrinter::stored(db(), PrinterRole::Kitchen), [&](Printer &p) {
            p.setPaper({PaperRole::Kitchen, "pedido-" + number});
            p.printLine("1 PEIXE");
        });
    };
    QSignalSpy failed(&printEvents(), &PrintEvents::jobFailed);

    cups.run("lpadmin", {"-x", queue});
    EXPECT_EQ(kitchenPaper("1"), RolePrint::Printed);  // the list in memory still had it
    ASSERT_TRUE(waitUntil(
        [&] {
            return console().printerStatus().contains("ausente") && !failuresOn(failed, {queue}).isEmpty();
        },
        10000));
    EXPECT_EQ(failuresOn(failed, {queue}),
              QStringList(queue + " cozinha-pedido-1 impressora não existe no servidor de impressão"));
    EXPECT_EQ(kitchenPaper("2"), RolePrint::NoPrinter);
    cups.add(queue, "roll80");
    ASSERT_TRUE(waitUntil([&] { return !console().printerStatus().contains("ausente"); }, 10000));
    EXPECT_EQ(kitchenPaper("3"), RolePrint::Printed);
    ASSERT_TRUE(waitUntil([&] { return !cups.jobTitles(queue).isEmpty(); }, 20000));

    cups.run("cupsreject", {"-r", "sem papel na cozinha", queue});
    EXPECT_EQ(kitchenPaper("4"), RolePrint::Printed);
    ASSERT_TRUE(waitUntil([&] { return failuresOn(failed, {queue}).size() == 2; }, 10000));
    EXPECT_EQ(failuresOn(failed, {queue}).last(),
              queue + " cozinha-pedido-4 impressora não aceita trabalhos (motivo: sem papel na cozinha)");
    EXPECT_EQ(console().printerStatus(),
              "Falha na impressora da cozinha: impressora não aceita trabalhos "
              "(motivo: sem papel na cozinha) (cozinha-pedido-4)");
    cups.run("cupsaccept", {queue});
    EXPECT_EQ(kitchenPaper("5"), RolePrint::Printed);
    ASSERT_TRUE(waitUntil(
        [&] { return cups.jobTitles(queue).size() == 2 && console().printerStatus().isEmpty(); }, 20000));
    EXPECT_EQ(cups.jobTitles(queue), QStringList({"cozinha-pedido-3", "cozinha-pedido-5"}));
}

// A driver that takes no PDF refuses the paper: it is told in the operator's words, and no job is
// left behind on the server. A driver queue (cups-filters) prints it through its filters.
TEST_F(PrintServerTest, ADriverThatTakesNoPdfRefusesAndLeavesNoJobWhileADriverQueuePrints) {
    ASSERT_TRUE(cups.start());
    const QString nopdf = cups.add("semdriver", "nopdf");
    const QString raster = cups.add("termica", "raster");
    QSignalSpy failed(&printEvents(), &PrintEvents::jobFailed);
    const quint64 refused = printPaper(nopdf, {PaperRole::Bar, "pedido-8"}, {"1 SUCO"});
    const quint64 printed = printPaper(raster, {PaperRole::Bar, "pedido-9"}, {"1 SUCO"});
    ASSERT_TRUE(waitUntil([&] { return !failuresOn(failed, {nopdf}).isEmpty(); }, 15000));
    EXPECT_EQ(outcomeOf(refused), PaperOutcome::NotPrinted);
    EXPECT_EQ(PaperOutcomes::outcome(refused).reason, "o driver da impressora não aceita o papel");
    EXPECT_EQ(failuresOn(failed, {nopdf}),
              QStringList(nopdf + " bar-pedido-8 o driver da impressora não aceita o papel"));
    EXPECT_EQ(cups.run("lpstat", {"-o", nopdf}).trimmed(), "");
    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(raster).size() == 1; }, 30000));
    EXPECT_EQ(outcomeOf(printed), PaperOutcome::Taken);
    QFile data(cups.jobFiles(raster).value(0));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray sync = data.read(4);
    EXPECT_TRUE(sync == "RaS2" || sync == "RaS3" || sync == "3SaR" || sync == "2SaR") << sync.toStdString();
}

// On a roll queue every paper fits the roll's printing width: a report's columns and a kitchen
// paper alike; a rule is drawn to the width and sets no scale, so the kitchen's text keeps its size.
TEST_F(PrintServerTest, PapersOnARollKeepEveryWordInsideAndRulesSetNoScale) {
    ASSERT_TRUE(cups.start());
    const QString roll = cups.add("rolo", "roll80");
    constexpr double mm = 72 / 25.4;
    const QString columns = "PRODUTO                       QUANT.      VALOR UNIT.        TOTAL VENDIDO";
    printPaper(roll, {PaperRole::Report, "vendas"},
               {"Vendas", columns, "COCA-COLA LATA 350ML            12         R$ 5,00         R$ 60,00"});
    printPaper(roll, {PaperRole::Kitchen, "pedido-1"},
               {QString(62, '-'), "  Comanda .. :   12", QString(62, '-')});
    printPaper(roll, {PaperRole::Kitchen, "pedido-2"}, {"  Comanda .. :   12"});
    ASSERT_TRUE(waitUntil([&] { return cups.jobFiles(roll).size() == 3; }, 30000));
    const QStringList files = cups.jobFiles(roll);
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_NEAR(pageWidth(f), 80 * mm, 1);
        for (const Word &w : words(f)) {
            EXPECT_GE(w.left, 3.9 * mm) << w.text.toStdString();
            EXPECT_LE(w.right, 76 * mm + 1) << w.text.toStdString();  // pdftotext's boxes pass the advance
        }
    }
    const QList<Word> report = words(files[0]);
    for (const char *w : {"TOTAL", "VENDIDO", "R$", "60,00"})
        EXPECT_TRUE(std::any_of(report.cbegin(), report.cend(), [&](const Word &x) { return x.text == w; }))
            << w;
    // The comanda line stands where it stands without the rules: same size, same place.
    const auto comanda = [&](const QString &file) {
        for (const Word &w : words(file))
            if (w.text == "Comanda") return std::pair{w.left, w.right};
        return std::pair{0.0, 0.0};
    };
    const auto withRules = comanda(files[1]), without = comanda(files[2]);
    EXPECT_GT(without.second, 0);
    EXPECT_NEAR(withRules.first, without.first, 0.2);
    EXPECT_NEAR(withRules.second, without.second, 0.2);
}

// The program's quit waits for the print worker: a paper waiting for a stopped server when the
// application quits goes out once the server answers again, within the exit's bound. The quit runs
// in a process of its own (the test below), whose print worker stops for good.
TEST(PrintingAtQuit, TheQuitWaitsForThePrintWorker) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PDV_QUIT_CHILD", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_filter=PrintingAtQuitChild.APaperWaitingWhenTheApplicationQuitsIsTakenBeforeItEnds"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.")) << out.toStdString();
}

// The quit with requests to a stopped print server bounded far past the exit's bound: the print
// threads leave their requests and the quit ends within the bound, the paper left named. Run in a
// process of its own (the test below), whose printing ends for good.
TEST(PrintingAtQuit, TheQuitEndsThePrintThreadsRequestsWithinItsBound) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PDV_QUIT_CHILD", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=PrintingAtQuitChild.TheThreadsLeaveTheStoppedServerAtTheQuit"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.")) << out.toStdString();
}

TEST(PrintingAtQuitChild, TheThreadsLeaveTheStoppedServerAtTheQuit) {
    if (qEnvironmentVariableIsEmpty("PDV_QUIT_CHILD"))
        GTEST_SKIP() << "run by PrintingAtQuit in a process of its own";
    OwnCups cups;
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("presa", "roll80");
    CupsConnection::setTimeoutMs(60000);
    cups.pause();
    QSignalSpy left(&printEvents(), &PrintEvents::leftAtExit);
    printPaper(queue, {PaperRole::Kitchen, "pedido-1"}, {"1 AGUA"});
    EXPECT_TRUE(printer().refreshPrinters());  // the list reader waits for the server too
    constexpr int bound = 3000;
    restartExitPrintingDeadline(bound);
    QElapsedTimer t;
    t.start();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_LT(t.elapsed(), bound + 1000);
    EXPECT_TRUE(PrintWorker::get().park(0));
    EXPECT_TRUE(QueueList::get().park(0));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0][0].toStringList(), QStringList("cozinha-pedido-1"));
    cups.abandon();
}

TEST(PrintingAtQuitChild, APaperWaitingWhenTheApplicationQuitsIsTakenBeforeItEnds) {
    if (qEnvironmentVariableIsEmpty("PDV_QUIT_CHILD"))
        GTEST_SKIP() << "run by PrintingAtQuit in a process of its own";
    OwnCups cups;
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("fim", "roll80");
    cups.pause();
    const quint64 paper = printPaper(queue, {PaperRole::Kitchen, "pedido-1"}, {"1 AGUA"});
    const int pid = cups.pid();
    std::thread([pid] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::kill(pid, SIGCONT);
    }).detach();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_EQ(outcomeOf(paper), PaperOutcome::Taken);
    cups.abandon();
}
