#pragma once
// Printers that take none of their papers until the test lets them go: the exit's wait for the
// printers sees them waiting, by name (Paper::described()).
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <atomic>

#include "platform/printer.h"

class HeldPrinters : public PrinterDriver {
  public:
    HeldPrinters(std::atomic<bool> *released, QStringList papers)
        : released_(released), papers_(std::move(papers)) {}
    QStringList systemPrinters() const override { return {}; }
    QString defaultPrinter() const override { return {}; }
    std::unique_ptr<PrintBackend> open(const QString &, const PaperName &, QString *) override { return {}; }
    std::unique_ptr<PrintBackend> openPdfFile(const QString &, const PaperName &, QString *) override {
        return {};
    }
    PapersLeft papersLeft() const override {
        if (*released_) return {};
        return {papers_, {}};
    }
    bool waitIdle(int ms) override {
        if (!*released_) QThread::msleep(std::min(ms, 5));
        return *released_;
    }

  private:
    std::atomic<bool> *released_;
    QStringList papers_;
};

// Printers that take one paper at each look of the exit's wait (each waitIdle), holding the next one
// meanwhile: the line changes at every look, as it does while papers go out. Used on one thread.
class DrainingPrinters : public PrinterDriver {
  public:
    explicit DrainingPrinters(QStringList papers) : papers_(std::move(papers)) {}
    QStringList systemPrinters() const override { return {}; }
    QString defaultPrinter() const override { return {}; }
    std::unique_ptr<PrintBackend> open(const QString &, const PaperName &, QString *) override { return {}; }
    std::unique_ptr<PrintBackend> openPdfFile(const QString &, const PaperName &, QString *) override {
        return {};
    }
    PapersLeft papersLeft() const override {
        if (papers_.isEmpty()) return {};
        return {papers_.mid(1), {papers_.first()}};
    }
    bool waitIdle(int) override {
        if (!papers_.isEmpty()) papers_.removeFirst();
        return papers_.isEmpty();
    }

  private:
    QStringList papers_;
};
