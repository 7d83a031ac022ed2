// Logout, shutdown and an interrupt (SIGTERM, SIGHUP, SIGINT) end the program as a quit without
// questions: the quiet end steps run, the database closes, the status is 0. Signals sent together, or
// one repeated while the quit delivers its replies, are that one quit; one sent again after it ends
// the program at once.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/quitsignals.h"
#include "app/ui/exitwindows.h"
#include "app/ui/start.h"
#include "consumption/ui/pdv2.h"
#include "dayend/ui/finaliza.h"
#include "daylog/logpdf.h"
#include "platform/clock.h"
#include "platform/paperoutcomes.h"
#include "platform/printing/cupsconnection.h"
#include "platform/printing/printworker.h"
#include "platform/printing/systemprinters.h"
#include "platform/printing/unprintedlist.h"
#include "platform/textfile.h"
#include "platform/ui/forms.h"
#include "server/terminalserver.h"
#include "server/ui/servidor.h"
#include "support/held_printers.h"
#include "support/live_db.h"
#include "support/own_cups.h"
#include "support/process_state.h"
#include "support/ui/child_tests.h"
#include "support/ui/windows.h"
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
    void signal(int sig) const { signalChild(process, sig); }
    char state() const { return processState(process.processId()); }
    QTemporaryDir root;
    QProcess process;
};
}  // namespace

// The program's side of the test below; its end stops the print threads for good.
TEST_F(QuitSignalsTest, EndsWithADayLogLineWaitingForItsPdf) {
    if (qEnvironmentVariable(kChildRow) != "logpdf")
        GTEST_SKIP() << "started by SigtermAndSighupTogetherRenderThePendingDayLogPdfAndEndWithStatusZero";
    const FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(23, 50)));
    ASSERT_TRUE(LogPdf::shared().keep({"23:50 Fecha C-12"}));
    ASSERT_TRUE(LogPdf::shared().pending());
    ASSERT_TRUE(QuitSignals::install(endProgram));  // as the program installs it
    QTimer::singleShot(0, [] {
        ::kill(::getpid(), SIGTERM);
        ::kill(::getpid(), SIGHUP);
    });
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

// A day-log line waiting for its PDF when the session ends, which sends SIGTERM and SIGHUP at once:
// the PDF is rendered, the status is 0.
TEST(QuitSignalsProgram, SigtermAndSighupTogetherRenderThePendingDayLogPdfAndEndWithStatusZero) {
    expectChildPasses("QuitSignalsTest.EndsWithADayLogLineWaitingForItsPdf", {"logpdf"});
}

// One signal, or several sent together (to a stopped program, so that they come at the same
// moment, to one thread or to two at once), are one quiet quit.
TEST(QuitSignalsProgram, OneSignalOrSeveralTogetherEndTheProgramWithStatusZeroAndTheDatabaseClosed) {
    const std::vector<int> cases[] = {
        {SIGTERM}, {SIGHUP}, {SIGINT}, {SIGTERM, SIGHUP}, {SIGHUP, SIGTERM, SIGINT}};
    for (const std::vector<int> &sequence : cases) {
        SCOPED_TRACE(::testing::PrintToString(sequence));
        Program pdv;
        ASSERT_TRUE(pdv.waitUntilUp()) << pdv.process.readAll().toStdString();
        if (sequence.size() > 1) {
            pdv.signal(SIGSTOP);
            ASSERT_TRUE(waitUntil([&] { return pdv.state() == 'T'; }, 20000));
        }
        for (int sig : sequence) pdv.signal(sig);
        if (sequence.size() > 1) pdv.signal(SIGCONT);
        ASSERT_TRUE(pdv.process.waitForFinished(20000));
        EXPECT_EQ(pdv.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(pdv.process.exitCode(), 0) << pdv.process.readAll().toStdString();
        // Closed: the last connection folds its journal back into the file; the root is free again.
        EXPECT_FALSE(QFile::exists(pdv.root.filePath("pdv.db-wal")));
        EXPECT_FALSE(QFile::exists(pdv.root.filePath("pdv.lock")));
    }
}

namespace {
// Set in the environment of the program whose quit is held below.
constexpr char kHeldQuit[] = "PDV_TEST_HELD_QUIT";
}  // namespace

// The program's side of the test below: a quit that runs long. A signal repeated during its first
// seconds is part of it; once the hold is over it says so and waits.
TEST_F(QuitSignalsTest, HoldsTheQuitUntilASignalEndsIt) {
    if (qEnvironmentVariableIsEmpty(kHeldQuit))
        GTEST_SKIP() << "started by ASignalSentAgainLaterEndsTheProgramAtOnce";
    ASSERT_TRUE(QuitSignals::install([] {
        // Taken by this very thread before kill returns: the program is still here after it.
        ::kill(::getpid(), SIGHUP);
        std::printf("repeat held\n");
        std::fflush(stdout);
        const QDeadlineTimer bound(60000);
        while (QuitSignals::holdingRepeats() && !bound.hasExpired()) QThread::msleep(10);
        std::printf("hold over\n");
        std::fflush(stdout);
        while (!bound.hasExpired()) QThread::msleep(10);  // until a signal ends the program
        QCoreApplication::exit(3);
    }));
    std::printf("ready\n");
    std::fflush(stdout);
    QApplication::exec();
}

// A signal sent again once the quit's first seconds are over ends the program at once, also while
// its quit still runs.
TEST(QuitSignalsProgram, ASignalSentAgainLaterEndsTheProgramAtOnce) {
    QProcess child;
    startChild(child, "QuitSignalsTest.HoldsTheQuitUntilASignalEndsIt", kHeldQuit, "1");
    QByteArray output;
    ASSERT_TRUE(waitForLine(child, output, "ready")) << output.toStdString();
    signalChild(child, SIGTERM);
    ASSERT_TRUE(waitForLine(child, output, "hold over")) << output.toStdString();
    EXPECT_TRUE(output.contains("repeat held"));
    signalChild(child, SIGHUP);
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << output.toStdString();
}

namespace {
// Set in the environment of the program serving the terminals below.
constexpr char kServing[] = "PDV_TEST_SERVES_TERMINALS";
constexpr int kOrderTerminals = 4;

// One order terminal on its own thread, as a terminal talks: orders one after another, a few
// under way at a time, until the connection closes. Counts the "ok"s it heard.
struct OrderStream {
    std::atomic<int> answered{0};
    std::atomic<bool> closed{false};
    int sent = 0;

    void run(int terminal, int port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(quint16(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) return;
        const QByteArray order =
            QStringLiteral("P;x;y;12;1;COCA;Sem;sem;bom;T%1;0x").arg(terminal).toLatin1();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        qsizetype heard = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (sent - answered < 3 && ::send(fd, order.constData(), size_t(order.size()), MSG_NOSIGNAL) > 0)
                ++sent;
            pollfd in{fd, POLLIN, 0};
            if (::poll(&in, 1, 50) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;  // the close, after every reply
            heard += n;
            answered = int(heard / 2);  // "ok" each
        }
        closed = true;
        ::close(fd);
    }
};
}  // namespace

// The program's side of the test below: the server window as the start-up leaves it, the quit
// sent as main installs them; on the signal, the orders each terminal got stored.
TEST_F(QuitSignalsTest, ServesTheTerminalsUntilASignal) {
    if (qEnvironmentVariableIsEmpty(kServing))
        GTEST_SKIP() << "started by TheProgramAnswersEveryOrderItStored";
    ASSERT_TRUE(
        db().exec("INSERT INTO produtos (produto, \"valor venda\", grupo, disponivel, opcao) "
                  "VALUES ('COCA', 5, 'OUTRO', 1, 0)"));
    ASSERT_TRUE(QuitSignals::install(endProgram));
    TerminalServer &server = forms().form<servidor>().terminals();
    std::printf("ports:");
    for (int t = 1; t <= kOrderTerminals; ++t) std::printf(" %d", server.socket(t).localPort());
    std::printf("\n");
    std::fflush(stdout);
    ASSERT_EQ(QApplication::exec(), 0);
    ASSERT_TRUE(QuitSignals::received());
    std::printf("stored:");
    for (int t = 1; t <= kOrderTerminals; ++t)
        std::printf(" %d",
                    db().scalar("SELECT count(*) FROM consumo WHERE bac4 = ?", {QStringLiteral("T%1").arg(t)})
                        .toInt());
    std::printf("\n");
    std::fflush(stdout);
}

// Four terminals stream orders, and the program is told to end in the middle of them: every order
// it stored was answered before the connection closed, per terminal. The program runs in a process of its
// own, serving as it does once the day is open; the signal goes to it as a logout's would.
TEST(QuitSignalsProgram, TheProgramAnswersEveryOrderItStored) {
    // A logout sends SIGTERM and SIGHUP back to back; an operator may send one signal twice.
    const std::vector<int> cases[] = {{SIGTERM}, {SIGHUP}, {SIGTERM, SIGHUP}, {SIGTERM, SIGTERM}};
    for (const std::vector<int> &sequence : cases) {
        SCOPED_TRACE(::testing::PrintToString(sequence));
        QProcess program;
        startChild(program, "QuitSignalsTest.ServesTheTerminalsUntilASignal", kServing, "1");
        QByteArray output;
        const auto line = [&](const QByteArray &head) {
            const qsizetype at = output.indexOf("\n" + head);
            const qsizetype end = at < 0 ? -1 : output.indexOf('\n', at + 1);
            return end < 0
                       ? QList<QByteArray>()
                       : output.mid(at + 1 + head.size(), end - at - 1 - head.size()).trimmed().split(' ');
        };
        const auto read = [&] {
            program.waitForReadyRead(50);
            output += program.readAllStandardOutput();
        };
        ASSERT_TRUE(waitUntil(
            [&] {
                read();
                return line("ports:").size() == kOrderTerminals;
            },
            30000))
            << output.toStdString();
        const QList<QByteArray> ports = line("ports:");

        std::array<OrderStream, kOrderTerminals> streams;
        std::array<std::thread, kOrderTerminals> threads;
        for (int t = 0; t < kOrderTerminals; ++t)
            threads[t] = std::thread([&, t] { streams[t].run(t + 1, ports[t].toInt()); });
        // In the middle of the streams: every terminal has had some answers.
        waitUntil(
            [&] {
                for (const OrderStream &s : streams)
                    if (s.answered < 20 && !s.closed) return false;
                return true;
            },
            30000);
        for (int sig : sequence) signalChild(program, sig);
        for (std::thread &t : threads) t.join();
        ASSERT_TRUE(program.waitForFinished(30000));
        output += program.readAllStandardOutput();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
        const QList<QByteArray> stored = line("stored:");
        ASSERT_EQ(stored.size(), kOrderTerminals) << output.toStdString();
        for (int t = 0; t < kOrderTerminals; ++t) {
            EXPECT_GE(streams[t].answered, 20) << "terminal " << t + 1;
            EXPECT_EQ(streams[t].answered, stored[t].toInt()) << "terminal " << t + 1;
        }
    }
}

namespace {
// The exit's bound for the printers in the children whose quit must end within it: a short wait for
// them, then the print threads' part, a must-happen time. The print worker runs below the other
// threads, and on a loaded machine the program's own second may pass before it reaches its stop:
// the program then rightly names the paper in its hands as not confirmed, and says nothing of
// whether the stop was seen. Given this long, the threads stop within the bound, and the test
// decides by what they do.
constexpr int kQuitWaitMs = 3000;
constexpr int kQuitBoundMs = kQuitWaitMs + kMustHappenMs;
// What a loaded machine may add to the bound.
constexpr int kLoadMarginMs = kMustHappenMs;
// What would hold the quit without the stop, far past the bound and the margin: a request to the
// stopped server, and the slowed drawing.
constexpr int kHeldMs = 10 * kMustHappenMs;

QWidget *shownWindow(const QString &name) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

template <class W>
bool shown() {
    return forms().isLoaded<W>() && forms().form<W>().isVisible();
}

}  // namespace

// The program's side of the test below: the console, a kitchen paper waiting for a print server
// that holds every request, the quit sent as a logout sends it; while the quit waits for the
// printers the operator presses F2 and alt+s on the console (and, in the row "open", works in an
// order window opened before the quit).
TEST_F(QuitSignalsTest, TakesNoWorkWhileItWaitsForThePrinters) {
    const QString row = qEnvironmentVariable(kChildRow);
    if (row.isEmpty() || row.startsWith("draw"))
        GTEST_SKIP() << "started by TheQuitTakesNoWorkAndEndsWithinItsBound";
    OwnCups cups;
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("cozinha", "roll80");
    CupsConnection::setTimeoutMs(kHeldMs);  // the print threads must leave their requests
    ASSERT_TRUE(cups.pause());
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName(queue));
    p.setPaper({PaperRole::Kitchen, "pedido-1", "6"});
    p.printLine("1 AGUA");
    ASSERT_TRUE(p.endDoc());
    EXPECT_TRUE(p.refreshPrinters());  // the list reader waits for the server too
    start &console = forms().form<start>();
    ASSERT_TRUE(activate(&console));
    ASSERT_TRUE(QuitSignals::install(endProgram));

    QElapsedTimer sinceSignal;
    bool pressed = false, disabled = false, held = false;
    QStringList opened;
    if (row == "open")  // stays in the order window's own loop until the end
        QTimer::singleShot(0, [&] { QTest::keyClick(&console, Qt::Key_F2); });
    QTimer operatorHands;
    QObject::connect(&operatorHands, &QTimer::timeout, [&] {
        if (!sinceSignal.isValid()) {
            if (row == "open" && !shown<pdv2>()) return;
            restartExitPrintingDeadline(kQuitBoundMs, kMustHappenMs);
            sinceSignal.start();
            ::kill(::getpid(), SIGTERM);
            return;
        }
        if (pressed || !shownWindow("aguardaImpressoras")) return;
        pressed = true;
        disabled = !console.isEnabled() && (row != "open" || !forms().form<pdv2>().isEnabled());
        if (row == "open") {
            QTest::keyClicks(&forms().form<pdv2>(), "6");
            QTest::keyClick(&forms().form<pdv2>(), Qt::Key_Return);
        }
        QTest::keyClick(&console, Qt::Key_F2);
        QTest::keyClick(&console, Qt::Key_S, Qt::AltModifier);
        console.close();
    });
    operatorHands.start(20);
    QTimer watch;  // what the keys opened; one left open past the bound is closed, so that it ends
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!pressed) return;
        if (row != "open" && shown<pdv2>() && !opened.contains("pdv2")) opened << "pdv2";
        if (shown<finaliza>() && !opened.contains("finaliza")) opened << "finaliza";
        if (sinceSignal.elapsed() > kQuitBoundMs + kLoadMarginMs) {
            held = true;
            for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
        }
    });
    watch.start(20);
    EXPECT_EQ(QApplication::exec(), 0);
    const qint64 took = sinceSignal.elapsed();
    EXPECT_TRUE(QuitSignals::received());
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
    EXPECT_FALSE(held);
    EXPECT_LT(took, kQuitBoundMs + kLoadMarginMs);
    // Both print threads left their requests within the bound, and the paper left is named for the
    // next start.
    EXPECT_FALSE(printThreadsLeftRunning());
    // Unconfirmed when its request went out before the stop: the stopped server may take it.
    const QStringList list = TextFile::readLines(UnprintedList::path());
    EXPECT_TRUE(list == QStringList("cozinha-pedido-1, comanda 6") ||
                list == QStringList("não confirmada: cozinha-pedido-1, comanda 6"))
        << list.join(" | ").toStdString();
    EXPECT_EQ(count("pedidos"), 0);
    cups.abandon();
}

// A quit with a paper waiting: F2, alt+s and the close box on the console during its wait for the
// printers open no order window and run no exit sequence, an order window opened before the quit
// takes nothing, the program ends within the exit's bound and both print threads stop.
TEST(QuitSignalsProgram, TheQuitTakesNoWorkAndEndsWithinItsBound) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
    expectChildPasses("QuitSignalsTest.TakesNoWorkWhileItWaitsForThePrinters", {"console", "open"});
}

// The program's side of the test below: a long paper drawn when the quit comes, made slow line by
// line: the day's log laid out ("draw-layout"), or a long report rendered ("draw-render").
TEST_F(QuitSignalsTest, DrawsALongPaperWhenTheQuitComes) {
    const QString row = qEnvironmentVariable(kChildRow);
    if (!row.startsWith("draw")) GTEST_SKIP() << "started by TheQuitStopsALongDrawingAndEndsWithoutAnAbort";
    const FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(23, 50)));
    installSystemPrinters();
    // Slow from its first line, and far past the bound and the margin as a whole: a drawing that does
    // not see the stop holds the print worker.
    constexpr int kLines = 3000;
    PrintWorker::setDrawingStep([] { QThread::msleep(kHeldMs / kLines); });
    QStringList lines;
    for (int i = 1; i <= kLines; ++i) lines << QStringLiteral("23:50 Lança C-12 1-CERVEJA %1").arg(i);
    if (row == "draw-layout") {
        ASSERT_TRUE(LogPdf::shared().keep(lines));  // rendered by the quit's quiet steps
    } else {
        Printer &p = printer();
        ASSERT_TRUE(p.selectByName(Printer::pdfPrinterName));
        p.setPaper({PaperRole::Report, "vendas"});
        for (const QString &l : lines) p.printLine(l);
        ASSERT_TRUE(p.endDoc());
    }
    ASSERT_TRUE(QuitSignals::install(endProgram));
    QElapsedTimer sinceSignal;
    QTimer::singleShot(0, [&] {
        restartExitPrintingDeadline(kQuitBoundMs, kMustHappenMs);
        sinceSignal.start();
        ::kill(::getpid(), SIGTERM);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_LT(sinceSignal.elapsed(), kQuitBoundMs + kLoadMarginMs);
    // The drawing saw the stop: both print threads stopped within the bound.
    EXPECT_FALSE(printThreadsLeftRunning());
    PrintWorker::setDrawingStep(nullptr);
    // Nothing half drawn is left: no part file, no PDF of the day's log or of the report; the report
    // stays waiting, so it is named as not printed.
    const QStringList files = QDir(DataRoot::file("impressoes")).entryList(QDir::Files);
    EXPECT_TRUE(files.filter(".pdf").isEmpty()) << files.join(' ').toStdString();
    EXPECT_EQ(TextFile::readLines(UnprintedList::path()),
              row == "draw-render" ? QStringList("relatorio-vendas") : QStringList());
}

// The quit stops a long drawing on the print worker, the day's log laid out or a paper rendered:
// the drawing sees the stop, the worker stops within the exit's bound, and the program ends with
// its status, never in an abort.
TEST(QuitSignalsProgram, TheQuitStopsALongDrawingAndEndsWithoutAnAbort) {
    expectChildPasses("QuitSignalsTest.DrawsALongPaperWhenTheQuitComes", {"draw-layout", "draw-render"});
}

namespace {
constexpr int kDrainPapers = 400;
}  // namespace

// The program's side of the test below: papers for two queues that print, handed over much faster
// than they print, and a logout's SIGTERM while they drain, with half a second left to wait for
// them. It says what its list of papers left names.
TEST_F(QuitSignalsTest, QuitsWhilePapersDrain) {
    if (qEnvironmentVariable(kChildRow) != "drain")
        GTEST_SKIP() << "started by TheQuitNamesNoPaperThePrintServerTook";
    installSystemPrinters();  // on the scheduler of the test below
    Printer &p = printer();
    QList<quint64> papers;
    for (int i = 1; i <= kDrainPapers; ++i) {
        const bool kitchen = i % 2 == 1;
        ASSERT_TRUE(p.selectByName(kitchen ? "cozinhadreno" : "bardreno"));
        p.setPaper({kitchen ? PaperRole::Kitchen : PaperRole::Bar, QStringLiteral("pedido-%1").arg(i),
                    QString::number(i % 40 + 1)});
        p.printLine("1 AGUA");
        ASSERT_TRUE(p.endDoc()) << p.errorString().toStdString();
        papers << p.lastPaper();
    }
    // In the middle of the drain: the first papers are out, most are still to go.
    ASSERT_TRUE(waitUntil([&] { return PaperOutcomes::outcome(papers[19]).kind == PaperOutcome::Taken; }));
    restartExitPrintingDeadline(500 + kMustHappenMs, kMustHappenMs);  // the threads' part as in kQuitBoundMs
    ASSERT_TRUE(QuitSignals::install(endProgram));
    ::kill(::getpid(), SIGTERM);
    EXPECT_EQ(QApplication::exec(), 0);
    for (const QString &line : TextFile::readLines(UnprintedList::path()))
        std::printf("list: %s\n", qPrintable(line));
    std::fflush(stdout);
}

// A quit while papers drain to working queues stops the sending first, then names what is left: no
// paper named as not printed is among the jobs the print server took, none prints twice, and each
// paper either printed or is named, the one cut off by the stop as not confirmed.
TEST(QuitSignalsProgram, TheQuitNamesNoPaperThePrintServerTook) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
    OwnCups cups;
    ASSERT_TRUE(cups.start());
    const QString kitchen = cups.add("cozinhadreno", "raw"), bar = cups.add("bardreno", "raw");
    QProcessEnvironment scheduler;
    scheduler.insert("CUPS_SERVER", cups.dir() + "/cups.sock");
    const QString out = QString::fromStdString(
        expectChildPasses("QuitSignalsTest.QuitsWhilePapersDrain", {"drain"}, scheduler));
    QStringList notPrinted, unconfirmed;
    for (QString line : out.split('\n')) {
        if (!line.startsWith("list: ")) continue;
        line = line.mid(6).section(", comanda", 0, 0);  // the paper's title, as its job has it
        if (line.startsWith("não confirmada: "))
            unconfirmed << line.mid(16);
        else
            notPrinted << line;
    }
    ASSERT_FALSE(notPrinted.isEmpty()) << "the quit came after the drain: " << out.toStdString();
    // What the print server took is printed once its device has written it. A job the stop cut off
    // before its document went may stay without one: it never prints.
    const auto jobsWithADocumentLeft = [&] {
        int left = 0;
        for (const QString &job : cups.run("lpstat", {"-W", "not-completed", "-o"}).split('\n'))
            if (!job.trimmed().isEmpty() && job.simplified().section(' ', 2, 2) != "0") ++left;
        return left;
    };
    ASSERT_TRUE(waitUntil([&] { return jobsWithADocumentLeft() == 0; }));
    const QStringList printed = cups.jobTitles(kitchen) + cups.jobTitles(bar);
    QSet<QString> seen;
    for (const QString &title : printed) {
        EXPECT_FALSE(seen.contains(title)) << "printed twice: " << title.toStdString();
        seen.insert(title);
        EXPECT_FALSE(notPrinted.contains(title))
            << "named as not printed, and printed: " << title.toStdString();
    }
    for (int i = 1; i <= kDrainPapers; ++i) {
        const QString title = QStringLiteral("%1-pedido-%2").arg(i % 2 == 1 ? "cozinha" : "bar").arg(i);
        EXPECT_TRUE(seen.contains(title) || notPrinted.contains(title) || unconfirmed.contains(title))
            << "neither printed nor named: " << title.toStdString();
    }
}

// The program's side of the test below: papers the printers never take, a quit whose wait for them
// lasts longer than the test; it says where its data root is.
TEST_F(QuitSignalsTest, WaitsForPapersUntilASignalEndsIt) {
    if (qEnvironmentVariable(kChildRow) != "forced")
        GTEST_SKIP() << "started by AForcedEndLeavesThePapersNamedForTheNextStart";
    static std::atomic<bool> never{false};
    printer().setDriver(std::make_unique<HeldPrinters>(
        &never, QStringList{"cozinha-pedido-9, comanda 6", "bar-pedido-9, comanda 6"}));
    restartExitPrintingDeadline(600000);
    ASSERT_TRUE(QuitSignals::install(endProgram));
    std::printf("root: %s\n", qPrintable(root()));
    std::fflush(stdout);
    QApplication::exec();
}

// A quit forced at once by a signal sent again past the repeat hold leaves the papers it was
// waiting for named in the data root; the next start of the program tells them, once.
TEST(QuitSignalsProgram, AForcedEndLeavesThePapersNamedForTheNextStart) {
    QProcess child;
    startChild(child, "QuitSignalsTest.WaitsForPapersUntilASignalEndsIt", kChildRow, "forced");
    QByteArray output;
    ASSERT_TRUE(waitForLine(child, output, "root: ")) << output.toStdString();
    const QString root = QString::fromLocal8Bit(output.mid(output.indexOf("root: ") + 6).split('\n').first());
    const struct Cleanup {
        QString dir;
        ~Cleanup() { QDir(dir).removeRecursively(); }
    } cleanup{root};
    const QString list = QDir(root).filePath("papeis-nao-impressos.txt");
    const QStringList papers{"cozinha-pedido-9, comanda 6", "bar-pedido-9, comanda 6"};

    signalChild(child, SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(list); }, 60000));
    EXPECT_EQ(TextFile::readLines(list), papers);
    // Signals within the hold are part of the quit; the first one past it ends the program at once.
    ASSERT_TRUE(waitUntil(
        [&] {
            signalChild(child, SIGHUP);
            return child.waitForFinished(300);
        },
        60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(TextFile::readLines(list), papers);

    // The next start: the program tells them (its box waits on the screen) and takes the list.
    QProcess pdv;
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    pdv.setProcessEnvironment(offscreen);
    pdv.setProcessChannelMode(QProcess::MergedChannels);
    pdv.start(QStringLiteral(PDV_PROGRAM), {"--home", root});
    const QString log = QDir(root).filePath("pdv.log");
    EXPECT_TRUE(waitUntil(
        [&] {
            return !QFile::exists(list) && TextFile::readLines(log).join('\n').contains(
                                               "papers not printed at the last exit: " + papers.join("; "));
        },
        60000))
        << pdv.readAll().toStdString();
    signalChild(pdv, SIGTERM);
    ASSERT_TRUE(pdv.waitForFinished(30000));
    EXPECT_EQ(pdv.exitCode(), 0) << pdv.readAll().toStdString();
    EXPECT_FALSE(QFile::exists(list));
}
