#include "platform/printing/systemprinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <optional>

#include "platform/dataroot.h"
#include "platform/paperoutcomes.h"
#include "platform/printevents.h"
#include "platform/printing/cupsconnection.h"
#include "platform/printing/printworker.h"
#include "platform/printing/queuelist.h"
#include "platform/printing/unprintedlist.h"

namespace {
// Whether nameUnprinted has named the papers left: a paper refused after it is named on its own.
std::atomic<bool> unprintedNamed{false};

// A paper handed once the printing has stopped: refused, and named as the papers left are. Until
// nameUnprinted it is among them (PrintWorker::left); after, it is named here, in pdv.log and the
// list, and in the operator log unless it is the operator log's own paper or comes while a name is
// being told there: the log's lines may go to a printer, and would be one more such paper.
void nameRefused(const PaperName &paper) {
    if (!unprintedNamed) return;
    const QString name = Paper::described(paper);
    qCWarning(lcPrinting).noquote() << "exit: not printed:" << name
                                    << "(handed once the printing had stopped)";
    (void)UnprintedList::keep(PrintWorker::get().left());
    static thread_local bool telling = false;
    if (telling || paper.role == PaperRole::Log) return;
    telling = true;
    printEvents().reportLeftAtExit({name}, {});
    telling = false;
}

// A document recorded page by page on the caller's thread and handed to the worker at its end.
class RecordedBackend : public PrintBackend {
  public:
    explicit RecordedBackend(PaperJob job) : job_(std::move(job)) {}
    bool begin(QString *) override {
        job_.doc.pages.resize(1);
        return true;
    }
    QSizeF pageSize() const override { return job_.doc.layout.printableTwips(); }
    void draw(const PrintItem &item) override { job_.doc.pages.last().append(item); }
    void newPage() override { job_.doc.pages.append(QList<PrintItem>()); }
    bool end(quint64 ticket, QString *error) override {
        job_.ticket = ticket;
        const PaperName paper = job_.doc.paper;
        const QString reserved = job_.replaces.isEmpty() ? job_.file : QString();
        if (PrintWorker::get().hand(std::move(job_), error)) return true;
        if (!reserved.isEmpty()) QFile::remove(reserved);  // reserved by open(), never written
        if (PrintWorker::get().parkAsked()) nameRefused(paper);
        return false;
    }

  private:
    PaperJob job_;
};

// A new file under impressoes/, named by the time and the paper, reserved by creating it, so that two
// documents of the same second do not overwrite each other.
QString reservePdfFile(const PaperName &paper, QString *error) {
    const QString folder = DataRoot::file(QStringLiteral("impressoes"));
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return {};
    }
    const QString name = Paper::pdfFileName(QDateTime::currentDateTime(), paper);
    const QString stem = QDir(folder).filePath(name.chopped(4));
    for (int n = 0; n < 1000; ++n) {
        const QString path =
            n == 0 ? stem + QStringLiteral(".pdf") : QStringLiteral("%1-%2.pdf").arg(stem).arg(n + 1);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (!file.exists()) break;  // not a name clash: the folder cannot be written
    }
    *error = QStringLiteral("cannot create a file in %1").arg(folder);
    return {};
}
}  // namespace

QStringList SystemPrinters::systemPrinters() const {
    QStringList names;
    for (const QueueInfo &q : QueueList::get().queues()) names << q.name;
    names.removeAll(Printer::pdfPrinterName);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString SystemPrinters::defaultPrinter() const {
    return QueueList::get().defaultName();
}

PrinterPresence SystemPrinters::presence(const QString &name) const {
    const QueueList &list = QueueList::get();
    if (list.status() == QueueList::Status::NotRead) return PrinterPresence::Unknown;
    return list.queue(name) ? PrinterPresence::Present : PrinterPresence::Absent;
}

QString SystemPrinters::listTrouble() const {
    return QueueList::get().trouble();
}

quint64 SystemPrinters::listReadsEnded() const {
    return QueueList::get().readsEnded();
}

quint64 SystemPrinters::listReadsAsked() const {
    return QueueList::get().readsAsked();
}

std::unique_ptr<PrintBackend> SystemPrinters::open(const QString &printerName, const PaperName &paper,
                                                   QString *error) {
    PaperJob job;
    job.doc.paper = paper;
    if (printerName == Printer::pdfPrinterName) {
        job.file = reservePdfFile(paper, error);
        if (job.file.isEmpty()) return nullptr;
        job.doc.layout = PaperLayouts::forPdf(paper);
        return std::make_unique<RecordedBackend>(std::move(job));
    }
    // A queue the list lacks was selected knowingly: the worker keeps the paper until it is back.
    job.queue = printerName;
    const std::optional<QueueInfo> q = QueueList::get().queue(printerName);
    job.doc.layout = PaperLayouts::forQueue(q ? q->media : std::nullopt, paper);
    return std::make_unique<RecordedBackend>(std::move(job));
}

std::unique_ptr<PrintBackend> SystemPrinters::openPdfFile(const QString &path, const PaperName &paper,
                                                          QString *error) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
        return nullptr;
    }
    PaperJob job;
    job.doc.paper = paper;
    job.file = path + QStringLiteral(".part");
    job.replaces = path;
    job.doc.layout = PaperLayouts::forPdf(paper);
    return std::make_unique<RecordedBackend>(std::move(job));
}

bool SystemPrinters::refresh(int waitMs) {
    if (waitMs <= 0) {
        QueueList::get().requestRead();
        return true;
    }
    return QueueList::get().readNow(waitMs);
}

void SystemPrinters::watchList(bool on) {
    QueueList::get().setWatching(on);
}

bool SystemPrinters::isRaw(const QString &name) const {
    const std::optional<QueueInfo> q = QueueList::get().queue(name);
    return q && q->raw;
}

PrinterDriver::Holds SystemPrinters::holds(const QString &name) const {
    const std::optional<QueueInfo> q = QueueList::get().queue(name);
    if (!q) return {};
    return {q->state == IPP_PSTATE_STOPPED, !q->accepting};
}

PapersLeft SystemPrinters::papersLeft() const {
    return PrintWorker::get().left();
}

void SystemPrinters::post(std::function<void()> task) {
    PaperJob job;
    job.task = std::move(task);
    QString error;
    // Refused only once the printing has stopped.
    if (!PrintWorker::get().hand(std::move(job), &error))
        qCWarning(lcPrinting).noquote() << "exit: a drawing handed once the printing had stopped is not done";
}

void SystemPrinters::redirectWaiting(const QString &from, const QString &to, const QString &printerRole) {
    PrintWorker::get().redirect(
        from, to == Printer::pdfPrinterName ? QString() : to, printerRole,
        [](const PaperName &paper, QString *error) { return reservePdfFile(paper, error); });
}

QList<PaperName> SystemPrinters::absentPapers(const QString &printer) const {
    return PrintWorker::get().absentPapers(printer);
}

bool SystemPrinters::waitIdle(int ms) {
    return PrintWorker::get().waitIdle(ms);
}

bool SystemPrinters::waitSettled(int ms) {
    return PrintWorker::get().waitSettled(ms);
}

bool SystemPrinters::stopping() const {
    return PrintWorker::get().drawingStops();
}

std::unique_ptr<PrinterDriver> SystemPrinters::share() {
    return std::make_unique<SystemPrinters>();  // the list and the worker are the program's one
}

void installSystemPrinters() {
    (void)printEvents();  // the hubs live on the application's thread
    (void)PaperOutcomes::outcome(0);
    (void)QueueList::get().readNow(1000);
    printer().setDriver(std::make_unique<SystemPrinters>());
}

namespace {
QMutex deadlineMutex;
std::optional<QDeadlineTimer> exitDeadline;
int threadsLeaveMs = kExitThreadsLeaveMs;  // the bound's last part, the print threads' own

int exitThreadsLeaveMs() {
    QMutexLocker lock(&deadlineMutex);
    return threadsLeaveMs;
}
}  // namespace

QDeadlineTimer exitPrintingDeadline() {
    QMutexLocker lock(&deadlineMutex);
    if (!exitDeadline) exitDeadline = QDeadlineTimer(kExitPrintingWaitMs);
    return *exitDeadline;
}

void restartExitPrintingDeadline(int ms, int threadsLeave) {
    QMutexLocker lock(&deadlineMutex);
    exitDeadline = QDeadlineTimer(ms);
    threadsLeaveMs = threadsLeave;
}

bool waitForPrintWorker(QDeadlineTimer deadline, const std::function<void(const PapersLeft &left)> &tick) {
    PrinterDriver *driver = printer().driver();
    bool idle = driver->waitSettled(0);
    while (!idle && !deadline.hasExpired()) {
        if (tick) tick(driver->papersLeft());
        idle = driver->waitSettled(int(std::min<qint64>(100, deadline.remainingTime())));
    }
    return idle;
}

void listUnprinted() {
    (void)UnprintedList::keep(printer().driver()->papersLeft());
}

bool finishPrinting(const std::function<void(const PapersLeft &left)> &tick) {
    const QDeadlineTimer deadline = exitPrintingDeadline() - exitThreadsLeaveMs();
    printer().finish(0);  // what is still open is handed over
    const bool done = waitForPrintWorker(deadline, [&tick](const PapersLeft &left) {
        (void)UnprintedList::keep(left);
        if (tick) tick(left);
    });
    listUnprinted();
    return done;
}

namespace {
std::atomic<bool> threadsLeftRunning{false};
}  // namespace

bool stopPrinting() {
    CupsConnection::endAll();
    // Both are told at once, so that each has the whole of what is left to leave in.
    (void)PrintWorker::get().park(0);
    (void)QueueList::get().park(0);
    const auto left = [] { return int(std::max<qint64>(exitPrintingDeadline().remainingTime(), 0)); };
    bool stopped = true;
    if (!PrintWorker::get().park(left())) {
        qCWarning(lcPrinting).noquote() << "exit: the print worker has not stopped";
        stopped = false;
    }
    if (!QueueList::get().park(left())) {
        qCWarning(lcPrinting).noquote() << "exit: the printer list reader has not stopped";
        stopped = false;
    }
    threadsLeftRunning = !stopped;
    return stopped;
}

bool printThreadsLeftRunning() {
    return threadsLeftRunning;
}

bool printThreadsStarted() {
    return PrintWorker::made() || QueueList::made();
}

PapersLeft nameUnprinted() {
    // The papers the print threads reported failed before they stopped, whose word has not reached
    // this thread yet: a paper refused in the wait's last moments is told as in service, once, before
    // the papers left are named.
    if (printEvents().thread() == QThread::currentThread()) printEvents().tellJobFailures();
    unprintedNamed = true;
    const PapersLeft left = printer().driver()->papersLeft();
    if (!left.waiting.isEmpty())
        qCWarning(lcPrinting).noquote() << "exit: not printed:" << left.waiting.join(QStringLiteral(", "));
    if (!left.unconfirmed.isEmpty())
        qCWarning(lcPrinting).noquote() << "exit: not confirmed, check before printing again:"
                                        << left.unconfirmed.join(QStringLiteral(", "));
    (void)UnprintedList::keep(left);
    // Last: the operator log's printer may be handed a paper, refused and named on its own.
    if (!left.isEmpty()) printEvents().reportLeftAtExit(left.waiting, left.unconfirmed);
    return left;
}
