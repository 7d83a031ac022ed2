#include "platform/recordingprinters.h"

#include <QMap>
#include <algorithm>

class RecordingBackend : public PrintBackend {
  public:
    RecordingBackend(RecordingPrinters *owner, const QString &name, const PaperName &paper,
                     const QString &file = {})
        : m_owner(owner), m_name(name), m_paper(paper), m_file(file) {}

    bool begin(QString *error) override {
        if (!m_owner->m_failure.isEmpty()) {
            *error = m_owner->m_failure;
            return false;
        }
        m_owner->m_documents.append(RecordedDocument{m_name, {}, 1, false, m_file, m_paper});
        m_index = m_owner->m_documents.size() - 1;
        return true;
    }
    QSizeF pageSize() const override { return m_owner->m_pageSize; }
    void draw(const PrintItem &item) override { doc().items.append(item); }
    void newPage() override { ++doc().pages; }
    bool end(QString *) override {
        doc().ended = true;
        return true;
    }

  private:
    // The list may have been cleared by a test while the document was open.
    RecordedDocument &doc() {
        if (m_index >= m_owner->m_documents.size()) {
            m_owner->m_documents.append(RecordedDocument{m_name, {}, 1, false, m_file, m_paper});
            m_index = m_owner->m_documents.size() - 1;
        }
        return m_owner->m_documents[m_index];
    }

    RecordingPrinters *m_owner;
    QString m_name;
    PaperName m_paper;
    QString m_file;
    qsizetype m_index = 0;
};

RecordingPrinters::RecordingPrinters(const QStringList &systemPrinters, const QString &defaultPrinter)
    : m_printers(systemPrinters), m_default(defaultPrinter) {}

RecordingPrinters *RecordingPrinters::install(const QStringList &systemPrinters,
                                              const QString &defaultPrinter) {
    auto list = std::make_unique<RecordingPrinters>(systemPrinters, defaultPrinter);
    RecordingPrinters *raw = list.get();
    printer().setDriver(std::move(list));
    return raw;
}

std::unique_ptr<PrintBackend> RecordingPrinters::open(const QString &printerName, const PaperName &paper,
                                                      QString *error) {
    if (printerName != Printer::pdfPrinterName && !m_printers.contains(printerName)) {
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
