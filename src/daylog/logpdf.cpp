#include "daylog/logpdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "data/businessday.h"
#include "data/pdvdb.h"
#include "platform/dataroot.h"
#include "platform/printer.h"
#include "platform/textfile.h"

namespace {
QPointer<LogPdf> &one() {
    static QPointer<LogPdf> instance;
    return instance;
}
}  // namespace

LogPdf &LogPdf::shared() {
    if (!one()) {
        one() = new LogPdf(QCoreApplication::instance());
        // Once: the printer outlives every application object, and so does its list of steps.
        static const bool hooked = [] {
            printer().onFinish([] {
                if (one()) one()->render();
            });
            return true;
        }();
        (void)hooked;
    }
    return *one();
}

LogPdf::LogPdf(QObject *parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &LogPdf::waitEnded);
}

QString LogPdf::today() {
    // The lines after midnight of a day that closes later belong to that day.
    return BusinessDay::forStamps(PdvDb::live()).toString(QStringLiteral("yyyyMMdd"));
}

QString LogPdf::textFile(const QString &day) {
    return DataRoot::file(QStringLiteral("impressoes/log-") + day + QStringLiteral(".txt"));
}

QString LogPdf::pdfFile(const QString &day) {
    return DataRoot::file(QStringLiteral("impressoes/log-") + day + QStringLiteral(".pdf"));
}

bool LogPdf::keep(const QStringList &lines) {
    const QString day = today();
    if (!pendingDay_.isEmpty() && pendingDay_ != day) render();
    const QString kept = textFile(day);
    QDir().mkpath(QFileInfo(kept).absolutePath());
    if (!TextFile::appendLines(kept, lines, LeadingEmptyLines::Drop)) return false;
    const bool first = !pending();
    pendingDay_ = day;
    lineCame(first);
    return true;
}

void LogPdf::gather(const QStringList &lines, std::function<void(const QStringList &)> print) {
    if (lines.isEmpty()) return;
    const bool first = !pending();
    gathered_ += lines;
    print_ = std::move(print);
    lineCame(first);
}

void LogPdf::lineCame(bool first) {
    if (first) pendingFor_.start();
    lastLine_.start();
    if (!timer_.isActive()) timer_.start(wait_);
}

void LogPdf::waitEnded() {
    // Lines still coming: the terminals are busy; the render waits for a pause, up to its limit.
    const qint64 sinceLine = lastLine_.isValid() ? lastLine_.elapsed() : quietMs();
    if (pending() && sinceLine < quietMs() && pendingFor_.elapsed() < qint64(kLongestWaits) * wait_) {
        timer_.start(int(quietMs() - sinceLine));
        return;
    }
    render();
}

void LogPdf::render() {
    timer_.stop();
    if (!gathered_.isEmpty()) {
        const QStringList lines = gathered_;
        gathered_.clear();
        if (print_) print_(lines);
    }
    if (pendingDay_.isEmpty()) return;
    const QString text = textFile(pendingDay_), pdf = pdfFile(pendingDay_);
    pendingDay_.clear();
    // The whole day is read and laid out where the papers are sent, from what the file holds then.
    printer().drawLater([text, pdf](Printer &p) {
        QStringList page = TextFile::readLines(text);
        while (!page.isEmpty() && page.first().isEmpty()) page.removeFirst();
        // The day's file stays on A4 pages: a whole day is far longer than a roll's page can be.
        p.setPdfFile(pdf);
        p.setFontSize(7);
        for (const QString &l : page) {
            // The program ends: the day stays in its text file, and the PDF as it last was.
            if (p.stopping()) {
                p.killDoc();
                qCWarning(lcPrinting).noquote() << "exit: the day log's PDF" << pdf
                                                << "was not brought up to date; the day is in" << text;
                return;
            }
            p.printLine(l);
        }
    });
}

void LogPdf::reset() {
    timer_.stop();
    pendingDay_.clear();
    gathered_.clear();
    print_ = nullptr;
    wait_ = kDefaultWaitMs;
}
