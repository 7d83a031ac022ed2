#include "platform/ui/systemprinters.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdio>

#include "platform/dataroot.h"

namespace {
constexpr double kTwipsPerMm = 1440 / 25.4;
// The width a roll prints, inside its margins.
constexpr double kRollPrintableTwips = (Paper::rollWidthMm - 2 * Paper::rollMarginMm) * kTwipsPerMm;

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

// A document on a QPrinter: a system printer, or a PDF file on an A4 sheet or on a roll.
//
// A roll's page is as long as its paper, which is known only at the end: its items are kept and
// drawn then, on a page of the roll's width. A paper wider than the roll's printing width is drawn
// smaller to fit, as it would be seen on the roll.
class PainterBackend : public PrintBackend {
  public:
    explicit PainterBackend(const QPrinterInfo &info) : printer_(info, QPrinter::HighResolution) {}
    // replaces: the file the finished document takes the place of (written beside it first, so a
    // failure never leaves half a file there).
    PainterBackend(const QString &pdfFile, const PaperName &paper, const QString &replaces = {})
        : printer_(QPrinter::HighResolution),
          pdfFile_(pdfFile),
          replaces_(replaces),
          roll_(Paper::isRoll(paper.role)) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(pdfFile);
        printer_.setPageSize(QPageSize(QPageSize::A4));
        printer_.setDocName(QFileInfo(replaces.isEmpty() ? pdfFile : replaces).completeBaseName());
    }

    bool begin(QString *error) override {
        if (roll_) {
            pages_.resize(1);
            return true;
        }
        return beginPainting(error);
    }

    QSizeF pageSize() const override {
        // A roll has no page to break: its page ends where its paper does.
        if (roll_) return {kRollPrintableTwips, 1e9};
        return printer_.pageLayout().paintRect(QPageLayout::Inch).size() * 1440;
    }

    void draw(const PrintItem &item) override {
        if (roll_)
            pages_.last().append(item);
        else
            paint(painter_, item, scale_);
    }

    void newPage() override {
        if (roll_)
            pages_.append(QList<PrintItem>());
        else
            printer_.newPage();
    }

    bool end(QString *error) override {
        if (roll_ && !paintRoll(error)) return false;
        if (!painter_.end()) {
            *error = QStringLiteral("printer \"%1\" did not take the document").arg(printer_.printerName());
            return false;
        }
        if (!pdfFile_.isEmpty() && QFileInfo(pdfFile_).size() == 0) {
            *error = QStringLiteral("cannot write %1").arg(pdfFile_);
            return false;
        }
        if (!replaces_.isEmpty()) {
            // rename() replaces the old file in one step.
            if (std::rename(QFile::encodeName(pdfFile_).constData(),
                            QFile::encodeName(replaces_).constData()) != 0) {
                *error = QStringLiteral("cannot write %1").arg(replaces_);
                return false;
            }
        }
        return true;
    }

  private:
    bool beginPainting(QString *error) {
        if (!painter_.begin(&printer_)) {
            *error =
                pdfFile_.isEmpty()
                    ? QStringLiteral("printer \"%1\" cannot start a document").arg(printer_.printerName())
                    : QStringLiteral("cannot write %1").arg(pdfFile_);
            return false;
        }
        scale_ = printer_.resolution() / 1440.0;
        return true;
    }

    // Every page of the roll as wide as the roll, as long as the longest page's paper.
    bool paintRoll(QString *error) {
        double width = 0, height = 0;
        for (const QList<PrintItem> &page : pages_)
            for (const PrintItem &i : page) {
                width = std::max({width, i.at.x(), i.to.x()});
                height = std::max({height, i.at.y(), i.to.y()});
            }
        const double fit = width > kRollPrintableTwips ? kRollPrintableTwips / width : 1;
        const double margin = Paper::rollMarginMm * kTwipsPerMm;
        const QSizeF page(Paper::rollWidthMm, (height * fit + 2 * margin) / kTwipsPerMm);
        printer_.setPageLayout(QPageLayout(QPageSize(page, QPageSize::Millimeter), QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0)));
        printer_.setFullPage(true);
        if (!beginPainting(error)) return false;
        for (qsizetype n = 0; n < pages_.size(); ++n) {
            if (n > 0) printer_.newPage();
            painter_.save();
            painter_.translate(margin * scale_, margin * scale_);
            painter_.scale(fit, fit);
            for (const PrintItem &i : pages_[n]) paint(painter_, i, scale_);
            painter_.restore();
        }
        return true;
    }

    QPrinter printer_;
    QPainter painter_;
    QString pdfFile_;
    QString replaces_;
    bool roll_ = false;
    QList<QList<PrintItem>> pages_;  // a roll's items, page by page, until the end
    double scale_ = 1;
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
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.removeAll(Printer::pdfPrinterName);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString SystemPrinters::defaultPrinter() const {
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<PrintBackend> SystemPrinters::open(const QString &printerName, const PaperName &paper,
                                                   QString *error) {
    if (printerName == Printer::pdfPrinterName) {
        const QString file = reservePdfFile(paper, error);
        if (file.isEmpty()) return nullptr;
        return std::make_unique<PainterBackend>(file, paper);
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        *error = QStringLiteral("printer \"%1\" is not installed").arg(printerName);
        return nullptr;
    }
    return std::make_unique<PainterBackend>(info);
}

std::unique_ptr<PrintBackend> SystemPrinters::openPdfFile(const QString &path, const PaperName &paper,
                                                          QString *error) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
        return nullptr;
    }
    return std::make_unique<PainterBackend>(path + QStringLiteral(".part"), paper, path);
}

void installSystemPrinters() {
    printer().setDriver(std::make_unique<SystemPrinters>());
    static bool connected = false;
    if (connected || !qApp) return;
    connected = true;
    // Sent as the printer would at the end of the program; also lets the QPrinter go before the application.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { printer().endDoc(); });
}
