#include "platform/recordingprinters.h"

#include <QMap>
#include <algorithm>

#include "platform/paperoutcomes.h"

class RecordingBackend : public PrintBackend {
  public:
    RecordingBackend(RecordingPrinters *owner, const QString &name, const PaperName &paper,
                     const QString &file = {})
        : owner_(owner), name_(name), paper_(paper), file_(file) {}

    bool begin(QString *error) override {
        if (!owner_->failure_.isEmpty()) {
            *error = owner_->failure_;
            return false;
        }
        owner_->documents_.append(RecordedDocument{name_, {}, 1, false, file_, paper_});
        index_ = owner_->documents_.size() - 1;
        return true;
    }
    QSizeF pageSize() const override { return owner_->pageSize_; }
    void draw(const PrintItem &item) override { doc().items.append(item); }
    void newPage() override { ++doc().pages; }
    bool end(quint64 ticket, QString *) override {
        doc().ended = true;
        if (owner_->holdOutcomes_)
            owner_->held_.append(ticket);
        else
            PaperOutcomes::settle(ticket, {PaperOutcome::Taken, {}});
        return true;
    }

  private:
    // The list may have been cleared by a test while the document was open.
    RecordedDocument &doc() {
        if (index_ >= owner_->documents_.size()) {
            owner_->documents_.append(RecordedDocument{name_, {}, 1, false, file_, paper_});
            index_ = owner_->documents_.size() - 1;
        }
        return owner_->documents_[index_];
    }

    RecordingPrinters *owner_;
    QString name_;
    PaperName paper_;
    QString file_;
    qsizetype index_ = 0;
};

RecordingPrinters::RecordingPrinters(const QStringList &systemPrinters, const QString &defaultPrinter)
    : printers_(systemPrinters), default_(defaultPrinter) {}

RecordingPrinters *RecordingPrinters::install(const QStringList &systemPrinters,
                                              const QString &defaultPrinter) {
    auto list = std::make_unique<RecordingPrinters>(systemPrinters, defaultPrinter);
    RecordingPrinters *raw = list.get();
    printer().setDriver(std::move(list));
    return raw;
}

std::unique_ptr<PrintBackend> RecordingPrinters::open(const QString &printerName, const PaperName &paper,
                                                      QString *error) {
    if (printerName != Printer::pdfPrinterName && !printers_.contains(printerName)) {
        *error = QStringLiteral("printer \"%1\" is not installed").arg(printerName);
        return nullptr;
    }
    return std::make_unique<RecordingBackend>(this, printerName, paper);
}

std::unique_ptr<PrintBackend> RecordingPrinters::openPdfFile(const QString &path, const PaperName &paper,
                                                             QString *) {
    return std::make_unique<RecordingBackend>(this, Printer::pdfPrinterName, paper, path);
}

QList<PrintItem> RecordedDocument::texts() const {
    QList<PrintItem> out;
    for (const PrintItem &i : items)
        if (i.kind == PrintItem::Text) out.append(i);
    return out;
}

QStringList RecordedDocument::lines() const {
    // Items of one line share their y exactly: the model gives them the same top.
    QMap<int, QMap<double, QList<PrintItem>>> byPageAndY;
    for (const PrintItem &i : items)
        if (i.kind == PrintItem::Text) byPageAndY[i.page][i.at.y()].append(i);
    QStringList out;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) out.append(QStringLiteral("\f"));
        for (QList<PrintItem> line : byPageAndY.value(page)) {
            std::stable_sort(line.begin(), line.end(),
                             [](const PrintItem &a, const PrintItem &b) { return a.at.x() < b.at.x(); });
            QString text;
            for (const PrintItem &i : line) {
                if (i.placement == PrintPlacement::CurrentX)
                    text += QLatin1Char('[') + QString::number(qRound(i.at.x())) + QLatin1Char(']');
                else if (i.placement == PrintPlacement::Tab)
                    text += QLatin1Char('\t');
                text += i.text;
            }
            out.append(text);
        }
    }
    return out;
}
