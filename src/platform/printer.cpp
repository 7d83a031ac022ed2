#include "platform/printer.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/inisettings.h"
#include "platform/recordingprinters.h"

Q_LOGGING_CATEGORY(lcPrinting, "pdv.printing")

const QString Printer::pdfPrinterName = QStringLiteral("PDF");

namespace {
const char *const fontKey = "printing/font";
const char *const defaultFace = "DejaVu Sans Mono";
constexpr int tabCells = 8;

// Text is measured on a device of 1440 dots per inch, so that its units are twips whatever the screen.
const QPaintDevice *twipsDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(1440 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// Text measured on the twips device, kept per font. Papers measure the same few texts (rules,
// captions, product names, amounts) over and over, and shaping a text again costs more than all the
// rest of a paper's layout. Bounded: a font's widths start afresh after 4,096 texts.
class Measures {
  public:
    static Measures &get() {
        static Measures m;
        return m;
    }
    double width(const QFont &font, const QString &text) {
        PerFont &f = of(font);
        if (const auto it = f.widths.constFind(text); it != f.widths.cend()) return *it;
        if (f.widths.size() >= 4096) f.widths.clear();
        const double w = f.metrics.horizontalAdvance(text);
        f.widths.insert(text, w);
        return w;
    }
    double height(const QFont &font) { return of(font).height; }

  private:
    struct PerFont {
        QFont font;
        QFontMetricsF metrics;
        double height;
        QHash<QString, double> widths;
    };
    // A paper uses two or three fonts: they are compared one by one, which costs far less than
    // naming them.
    PerFont &of(const QFont &font) {
        for (PerFont &f : fonts_)
            if (f.font == font) return f;
        if (fonts_.size() >= 16) fonts_.clear();
        QFontMetricsF metrics(font, twipsDevice());
        const double height = metrics.height();
        fonts_.push_back(PerFont{font, metrics, height, {}});
        return fonts_.back();
    }
    std::vector<PerFont> fonts_;
};

bool isSansName(const QString &name) {
    static const QStringList names = {"arial",     "ms sans serif", "microsoft sans serif",
                                      "helvetica", "tahoma",        "verdana"};
    return names.contains(name.trimmed().toLower());
}
}  // namespace

Printer::Printer() {
    setDriver(std::make_unique<RecordingPrinters>());
}

Printer::~Printer() = default;

void Printer::setDriver(std::unique_ptr<PrinterDriver> driver) {
    if (m_doc || m_docFailed) endDoc();  // the open document belongs to the old list
    m_driver = driver ? std::move(driver) : std::make_unique<RecordingPrinters>();
    const QString def = m_driver->defaultPrinter();
    m_deviceName = !def.isEmpty() && printerNames().contains(def) ? def : pdfPrinterName;
    resetFont();
    resetPosition();
}

QStringList Printer::printerNames() const {
    QStringList names = m_driver->systemPrinters();
    names.append(pdfPrinterName);
    return names;
}

int Printer::currentIndex() const {
    return int(printerNames().indexOf(m_deviceName));
}

bool Printer::select(int index) {
    const QStringList names = printerNames();
    if (index < 0 || index >= names.size()) return false;
    return selectByName(names.at(index));
}

bool Printer::selectByName(const QString &deviceName) {
    if (!printerNames().contains(deviceName)) return false;
    if (m_doc || m_docFailed) endDoc();
    m_pdfFile.clear();
    m_paper = {};
    m_deviceName = deviceName;
    resetFont();
    resetPosition();
    return true;
}

void Printer::resetFont() {
    m_faceSetting =
        IniSettings::value(QString::fromLatin1(fontKey), QString::fromLatin1(defaultFace)).toString();
    m_fontName.clear();
    m_fontSize = 10;
    m_bold = false;
    m_underline = false;
}

void Printer::resetPosition() {
    m_x = m_y = 0;
    m_xSet = m_lineUsed = false;
    m_lineHeight = 0;
    m_page = 1;
}

void Printer::setFontName(const QString &name) {
    m_fontName = name;
}

void Printer::setFontSize(double points) {
    if (points > 0) m_fontSize = points;
}

void Printer::setFontBold(bool on) {
    m_bold = on;
}

void Printer::setFontUnderline(bool on) {
    m_underline = on;
}

QFont Printer::font() const {
    QFont f;
    if (isSansName(m_fontName)) {
        f.setFamily(QStringLiteral("Sans Serif"));
        f.setStyleHint(QFont::SansSerif);
    } else {
        f.setFamily(m_faceSetting);
        f.setStyleHint(QFont::TypeWriter);
    }
    f.setPointSizeF(m_fontSize);
    f.setBold(m_bold);
    f.setUnderline(m_underline);
    // The same advances on the measuring device and on paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void Printer::setCurrentX(double twips) {
    m_x = twips;
    m_xSet = true;
}

void Printer::setCurrentY(double twips) {
    m_y = twips;
    m_lineUsed = false;  // a new line starts there
    m_lineHeight = 0;
}

double Printer::textWidth(const QString &text) const {
    return Measures::get().width(font(), text);
}

double Printer::textHeight() const {
    return Measures::get().height(font());
}

void Printer::print(const QString &text) {
    writeText(text);
}

void Printer::printLine(const QString &text) {
    writeText(text);
    endLine();
}

void Printer::writeText(const QString &text) {
    // Most texts are one piece of one line.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
    });
    if (plain) {
        if (!text.isEmpty()) drawPiece(text, m_xSet ? PrintPlacement::CurrentX : PrintPlacement::Flow);
        return;
    }
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) endLine();
        const QStringList pieces = lines.at(i).split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < pieces.size(); ++j) {
            if (j > 0) {
                const double stop = tabCells * textWidth(QStringLiteral("0"));
                m_x = (std::floor(m_x / stop + 1e-9) + 1) * stop;
                drawPiece(pieces.at(j), PrintPlacement::Tab);
            } else if (!pieces.at(j).isEmpty()) {
                drawPiece(pieces.at(j), m_xSet ? PrintPlacement::CurrentX : PrintPlacement::Flow);
            }
        }
    }
}

void Printer::drawPiece(const QString &piece, PrintPlacement placement) {
    m_xSet = false;
    const QFont f = font();
    const double height = Measures::get().height(f);
    const double width = Measures::get().width(f, piece);
    if (ensureDocument()) {
        if (!m_lineUsed) breakPageIfFull(height);
        PrintItem item;
        item.kind = PrintItem::Text;
        item.page = m_page;
        item.at = QPointF(m_x, m_y);
        item.to = QPointF(m_x + width, m_y + height);
        item.text = piece;
        item.font = f;
        item.placement = placement;
        m_doc->draw(item);
    }
    m_x += width;
    m_lineUsed = true;
    m_lineHeight = std::max(m_lineHeight, height);
}

void Printer::endLine() {
    // An empty line is kept as an empty item, so that it takes its place like any other line.
    if (!m_lineUsed) drawPiece(QString(), m_xSet ? PrintPlacement::CurrentX : PrintPlacement::Flow);
    m_y += m_lineHeight;
    m_x = 0;
    m_xSet = m_lineUsed = false;
    m_lineHeight = 0;
}

void Printer::breakPageIfFull(double height) {
    if (m_y > 0 && m_y + height > m_doc->pageSize().height()) {
        m_doc->newPage();
        ++m_page;
        m_y = 0;
    }
}

void Printer::newPage() {
    if (ensureDocument()) {
        m_doc->newPage();
        ++m_page;
    }
    m_x = m_y = 0;
    m_xSet = m_lineUsed = false;
    m_lineHeight = 0;
}

void Printer::paintPicture(const QImage &picture, double x, double y, double width, double height) {
    if (picture.isNull()) return;
    if (width <= 0) width = picture.width() * twipsPerPixel;
    if (height <= 0) height = picture.height() * twipsPerPixel;
    PrintItem item;
    item.kind = PrintItem::Picture;
    item.at = QPointF(x, y);
    item.to = QPointF(x + width, y + height);
    item.picture = picture;
    drawShape(item);
}

void Printer::line(double x1, double y1, double x2, double y2) {
    PrintItem item;
    item.kind = PrintItem::Line;
    item.at = QPointF(x1, y1);
    item.to = QPointF(x2, y2);
    drawShape(item);
    setCurrentX(x2);
    setCurrentY(y2);
}

void Printer::box(double x1, double y1, double x2, double y2, bool filled) {
    PrintItem item;
    item.kind = filled ? PrintItem::FilledBox : PrintItem::Box;
    item.at = QPointF(x1, y1);
    item.to = QPointF(x2, y2);
    drawShape(item);
    setCurrentX(x2);
    setCurrentY(y2);
}

void Printer::fillBox(double x1, double y1, double x2, double y2) {
    PrintItem item;
    item.kind = PrintItem::FilledBox;
    item.at = QPointF(x1, y1);
    item.to = QPointF(x2, y2);
    drawShape(item);
}

void Printer::drawShape(PrintItem item) {
    if (!ensureDocument()) return;
    item.page = m_page;
    m_doc->draw(item);
}

bool Printer::ensureDocument() {
    if (m_doc) return true;
    if (m_docFailed) return false;
    m_error.clear();
    QString error;
    std::unique_ptr<PrintBackend> doc = m_deviceName == pdfPrinterName && !m_pdfFile.isEmpty()
                                            ? m_driver->openPdfFile(m_pdfFile, m_paper, &error)
                                            : m_driver->open(m_deviceName, m_paper, &error);
    if (doc && doc->begin(&error)) {
        m_doc = std::move(doc);
        m_page = 1;
        return true;
    }
    m_docFailed = true;
    setError(error.isEmpty() ? QStringLiteral("printer \"%1\" cannot print").arg(m_deviceName) : error);
    return false;
}

bool Printer::endDoc() {
    bool ok = !m_docFailed;
    m_docFailed = false;
    if (m_doc) {
        QString error;
        if (!m_doc->end(&error)) {
            setError(error.isEmpty()
                         ? QStringLiteral("printer \"%1\" did not take the document").arg(m_deviceName)
                         : error);
            ok = false;
        }
        m_doc.reset();
    }
    m_pdfFile.clear();
    m_paper = {};
    resetPosition();
    return ok;
}

void Printer::setError(const QString &message) {
    m_error = message;
    qCWarning(lcPrinting) << "printer" << m_deviceName << ":" << message;
}

Printer &printer() {
    // Never destroyed: a system backend must not outlive the application object at exit.
    static Printer *instance = new Printer;
    return *instance;
}
