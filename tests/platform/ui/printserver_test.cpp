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
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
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
#include "platform/printing/unprintedlist.h"
#include "platform/programend.h"
#include "platform/programlog.h"
#include "platform/textfile.h"
#include "settings/settingswindow.h"
#include "support/live_db.h"
#include "support/own_cups.h"
#include "support/process_state.h"
#include "support/scripted_dialogs.h"
#include "support/ui/child_tests.h"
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

// How long each step of handing a paper over held the caller: the printer chosen, the paper drawn,
// the document ended (handed to the print worker); or the one call that does all three.
struct HandOver {
    QString paper;
    QList<std::pair<QString, qint64>> steps;  // the call, its milliseconds

    qint64 total() const {
        qint64 ms = 0;
        for (const auto &step : steps) ms += step.second;
        return ms;
    }
    std::string said() const {
        QStringList took;
        for (const auto &[call, ms] : steps) took << QStringLiteral("%1 %2 ms").arg(call).arg(ms);
        return (paper + ": " + took.join(", ")).toStdString();
    }
};

// One paper on the named printer; its ticket.
quint64 printPaper(const QString &queue, const PaperName &paper, const QStringList &lines,
                   HandOver *took = nullptr) {
    Printer &p = printer();
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(p.selectByName(queue)) << queue.toStdString();
    const qint64 selected = t.elapsed();
    p.setPaper(paper);
    for (const QString &l : lines) p.printLine(l);
    const qint64 drawn = t.elapsed();
    EXPECT_TRUE(p.endDoc()) << p.errorString().toStdString();
    if (took)
        *took = {
            Paper::title(paper),
            {{"selectByName", selected}, {"printLine", drawn - selected}, {"endDoc", t.elapsed() - drawn}}};
    return p.lastPaper();
}

// Holds the print worker in a task of its own until it goes: papers handed over meanwhile wait in
// line behind it.
class WorkerHeld {
  public:
    WorkerHeld() {
        printer().driver()->post([gate = gate_] {
            std::unique_lock lock(gate->mutex);
            gate->opened.wait(lock, [&] { return gate->open; });
        });
    }
    ~WorkerHeld() {
        std::lock_guard lock(gate_->mutex);
        gate_->open = true;
        gate_->opened.notify_all();
    }
    WorkerHeld(const WorkerHeld &) = delete;
    WorkerHeld &operator=(const WorkerHeld &) = delete;

  private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// Resumes a stopped server after ms unless it goes first: a caller the stopped server holds is let
// go, so that the test fails rather than hangs.
class ResumeAfter {
  public:
    ResumeAfter(const OwnCups &cups, int ms)
        : thread_([this, &cups, ms] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return over_; })) {
                  fired_ = true;
                  cups.resume();
              }
          }) {}
    ~ResumeAfter() { stop(); }
    ResumeAfter(const ResumeAfter &) = delete;
    ResumeAfter &operator=(const ResumeAfter &) = delete;
    bool fired() const { return fired_; }
    // Called off: true when it had to resume the server.
    bool stop() {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        done_.notify_all();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

// The papers handed over and not yet known printed: in the print worker's line, or their job out.
QStringList notKnownPrinted() {
    const PapersLeft left = printer().driver()->papersLeft();
    return left.unconfirmed + left.waiting;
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

// What the print events said of the named printers: "<printer> <paper> <reason>", the reason of a
// paper not confirmed marked "(?)".
QStringList failuresOn(const QSignalSpy &spy, const QStringList &printers) {
    QStringList out;
    for (const QList<QVariant> &f : spy) {
        if (!printers.contains(f[1].toString())) continue;
        const PaperOutcome o = f[2].value<PaperOutcome>();
        out << f[1].toString() + " " + Paper::title(f[0].value<PaperName>()) + " " + o.reason +
                   (o.kind == PaperOutcome::Unconfirmed ? " (?)" : "");
    }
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
        CupsConnection::loseAnswers(IPP_OP_CREATE_JOB, 0);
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

// The tests' own scheduler runs in a session of its own. Stopped by a test, it stays stopped when
// the process group it was started from is orphaned, as when the shell that started a test run ends
// while the run goes on: the kernel then sends that group's stopped processes SIGHUP and SIGCONT.
TEST(TestScheduler, StaysStoppedWhenTheGroupThatStartedItIsOrphaned) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dirFile = tmp.filePath("dir");
    // A shell leading a session of its own starts the scheduler from a job, a process group tied to
    // the session by the job's shell alone, which stops it, sees it stopped and ends.
    const QString job = R"sh(set -m
( eval "$("$0" start)" && echo "$PDV_TEST_CUPS_DIR" >"$1" &&
  pid=$(cat "$PDV_TEST_CUPS_DIR/server.pid") && kill -STOP "$pid" &&
  until [ "$(cut -d' ' -f3 "/proc/$pid/stat")" = T ]; do sleep 0.01; done ) &
wait $!)sh";
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start("setsid", {"-w", "bash", "-c", job, OwnCups::script(), dirFile});
    ASSERT_TRUE(shell.waitForFinished(kMustHappenMs));
    const QString said = QString::fromUtf8(shell.readAll());
    const QString dir = TextFile::readLines(dirFile).value(0);
    ASSERT_FALSE(dir.isEmpty()) << said.toStdString();
    const char state = processState(TextFile::readLines(dir + "/server.pid").value(0).toInt());
    QProcess stop;
    stop.start(OwnCups::script(), {"stop", dir});
    EXPECT_TRUE(stop.waitForFinished(kMustHappenMs));
    EXPECT_EQ(state, 'T') << said.toStdString();
}

// A stopped print server holds no caller: the list is read off the caller's thread, the settings
// window's refresh returns at once, and what could not be read is said and cleared once it answers.
TEST_F(PrintServerTest, ASilentServerHoldsNoCallerAndItsListIsToldThenRead) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("lista", "roll80");
    // A request held by the stopped server would hold the caller 20 s; the caller's bound is half of
    // that, so that a loaded machine cannot be taken for a caller that waited.
    constexpr int hold = 20000;
    CupsConnection::setTimeoutMs(hold);
    ASSERT_TRUE(cups.pause());
    QElapsedTimer t;
    t.start();
    installSystemPrinters();  // as the program starts: it waits a second at most
    EXPECT_LT(t.elapsed(), hold / 2);
    t.restart();
    EXPECT_TRUE(printer().refreshPrinters());
    (void)printer().printerNames();
    EXPECT_LT(t.elapsed(), hold / 2);
    const QString told = "Lista de impressoras não lida: servidor de impressão não responde";
    ASSERT_TRUE(waitUntil([&] { return console().printerStatus() == told; }, 60000))
        << console().printerStatus().toStdString();
    EXPECT_EQ(printer().driver()->listTrouble(), "servidor de impressão não responde");
    EXPECT_TRUE(printer().printerNames().contains(queue));  // the list it had is kept
    cups.resume();
    ASSERT_TRUE(waitUntil([&] { return console().printerStatus().isEmpty(); }, 60000));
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
    ASSERT_TRUE(cups.kill());
    EXPECT_TRUE(printer().refreshPrinters());
    // Read again every 0.2 s while it cannot be read. Reads ended before the kill may still be
    // heard: only what comes after the failures counts.
    const auto failedReads = [&] {
        return std::count_if(reads.cbegin(), reads.cend(),
                             [](const QList<QVariant> &r) { return !r[0].toBool(); });
    };
    ASSERT_TRUE(waitUntil([&] { return failedReads() >= 5; }, 60000));
    const qsizetype failed = reads.size();
    // While it is down, once, with its reason (each failed read is in pdv.log before it is heard).
    // The read under way when it was killed may have failed another way first.
    const auto listLines = [&] { return TextFile::readLines(log).filter("the printer list"); };
    const QStringList down = listLines();
    const std::string saidDown = down.join('\n').toStdString();
    ASSERT_GE(down.size(), 1) << saidDown;
    ASSERT_LE(down.size(), 2) << saidDown;
    EXPECT_TRUE(down.last().endsWith("the printer list could not be read: cannot connect to " + cups.dir() +
                                     "/cups.sock: Connection refused"))
        << saidDown;
    ASSERT_TRUE(cups.restart());
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::any_of(reads.cbegin() + failed, reads.cend(),
                               [](const QList<QVariant> &r) { return r[0].toBool(); });
        },
        60000));
    qInstallMessageHandler(before);
    const QStringList lines = listLines();
    const std::string said = lines.join('\n').toStdString();
    // A read while the server comes up may fail in the print library's own words ("Host is down"):
    // a new reason, told once too. Then it is read again.
    const QStringList up = lines.mid(down.size());
    ASSERT_GE(up.size(), 1) << said;
    ASSERT_LE(up.size(), 2) << said;
    EXPECT_TRUE(up.last().endsWith("the printer list is read again")) << said;
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_NE(lines[i].section(' ', 2), lines[i - 1].section(' ', 2)) << said;  // after the moment
    EXPECT_FALSE(lines.join('\n').contains("Bad file descriptor")) << said;
}

// A paper is handed over at once while the print worker and the list reader each wait for a request
// the stopped server holds; then it prints once, in order.
TEST_F(PrintServerTest, AHandOverWaitsForNoRequestTheStoppedServerHolds) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("parada", "roll80");
    const Barco::RoleFields k = Barco::role(PrinterRole::Kitchen);
    ASSERT_TRUE(Barco::setFields(db(), {{k.enabled, 1}, {k.deviceName, queue}, {k.index, "0"}}));
    // What a program's first paper does once (its fonts, under the sanitizers: 6 s on a loaded
    // machine) is done before the pause.
    QList<quint64> papers{printPaper(queue, {PaperRole::Kitchen, "pedido-1"}, {"1 AGUA", "fim"})};
    QStringList titles{"cozinha-pedido-1"};
    ASSERT_TRUE(waitUntil([&] { return outcomeOf(papers[0]) == PaperOutcome::Taken; }, 60000));
    ASSERT_TRUE(PrintWorker::get().waitFollowed(60000));

    // Held far past the minute a hand-over is given, which no load reaches: a caller that waited for
    // a held request would still be waiting.
    CupsConnection::setTimeoutMs(300000);
    ASSERT_TRUE(cups.pause());
    ResumeAfter letGo(cups, 60000);
    HandOver slowest;
    const auto note = [&](const HandOver &took) {
        if (took.total() >= slowest.total()) slowest = took;
    };
    const auto handOver = [&](int number) {
        HandOver took;
        papers << printPaper(queue, {PaperRole::Kitchen, QStringLiteral("pedido-%1").arg(number)},
                             {"1 AGUA", "fim"}, &took);
        titles << QStringLiteral("cozinha-pedido-%1").arg(number);
        note(took);
    };
    const std::string waited = "a hand-over waited for the stopped server: ";
    EXPECT_TRUE(printer().refreshPrinters());
    handOver(2);
    ASSERT_FALSE(letGo.fired()) << waited << slowest.said();
    // The list reader and the worker (its Create-Job) each wait for the server.
    ASSERT_TRUE(waitUntil([] { return CupsConnection::requestsUnderway() == 2; }, 60000))
        << CupsConnection::requestsUnderway();
    for (int i = 3; i <= 4; ++i) handOver(i);
    // As an order prints: on its role's printer.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(printOnRole(RolePrinter::stored(db(), PrinterRole::Kitchen),
                          [](Printer &p) {
                              p.setPaper({PaperRole::Kitchen, "pedido-5"});
                              p.printLine("1 AGUA");
                          }),
              RolePrint::Printed);
    note({"cozinha-pedido-5", {{"printOnRole", t.elapsed()}}});
    papers << printer().lastPaper();
    titles << "cozinha-pedido-5";
    ASSERT_FALSE(letGo.stop()) << waited << slowest.said();
    EXPECT_EQ(CupsConnection::requestsUnderway(), 2) << slowest.said();  // both still held
    for (const quint64 paper : papers.mid(1)) EXPECT_EQ(outcomeOf(paper), PaperOutcome::Waiting);

    cups.resume();
    ASSERT_TRUE(waitUntil([&] { return outcomeOf(papers.last()) == PaperOutcome::Taken; }, 60000));
    ASSERT_TRUE(PrintWorker::get().waitFollowed(60000));
    EXPECT_EQ(cups.jobTitles(queue), titles);
    for (const quint64 paper : papers) EXPECT_EQ(outcomeOf(paper), PaperOutcome::Taken);
}

// Papers for a stopped server wait: after the bound the operator is told how many, and told again
// when it answers; each paper then prints once, in order, and is shown printed only then.
TEST_F(PrintServerTest, PapersWaitingForAStoppedServerAreToldAndPrintOnceAfterwards) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("parada", "roll80");
    QSignalSpy silent(&printEvents(), &PrintEvents::serverSilent);
    CupsConnection::setTimeoutMs(5000);  // a request to the stopped server holds the worker 5 s
    ASSERT_TRUE(cups.pause());
    QStringList titles;
    QList<quint64> papers;
    {
        // All four in line before the worker asks the server: the first word counts them all.
        const WorkerHeld held;
        for (int i = 1; i <= 4; ++i) {
            papers << printPaper(queue, {PaperRole::Kitchen, QStringLiteral("pedido-%1").arg(i)},
                                 {"1 AGUA", "fim"});
            titles << QStringLiteral("cozinha-pedido-%1").arg(i);
        }
    }
    ASSERT_TRUE(waitUntil([&] { return !silent.isEmpty(); }, 60000));
    EXPECT_EQ(silent.first()[0].toInt(), 4);
    EXPECT_EQ(console().printerStatus(), "Servidor de impressão não responde: 4 papéis aguardando");
    EXPECT_EQ(dayLog(), QStringList(" Servidor de impressão não responde: 4 papéis aguardando"));
    for (const quint64 paper : papers) EXPECT_EQ(outcomeOf(paper), PaperOutcome::Waiting);

    cups.resume();
    ASSERT_TRUE(printer().waitForPrinting(60000));
    ASSERT_TRUE(waitUntil(
        [&] { return cups.jobTitles(queue).size() >= 4 && console().printerStatus().isEmpty(); }, 60000));
    runEventsFor(1200);  // looked at once more: nothing is sent again
    EXPECT_EQ(cups.jobTitles(queue), titles);
    for (const quint64 paper : papers) EXPECT_EQ(outcomeOf(paper), PaperOutcome::Taken);
    EXPECT_EQ(silent.last()[0].toInt(), 0);
    EXPECT_EQ(dayLog().last(), " Servidor de impressão responde de novo: impressão retomada");
    // Whatever the server made of the Create-Job it held unanswered is not left waiting.
    ASSERT_TRUE(PrintWorker::get().waitFollowed(60000));
    EXPECT_EQ(cups.run("lpstat", {"-o"}).trimmed(), "");
}

// A request carried out and its answer lost: Create-Job's made a job that waits for a document
// (cancelled, the paper sent again); Send-Document's paper printed before the worker learns of it
// (its job is found with its document and taken, not sent again). Each paper prints once, and no job
// is left on the server.
TEST_F(PrintServerTest, APaperWhoseAnswerWasLostPrintsOnceAndLeavesNoJob) {
    ASSERT_TRUE(cups.start());
    for (const ipp_op_t lost : {IPP_OP_CREATE_JOB, IPP_OP_SEND_DOCUMENT}) {
        SCOPED_TRACE(ippOpString(lost));
        const QString queue = cups.add(lost == IPP_OP_CREATE_JOB ? "semresposta" : "perdida", "roll80");
        QSignalSpy failed(&printEvents(), &PrintEvents::jobFailed);
        CupsConnection::loseAnswers(lost, 1);
        CupsConnection::loseAnswers(IPP_OP_GET_JOB_ATTRIBUTES, 1000000);  // its fate not learnt yet
        const quint64 paper = printPaper(queue, {PaperRole::Kitchen, "pedido-1"}, {"1 PEIXE"});
        const quint64 next = printPaper(queue, {PaperRole::Kitchen, "pedido-2"}, {"1 PEIXE"});
        ASSERT_TRUE(waitUntil([&] { return !cups.jobTitles(queue).isEmpty(); }, 60000));
        CupsConnection::loseAnswers(IPP_OP_GET_JOB_ATTRIBUTES, 0);
        // The second goes after whatever the first became.
        ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(queue).contains("cozinha-pedido-2"); }, 60000));
        ASSERT_TRUE(PrintWorker::get().waitFollowed(60000));
        EXPECT_EQ(cups.jobTitles(queue), QStringList({"cozinha-pedido-1", "cozinha-pedido-2"}));
        EXPECT_EQ(outcomeOf(paper), PaperOutcome::Taken);
        EXPECT_EQ(outcomeOf(next), PaperOutcome::Taken);
        EXPECT_EQ(failuresOn(failed, {queue}), QStringList());
        EXPECT_EQ(cups.run("lpstat", {"-o", queue}).trimmed(), "");
    }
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
    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(queue).size() == 1; }, 60000));
    const QString jobsFile = cups.dir() + "/out/" + queue + ".jobs";
    const int lostId = TextFile::readLines(jobsFile).value(0).section(' ', 0, 0).toInt();
    ASSERT_GT(lostId, 0);

    // The worker reaches no server while this one is killed and started again without its jobs.
    CupsConnection::setServer(cups.dir() + "/nowhere.sock");
    ASSERT_TRUE(cups.kill());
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

    ASSERT_TRUE(waitUntil([&] { return !failuresOn(failed, {queue}).isEmpty(); }, 60000));
    EXPECT_EQ(failuresOn(failed, {queue}),
              QStringList(queue + " cozinha-pedido-1 impressão não confirmada (?)"));
    EXPECT_EQ(outcomeOf(paper), PaperOutcome::Unconfirmed);
    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(queue).count("outro") == reused; }, 60000));
    EXPECT_EQ(cups.jobTitles(queue).count("cozinha-pedido-1"), 1);
}

// A server killed and started again: papers it never took go out afterwards, once; a job it kept
// prints once and is not told; jobs it took and then forgot (their control files gone) are told as
// not confirmed and never sent again.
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
    // The first answer lost, as a busy server's may be: the paper's first job is cancelled and the
    // paper sent again, so a job of its title stays in the server's history.
    CupsConnection::loseAnswers(IPP_OP_CREATE_JOB, 1);
    QList<quint64> taken;
    for (int i = 1; i <= 3; ++i)
        taken << printPaper(queue, {PaperRole::Kitchen, QStringLiteral("pedido-%1").arg(i)}, {"1 AGUA"});
    ASSERT_TRUE(waitUntil([&] { return outcomeOf(taken.last()) == PaperOutcome::Taken; }, 30000));
    // The server keeps a job in its control file (written at once here): the first two are lost
    // with theirs, the third comes back. A paper's job is the one still to print: a request whose
    // answer did not come leaves a cancelled job of the same title in the server's history.
    const QDir spool(cups.dir() + "/spool");
    const auto controlFileOf = [&](const QString &title) {
        const int id = cups.pendingJob(queue, title);
        const QString file = spool.filePath(QString::asprintf("c%05d", id));
        return id > 0 && QFile::exists(file) ? file : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return !controlFileOf("cozinha-pedido-3").isEmpty(); }, 30000));
    QStringList lost;
    for (const char *title : {"cozinha-pedido-1", "cozinha-pedido-2"}) lost << controlFileOf(title);
    ASSERT_FALSE(lost.contains(QString()));

    ASSERT_TRUE(cups.kill());
    const quint64 after1 = printPaper(queue, {PaperRole::Kitchen, "pedido-4"}, {"1 SUCO"});
    const quint64 after2 = printPaper(queue, {PaperRole::Kitchen, "pedido-5"}, {"1 SUCO"});
    ASSERT_TRUE(waitUntil([&] { return !silent.isEmpty(); }, 30000));
    EXPECT_EQ(silent.first()[1].toString(), "servidor de impressão não está em execução");
    for (const QString &f : lost) ASSERT_TRUE(QFile::remove(f)) << f.toStdString();
    QFile::remove(cups.dir() + "/cache/job.cache");
    QFile::remove(cups.dir() + "/cache/job.cache.O");
    ASSERT_TRUE(hold.remove());
    ASSERT_TRUE(cups.restart());

    ASSERT_TRUE(waitUntil([&] { return outcomeOf(after2) == PaperOutcome::Taken; }, 60000));
    EXPECT_EQ(outcomeOf(after1), PaperOutcome::Taken);
    ASSERT_TRUE(waitUntil(
        [&] {
            const QStringList printed = cups.jobTitles(device);
            return printed.contains("cozinha-pedido-3") && printed.contains("cozinha-pedido-5") &&
                   failuresOn(failed, {queue}).size() >= 2;
        },
        60000));
    ASSERT_TRUE(printer().waitForPrinting(30000));
    ASSERT_TRUE(PrintWorker::get().waitFollowed(30000));
    QCoreApplication::processEvents();
    const QStringList printed = cups.jobTitles(device);
    EXPECT_EQ(printed, QStringList({"cozinha-pedido-3", "cozinha-pedido-4", "cozinha-pedido-5"}));
    EXPECT_EQ(failuresOn(failed, {queue}),
              QStringList({queue + " cozinha-pedido-1 impressão não confirmada (?)",
                           queue + " cozinha-pedido-2 impressão não confirmada (?)"}));
}

// The exit with papers waiting for a stopped server names every one of them in pdv.log, the operator
// log and the list for the next start: the one sent to the server that does not answer apart, as
// not confirmed (the server may take it once it goes on).
TEST_F(PrintServerTest, TheExitNamesEveryPaperLeftAndTheOneSentApart) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("saida", "roll80");
    ASSERT_TRUE(cups.pause());
    QSignalSpy left(&printEvents(), &PrintEvents::leftAtExit);
    for (int i = 1; i <= 3; ++i)
        printPaper(queue, {PaperRole::Bar, QStringLiteral("pedido-%1").arg(i)}, {"1 SUCO"});
    // The first in the worker's hands, or sent and left without an answer.
    ASSERT_TRUE(waitUntil([] {
        const PapersLeft now = printer().driver()->papersLeft();
        return now.unconfirmed == QStringList("bar-pedido-1");
    }));
    const PapersLeft named = nameUnprinted();
    EXPECT_EQ(named.waiting, QStringList({"bar-pedido-2", "bar-pedido-3"}));
    EXPECT_EQ(named.unconfirmed, QStringList("bar-pedido-1"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0][0].toStringList(), named.waiting);
    EXPECT_EQ(left[0][1].toStringList(), named.unconfirmed);
    EXPECT_EQ(dayLog(), QStringList({" Papéis não impressos ao sair: 2", "   bar-pedido-2, bar-pedido-3",
                                     " Impressão não confirmada ao sair, verifique antes de reimprimir: 1",
                                     "   bar-pedido-1"}));
    EXPECT_EQ(TextFile::readLines(UnprintedList::path()),
              QStringList({"bar-pedido-2", "bar-pedido-3", "não confirmada: bar-pedido-1"}));
    cups.resume();
}

// Papers waiting have a bound: past it a paper is refused at once, so its caller says so, and none
// of those waiting is dropped.
TEST_F(PrintServerTest, PastTheBoundOfWaitingPapersAPaperIsRefusedAtOnceAndNoneIsDropped) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("limite", "roll80");
    PrintWorker::setMaxWaiting(3);
    ASSERT_TRUE(cups.pause());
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

// A role's queue gone while orders come: the role's papers wait for it, in order, counted by role on
// the status line and named at the exit, while other queues' papers go on; each prints once when a
// queue of that name is back (added with lpadmin alone: the program reads the list itself) or, a
// role's own papers only, on the queue "Salvar" sets that role to. They move as the rows are stored,
// so a paper made while its box is open prints after those that waited; a role moved before the
// program can know its queue is gone (the server silent) takes them along once it finds it gone.
TEST_F(PrintServerTest, PapersForAGoneQueueWaitUntilItIsBackOrTheirRoleMoves) {
    ASSERT_TRUE(cups.start());
    const QString bar = cups.add("bar", "roll80");
    const Barco::RoleFields b = Barco::role(PrinterRole::Bar);
    const Barco::RoleFields k = Barco::role(PrinterRole::Kitchen);
    QSignalSpy failed(&printEvents(), &PrintEvents::jobFailed);
    struct Case {
        QString queue;                     // the kitchen's queue, deleted
        bool barToo;                       // the bar prints on it too
        std::optional<PrinterRole> moved;  // the role "Salvar" sets to movedTo; none: the queue comes back
        QString movedTo;
        // Not empty: the server stops as the queue is deleted, and the role is set to this queue and
        // then to movedTo before it answers again, so before the program can know the queue is gone.
        QString movedFirstTo = {};
    };
    const Case cases[] = {
        {"cozinha", false, std::nullopt, ""},
        {"copa", false, PrinterRole::Kitchen, "copa2"},
        // Two roles on one gone queue, one moved: the other's papers wait for the queue to come back.
        {"dupla", true, PrinterRole::Bar, "barnovo"},
        {"muda", false, PrinterRole::Kitchen, "muda3", "muda2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        cups.add(c.queue, "roll80");
        ASSERT_TRUE(Barco::setFields(db(), {{k.enabled, 1}, {k.deviceName, c.queue}, {k.index, "0"}}));
        ASSERT_TRUE(Barco::setFields(
            db(), {{b.enabled, 1}, {b.deviceName, c.barToo ? c.queue : bar}, {b.index, "0"}}));
        ASSERT_EQ(PrinterNotices::instance().checkRoles(db()), "");
        const auto paper = [&](PrinterRole role, int n) {
            const QString number = QString::number(n);
            EXPECT_EQ(
                printOnRole(RolePrinter::stored(db(), role),
                            [&](Printer &p) {
                                p.setPaper({paperRoleOf(role), "pedido-" + c.queue + number, "2" + number});
                                p.printLine("1 PEIXE");
                            }),
                RolePrint::Printed);
            return QStringLiteral("%1-pedido-%2%3").arg(Paper::roleWord(paperRoleOf(role)), c.queue, number);
        };
        if (!c.movedFirstTo.isEmpty()) {
            cups.add(c.movedFirstTo, "roll80");
            cups.add(c.movedTo, "roll80");
            const QStringList barBefore = cups.jobTitles(bar);
            cups.run("lpadmin", {"-x", c.queue});
            ASSERT_TRUE(cups.pause());
            ResumeAfter letGo(cups, 60000);
            QStringList kitchen, barTitles;
            for (int i = 1; i <= 3; ++i) {
                kitchen << paper(PrinterRole::Kitchen, i);
                barTitles << paper(PrinterRole::Bar, i);
            }
            // Each move made while the server is silent, with a paper made while its box is open.
            QMap<QString, QStringList> made;
            int number = 4;
            for (const QString &to : {c.movedFirstTo, c.movedTo}) {
                SettingsValues values = SettingsWindowRows::load(db());
                values.insert("Combo2", to);
                for (const char *box : {"Text1", "Text2", "Text5"}) values.insert(box, "0");
                ScriptedDialogs dialogs;
                dialogs.expect("Arquivo de configuração gerado com sucesso !!", MsgResult::OK,
                               [&] { made[to] << paper(PrinterRole::Kitchen, number++); });
                ASSERT_TRUE(salvarConfiguracao(db(), values));
                dialogs.verifyDone();
            }
            EXPECT_FALSE(letGo.stop());
            cups.resume();
            // Those that waited for the deleted queue follow the kitchen to where it is now, ahead of
            // the paper made after the moves; the paper made for the first new queue prints there, as
            // that queue is still there.
            ASSERT_TRUE(waitUntil(
                [&] {
                    return notKnownPrinted().isEmpty() && console().printerStatus().isEmpty() &&
                           cups.jobTitles(c.movedTo).size() >= 4 &&
                           cups.jobTitles(c.movedFirstTo).size() >= 1 &&
                           cups.jobTitles(bar).size() >= barBefore.size() + 3;
                },
                60000))
                << console().printerStatus().toStdString() << " / "
                << notKnownPrinted().join(" | ").toStdString();
            runEventsFor(1200);  // looked at once more: nothing is sent again
            EXPECT_EQ(cups.jobTitles(c.movedTo), kitchen + made[c.movedTo]);
            EXPECT_EQ(cups.jobTitles(c.movedFirstTo), made[c.movedFirstTo]);
            EXPECT_EQ(cups.jobTitles(bar).mid(barBefore.size()), barTitles);
            EXPECT_TRUE(dayLog().filter(" ausente: " + c.queue).isEmpty());
            continue;
        }
        const QStringList barBefore = cups.jobTitles(bar);
        cups.run("lpadmin", {"-x", c.queue});
        QMap<PrinterRole, QStringList> titles;
        QStringList waiting;  // what the exit would name, in line
        // The status line with this many papers waiting for each role on the gone queue.
        const auto statusWith = [&](const QString &papers) {
            const QString kitchen = "Impressora Cozinha ausente: " + papers + " aguardando";
            return c.barToo ? "Impressora Bar ausente: " + papers + " aguardando  |  " + kitchen : kitchen;
        };
        for (int i = 1; i <= 3; ++i) {
            // The first goes while the list in memory still has the queue; the others come once its
            // papers wait and their roles are told gone, and are counted as they come.
            for (const PrinterRole role : {PrinterRole::Kitchen, PrinterRole::Bar}) {
                titles[role] << paper(role, i);
                if (role == PrinterRole::Kitchen || c.barToo)
                    waiting << titles[role].last() + ", comanda 2" + QString::number(i);
            }
            if (i == 1) {
                ASSERT_TRUE(
                    waitUntil([&] { return console().printerStatus() == statusWith("1 papel"); }, 60000))
                    << console().printerStatus().toStdString();
            }
        }
        const QString kitchenWaits = "Impressora Cozinha ausente: 3 papéis aguardando";
        const QString status = statusWith("3 papéis");
        ASSERT_TRUE(waitUntil([&] { return console().printerStatus() == status; }, 60000))
            << console().printerStatus().toStdString();
        // Not held behind them: the bar's papers on a queue of its own print.
        if (!c.barToo) {
            ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(bar).size() == barBefore.size() + 3; }, 60000));
        }
        EXPECT_TRUE(waitUntil([&] { return notKnownPrinted() == waiting; }, 60000))
            << notKnownPrinted().join(" | ").toStdString();
        // The roles found gone at a read of the list: each told once.
        QStringList absentLines{" Impressora Cozinha ausente: " + c.queue};
        if (c.barToo) absentLines.prepend(" Impressora Bar ausente: " + c.queue);
        const auto logged = [&] {
            QStringList lines = dayLog().filter(" ausente: " + c.queue);
            lines.sort();
            return lines;
        };
        EXPECT_TRUE(waitUntil([&] { return logged() == absentLines; }, 60000))
            << logged().join(" | ").toStdString();
        EXPECT_EQ(console().printerStatus(), status);
        const QStringList toldGone = dayLog().filter(" ausente");

        QMap<PrinterRole, QString> printedOn{{PrinterRole::Kitchen, c.queue}};
        if (c.barToo) printedOn.insert(PrinterRole::Bar, c.queue);
        if (c.moved) {
            printedOn.insert(*c.moved, cups.add(c.movedTo, "roll80"));
            SettingsValues values = SettingsWindowRows::load(db());
            values.insert(*c.moved == PrinterRole::Bar ? "Combo1" : "Combo2", c.movedTo);
            for (const char *number : {"Text1", "Text2", "Text5"}) values.insert(number, "0");
            ScriptedDialogs dialogs;
            dialogs.expect("Arquivo de configuração gerado com sucesso !!", MsgResult::OK, [&] {
                // Served while the operator reads the box: the moved role's papers that waited are
                // on their new queue already, ahead of this one, and the role is no longer told gone.
                titles[*c.moved] << paper(*c.moved, 4);
                EXPECT_EQ(console().printerStatus(), c.barToo ? kitchenWaits : "");
            });
            // The kitchen's queue is still gone: said as at the opening.
            if (c.barToo)
                dialogs.expect("Impressora Cozinha ausente: dupla\nVoce deve verificar sua impressora",
                               MsgResult::OK);
            ASSERT_TRUE(salvarConfiguracao(db(), values));
            dialogs.verifyDone();
            if (c.barToo) {
                // The kitchen's papers are not the bar's: they stay, for their own queue. A bar paper
                // leaves the line once the worker hears that the server took it, which may come after
                // the device wrote it.
                const QStringList kitchenPapers = waiting.filter("cozinha-");
                ASSERT_TRUE(waitUntil(
                    [&] {
                        return cups.jobTitles(c.movedTo).size() >= 4 && notKnownPrinted() == kitchenPapers;
                    },
                    60000))
                    << cups.jobTitles(c.movedTo).join(" | ").toStdString() << " / "
                    << notKnownPrinted().join(" | ").toStdString();
                EXPECT_EQ(console().printerStatus(), kitchenWaits);
            }
        }
        if (!c.moved || c.barToo)
            cups.run("lpadmin", {"-p", c.queue, "-E", "-v", "capture:" + cups.dir() + "/out/" + c.queue, "-P",
                                 cups.dir() + "/ppd/roll80.ppd"});
        const auto printedThere = [&](const QString &queue) {
            QStringList expected;
            for (auto it = printedOn.cbegin(); it != printedOn.cend(); ++it)
                if (it.value() == queue) expected += titles.value(it.key());
            return expected;
        };
        ASSERT_TRUE(waitUntil(
            [&] {
                return cups.jobTitles(c.queue).size() >= printedThere(c.queue).size() &&
                       (!c.moved || cups.jobTitles(c.movedTo).size() >= printedThere(c.movedTo).size()) &&
                       notKnownPrinted().isEmpty() && console().printerStatus().isEmpty();
            },
            60000))
            << console().printerStatus().toStdString();
        runEventsFor(1200);  // looked at once more: nothing is sent again
        // Each role's papers in the order they were made, every paper once, on its role's queue.
        EXPECT_EQ(cups.jobTitles(c.queue), printedThere(c.queue));
        if (c.moved) {
            EXPECT_EQ(cups.jobTitles(c.movedTo), printedThere(c.movedTo));
        }
        EXPECT_TRUE(notKnownPrinted().isEmpty());
        // Told gone once, before the move; never again after it.
        EXPECT_EQ(dayLog().filter(" ausente"), toldGone);
    }
    const QStringList queues{"cozinha", "copa", "copa2", "dupla", "barnovo", "muda", "muda2", "muda3", bar};
    EXPECT_TRUE(failuresOn(failed, queues).isEmpty()) << failuresOn(failed, queues).join(", ").toStdString();
}

// A role's queue deleted and added back with no paper waiting for it: the program's own reads of
// the list while the role is gone see it back.
TEST_F(PrintServerTest, ARoleQueueAddedBackIsSeenByTheProgramsOwnReads) {
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("volta", "roll80");
    const Barco::RoleFields k = Barco::role(PrinterRole::Kitchen);
    ASSERT_TRUE(Barco::setFields(db(), {{k.enabled, 1}, {k.deviceName, queue}, {k.index, "0"}}));
    ASSERT_EQ(PrinterNotices::instance().checkRoles(db()), "");
    cups.run("lpadmin", {"-x", queue});
    ASSERT_TRUE(printer().refreshPrinters(10000));
    ASSERT_TRUE(
        waitUntil([&] { return console().printerStatus() == "Impressora Cozinha ausente: " + queue; }, 60000))
        << console().printerStatus().toStdString();
    cups.run("lpadmin", {"-p", queue, "-E", "-v", "capture:" + cups.dir() + "/out/" + queue, "-P",
                         cups.dir() + "/ppd/roll80.ppd"});
    ASSERT_TRUE(waitUntil([&] { return console().printerStatus().isEmpty(); }, 60000))
        << console().printerStatus().toStdString();
}

// A queue that refuses and accepts again is decided by CUPS's answer, with the administrator's
// reason; only the refused paper is not printed.
TEST_F(PrintServerTest, AQueueRefusingAndAcceptingAgainPrintsTheNextPaper) {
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

    cups.run("cupsreject", {"-r", "sem papel na cozinha", queue});
    EXPECT_EQ(kitchenPaper("4"), RolePrint::Printed);
    ASSERT_TRUE(waitUntil([&] { return failuresOn(failed, {queue}).size() == 1; }, 60000));
    EXPECT_EQ(failuresOn(failed, {queue}).last(),
              queue + " cozinha-pedido-4 impressora não aceita trabalhos (motivo: sem papel na cozinha)");
    EXPECT_EQ(console().printerStatus(),
              "Falha na impressora da cozinha: impressora não aceita trabalhos "
              "(motivo: sem papel na cozinha) (cozinha-pedido-4)");
    cups.run("cupsaccept", {queue});
    EXPECT_EQ(kitchenPaper("5"), RolePrint::Printed);
    ASSERT_TRUE(waitUntil(
        [&] { return cups.jobTitles(queue).size() == 1 && console().printerStatus().isEmpty(); }, 60000));
    EXPECT_EQ(cups.jobTitles(queue), QStringList({"cozinha-pedido-5"}));
}

// A paper its queue took and held, the queue then deleted: it may have printed, so it is neither
// taken as printed nor sent again; the operator is told what is known, with its comanda, until the
// queue is back or the paper's role is set to another printer.
TEST_F(PrintServerTest, AJobWhoseQueueWasDeletedIsToldUnconfirmedUntilItIsBackOrItsRoleMoves) {
    ASSERT_TRUE(cups.start());
    const Barco::RoleFields k = Barco::role(PrinterRole::Kitchen);
    QSignalSpy failed(&printEvents(), &PrintEvents::jobFailed);
    QSignalSpy reads(&printEvents(), &PrintEvents::listRead);
    const struct {
        const char *queue;
        QString movedTo;  // empty: the queue comes back
    } cases[] = {{"retida", ""}, {"presa", "outra"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue);
        const QStringList toldBefore = dayLog().filter("confirmada");
        const QString queue = cups.add(c.queue, "held");
        QFile hold(cups.dir() + "/out/held-" + queue + ".hold");
        ASSERT_TRUE(hold.open(QIODevice::WriteOnly));
        hold.close();
        ASSERT_TRUE(Barco::setFields(db(), {{k.enabled, 1}, {k.deviceName, queue}, {k.index, "0"}}));
        ASSERT_EQ(PrinterNotices::instance().checkRoles(db()), "");
        ASSERT_EQ(printOnRole(RolePrinter::stored(db(), PrinterRole::Kitchen),
                              [](Printer &p) {
                                  p.setPaper({PaperRole::Kitchen, "pedido-533", "7"});
                                  p.printLine("1 PEIXE");
                              }),
                  RolePrint::Printed);
        const quint64 paper = printer().lastPaper();
        ASSERT_TRUE(waitUntil([&] { return outcomeOf(paper) == PaperOutcome::Taken; }, 60000));
        cups.run("lpadmin", {"-x", queue});
        ASSERT_TRUE(waitUntil([&] { return !failuresOn(failed, {queue}).isEmpty(); }, 60000));
        EXPECT_EQ(failuresOn(failed, {queue}),
                  QStringList(queue + " cozinha-pedido-533 impressão não confirmada (?)"));
        const QString told =
            "Impressão não confirmada na impressora da cozinha: verifique antes de reimprimir "
            "(cozinha-pedido-533, comanda 7)";
        const QString gone = "Impressora Cozinha ausente: " + queue + "  |  " + told;
        ASSERT_TRUE(waitUntil([&] { return console().printerStatus() == gone; }, 60000))
            << console().printerStatus().toStdString();
        EXPECT_EQ(dayLog().filter("confirmada"), toldBefore + QStringList(" " + told));
        // Two reads of the list since: the queue is known gone, and the notice stays.
        const qsizetype readsBefore = reads.size();
        ASSERT_TRUE(waitUntil([&] { return reads.size() >= readsBefore + 2; }, 60000));
        EXPECT_EQ(console().printerStatus(), gone);
        if (c.movedTo.isEmpty()) {
            cups.run("lpadmin", {"-p", queue, "-E", "-v", "capture:" + cups.dir() + "/out/" + queue});
            EXPECT_TRUE(waitUntil([&] { return console().printerStatus().isEmpty(); }, 60000))
                << console().printerStatus().toStdString();
        } else {
            cups.add(c.movedTo, "roll80");
            SettingsValues values = SettingsWindowRows::load(db());
            values.insert("Combo2", c.movedTo);
            for (const char *number : {"Text1", "Text2", "Text5"}) values.insert(number, "0");
            ScriptedDialogs dialogs;
            dialogs.expect("Arquivo de configuração gerado com sucesso !!", MsgResult::OK);
            ASSERT_TRUE(salvarConfiguracao(db(), values));
            EXPECT_EQ(console().printerStatus(), "");
        }
        EXPECT_EQ(dayLog().filter("confirmada"), toldBefore + QStringList(" " + told));
        hold.remove();
        failed.clear();
    }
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
    ASSERT_TRUE(waitUntil([&] { return !failuresOn(failed, {nopdf}).isEmpty(); }, 60000));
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

namespace {
// The printers' part of the program's end, in its order: the wait within the bound, the stop, the
// names.
PapersLeft endPrinting() {
    (void)finishPrinting();
    (void)stopPrinting();
    return nameUnprinted();
}

// Runs one PrintingAtQuitChild test in a process of its own, whose printing ends for good with its
// quit.
void runQuitChild(const QString &test) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PDV_QUIT_CHILD", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PrintingAtQuitChild." + test});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.")) << out.toStdString();
}
}  // namespace

// The program's quit waits for the print worker: a paper waiting for a stopped server when the
// application quits goes out once the server answers again, within the exit's bound.
TEST(PrintingAtQuit, TheQuitWaitsForThePrintWorker) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
    runQuitChild("APaperWaitingWhenTheApplicationQuitsIsTakenBeforeItEnds");
}

// The quit with requests to a stopped print server bounded far past the exit's bound: the print
// threads leave their requests and the quit ends within the bound, the paper left named.
TEST(PrintingAtQuit, TheQuitEndsThePrintThreadsRequestsWithinItsBound) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
    runQuitChild("TheThreadsLeaveTheStoppedServerAtTheQuit");
}

TEST(PrintingAtQuitChild, TheThreadsLeaveTheStoppedServerAtTheQuit) {
    if (qEnvironmentVariableIsEmpty("PDV_QUIT_CHILD"))
        GTEST_SKIP() << "run by PrintingAtQuit in a process of its own";
    OwnCups cups;
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("presa", "roll80");
    // Without the stop both threads would wait out their ten minutes: far past the bound below, and
    // what a loaded machine may add to it.
    constexpr int held = 10 * kMustHappenMs;
    CupsConnection::setTimeoutMs(held);
    ASSERT_TRUE(cups.pause());
    QSignalSpy left(&printEvents(), &PrintEvents::leftAtExit);
    printPaper(queue, {PaperRole::Kitchen, "pedido-1"}, {"1 AGUA"});
    EXPECT_TRUE(printer().refreshPrinters());  // the list reader waits for the server too
    // Two seconds' wait, then the threads' part of the bound, a must-happen time: the print worker
    // runs below the other threads, and on a loaded machine the program's own second may pass
    // before it leaves its request.
    constexpr int bound = 2000 + kMustHappenMs;
    restartExitPrintingDeadline(bound, kMustHappenMs);
    QElapsedTimer t;
    t.start();
    const PapersLeft named = endPrinting();
    EXPECT_LT(t.elapsed(), bound + kMustHappenMs);
    EXPECT_FALSE(printThreadsLeftRunning());  // both left their requests within the bound
    // Named once: unconfirmed when its request was out (the stopped server may take it once it goes
    // on), not printed when the stop came before it.
    QCoreApplication::processEvents();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0][0].toStringList() + left[0][1].toStringList(), QStringList("cozinha-pedido-1"));
    EXPECT_EQ(named.waiting + named.unconfirmed, QStringList("cozinha-pedido-1"));
    cups.abandon();
}

TEST(PrintingAtQuitChild, APaperWaitingWhenTheApplicationQuitsIsTakenBeforeItEnds) {
    if (qEnvironmentVariableIsEmpty("PDV_QUIT_CHILD"))
        GTEST_SKIP() << "run by PrintingAtQuit in a process of its own";
    OwnCups cups;
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("fim", "roll80");
    ASSERT_TRUE(cups.pause());
    const quint64 paper = printPaper(queue, {PaperRole::Kitchen, "pedido-1"}, {"1 AGUA"});
    const int pid = cups.pid();
    ASSERT_GT(pid, 0);
    std::thread goOn([pid] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::kill(pid, SIGCONT);
    });
    EXPECT_TRUE(endPrinting().isEmpty());
    goOn.join();
    EXPECT_EQ(outcomeOf(paper), PaperOutcome::Taken);
    cups.abandon();
}

// The program's side of the test below: two papers for the bar's queue, held in line until the end's
// wait for the printers begins, so that what becomes of them comes during that wait and its word is
// still on its way to this thread when the wait ends. The bar's queue, by row:
//   idle     refuses them: the wait ends by itself once both are refused
//   bound    the same, the wait kept up to its bound by a paper for a queue the server lacks
//   cancel   takes them, and its device cancels them: the wait ends once both are seen cancelled
//   deleted  takes them and its device holds them; deleted during the wait, which ends once both are
//            seen gone with it (not confirmed)
//   held     takes them and its device holds them: the wait ends at its bound, both unconfirmed
//   paused   paused: takes them and keeps them, not waited for; both unconfirmed
TEST_F(PrintServerTest, EndsWhileAQueueRefuses) {
    const QString row = qEnvironmentVariable(kChildRow);
    if (!QStringList{"idle", "bound", "cancel", "deleted", "held", "paused"}.contains(row))
        GTEST_SKIP() << "started by ARefusalDuringTheEndsWaitIsToldAndListed";
    ASSERT_TRUE(cups.start());
    const bool refuses = row == "idle" || row == "bound";
    const bool atDevice = row == "deleted" || row == "held";  // the device holds the jobs
    if (atDevice) {
        ASSERT_TRUE(QFile(cups.dir() + "/out/held-bar.hold").open(QIODevice::WriteOnly));
    }
    const QString bar = cups.add("bar", row == "cancel" ? "cancel" : atDevice ? "held" : "roll80");
    if (refuses) cups.run("cupsreject", {"-r", "sem papel no bar", bar});
    if (row == "paused") cups.run("cupsdisable", {bar});
    std::optional<WorkerHeld> held(std::in_place);
    const quint64 first = printPaper(bar, {PaperRole::Bar, "pedido-1", "1"}, {"1 SUCO"});
    const quint64 second = printPaper(bar, {PaperRole::Bar, "pedido-2", "2"}, {"1 SUCO"});
    const QString gone = "cozinha-pedido-3, comanda 3";
    if (row == "bound") {
        Printer &p = printer();
        ASSERT_TRUE(p.selectByName("sumida", Printer::Absent::Wait));
        p.setPaper({PaperRole::Kitchen, "pedido-3", "3"});
        p.printLine("1 PEIXE");
        ASSERT_TRUE(p.endDoc());
    }
    QSignalSpy left(&printEvents(), &PrintEvents::leftAtExit);
    // The end's printer steps, in endProgram's order. The wait's first look lets the worker go and
    // stays until the bar's papers are done with (taken, where the device holds them or the queue is
    // paused), however slow the machine, without delivering their word; the looks deliver nothing
    // here.
    ProgramEnd::begin();
    const bool toBound = row == "bound" || row == "held";
    restartExitPrintingDeadline(toBound ? kExitThreadsLeaveMs + 2000 : 120000);
    listUnprinted();
    const auto barInLine = [] {
        const PapersLeft now = printer().driver()->papersLeft();
        return !(now.waiting + now.unconfirmed).filter("bar-").isEmpty();
    };
    // Both jobs made and their documents sent: the worker follows them.
    const auto barTaken = [&] {
        return outcomeOf(first) == PaperOutcome::Taken && outcomeOf(second) == PaperOutcome::Taken;
    };
    EXPECT_EQ(finishPrinting([&](const PapersLeft &) {
                  if (!held) return;
                  held.reset();
                  const QDeadlineTimer cap(60000);
                  if (atDevice || row == "paused")
                      while (!barTaken() && !cap.hasExpired()) QThread::msleep(5);
                  if (row == "deleted") cups.run("lpadmin", {"-x", bar});
                  if (row != "held" && row != "paused")
                      while (barInLine() && !cap.hasExpired()) QThread::msleep(5);
              }),
              !toBound);
    ASSERT_FALSE(held);
    if (row != "held" && row != "paused") {
        ASSERT_FALSE(barInLine());
    }
    restartExitPrintingDeadline();  // the stop's own time, whatever the wait above took
    EXPECT_TRUE(stopPrinting());
    const PapersLeft named = nameUnprinted();

    const QStringList papers{"bar-pedido-1, comanda 1", "bar-pedido-2, comanda 2"};
    const QStringList notPrinted = refuses || row == "cancel" ? papers : QStringList();
    const QStringList toldUnconfirmed = row == "deleted" ? papers : QStringList();
    const QStringList unconfirmed = row == "held" || row == "paused" ? papers : QStringList();
    const QStringList waiting = row == "bound" ? QStringList(gone) : QStringList();
    QStringList told;
    for (const QString &paper : papers) {
        if (refuses)
            told << " Falha na impressora do bar: impressora não aceita trabalhos (motivo: sem papel no bar) "
                    "(" +
                        paper + ")";
        if (row == "cancel")
            told << " Falha na impressora do bar: trabalho cancelado (motivo: job refused by the device) (" +
                        paper + ")";
        if (row == "deleted")
            told << " Impressão não confirmada na impressora do bar: verifique antes de reimprimir (" +
                        paper + ")";
    }
    if (!waiting.isEmpty())
        told << " Papéis não impressos ao sair: 1"
             << "   " + gone;
    if (!unconfirmed.isEmpty()) {
        told << " Impressão não confirmada ao sair, verifique antes de reimprimir: 2";
        for (const QString &paper : unconfirmed) told << "   " + paper;
    }
    EXPECT_EQ(dayLog(), told);
    QCoreApplication::processEvents();  // the program's loop is left by now; nothing is told twice
    // The paused queue's trouble, told as the wait saw it.
    if (row == "paused") told << " Impressora bar: pausada (motivo: Paused)";
    EXPECT_EQ(dayLog(), told);
    EXPECT_EQ(named.toldNotPrinted, notPrinted);
    EXPECT_EQ(named.toldUnconfirmed, toldUnconfirmed);
    EXPECT_EQ(named.waiting, waiting);
    EXPECT_EQ(named.unconfirmed, unconfirmed);
    EXPECT_EQ(left.size(), waiting.size() + unconfirmed.size() > 0 ? 1 : 0);
    // The list for the next start has them: those not printed first, then those not confirmed,
    // marked.
    QStringList listed = notPrinted + waiting;
    for (const QString &paper : toldUnconfirmed + unconfirmed) listed << "não confirmada: " + paper;
    EXPECT_EQ(TextFile::readLines(UnprintedList::path()), listed);
    cups.abandon();
}

// Papers a queue refuses, or whose jobs its device cancels, while the end waits for the printers:
// each is told in the operator log as in service, once, before the papers left are named, and the
// list for the next start has them among those not printed; whether the wait ends by itself or at
// its bound. A job the end waits for and whose queue goes is told not confirmed and listed so; one
// still at its device at the bound, or on a paused queue (not waited for), is named not confirmed.
TEST(PrintingAtQuit, ARefusalDuringTheEndsWaitIsToldAndListed) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
    expectChildPasses("PrintServerTest.EndsWhileAQueueRefuses",
                      {"idle", "bound", "cancel", "deleted", "held", "paused"});
}

// The program's side of the test below: a read of the printer list that the end cuts short, either
// under way when the printing stops (the stopped server holding it) or asked once every request is
// ended unasked.
TEST_F(PrintServerTest, EndsWhileTheListIsRead) {
    const QString row = qEnvironmentVariable(kChildRow);
    if (row != "underway" && row != "unasked")
        GTEST_SKIP() << "started by AListReadTheEndCutsShortIsToldNowhere";
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("lista", "roll80");
    QueueList &list = QueueList::get();
    QSignalSpy reads(&printEvents(), &PrintEvents::listRead);
    // The stop ends the read's wait at once, unless it comes as the request is being posted: the
    // print library then posts it again on a connection of its own, which the stop did not shut,
    // and the wait ends at the request's bound, the program's own here (15 s), so that it ends
    // within the stop's time and only the stop can end it.
    restartExitPrintingDeadline(kMustHappenMs);
    if (row == "underway") {
        CupsConnection::setTimeoutMs(15000);
        ASSERT_TRUE(cups.pause());
        list.requestRead();
        ASSERT_TRUE(waitUntil([] { return CupsConnection::requestsUnderway() > 0; }));
        EXPECT_TRUE(stopPrinting());
    } else {
        CupsConnection::endAll();
        EXPECT_FALSE(list.readNow(kMustHappenMs));
        EXPECT_EQ(list.readsEnded(), list.readsAsked());
        EXPECT_TRUE(stopPrinting());
    }
    // The reader has stopped: whatever it told is on its way to this thread.
    QCoreApplication::processEvents();
    for (const QList<QVariant> &read : std::as_const(reads))
        EXPECT_TRUE(read[0].toBool()) << read[1].toString().toStdString();
    EXPECT_EQ(printer().driver()->listTrouble(), "");
    EXPECT_EQ(list.status(), QueueList::Status::Read);
    EXPECT_TRUE(printer().printerNames().contains(queue));
    EXPECT_EQ(console().printerStatus(), "");
    EXPECT_EQ(dayLog(), QStringList());
    cups.abandon();
}

// A read of the printer list that the program's end cuts short says nothing of the print server,
// which was answering: no line in the operator log, no trouble on the status line or for the boxes
// and the settings window to show, the list kept as it was read.
TEST(PrintingAtQuit, AListReadTheEndCutsShortIsToldNowhere) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
    expectChildPasses("PrintServerTest.EndsWhileTheListIsRead", {"underway", "unasked"});
}
