#include "support/own_cups.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <chrono>
#include <string_view>
#include <thread>

#include "platform/printer.h"
#include "platform/printing/cupsconnection.h"
#include "platform/printing/printworker.h"
#include "platform/printing/queuelist.h"
#include "platform/printing/systemprinters.h"
#include "platform/textfile.h"
#include "support/process_state.h"
#include "support/wait.h"

namespace {
const QString scriptPath = QStringLiteral(PDV_SOURCE_DIR "/scripts/test-cups");

// The script's exit code (-1: it did not end within a minute); what it said of a failure in *why.
int runScript(const QStringList &args, const QString &dir, QString *out = nullptr,
              std::string *why = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!dir.isEmpty()) env.insert(QStringLiteral("PDV_TEST_CUPS_DIR"), dir);
    p.setProcessEnvironment(env);
    p.start(scriptPath, args);
    const bool ended = p.waitForFinished(60000);
    if (why)
        *why = "test-cups " + args.join(' ').toStdString() + ": " +
               (ended ? p.readAllStandardError().toStdString() : std::string("no end within a minute"));
    if (!ended) return -1;
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitCode();
}

// The inode of the socket listening on path, from the system's table of local sockets; 0 when none.
quint64 listeningInode(const QString &path) {
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly)) return 0;
    const QByteArray tail = ' ' + path.toLocal8Bit();
    // "Num RefCount Protocol Flags Type St Inode Path": a listening socket's flags are __SO_ACCEPTCON;
    // the connections it took carry its path too.
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8 && fields[3] == "00010000" && line.endsWith(tail))
            return fields[6].toULongLong();
    }
    return 0;
}

// Whether the process has that socket among its open files.
bool holdsSocket(int pid, quint64 inode) {
    if (inode == 0) return false;
    const QByteArray socket = "socket:[" + QByteArray::number(inode) + ']';
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64];
        const ssize_t n = ::readlink(QFile::encodeName(fds + '/' + fd).constData(), target, sizeof target);
        if (n > 0 && QByteArray(target, n) == socket) return true;
    }
    return false;
}

// Waits, polling /proc, until the process is in one of the states or gone (*seen is 0); false
// after a minute.
bool waitForState(int pid, std::string_view states, char *seen) {
    const QDeadlineTimer deadline(kMustHappenMs);
    while ((*seen = processState(pid)) != 0 && states.find(*seen) == std::string_view::npos) {
        if (deadline.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
}  // namespace

QString OwnCups::script() {
    return scriptPath;
}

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

int OwnCups::signal(int sig) const {
    const int p = pid();
    if (p > 0) ::kill(p, sig);
    return p;
}

bool OwnCups::pause() const {
    const int p = signal(SIGSTOP);
    if (p == 0) {
        ADD_FAILURE() << "no scheduler to stop on " << dir_.toStdString();
        return false;
    }
    // The stop takes effect when the process next runs, which a loaded machine may put off. A
    // process that ends meanwhile is not waited for.
    char seen = 0;
    if (!waitForState(p, "TZ", &seen) || seen != 'T') {
        ADD_FAILURE() << "the scheduler " << p << " was not seen stopped (state '" << (seen ? seen : '-')
                      << "')";
        return false;
    }
    // The stopped process is the one the requests to its socket go to.
    if (!holdsSocket(p, listeningInode(dir_ + QStringLiteral("/cups.sock")))) {
        ADD_FAILURE() << "the stopped scheduler " << p << " is not the one listening on "
                      << dir_.toStdString() << "/cups.sock";
        return false;
    }
    return true;
}

void OwnCups::resume() const {
    signal(SIGCONT);
}

bool OwnCups::kill() const {
    const int p = signal(SIGKILL);
    if (p == 0) {
        ADD_FAILURE() << "no scheduler to kill on " << dir_.toStdString();
        return false;
    }
    // Its files, the socket among them, are closed once it is a zombie or gone: from then on a
    // connection is refused.
    char seen = 0;
    if (!waitForState(p, "ZX", &seen)) {
        ADD_FAILURE() << "the killed scheduler " << p << " has not ended (state '" << seen << "')";
        return false;
    }
    return true;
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
