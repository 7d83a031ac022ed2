#include "daylog/logpdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/printer.h"
#include "platform/textfile.h"

LogPdf &LogPdf::shared() {
    static QPointer<LogPdf> one;
    if (!one) one = new LogPdf(QCoreApplication::instance());
    return *one;
}

LogPdf::LogPdf(QObject *parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &LogPdf::waitEnded);
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { (void)render(); });
}

QString LogPdf::textFile(const QString &day) {
    return DataRoot::file(QStringLiteral("impressoes/log-") + day + QStringLiteral(".txt"));
}

QString LogPdf::pdfFile(const QString &day) {
    return DataRoot::file(QStringLiteral("impressoes/log-") + day + QStringLiteral(".pdf"));
}

bool LogPdf::keep(const QStringList &lines) {
    const QString day = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    if (pending() && pendingDay_ != day) (void)render();
    const QString kept = textFile(day);
    QDir().mkpath(QFileInfo(kept).absolutePath());
    if (!TextFile::appendLines(kept, lines, LeadingEmptyLines::Drop)) return false;
    lastLine_.start();
    if (!pending()) pendingFor_.start();
    pendingDay_ = day;
    if (!timer_.isActive()) timer_.start(wait_);
    return true;
}

void LogPdf::waitEnded() {
    // Lines still coming: the terminals are busy; the render waits for a pause, up to its limit.
    const qint64 sinceLine = lastLine_.isValid() ? lastLine_.elapsed() : quietMs();
    if (pending() && sinceLine < quietMs() && pendingFor_.elapsed() < qint64(kLongestWaits) * wait_) {
        timer_.start(int(quietMs() - sinceLine));
        return;
    }
    (void)render();
}

bool LogPdf::render() {
    timer_.stop();
    if (!pending()) return true;
    const QString day = pendingDay_;
    QStringList page = TextFile::readLines(textFile(day));
    while (!page.isEmpty() && page.first().isEmpty()) page.removeFirst();
    // Rendered on the PDF printer whichever printer is current; the current one stays current.
    Printer &p = printer();
    const QString current = p.deviceName();
    if (!p.selectByName(Printer::pdfPrinterName)) return false;
    p.setPdfFile(pdfFile(day));
    p.setFontSize(7);
    for (const QString &l : page) p.printLine(l);
    const bool printed = p.endDoc();  // the printer logs its own failure
    if (current != Printer::pdfPrinterName) (void)p.selectByName(current);
    if (printed && pendingDay_ == day) pendingDay_.clear();
    return printed;
}

void LogPdf::reset() {
    timer_.stop();
    pendingDay_.clear();
    wait_ = kDefaultWaitMs;
}
