/*
 * Lays out text, rules, boxes and pictures in twips for one selected printer or the PDF device,
 * and hands each as a PrintItem to a backend that the driver opens only when the first item is
 * drawn. Text flows from a current position: writeText splits a text at line ends and tabs,
 * drawPiece measures each piece with a per-thread cache and breaks the page before a line that
 * would not fit, and endLine moves down by the tallest piece of the line. Selecting a printer,
 * changing the driver or finish() closes the open document through endDoc, which gives the paper
 * an outcome ticket and records it as not printed when anything failed. drawLater runs a drawing
 * in a task posted to the driver, on a Printer of its own.
 */
#include "platform/printer.h"

#include <sys/stat.h>

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/inisettings.h"
#include "platform/paperoutcomes.h"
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
        // 1440 dots per inch over 0.0254 metres per inch gives 56,693 dots per metre after
        // rounding, so one unit of these metrics is one twip.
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
    // One per thread: the print worker lays out too.
    static Measures &get() {
        // Each thread has its own fonts and widths, so nothing here is shared between threads and
        // no lock guards the tables.
        static thread_local Measures m;
        return m;
    }
    double width(const QFont &font, const QString &text) {
        PerFont &f = of(font);
        if (const auto it = f.widths.constFind(text); it != f.widths.cend()) return *it;
        // The table is emptied whole rather than trimmed: the 4,097th distinct text of a font
        // starts a fresh table that holds only itself.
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
        // push_back may move the entries, so a reference returned here is used at once and never
        // kept; past 16 fonts the list starts afresh.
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

// The printout font of pdv.ini. Every selection starts from it, that is every paper: the file is
// read again only when it changed (saving it makes a new file), since opening it costs more than a
// paper's whole layout.
QString printoutFace() {
    struct Read {
        bool done = false;
        QString path;
        struct stat file {};
        QString face;
    };
    static thread_local Read last;
    const QString path = IniSettings::filePath();
    struct stat file {};
    // A failed stat leaves every field zeroed, so failures on the same path compare equal and the
    // face is not read again until stat gives other values.
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) file = {};
    const bool same = last.done && path == last.path && file.st_ino == last.file.st_ino &&
                      file.st_size == last.file.st_size && file.st_mtim.tv_sec == last.file.st_mtim.tv_sec &&
                      file.st_mtim.tv_nsec == last.file.st_mtim.tv_nsec;
    // The face falls back to the default when the setting is missing.
    if (!same)
        last = {
            true, path, file,
            IniSettings::value(QString::fromLatin1(fontKey), QString::fromLatin1(defaultFace)).toString()};
    return last.face;
}

bool isSansName(const QString &name) {
    static const QStringList names = {"arial",     "ms sans serif", "microsoft sans serif",
                                      "helvetica", "tahoma",        "verdana"};
    // Trimmed and lowercased first, so " Arial " and "ARIAL" both choose the generic sans family
    // in font().
    return names.contains(name.trimmed().toLower());
}
}  // namespace

namespace {
// The same list, for a Printer of the thread where post() runs: a list without a worker runs its
// tasks at once, on the thread of its own Printer, so it is simply borrowed.
class BorrowedDriver : public PrinterDriver {
  public:
    // The list is held without ownership: a borrowed driver must not outlive the driver that
    // share() was called on.
    explicit BorrowedDriver(PrinterDriver *list) : list_(list) {}
    QStringList systemPrinters() const override { return list_->systemPrinters(); }
    QString defaultPrinter() const override { return list_->defaultPrinter(); }
    std::unique_ptr<PrintBackend> open(const QString &printerName, const PaperName &paper,
                                       QString *error) override {
        return list_->open(printerName, paper, error);
    }
    std::unique_ptr<PrintBackend> openPdfFile(const QString &path, const PaperName &paper,
                                              QString *error) override {
        return list_->openPdfFile(path, paper, error);
    }
    PrinterPresence presence(const QString &name) const override { return list_->presence(name); }

  private:
    PrinterDriver *list_;
};
}  // namespace

std::unique_ptr<PrinterDriver> PrinterDriver::share() {
    return std::make_unique<BorrowedDriver>(this);
}

Printer::Printer() {
    setDriver(std::make_unique<RecordingPrinters>());
}

Printer::Printer(std::unique_ptr<PrinterDriver> driver) {
    setDriver(std::move(driver));
}

Printer::~Printer() = default;

void Printer::setDriver(std::unique_ptr<PrinterDriver> driver) {
    if (doc_ || docFailed_) endDoc();  // the open document belongs to the old list
    // A null driver falls back to a new RecordingPrinters, so driver_ is never null afterwards.
    driver_ = driver ? std::move(driver) : std::make_unique<RecordingPrinters>();
    const QString def = driver_->defaultPrinter();
    // The system default is kept only when it is among the listed names; with no default, or an
    // unlisted one, the PDF device is selected.
    deviceName_ = !def.isEmpty() && printerNames().contains(def) ? def : pdfPrinterName;
    forRole_.clear();
    resetFont();
    resetPosition();
}

QStringList Printer::printerNames() const {
    QStringList names = driver_->systemPrinters();
    names.append(pdfPrinterName);
    return names;
}

int Printer::currentIndex() const {
    // -1 when the selected name is no longer among the names.
    return int(printerNames().indexOf(deviceName_));
}

bool Printer::select(int index, const QString &forRole) {
    const QStringList names = printerNames();
    if (index < 0 || index >= names.size()) return false;
    return selectByName(names.at(index), Absent::Refuse, forRole);
}

PrinterPresence Printer::presence(const QString &deviceName) const {
    return deviceName == pdfPrinterName ? PrinterPresence::Present : driver_->presence(deviceName);
}

bool Printer::selectByName(const QString &deviceName, Absent absent, const QString &forRole) {
    // An absent printer is refused under Absent::Refuse, and otherwise only when the driver keeps
    // no papers for absent printers; any other presence passes.
    if (presence(deviceName) == PrinterPresence::Absent &&
        (absent == Absent::Refuse || !driver_->keepsPapersForAbsent()))
        return false;
    if (doc_ || docFailed_) endDoc();
    pdfFile_.clear();
    paper_ = {};
    deviceName_ = deviceName;
    forRole_ = forRole;
    resetFont();
    resetPosition();
    return true;
}

void Printer::resetFont() {
    faceSetting_ = printoutFace();
    font_.reset();
    fontName_.clear();
    fontSize_ = 10;
    bold_ = false;
    underline_ = false;
}

void Printer::resetPosition() {
    x_ = y_ = 0;
    xSet_ = lineUsed_ = false;
    lineHeight_ = 0;
    page_ = 1;
}

void Printer::setFontName(const QString &name) {
    // Only a real change drops the cached font, so setting the same values again keeps the built
    // QFont.
    if (name != fontName_) font_.reset();
    fontName_ = name;
}

void Printer::setFontSize(double points) {
    // Zero or negative sizes are ignored and leave the current size.
    if (points <= 0 || points == fontSize_) return;
    fontSize_ = points;
    font_.reset();
}

void Printer::setFontBold(bool on) {
    if (on != bold_) font_.reset();
    bold_ = on;
}

void Printer::setFontUnderline(bool on) {
    if (on != underline_) font_.reset();
    underline_ = on;
}

QFont Printer::font() const {
    if (font_) return *font_;
    // Built here on first use and kept until a setter or resetFont empties font_.
    QFont &f = font_.emplace();
    // A sans name picks the generic sans family; every other name, empty included, uses the
    // pdv.ini face read at the last resetFont, with a typewriter hint.
    if (isSansName(fontName_)) {
        f.setFamily(QStringLiteral("Sans Serif"));
        f.setStyleHint(QFont::SansSerif);
    } else {
        f.setFamily(faceSetting_);
        f.setStyleHint(QFont::TypeWriter);
    }
    f.setPointSizeF(fontSize_);
    f.setBold(bold_);
    f.setUnderline(underline_);
    // The same advances on the measuring device and on paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void Printer::setCurrentX(double twips) {
    x_ = twips;
    xSet_ = true;
}

void Printer::setCurrentY(double twips) {
    y_ = twips;
    lineUsed_ = false;  // a new line starts there
    lineHeight_ = 0;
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
        if (!text.isEmpty()) drawPiece(text, xSet_ ? PrintPlacement::CurrentX : PrintPlacement::Flow);
        return;
    }
    QString t = text;
    // "\r\n" is replaced first, then a lone "\r", so "a\r\nb" and "a\rb" both give the two lines
    // "a" and "b".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each line after the first ends the one before: "a\n" prints "a", ends that line and
        // draws nothing after it.
        if (i > 0) endLine();
        const QStringList pieces = lines.at(i).split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < pieces.size(); ++j) {
            if (j > 0) {
                const double stop = tabCells * textWidth(QStringLiteral("0"));
                // Tab stops every eight widths of "0". With "0" 120 twips wide the stop is 960:
                // from x 1000, floor(1.04)+1 = 2 gives 1920; from exactly 960 it also gives 1920,
                // so a tab always moves on. The 1e-9 lets a position that falls just short of a
                // stop by rounding count as on it.
                x_ = (std::floor(x_ / stop + 1e-9) + 1) * stop;
                // Drawn even when empty, so the tab still moves x and marks the line used.
                drawPiece(pieces.at(j), PrintPlacement::Tab);
            } else if (!pieces.at(j).isEmpty()) {
                drawPiece(pieces.at(j), xSet_ ? PrintPlacement::CurrentX : PrintPlacement::Flow);
            }
        }
    }
}

void Printer::drawPiece(const QString &piece, PrintPlacement placement) {
    // A position from setCurrentX applies to the next piece only.
    xSet_ = false;
    const QFont f = font();
    const double height = Measures::get().height(f);
    const double width = Measures::get().width(f, piece);
    // Without a document the position still moves, so a paper that failed lays out the same as one
    // printed.
    if (ensureDocument()) {
        // Only the first piece of a line may break the page, so a line never splits across pages.
        if (!lineUsed_) breakPageIfFull(height);
        PrintItem item;
        item.kind = PrintItem::Text;
        item.page = page_;
        item.at = QPointF(x_, y_);
        item.to = QPointF(x_ + width, y_ + height);
        item.text = piece;
        item.font = f;
        item.placement = placement;
        doc_->draw(item);
    }
    x_ += width;
    lineUsed_ = true;
    lineHeight_ = std::max(lineHeight_, height);
}

void Printer::endLine() {
    // An empty line is kept as an empty item, so that it takes its place like any other line.
    if (!lineUsed_) drawPiece(QString(), xSet_ ? PrintPlacement::CurrentX : PrintPlacement::Flow);
    y_ += lineHeight_;
    x_ = 0;
    xSet_ = lineUsed_ = false;
    lineHeight_ = 0;
}

void Printer::breakPageIfFull(double height) {
    // At the top of a page no break happens, so a piece taller than the page is drawn there once
    // instead of breaking page after page. With a page 4000 high, y 3900 and height 200, a new
    // page starts and y becomes 0.
    if (y_ > 0 && y_ + height > doc_->pageSize().height()) {
        doc_->newPage();
        ++page_;
        y_ = 0;
    }
}

void Printer::newPage() {
    if (ensureDocument()) {
        doc_->newPage();
        ++page_;
    }
    // The position returns to the top left even when no document could be opened.
    x_ = y_ = 0;
    xSet_ = lineUsed_ = false;
    lineHeight_ = 0;
}

void Printer::paintPicture(const QImage &picture, double x, double y, double width, double height) {
    if (picture.isNull()) return;
    // A width or height of zero or less takes the picture's own size in pixels, converted with
    // twipsPerPixel.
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
    // Unlike fillBox, line and box leave the position at their second corner, and a new line
    // starts there.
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
    // Shapes take the current page and never break it, whatever their coordinates.
    item.page = page_;
    doc_->draw(item);
}

bool Printer::ensureDocument() {
    if (doc_) return true;
    // One failure stands until endDoc or killDoc: later items are dropped without another try at
    // opening.
    if (docFailed_) return false;
    error_.clear();
    QString error;
    PaperName paper = paper_;
    // A paper with no role of its own takes the role given at selection.
    if (paper.printerRole.isEmpty()) paper.printerRole = forRole_;
    // The PDF device writes to a file only when pdfFile_ names one; otherwise the driver opens it
    // like any printer.
    std::unique_ptr<PrintBackend> doc = deviceName_ == pdfPrinterName && !pdfFile_.isEmpty()
                                            ? driver_->openPdfFile(pdfFile_, paper, &error)
                                            : driver_->open(deviceName_, paper, &error);
    if (doc && doc->begin(&error)) {
        doc_ = std::move(doc);
        page_ = 1;
        return true;
    }
    docFailed_ = true;
    setError(error.isEmpty() ? QStringLiteral("printer \"%1\" cannot print").arg(deviceName_) : error);
    return false;
}

bool Printer::endDoc() {
    // The result is false when opening failed earlier or the backend refused the document at end.
    bool ok = !docFailed_;
    docFailed_ = false;
    lastPaper_ = 0;
    if (doc_) {
        QString error;
        lastPaper_ = PaperOutcomes::newTicket();
        if (!doc_->end(lastPaper_, &error)) {
            setError(error.isEmpty()
                         ? QStringLiteral("printer \"%1\" did not take the document").arg(deviceName_)
                         : error);
            ok = false;
        }
        doc_.reset();
    } else if (!ok) {
        // A paper that never opened still gets a ticket, so whoever waits on lastPaper_ learns it
        // was not printed; with neither a document nor a failure lastPaper_ stays 0.
        lastPaper_ = PaperOutcomes::newTicket();
    }
    if (!ok) PaperOutcomes::settle(lastPaper_, {PaperOutcome::NotPrinted, error_});
    pdfFile_.clear();
    paper_ = {};
    resetPosition();
    return ok;
}

void Printer::killDoc() {
    // The document is dropped without end(): nothing is handed to the backend and no ticket is
    // made.
    doc_.reset();
    docFailed_ = false;
    lastPaper_ = 0;
    pdfFile_.clear();
    paper_ = {};
    resetPosition();
}

void Printer::drawLater(std::function<void(Printer &)> draw) {
    // std::function wants a copyable task: the list travels in a shared holder.
    auto list = std::make_shared<std::unique_ptr<PrinterDriver>>(driver_->share());
    driver_->post([list, draw = std::move(draw)] {
        // The task's Printer owns the borrowed list, draws on the PDF device and ends its own
        // document; a failure is only logged, never returned to the caller.
        Printer p(std::move(*list));
        (void)p.selectByName(pdfPrinterName);
        draw(p);
        (void)p.endDoc();  // the printer logs its own failure
    });
}

bool Printer::finish(int ms) {
    if (doc_ || docFailed_) endDoc();
    // The open document is ended before these steps run, and the steps before the wait for the
    // driver.
    for (const auto &step : finishSteps_) step();
    // The result is whatever waitIdle reports within ms.
    return driver_->waitIdle(ms);
}

void Printer::setError(const QString &message) {
    error_ = message;
    qCWarning(lcPrinting) << "printer" << deviceName_ << ":" << message;
}

Printer &printer() {
    // Never destroyed: a system backend must not outlive the application object at exit.
    static Printer *instance = new Printer;
    return *instance;
}
