#include "support/own_cups.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "platform/printer.h"
#include "platform/printing/cupsconnection.h"
#include "platform/printing/printworker.h"
#include "platform/printing/queuelist.h"
#include "platform/printing/systemprinters.h"
#include "platform/textfile.h"

namespace {
const QString script = QStringLiteral(PDV_SOURCE_DIR "/scripts/test-cups");

// The script's exit code (-1: it did not end within a minute); what it said of a failure in *why.
int runScript(const QStringList &args, const QString &dir, QString *out = nullptr,
              std::string *why = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!dir.isEmpty()) env.insert(QStringLiteral("PDV_TEST_CUPS_DIR"), dir);
    p.setProcessEnvironment(env);
    p.start(script, args);
    const bool ended = p.waitForFinished(60000);
    if (why)
        *why = "test-cups " + args.join(' ').toStdString() + ": " +
               (ended ? p.readAllStandardError().toStdString() : std::string("no end within a minute"));
    if (!ended) return -1;
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitCode();
}
}  // namespace

OwnCups::~OwnCups() {
    stop();
}

bool OwnCups::start() {
    QString out;
    std::string why;
    if (runScript({QStringLiteral("start")}, {}, &out, &why) != 0) {
        ADD_FAILURE() << why;
        return false;
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("PDV_TEST_CUPS_DIR='([^']+)'")).match(out);
    if (!m.hasMatch()) return false;
    dir_ = m.captured(1);
    // Jobs an earlier test left on the shared scheduler are followed to their end there: asked of
    // this one, they would be taken for jobs it forgot.
    EXPECT_TRUE(PrintWorker::get().waitFollowed(60000)) << "the print worker still holds papers or jobs";
    CupsConnection::setServer(dir_ + QStringLiteral("/cups.sock"));
    // A new scheduler on a loaded machine may take seconds over its first answer: the first read of
    // its list has the program's own bound; the tests' short one holds from then on.
    CupsConnection::setTimeoutMs(15000);
    PrintWorker::setSilentAfterMs(1000);
    QueueList::setIntervalMs(200);
    installSystemPrinters();
    const bool read = printer().refreshPrinters(60000);
    EXPECT_TRUE(read) << "the printer list: " << printer().driver()->listTrouble().toStdString();
    CupsConnection::setTimeoutMs(1500);
    return read;
}

void OwnCups::stop() {
    if (dir_.isEmpty()) return;
    resume();
    if (pid() == 0) (void)restart();  // killed by the test: what it held goes out first
    EXPECT_TRUE(PrintWorker::get().waitFollowed(60000)) << "the print worker still holds papers or jobs";
    CupsConnection::setServer({});
    CupsConnection::setTimeoutMs(15000);
    PrintWorker::setSilentAfterMs(15000);
    PrintWorker::setMaxWaiting(PrintWorker::kMaxWaiting);
    QueueList::setIntervalMs(3000);
    (void)printer().refreshPrinters(10000);
    runScript({QStringLiteral("stop"), dir_}, {});
    dir_.clear();
}

void OwnCups::abandon() {
    if (dir_.isEmpty()) return;
    runScript({QStringLiteral("stop"), dir_}, {});
    dir_.clear();
}

QString OwnCups::add(const QString &name, const QString &kind) {
    std::string why;
    EXPECT_EQ(runScript({QStringLiteral("add"), name, kind}, dir_, nullptr, &why), 0) << why;
    EXPECT_TRUE(printer().refreshPrinters(10000));
    return name;
}

int OwnCups::pid() const {
    QFile f(dir_ + QStringLiteral("/server.pid"));
    const int pid = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
    // Only while that number is still this scheduler: a killed one's may have gone to another
    // process (a test program's, even), and 0 would signal the whole process group.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (pid <= 0 || !cmdline.open(QIODevice::ReadOnly)) return 0;
    return cmdline.readAll().contains((dir_ + QStringLiteral("/cupsd.conf")).toLocal8Bit()) ? pid : 0;
}

void OwnCups::signal(int sig) const {
    if (const int p = pid(); p > 0) ::kill(p, sig);
}

void OwnCups::pause() const {
    signal(SIGSTOP);
}

void OwnCups::resume() const {
    signal(SIGCONT);
}

void OwnCups::kill() const {
    signal(SIGKILL);
}

bool OwnCups::restart() {
    std::string why;
    const bool restarted = runScript({QStringLiteral("restart"), dir_}, dir_, nullptr, &why) == 0;
    if (!restarted) ADD_FAILURE() << why;
    return restarted;
}

QString OwnCups::run(const QString &program, const QStringList &args) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), dir_ + QStringLiteral("/cups.sock"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList OwnCups::jobTitles(const QString &queue) const {
    QStringList titles;
    for (const QString &line :
         TextFile::readLines(dir_ + QStringLiteral("/out/") + queue + QStringLiteral(".jobs")))
        if (!line.isEmpty()) titles << line.section(QLatin1Char(' '), 1);
    return titles;
}

int OwnCups::pendingJob(const QString &queue, const QString &title) const {
    http_t *http = httpConnect2((dir_ + QStringLiteral("/cups.sock")).toUtf8().constData(), ippPort(),
                                nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
    if (!http) return 0;
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    int id = 0;
    for (int i = 0; i < n; ++i)
        if (QString::fromUtf8(jobs[i].title) == title) id = jobs[i].id;
    cupsFreeJobs(n, jobs);
    httpClose(http);
    return id;
}

QStringList OwnCups::jobFiles(const QString &queue) const {
    const QString out = dir_ + QStringLiteral("/out/");
    QStringList files = QDir(out).entryList({queue + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    files.removeAll(queue + QStringLiteral(".jobs"));
    // A job still being written by the device is not a job yet.
    files.removeIf([](const QString &f) { return f.endsWith(QStringLiteral(".part")); });
    for (QString &f : files) f = out + f;
    return files;
}
