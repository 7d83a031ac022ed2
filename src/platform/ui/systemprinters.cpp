#include "platform/ui/systemprinters.h"

#include <cups/cups.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/dataroot.h"
#include "platform/printevents.h"

namespace {
constexpr double kTwipsPerMm = 1440 / 25.4;
constexpr int kFollowEveryMs = 1000;  // how often jobs out and troubled queues are looked at
// The margins of an A4 sheet on "PDF", as its documents have always had them.
constexpr double kSheetMarginMm = 10;

// The paper a document is drawn on, in mm.
struct Layout {
    bool roll = false;  // as wide as widthMm, as long as the paper
    double widthMm = 210, lengthMm = 297;
    QMarginsF marginsMm;  // left, top, right, bottom

    QSizeF printableTwips() const {
        const double width = (widthMm - marginsMm.left() - marginsMm.right()) * kTwipsPerMm;
        // A roll has no page to break: its page ends where its paper does.
        if (roll) return {width, 1e9};
        return {width, (lengthMm - marginsMm.top() - marginsMm.bottom()) * kTwipsPerMm};
    }
};

Layout rollLayout(double widthMm, QMarginsF margins) {
    // A queue that gives its roll no margins prints from the edge: keep the "PDF" roll's.
    if (margins.left() <= 0 && margins.right() <= 0)
        margins =
            QMarginsF(Paper::rollMarginMm, Paper::rollMarginMm, Paper::rollMarginMm, Paper::rollMarginMm);
    return Layout{true, widthMm, 0, margins};
}

Layout a4Layout() {
    const double m = kSheetMarginMm;
    return Layout{false, 210, 297, QMarginsF(m, m, m, m)};
}

// A queue that gives its sheet no margins: those of a "PDF" sheet.
Layout sheetLayout(Layout media) {
    if (media.marginsMm.isNull()) {
        const double m = kSheetMarginMm;
        media.marginsMm = QMarginsF(m, m, m, m);
    }
    return media;
}

// One queue of the list, as CUPS last said.
struct Queue {
    QString name;
    std::optional<Layout> media;  // its default paper; none when CUPS gives none (a raw queue)
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QStringList reasons;
    QString message;  // printer-state-message

    // Why the queue holds its jobs, in the operator's words; empty when it prints.
    QString trouble() const {
        QStringList why;
        const auto has = [this](const char *word) {
            const QString w = QString::fromLatin1(word);
            return std::any_of(reasons.cbegin(), reasons.cend(), [&](const QString &r) {
                return r == w || r == w + QStringLiteral("-error") || r == w + QStringLiteral("-report");
            });
        };
        if (state == IPP_PSTATE_STOPPED || has("paused")) why << QStringLiteral("pausada");
        if (has("offline")) why << QStringLiteral("desligada");
        if (has("connecting-to-device")) why << QStringLiteral("sem conexão com o dispositivo");
        if (has("media-empty") || has("media-needed")) why << QStringLiteral("sem papel");
        if (has("media-jam")) why << QStringLiteral("papel preso");
        if (has("door-open") || has("cover-open")) why << QStringLiteral("tampa aberta");
        if (why.isEmpty()) return {};
        QString text = why.join(QStringLiteral(", "));
        if (!message.isEmpty()) text += QStringLiteral(" (") + message + QLatin1Char(')');
        return text;
    }
};

QString cupsError() {
    return QString::fromUtf8(cupsLastErrorString());
}

// What CUPS says of its queues now. False when CUPS did not answer (the list is then kept).
bool readQueues(QList<Queue> *queues, QString *def) {
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
        cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        cupsFreeDests(count, dests);
        return false;
    }
    queues->clear();
    def->clear();
    for (int i = 0; i < count; ++i) {
        cups_dest_t *dest = &dests[i];
        if (dest->instance) continue;
        Queue q;
        q.name = QString::fromUtf8(dest->name);
        const auto option = [dest](const char *name) {
            return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
        };
        if (const QString s = option("printer-state"); !s.isEmpty()) q.state = s.toInt();
        q.accepting = option("printer-is-accepting-jobs") != QLatin1String("false");
        q.reasons = option("printer-state-reasons").split(QLatin1Char(','), Qt::SkipEmptyParts);
        q.reasons.removeAll(QStringLiteral("none"));
        q.message = option("printer-state-message");
        if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            cups_size_t size{};
            if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) && size.width > 0 &&
                size.length > 0) {
                const QMarginsF margins(size.left / 100.0, size.top / 100.0, size.right / 100.0,
                                        size.bottom / 100.0);
                q.media = Layout{false, size.width / 100.0, size.length / 100.0, margins};
            }
            cupsFreeDestInfo(info);
        }
        if (dest->is_default) *def = q.name;
        queues->append(q);
    }
    cupsFreeDests(count, dests);
    return true;
}

// The list in memory: read here and there, asked by the caller's thread and by the worker.
class PrinterList {
  public:
    void read() {
        QList<Queue> queues;
        QString def;
        if (!readQueues(&queues, &def)) {
            qCWarning(lcPrinting) << "CUPS did not give its printers:" << cupsError();
            return;
        }
        QMutexLocker lock(&mutex_);
        queues_ = queues;
        default_ = def;
    }
    QList<Queue> queues() const {
        QMutexLocker lock(&mutex_);
        return queues_;
    }
    std::optional<Queue> queue(const QString &name) const {
        QMutexLocker lock(&mutex_);
        for (const Queue &q : queues_)
            if (q.name == name) return q;
        return std::nullopt;
    }
    QString defaultName() const {
        QMutexLocker lock(&mutex_);
        return default_;
    }

  private:
    mutable QMutex mutex_;
    QList<Queue> queues_;
    QString default_;
};

// Draws one of the model's items; coordinates arrive in twips and become device pixels by scale.
void paint(QPainter &painter, const PrintItem &item, double scale) {
    const QPointF at = item.at * scale, to = item.to * scale;
    // One screen pixel wide, as lines and boxes were drawn on screen.
    const QPen pen(Qt::black, Printer::twipsPerPixel * scale);
    switch (item.kind) {
        case PrintItem::Text:
            if (item.text.isEmpty()) return;
            painter.setFont(item.font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(at.x(), at.y() + painter.fontMetrics().ascent()), item.text);
            return;
        case PrintItem::Line:
            painter.setPen(pen);
            painter.drawLine(at, to);
            return;
        case PrintItem::Box:
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(at, to).normalized());
            return;
        case PrintItem::FilledBox:
            painter.fillRect(QRectF(at, to).normalized(), Qt::black);
            return;
        case PrintItem::Picture:
            painter.drawImage(QRectF(at, to).normalized(), item.picture);
            return;
    }
}

// A whole document as the caller drew it, and where it goes.
struct Document {
    QString queue;     // a CUPS queue; empty: a "PDF" file
    QString file;      // the "PDF" file written
    QString replaces;  // the file it takes the place of once written (the day's log)
    PaperName paper;
    Layout layout;
    QList<QList<PrintItem>> pages;
    std::function<void()> task;  // instead of a document: post()

    QString printerName() const { return queue.isEmpty() ? Printer::pdfPrinterName : queue; }
};

// The document as PDF on out. A roll's page is as wide as the roll and as long as its paper: its
// items are drawn smaller where they pass the roll's printing width.
bool render(const Document &doc, QIODevice *out, QString *error) {
    QPdfWriter writer(out);
    writer.setTitle(Paper::title(doc.paper));
    writer.setCreator(QStringLiteral("pdv"));
    const Layout &l = doc.layout;
    double fit = 1;
    if (l.roll) {
        double width = 0, height = 0;
        for (const QList<PrintItem> &page : doc.pages)
            for (const PrintItem &i : page) {
                width = std::max({width, i.at.x(), i.to.x()});
                height = std::max({height, i.at.y(), i.to.y()});
            }
        const double printable = l.printableTwips().width();
        fit = width > printable ? printable / width : 1;
        const double lengthMm = height * fit / kTwipsPerMm + l.marginsMm.top() + l.marginsMm.bottom();
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(l.widthMm, lengthMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    } else {
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(l.widthMm, l.lengthMm), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("cannot render the document");
        return false;
    }
    const double scale = writer.resolution() / 1440.0;
    const double dotsPerMm = writer.resolution() / 25.4;
    for (qsizetype n = 0; n < doc.pages.size(); ++n) {
        if (n > 0) writer.newPage();
        painter.save();
        painter.translate(l.marginsMm.left() * dotsPerMm, l.marginsMm.top() * dotsPerMm);
        painter.scale(fit, fit);
        for (const PrintItem &i : doc.pages[n]) paint(painter, i, scale);
        painter.restore();
    }
    if (!painter.end()) {
        *error = QStringLiteral("cannot render the document");
        return false;
    }
    return true;
}

// A job sent and not yet done.
struct SentJob {
    int id = 0;
    QString queue;
    PaperName paper;
};

// The print worker: one thread, the documents in the order they came. Lives as long as the program.
class Worker {
  public:
    static Worker &get() {
        static Worker *one = new Worker;  // never destroyed: the thread may outlive static objects
        return *one;
    }

    PrinterList &list() { return list_; }

    void hand(Document doc) {
        // Documents drawn are freed here, on the thread that allocated them: freed by the worker,
        // their memory went back to this thread's heap under its lock and out of its fast caches.
        std::vector<Document> done;
        {
            std::lock_guard lock(mutex_);
            todo_.push_back(std::move(doc));
            done.swap(done_);
        }
        wake_.notify_all();
    }

    bool waitIdle(int ms) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return todo_.empty() && !busy_; });
    }

    // At the program's end: the worker stops looking at jobs and takes nothing more, so that it
    // is not inside CUPS or Qt while the program's statics go. Waits up to ms for it to stop.
    void park(int ms) {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
        idle_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return parked_; });
    }

    QStringList held() {
        std::lock_guard lock(mutex_);
        QStringList titles;
        for (const Document &d : todo_)
            if (!d.task) titles << Paper::title(d.paper);
        return titles;
    }

  private:
    Worker() : thread_([this] { run(); }) {}

    void run() {
        // Below the thread that answers the terminals: on a busy machine papers wait, replies do not.
        (void)setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
        pthread_setname_np(pthread_self(), "pdv-impressao");  // as ps and top show it
        QElapsedTimer lastLook;
        lastLook.start();
        for (;;) {
            std::optional<Document> doc;
            {
                std::unique_lock lock(mutex_);
                if (stopping_) {
                    parked_ = true;
                    idle_.notify_all();
                    wake_.wait(lock, [] { return false; });
                }
                const bool watching = !sent_.isEmpty() || !troubled_.isEmpty();
                if (watching)
                    wake_.wait_for(lock, std::chrono::milliseconds(kFollowEveryMs),
                                   [this] { return !todo_.empty() || stopping_; });
                else
                    wake_.wait(lock, [this] { return !todo_.empty() || stopping_; });
                if (stopping_) continue;
                if (!todo_.empty()) {
                    doc = std::move(todo_.front());
                    todo_.pop_front();
                    busy_ = true;
                }
            }
            if (doc) {
                if (doc->task)
                    doc->task();
                else if (doc->queue.isEmpty())
                    writeFile(*doc);
                else
                    send(*doc);
            }
            // After a job, and while jobs are out; at most once a second, however many jobs.
            if (lastLook.elapsed() >= kFollowEveryMs && (doc ? !doc->queue.isEmpty() : true)) {
                look();
                lastLook.restart();
            }
            if (doc) {
                std::lock_guard lock(mutex_);
                busy_ = false;
                if (!doc->task) done_.push_back(std::move(*doc));
            }
            idle_.notify_all();
        }
    }

    static void failed(const PaperName &paper, const QString &printerName, const QString &reason) {
        // pdv.log has it from the receiver of the event, once, in the operator's words.
        qCInfo(lcPrinting).noquote() << "printer" << printerName << ":" << Paper::title(paper)
                                     << "not printed:" << reason;
        printEvents().reportJobFailed(paper, printerName, reason);
    }
    static void failed(const Document &doc, const QString &reason) {
        failed(doc.paper, doc.printerName(), reason);
    }

    void writeFile(const Document &doc) {
        QString error;
        QFile file(doc.file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !render(doc, &file, &error)) {
            if (error.isEmpty()) error = QStringLiteral("cannot write %1").arg(doc.file);
            file.remove();
            failed(doc, error);
            return;
        }
        if (!file.flush() || file.error() != QFileDevice::NoError) {
            file.remove();
            failed(doc, QStringLiteral("cannot write %1").arg(doc.file));
            return;
        }
        file.close();
        // rename() replaces the old file in one step.
        if (!doc.replaces.isEmpty() && std::rename(QFile::encodeName(doc.file).constData(),
                                                   QFile::encodeName(doc.replaces).constData()) != 0) {
            QFile::remove(doc.file);
            failed(doc, QStringLiteral("cannot write %1").arg(doc.replaces));
        }
    }

    // Sends the document as one job. Whatever fails after the job was made cancels it: a job is
    // made once and never sent again, so no paper prints twice.
    void send(const Document &doc) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QString error;
        if (!render(doc, &pdf, &error)) {
            failed(doc, error);
            return;
        }
        const QByteArray queue = doc.queue.toUtf8();
        const QByteArray title = Paper::title(doc.paper).toUtf8();
        const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), title.constData(), 0, nullptr);
        if (id <= 0) {
            failed(doc, cupsError());
            return;
        }
        bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), id, title.constData(),
                                      CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
        sent = sent && cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data().constData(),
                                            size_t(pdf.data().size())) == HTTP_STATUS_CONTINUE;
        const ipp_status_t status =
            sent ? cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) : IPP_STATUS_ERROR_INTERNAL;
        if (!sent || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            const QString reason = cupsError();
            (void)cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), id, 0);
            failed(doc, reason);
            return;
        }
        qCDebug(lcPrinting).noquote() << "printer" << doc.queue << ": job" << id << Paper::title(doc.paper);
        sent_.append(SentJob{id, doc.queue, doc.paper});
    }

    // The list again, then each job out and each queue that holds ours: what ended badly and what
    // stopped or started printing is told.
    void look() {
        list_.read();
        QSet<QString> watched(troubled_.keyBegin(), troubled_.keyEnd());
        QHash<QString, QString> jobTrouble;
        // The queues' active jobs in one request a queue; a job of ours no longer active is asked
        // its end once, and the first active job of a queue (the one printing or retried) whether
        // it waits for its device.
        QHash<QString, QSet<int>> active;
        for (const SentJob &j : sent_) {
            if (active.contains(j.queue)) continue;
            cups_job_t *jobs = nullptr;
            const QByteArray queue = j.queue.toUtf8();
            const int count =
                cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 0, CUPS_WHICHJOBS_ACTIVE);
            // A queue deleted has no jobs; CUPS not answering: next time.
            if (count < 0 && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) return;
            QSet<int> ids;
            for (int n = 0; n < count; ++n) ids.insert(jobs[n].id);
            if (count > 0) cupsFreeJobs(count, jobs);
            active.insert(j.queue, ids);
        }
        QSet<QString> asked;
        for (qsizetype i = 0; i < sent_.size();) {
            const bool out = active.value(sent_[i].queue).contains(sent_[i].id);
            if (out && asked.contains(sent_[i].queue)) {
                watched.insert(sent_[i].queue);
                ++i;
                continue;
            }
            asked.insert(sent_[i].queue);
            QString reason;
            bool waiting = false;
            const ipp_jstate_t state = jobState(sent_[i].id, &reason, &waiting);
            // A job the queue retries for want of its device says so; the queue itself looks idle.
            if (waiting)
                jobTrouble.insert(sent_[i].queue,
                                  QStringLiteral("dispositivo indisponível (%1)").arg(reason));
            if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
                failed(sent_[i].paper, sent_[i].queue, reason);
            if (state >= IPP_JSTATE_CANCELED || state == 0) {
                sent_.removeAt(i);
            } else {
                watched.insert(sent_[i].queue);
                ++i;
            }
        }
        for (const QString &name : watched) {
            // A queue deleted takes its jobs with it: they are told as cancelled.
            const std::optional<Queue> q = list_.queue(name);
            QString trouble = q ? q->trouble() : QString();
            if (trouble.isEmpty()) trouble = jobTrouble.value(name);
            if (!trouble.isEmpty() && troubled_.value(name) != trouble) {
                qCInfo(lcPrinting).noquote() << "printer" << name << "holds its jobs:" << trouble;
                printEvents().reportQueueTrouble(name, trouble);
                troubled_.insert(name, trouble);
            } else if (trouble.isEmpty() && troubled_.remove(name)) {
                qCInfo(lcPrinting).noquote() << "printer" << name << "prints again";
                printEvents().reportQueueFine(name);
            }
        }
    }

    // The job's state (0 when CUPS knows no such job), why it ended where it ended badly, and
    // whether it waits for resources (its device) with why in *reason.
    static ipp_jstate_t jobState(int id, QString *reason, bool *waiting) {
        ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(id).toLatin1();
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        static const char *const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                      wanted);
        ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        ipp_jstate_t state = IPP_JSTATE_PENDING;  // unknown for now: looked at again
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) state = ipp_jstate_t(0);
        if (response) {
            if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
                state = ipp_jstate_t(ippGetInteger(a, 0));
            QStringList why;
            QString message;
            if (ipp_attribute_t *a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
                why << (message = QString::fromUtf8(ippGetString(a, 0, nullptr)));
            if (ipp_attribute_t *a = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
                for (int i = 0; i < ippGetCount(a); ++i)
                    why << QString::fromUtf8(ippGetString(a, i, nullptr));
            why.removeAll(QString());
            why.removeAll(QStringLiteral("none"));
            *waiting = state < IPP_JSTATE_CANCELED && why.contains(QStringLiteral("resources-are-not-ready"));
            if (*waiting) {
                *reason = message.isEmpty() ? QStringLiteral("resources-are-not-ready") : message;
                ippDelete(response);
                return state;
            }
            *reason = why.isEmpty() ? (state == IPP_JSTATE_CANCELED ? QStringLiteral("job cancelled")
                                                                    : QStringLiteral("job aborted"))
                                    : why.join(QStringLiteral(", "));
            ippDelete(response);
        }
        return state;
    }

    PrinterList list_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Document> todo_;
    std::vector<Document> done_;  // drawn, left for hand() to free
    bool busy_ = false;
    bool stopping_ = false, parked_ = false;
    // The worker's own: jobs out, and the queues that hold them and why.
    QList<SentJob> sent_;
    QHash<QString, QString> troubled_;
    std::thread thread_;  // last: starts once the rest is made
};

// A document recorded page by page on the caller's thread and handed to the worker at its end.
class RecordedBackend : public PrintBackend {
  public:
    explicit RecordedBackend(Document doc) : doc_(std::move(doc)) {}
    bool begin(QString *) override {
        doc_.pages.resize(1);
        return true;
    }
    QSizeF pageSize() const override { return doc_.layout.printableTwips(); }
    void draw(const PrintItem &item) override { doc_.pages.last().append(item); }
    void newPage() override { doc_.pages.append(QList<PrintItem>()); }
    bool end(QString *) override {
        Worker::get().hand(std::move(doc_));
        return true;
    }

  private:
    Document doc_;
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

Layout pdfLayout(const PaperName &paper) {
    return Paper::isRoll(paper.role) ? rollLayout(Paper::rollWidthMm, {}) : a4Layout();
}
}  // namespace

QStringList SystemPrinters::systemPrinters() const {
    QStringList names;
    for (const Queue &q : Worker::get().list().queues()) names << q.name;
    names.removeAll(Printer::pdfPrinterName);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString SystemPrinters::defaultPrinter() const {
    return Worker::get().list().defaultName();
}

std::unique_ptr<PrintBackend> SystemPrinters::open(const QString &printerName, const PaperName &paper,
                                                   QString *error) {
    Document doc;
    doc.paper = paper;
    if (printerName == Printer::pdfPrinterName) {
        doc.file = reservePdfFile(paper, error);
        if (doc.file.isEmpty()) return nullptr;
        doc.layout = pdfLayout(paper);
        return std::make_unique<RecordedBackend>(std::move(doc));
    }
    const std::optional<Queue> q = Worker::get().list().queue(printerName);
    if (!q) {
        *error = QStringLiteral("printer \"%1\" is not installed").arg(printerName);
        return nullptr;
    }
    if (!q->accepting) {
        *error = QStringLiteral("printer \"%1\" does not accept jobs").arg(printerName);
        return nullptr;
    }
    doc.queue = printerName;
    if (!q->media)
        doc.layout = pdfLayout(paper);
    else if (Paper::isRoll(paper.role) && q->media->widthMm <= Paper::widestRollMm)
        doc.layout = rollLayout(q->media->widthMm, q->media->marginsMm);
    else
        doc.layout = sheetLayout(*q->media);
    return std::make_unique<RecordedBackend>(std::move(doc));
}

std::unique_ptr<PrintBackend> SystemPrinters::openPdfFile(const QString &path, const PaperName &paper,
                                                          QString *error) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
        return nullptr;
    }
    Document doc;
    doc.paper = paper;
    doc.file = path + QStringLiteral(".part");
    doc.replaces = path;
    doc.layout = pdfLayout(paper);
    return std::make_unique<RecordedBackend>(std::move(doc));
}

void SystemPrinters::refresh() {
    Worker::get().list().read();
}

void SystemPrinters::post(std::function<void()> task) {
    Document doc;
    doc.task = std::move(task);
    Worker::get().hand(std::move(doc));
}

bool SystemPrinters::waitIdle(int ms) {
    return Worker::get().waitIdle(ms);
}

std::unique_ptr<PrinterDriver> SystemPrinters::share() {
    return std::make_unique<SystemPrinters>();  // the list and the worker are the program's one
}

QStringList SystemPrinters::held() {
    return Worker::get().held();
}

void installSystemPrinters() {
    (void)printEvents();  // the hub lives on the application's thread
    Worker::get().list().read();
    printer().setDriver(std::make_unique<SystemPrinters>());
    static bool connected = false;
    if (connected || !qApp) return;
    connected = true;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        if (!printer().finish(20000))
            qCWarning(lcPrinting).noquote() << "exit: the printers did not take everything in 20 s; not sent:"
                                            << SystemPrinters::held().join(QStringLiteral(", "));
        Worker::get().park(2000);
    });
}
