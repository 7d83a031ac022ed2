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
// Draws the model's items on a QPrinter; coordinates arrive in twips and become device pixels here.
class PainterBackend : public PrintBackend {
  public:
    explicit PainterBackend(const QPrinterInfo &info) : m_printer(info, QPrinter::HighResolution) {}
    // replaces: the file the finished document takes the place of (written beside it first, so a
    // failure never leaves half a file there).
    explicit PainterBackend(const QString &pdfFile, const QString &replaces = {})
        : m_printer(QPrinter::HighResolution), m_pdfFile(pdfFile), m_replaces(replaces) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(pdfFile);
        m_printer.setPageSize(QPageSize(QPageSize::A4));
        m_printer.setDocName(QFileInfo(pdfFile).completeBaseName());
    }

    bool begin(QString *error) override {
        if (!m_painter.begin(&m_printer)) {
            *error =
                m_pdfFile.isEmpty()
                    ? QStringLiteral("printer \"%1\" cannot start a document").arg(m_printer.printerName())
                    : QStringLiteral("cannot write %1").arg(m_pdfFile);
            return false;
        }
        m_scale = m_printer.resolution() / 1440.0;
        return true;
    }

    QSizeF pageSize() const override {
        return m_printer.pageLayout().paintRect(QPageLayout::Inch).size() * 1440;
    }

    void draw(const PrintItem &item) override {
        const QPointF at = item.at * m_scale, to = item.to * m_scale;
        switch (item.kind) {
            case PrintItem::Text:
                if (item.text.isEmpty()) return;
                m_painter.setFont(item.font);
                m_painter.setPen(Qt::black);
                m_painter.drawText(QPointF(at.x(), at.y() + m_painter.fontMetrics().ascent()), item.text);
                return;
            case PrintItem::Line:
                m_painter.setPen(pen());
                m_painter.drawLine(at, to);
                return;
            case PrintItem::Box:
                m_painter.setPen(pen());
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawRect(QRectF(at, to).normalized());
                return;
            case PrintItem::FilledBox:
                m_painter.fillRect(QRectF(at, to).normalized(), Qt::black);
                return;
            case PrintItem::Picture:
                m_painter.drawImage(QRectF(at, to).normalized(), item.picture);
                return;
        }
    }

    void newPage() override { m_printer.newPage(); }

    bool end(QString *error) override {
        if (!m_painter.end()) {
            *error = QStringLiteral("printer \"%1\" did not take the document").arg(m_printer.printerName());
            return false;
        }
        if (!m_pdfFile.isEmpty() && QFileInfo(m_pdfFile).size() == 0) {
            *error = QStringLiteral("cannot write %1").arg(m_pdfFile);
            return false;
        }
        if (!m_replaces.isEmpty()) {
            // rename() replaces the old file in one step.
            if (std::rename(QFile::encodeName(m_pdfFile).constData(),
                            QFile::encodeName(m_replaces).constData()) != 0) {
                *error = QStringLiteral("cannot write %1").arg(m_replaces);
                return false;
            }
        }
        return true;
    }

  private:
    // One screen pixel wide, as lines and boxes were drawn on screen.
    QPen pen() const { return QPen(Qt::black, Printer::twipsPerPixel * m_scale); }

    QPrinter m_printer;
    QPainter m_painter;
    QString m_pdfFile;
    QString m_replaces;
    double m_scale = 1;
};

// A new file under impressoes/, reserved by creating it, so that two documents of the same
// millisecond do not overwrite each other.
QString reservePdfFile(QString *error) {
    const QString folder = DataRoot::file(QStringLiteral("impressoes"));
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return {};
    }
    const QString stem =
        QDir(folder).filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    for (int n = 0; n < 1000; ++n) {
        const QString path =
            n == 0 ? stem + QStringLiteral(".pdf") : QStringLiteral("%1-%2.pdf").arg(stem).arg(n);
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

std::unique_ptr<PrintBackend> SystemPrinters::open(const QString &printerName, QString *error) {
    if (printerName == Printer::pdfPrinterName) {
        const QString file = reservePdfFile(error);
        if (file.isEmpty()) return nullptr;
        return std::make_unique<PainterBackend>(file);
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        *error = QStringLiteral("printer \"%1\" is not installed").arg(printerName);
        return nullptr;
    }
    return std::make_unique<PainterBackend>(info);
}

std::unique_ptr<PrintBackend> SystemPrinters::openPdfFile(const QString &path, QString *error) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
        return nullptr;
    }
    return std::make_unique<PainterBackend>(path + QStringLiteral(".part"), path);
}

void installSystemPrinters() {
    printer().setDriver(std::make_unique<SystemPrinters>());
    static bool connected = false;
    if (connected || !qApp) return;
    connected = true;
    // Sent as the printer would at the end of the program; also lets the QPrinter go before the application.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { printer().endDoc(); });
}
