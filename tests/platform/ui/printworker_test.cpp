// The system's printers against the private CUPS scheduler that scripts/test starts: each queue's
// device writes every job to $PDV_TEST_CUPS_DIR/out/<queue>.<job id> and a line "<job id> <title>"
// to <queue>.jobs.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <atomic>

#include "data/barco.h"
#include "daylog/logpdf.h"
#include "daylog/operatorlog.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/printer.h"
#include "platform/printevents.h"
#include "platform/printing/cupsconnection.h"
#include "platform/printing/printworker.h"
#include "platform/printing/systemprinters.h"
#include "platform/recordingprinters.h"
#include "platform/textfile.h"
#include "support/live_db.h"
#include "support/own_cups.h"
#include "support/wait.h"

namespace {
QString cupsDir() {
    return qEnvironmentVariable("PDV_TEST_CUPS_DIR");
}

QString run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The titles of the jobs a queue's device got, in order.
QStringList jobTitles(const QString &queue) {
    QStringList titles;
    for (const QString &line : TextFile::readLines(cupsDir() + "/out/" + queue + ".jobs"))
        if (!line.isEmpty()) titles << line.section(' ', 1);
    return titles;
}

QStringList jobFiles(const QString &queue) {
    QStringList files = QDir(cupsDir() + "/out").entryList({queue + ".*"}, QDir::Files, QDir::Name);
    files.removeAll(queue + ".jobs");
    for (QString &f : files) f = cupsDir() + "/out/" + f;
    return files;
}

// Every number pdfinfo or pdftotext -bbox gives of the first page.
QSizeF pageSize(const QString &file) {
    const QRegularExpressionMatch m =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(run("pdfinfo", {file}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The horizontal extent of the words on the page, in points.
std::pair<double, double> wordsExtent(const QString &file) {
    const QString html = run("pdftotext", {"-bbox", file, "-"});
    double left = 1e9, right = 0;
    QRegularExpression word("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        left = std::min(left, m.captured(1).toDouble());
        right = std::max(right, m.captured(2).toDouble());
    }
    return {left, right};
}

class CupsTest : public LiveDbTest {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            GTEST_SKIP() << "no test CUPS (scripts/test starts one)";
        LiveDbTest::SetUp();
        installSystemPrinters();
    }
    void TearDown() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) return;
        EXPECT_TRUE(printer().waitForPrinting(30000));
        for (const QString &q : queues_) QProcess::execute("lpadmin", {"-x", q});
        // A job left on a deleted queue (a device gone) ends here, and what is told of it is told
        // in this test, not in the next one.
        EXPECT_TRUE(PrintWorker::get().waitFollowed(60000));
        QCoreApplication::processEvents();
        LiveDbTest::TearDown();
    }
    // A queue as scripts/test-cups makes them: raw, a4, roll80, missing or cancel. Its name is new to
    // this run, so that no earlier job shows.
    QString addQueue(const QString &stem, const QString &kind) {
        static int n = 0;
        const QString name =
            QStringLiteral("%1-%2-%3").arg(stem).arg(QCoreApplication::applicationPid()).arg(++n);
        const QString dir = cupsDir();
        QStringList args{"-p", name, "-E"};
        if (kind == "missing" || kind == "cancel")
            args << "-v"
                 << "capture:" + dir + "/out/" + kind + "-" + name << "-P" << dir + "/ppd/a4.ppd";
        else
            args << "-v"
                 << "capture:" + dir + "/out/" + name;
        if (kind == "a4" || kind == "roll80") args << "-P" << dir + "/ppd/" + kind + ".ppd";
        run("lpadmin", args);
        queues_ << name;
        EXPECT_TRUE(printer().refreshPrinters(10000));
        return name;
    }
    static void printPaper(const QString &queue, const PaperName &paper, const QStringList &lines) {
        Printer &p = printer();
        ASSERT_TRUE(p.selectByName(queue)) << queue.toStdString();
        p.setPaper(paper);
        for (const QString &l : lines) p.printLine(l);
        ASSERT_TRUE(p.endDoc()) << p.errorString().toStdString();
    }
    QStringList queues_;
};
}  // namespace

// Each paper is one job titled by the paper; a roll paper on a roll queue is as wide as the roll and
// its longest line inside the printable width; on a sheet queue it takes the queue's sheet.
TEST_F(CupsTest, PapersAreJobsTitledByThePaperOnTheQueuesPaper) {
    constexpr double mm = 72 / 25.4;
    const QString roll = addQueue("rolo", "roll80");
    const QString sheet = addQueue("folha", "a4");
    const QString longest = QString(62, 'X');  // wider than 72 mm at 10 pt
    struct Case {
        QString queue;
        PaperName paper;
        double width, height;  // 0: as long as the paper
    };
    const Case cases[] = {
        {roll, {PaperRole::Kitchen, "pedido-118"}, 80 * mm, 0},
        {roll, {PaperRole::Receipt, "comanda-12"}, 80 * mm, 0},
        {sheet, {PaperRole::Kitchen, "pedido-119"}, 595, 842},
        {sheet, {PaperRole::Report, "fechamento"}, 595, 842},
    };
    for (const Case &c : cases) printPaper(c.queue, c.paper, {longest, "1 X-BURGUER", "fim"});
    ASSERT_TRUE(printer().waitForPrinting(30000));
    ASSERT_TRUE(
        waitUntil([&] { return jobTitles(roll).size() == 2 && jobTitles(sheet).size() == 2; }, 20000));
    EXPECT_EQ(jobTitles(roll), QStringList({"cozinha-pedido-118", "recibo-comanda-12"}));
    EXPECT_EQ(jobTitles(sheet), QStringList({"cozinha-pedido-119", "relatorio-fechamento"}));

    const QStringList files = jobFiles(roll) + jobFiles(sheet);
    ASSERT_EQ(files.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(Paper::title(c.paper).toStdString());
        const QSizeF page = pageSize(files[i]);
        EXPECT_NEAR(page.width(), c.width, 1);
        if (c.height > 0) {
            EXPECT_NEAR(page.height(), c.height, 1);
        } else {
            EXPECT_LT(page.height(), 40 * mm);
        }
        const auto [left, right] = wordsExtent(files[i]);
        EXPECT_GE(left, 3.9 * mm);
        EXPECT_LE(right, c.width - 3.9 * mm + 0.5);  // pdftotext's boxes pass the advance a little
        if (c.height == 0) {
            EXPECT_GT(right, c.width - 5 * mm);  // fitted to the width, not shrunk further
        }
    }
}

// A queue that stopped accepting, and a device that cancels its jobs: the caller has its answer at once, the
// failure is told through the print events, and nothing is sent again later.
TEST_F(CupsTest, RefusedAndCancelledJobsAreToldAndNeverSentTwice) {
    QSignalSpy failed(&printEvents(), &PrintEvents::jobFailed);
    const QString refusing = addQueue("recusa", "raw");
    const QString cancelling = addQueue("cancela", "cancel");
    run("cupsreject", {refusing});  // the list in memory still says it accepts
    printPaper(refusing, {PaperRole::Kitchen, "pedido-1"}, {"1 AGUA"});
    printPaper(cancelling, {PaperRole::Bar, "pedido-2"}, {"1 CAIPIRINHA"});
    // What was said of this test's queues: "<queue> <title> motivo" (a reason given).
    const auto said = [&] {
        QStringList out;
        for (const QList<QVariant> &f : failed)
            if (QStringList({refusing, cancelling}).contains(f[1].toString()))
                out << f[1].toString() + " " + Paper::title(f[0].value<PaperName>()) + " " +
                           (f[2].value<PaperOutcome>().reason.isEmpty() ? "" : "motivo");
        out.sort();
        return out;
    };
    ASSERT_TRUE(waitUntil([&] { return said().size() >= 2; }, 30000)) << said().join(", ").toStdString();
    EXPECT_EQ(said(),
              QStringList({cancelling + " bar-pedido-2 motivo", refusing + " cozinha-pedido-1 motivo"}));

    // CUPS says, not the list in memory: once it accepts again, the next paper prints on it.
    run("cupsaccept", {refusing});
    printPaper(refusing, {PaperRole::Kitchen, "pedido-3"}, {"3 AGUA"});
    ASSERT_TRUE(printer().waitForPrinting(30000));
    ASSERT_TRUE(waitUntil([&] { return !jobTitles(refusing).isEmpty(); }, 20000));
    runEventsFor(1500);  // the worker looks at its jobs once more
    EXPECT_EQ(jobTitles(refusing), QStringList("cozinha-pedido-3"));
    EXPECT_TRUE(jobFiles(cancelling).isEmpty());
    EXPECT_EQ(said().size(), 2);
}

// A paused queue holds its jobs: its trouble is told once, and that it prints again once it does;
// the held job prints once.
TEST_F(CupsTest, AQueueThatHoldsItsJobsIsToldUntilItPrintsAgain) {
    QSignalSpy trouble(&printEvents(), &PrintEvents::queueTrouble);
    QSignalSpy fine(&printEvents(), &PrintEvents::queueFine);
    const QString queue = addQueue("pausada", "roll80");
    run("cupsdisable", {queue});
    printPaper(queue, {PaperRole::Kitchen, "pedido-5"}, {"1 AGUA"});
    // What was said of this queue.
    const auto of = [&](const QSignalSpy &spy) {
        QStringList out;
        for (const QList<QVariant> &s : spy)
            if (s[0].toString() == queue) out << (s.size() > 1 ? s[1].toString() : QString("fine"));
        return out;
    };
    ASSERT_TRUE(waitUntil([&] { return !of(trouble).isEmpty(); }, 30000));
    EXPECT_TRUE(of(trouble).first().contains("pausada")) << of(trouble).first().toStdString();
    EXPECT_TRUE(of(fine).isEmpty());

    runEventsFor(2500);  // looked at again: still the same trouble
    run("cupsenable", {queue});
    ASSERT_TRUE(waitUntil([&] { return !of(fine).isEmpty(); }, 30000));
    EXPECT_EQ(of(trouble).size(), 1);  // told once, not at every look
    ASSERT_TRUE(waitUntil([&] { return !jobTitles(queue).isEmpty(); }, 20000));
    EXPECT_EQ(jobTitles(queue), QStringList("cozinha-pedido-5"));
}

// A device gone: CUPS keeps the job and retries it, the queue looks idle; the job's wait is told as
// the queue's trouble.
TEST_F(CupsTest, AQueueWhoseDeviceIsGoneIsTold) {
    QSignalSpy trouble(&printEvents(), &PrintEvents::queueTrouble);
    const QString queue = addQueue("sumida", "missing");
    printPaper(queue, {PaperRole::Kitchen, "pedido-6"}, {"1 AGUA"});
    const auto told = [&] {
        for (const QList<QVariant> &s : trouble)
            if (s[0].toString() == queue) return s[1].toString();
        return QString();
    };
    ASSERT_TRUE(waitUntil([&] { return !told().isEmpty(); }, 30000));
    EXPECT_TRUE(told().contains("device not found")) << told().toStdString();
}

// A scheduler that stops answering holds no caller: papers are taken at once and come out
// afterwards, in order, each once. The scheduler is one of the test's own: the shared one must keep
// answering the other test programs.
TEST_F(CupsTest, AStoppedSchedulerNeverHoldsTheCaller) {
    OwnCups cups;
    ASSERT_TRUE(cups.start());
    const QString queue = cups.add("parado", "roll80");
    // What a program's first paper does once (its fonts: seconds under the sanitizers on a loaded
    // machine) is done before the pause.
    printPaper(queue, {PaperRole::Kitchen, "pedido-0"}, {"1 AGUA", "fim"});
    ASSERT_TRUE(printer().waitForPrinting(60000));
    // A request held by the stopped server would hold the caller 20 s; the caller's bound is half of
    // that, which no load reaches.
    constexpr int hold = 20000;
    CupsConnection::setTimeoutMs(hold);
    ASSERT_TRUE(cups.pause());
    QStringList titles{"cozinha-pedido-0"};
    qint64 slowest = 0;
    for (int i = 1; i <= 6; ++i) {
        QElapsedTimer t;
        t.start();
        printPaper(queue, {PaperRole::Kitchen, QStringLiteral("pedido-%1").arg(i)}, {"1 AGUA", "fim"});
        (void)printer().printerNames();
        slowest = std::max(slowest, t.elapsed());
        titles << QStringLiteral("cozinha-pedido-%1").arg(i);
        QThread::msleep(300);
    }
    EXPECT_LT(slowest, hold / 2);
    EXPECT_FALSE(printer().waitForPrinting(100));  // the worker is held, not the caller
    cups.resume();
    ASSERT_TRUE(printer().waitForPrinting(60000));
    ASSERT_TRUE(waitUntil([&] { return cups.jobTitles(queue).size() >= 7; }, 30000));
    runEventsFor(500);
    EXPECT_EQ(cups.jobTitles(queue), titles);
}

// The operator log on a system printer: lines gathered and sent together at a pause, not a job a
// line.
TEST_F(CupsTest, LogLinesOnAQueueGoOutTogether) {
    const QString queue = addQueue("geral", "roll80");
    const int index = int(printer().printerNames().indexOf(queue));
    ASSERT_GE(index, 0);
    // By name, as the settings window stores it: other test programs add and remove queues on the
    // same scheduler, so a position in the list names another queue soon after.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::General).enabled, 1},
                                        {Barco::role(PrinterRole::General).deviceName, queue},
                                        {Barco::role(PrinterRole::General).index, QString::number(index)}}));
    LogPdf::shared().setWait(200);
    for (int i = 0; i < 50; ++i) {
        OperatorLog::logimp(QStringLiteral("14:05 linha %1").arg(i));
        if (i % 20 == 19) runEventsFor(400);  // two pauses
    }
    ASSERT_TRUE(waitUntil([] { return !LogPdf::shared().pending(); }, 10000));
    ASSERT_TRUE(printer().waitForPrinting(30000));
    ASSERT_TRUE(waitUntil([&] { return jobTitles(queue).size() >= 3; }, 20000));
    runEventsFor(500);
    EXPECT_EQ(jobTitles(queue), QStringList({"log-dia", "log-dia", "log-dia"}));
    QString text;
    for (const QString &f : jobFiles(queue)) text += run("pdftotext", {f, "-"});
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(text.contains(QStringLiteral("linha %1\n").arg(i))) << i;
}

// The day's log PDF is laid out and written by the print worker, from what the text file holds
// then: the thread that called for it goes on while the worker is busy.
TEST_F(CupsTest, TheDaysLogPdfIsRenderedOffTheCallersThread) {
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::General).enabled, 1},
                                        {Barco::role(PrinterRole::General).index, QString()}}));
    ASSERT_TRUE(printer().selectByName(Printer::pdfPrinterName));
    std::atomic<bool> release = false;
    std::atomic<bool> held = false;
    printer().driver()->post([&] {
        held = true;
        while (!release) QThread::msleep(5);
    });
    ASSERT_TRUE(waitUntil([&] { return held.load(); }));
    const QString day = LogPdf::today();
    for (int i = 0; i < 30; ++i) OperatorLog::logimp(QStringLiteral("14:05 linha %1").arg(i));
    LogPdf::shared().render();
    EXPECT_FALSE(LogPdf::shared().pending());
    EXPECT_FALSE(QFile::exists(LogPdf::pdfFile(day)));  // handed over, not drawn here
    OperatorLog::logimp("14:06 depois");                // in the file before the worker reads it
    release = true;
    ASSERT_TRUE(printer().waitForPrinting(30000));
    const QString text = run("pdftotext", {LogPdf::pdfFile(day), "-"});
    EXPECT_TRUE(text.contains("14:05 linha 0\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("14:05 linha 29\n"));
    EXPECT_TRUE(text.contains("14:06 depois"));
}
