#pragma once
// The application-wide current printer, modelled on the printer object the printouts were written for:
// a printer chosen from the system's list, a font (name, size, bold, underline), a print position in
// twips (1440 to the inch) from the top left of the printable area, and text printed line by line.
// A document starts with the first thing drawn and ends with endDoc(), one document per printout.
//
// The model measures text and keeps the position itself; a backend only puts items on paper. The
// backends are the system's printers (platform/printing/systemprinters.h: documents are handed whole
// to a print worker thread that renders and sends them) and the recording backend of
// platform/recordingprinters.h, in place until those are installed.
#include <QFont>
#include <QImage>
#include <QList>
#include <QLoggingCategory>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/papername.h"

Q_DECLARE_LOGGING_CATEGORY(lcPrinting)

// How a text item came to its x: it follows what was printed before it, the caller set CurrentX,
// or a tab character moved it to the next tab stop.
enum class PrintPlacement { Flow, CurrentX, Tab };

// One thing put on paper. Coordinates in twips from the top left of the printable area.
struct PrintItem {
    enum Kind { Text, Line, Box, FilledBox, Picture };
    Kind kind = Text;
    int page = 1;
    QPointF at;  // text or picture top left, line start, box corner
    QPointF to;  // line end, opposite box corner, picture bottom right
    QString text;
    QFont font;
    PrintPlacement placement = PrintPlacement::Flow;
    QImage picture;
};

// One open document on one printer.
class PrintBackend {
  public:
    virtual ~PrintBackend() = default;
    virtual bool begin(QString *error) = 0;
    virtual QSizeF pageSize() const = 0;  // printable area in twips
    virtual void draw(const PrintItem &item) = 0;
    virtual void newPage() = 0;
    // Hands the document over; ticket is its paper's (platform/paperoutcomes.h), which the backend
    // settles once the printer took it or did not. False, with *error, when it cannot be handed over.
    virtual bool end(quint64 ticket, QString *error) = 0;
};

// Whether a printer of the list is there. Unknown: the list could not be read yet (a print server
// that does not answer); such a printer is printed on, and the print server says later.
enum class PrinterPresence { Present, Absent, Unknown };

// What the program's end can say of the papers handed over, as Paper::described() names them, oldest
// first, in four lists. Decided once, where the papers are held: the window, the list and the names
// of the end show these lists as they are.
struct PapersLeft {
    // Still in line, not sent (or refused for now, or handed once the printing had stopped): not
    // printed, if the program ends now.
    QStringList waiting;
    // Printed perhaps, and printed twice if printed again: taken by the print server, whose job has
    // not ended (it may yet print, or be cancelled); in the print worker's hands now (its job may
    // come to be); or sent with no answer (its job may exist).
    QStringList unconfirmed;
    // Done with since the program's end began, each told as in service (printEvents().jobFailed: the
    // operator log's printer failure line): refused by their printer or their job cancelled (not
    // printed), or their job forgotten by the print server or gone with its queue (not confirmed).
    // No longer left, so not named with the papers left; only the list for the next start keeps
    // them, with those.
    QStringList toldNotPrinted = {};
    QStringList toldUnconfirmed = {};
    // Nothing left to name: no paper waiting and none unconfirmed. The papers told are not looked at.
    bool isEmpty() const { return waiting.isEmpty() && unconfirmed.isEmpty(); }
    bool operator==(const PapersLeft &) const = default;
};

// The printers the program can print on.
class PrinterDriver {
  public:
    virtual ~PrinterDriver() = default;
    // The system's printers in a stable order, without the built-in "PDF" printer.
    virtual QStringList systemPrinters() const = 0;
    // The system's default printer; empty when there is none.
    virtual QString defaultPrinter() const = 0;
    // A backend for a document on the named printer ("PDF" included); null with *error set when the
    // printer cannot be used. The "PDF" printer names its file and sizes its page by the paper.
    virtual std::unique_ptr<PrintBackend> open(const QString &printerName, const PaperName &paper,
                                               QString *error) = 0;
    // A document of the built-in "PDF" printer written to path, replacing what it held once the
    // document has ended (a failed document leaves the earlier file).
    virtual std::unique_ptr<PrintBackend> openPdfFile(const QString &path, const PaperName &paper,
                                                      QString *error) = 0;

    // Whether the named printer (not "PDF") is in the list.
    virtual PrinterPresence presence(const QString &name) const {
        return systemPrinters().contains(name) ? PrinterPresence::Present : PrinterPresence::Absent;
    }
    // Why the list could not be read, in the operator's words; empty when it was.
    virtual QString listTrouble() const { return {}; }
    // Reads of the list: how many have ended, and how many must have ended for every read asked so
    // far (refresh) to be done. Both 0 where nothing reads the list.
    virtual quint64 listReadsEnded() const { return 0; }
    virtual quint64 listReadsAsked() const { return 0; }
    // Reads the printer list again (a list kept in memory asks the system here, never per paper), off
    // the caller's thread. Waits up to waitMs for that read (tests); false when it did not end in time
    // or failed.
    virtual bool refresh(int waitMs) {
        (void)waitMs;
        return true;
    }
    // While on, the list is read again every few seconds (a role's printer is gone or in trouble).
    virtual void watchList(bool on) { (void)on; }
    // A queue without a driver: it passes the PDF as it is to the device.
    virtual bool isRaw(const QString &name) const {
        (void)name;
        return false;
    }
    // What holds a printer of the list, as the list was last read: paused (it keeps its jobs until
    // it is resumed) or rejecting (it refuses papers).
    struct Holds {
        bool paused = false;
        bool rejecting = false;
    };
    virtual Holds holds(const QString &name) const {
        (void)name;
        return {};
    }
    // The papers handed over and not yet known printed, by what the program's end could say of each
    // (the exit names them).
    virtual PapersLeft papersLeft() const { return {}; }
    // Whether a paper for a printer the list lacks waits for it (the system's printers: it prints
    // once a queue of that name is back); false: such a printer cannot be selected.
    virtual bool keepsPapersForAbsent() const { return false; }
    // A printer role (PaperName::printerRole) set from one printer to another; to may be "PDF". The
    // role's papers waiting for from go to to once from is gone, now or whenever that turns out
    // while they wait, in their places in line. Other roles' papers keep waiting for it.
    virtual void redirectWaiting(const QString &from, const QString &to, const QString &printerRole) {
        (void)from;
        (void)to;
        (void)printerRole;
    }
    // The papers waiting for a printer that is gone, oldest first; none when it is not gone.
    virtual QList<PaperName> absentPapers(const QString &printer) const {
        (void)printer;
        return {};
    }
    // Runs task where the documents are sent, after those handed over before it; a list without a
    // print worker runs it at once.
    virtual void post(std::function<void()> task) { task(); }
    // Waits up to ms for every document handed over to be sent; false when some are left.
    virtual bool waitIdle(int ms) {
        (void)ms;
        return true;
    }
    // The end's wait: as waitIdle, and also for the printers to end the jobs they took, but for those
    // held by a printer known to hold its jobs (paused ...). False when some are left.
    virtual bool waitSettled(int ms) { return waitIdle(ms); }
    // The program's end stops the printing: a long drawing where the documents are sent (drawLater)
    // gives up. Asked at each line of such a drawing.
    virtual bool stopping() const { return false; }
    // The same printers for a Printer of the thread where post() runs its tasks.
    virtual std::unique_ptr<PrinterDriver> share();
};

class Printer {
  public:
    static const QString pdfPrinterName;  // "PDF"
    static constexpr double twipsPerPixel = 15;

    Printer();
    explicit Printer(std::unique_ptr<PrinterDriver> driver);
    ~Printer();

    // Replaces the printer list (null: an empty recording list); the current printer becomes the
    // system default, else "PDF".
    void setDriver(std::unique_ptr<PrinterDriver> driver);
    PrinterDriver *driver() const { return driver_.get(); }

    // The printer list: the system's printers, then "PDF".
    QStringList printerNames() const;
    QString deviceName() const { return deviceName_; }
    int currentIndex() const;  // position of the current printer in printerNames(); -1 when it is gone
    // Makes a printer of the list current. An unknown index or name keeps the current printer and
    // gives false. A selection ends a document still open and starts from the default font. forRole
    // names the printer role it was chosen for ("kitchen"): every paper printed on it until the next
    // selection carries it (PaperName::printerRole).
    bool select(int index, const QString &forRole = {});
    // Exact name, case counts. A printer the list does not know yet (PrinterPresence::Unknown) is
    // taken; one it lacks only where absent is Wait and the driver keeps papers for it.
    enum class Absent { Refuse, Wait };
    bool selectByName(const QString &deviceName, Absent absent = Absent::Refuse, const QString &forRole = {});
    // Whether the named printer is there: "PDF" always is; a system printer as the list says.
    PrinterPresence presence(const QString &deviceName) const;

    // The face name as set; empty means the printout font. The printouts' names map to the printout
    // font, the sans-serif names ("Arial", "MS Sans Serif" ...) to the desktop's sans face.
    QString fontName() const { return fontName_; }
    void setFontName(const QString &name);
    double fontSize() const { return fontSize_; }
    void setFontSize(double points);
    bool fontBold() const { return bold_; }
    void setFontBold(bool on);
    bool fontUnderline() const { return underline_; }
    void setFontUnderline(bool on);
    QFont font() const;  // the face the current settings print in

    double currentX() const { return x_; }
    void setCurrentX(double twips);
    double currentY() const { return y_; }
    void setCurrentY(double twips);
    double textWidth(const QString &text) const;  // in twips, current font
    double textHeight() const;                    // one line of the current font, in twips

    // Prints text from the current position and stays on the line, after the text.
    void print(const QString &text);
    // Prints text and ends the line: the position goes to the left edge of the next line.
    // Line breaks inside the text end lines; a tab moves to the next tab stop (every 8 character
    // cells of the current font). A line that would pass the bottom of the page starts a new page.
    void printLine(const QString &text = {});

    // The picture at (x, y) scaled to width x height twips; 0 keeps the picture's own size
    // (15 twips a pixel). A null picture draws nothing.
    void paintPicture(const QImage &picture, double x, double y, double width = 0, double height = 0);
    // A line, and a box (outline or filled), in the foreground colour. Both leave the position at
    // their second point.
    void line(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2, bool filled = false);
    // A filled box that leaves the print position where it is, as a picture does: vector drawings
    // put on the page beside the text (a barcode's bars).
    void fillBox(double x1, double y1, double x2, double y2);

    void newPage();
    // The next document, when the current printer is "PDF", goes to this file instead of a new file
    // of its own (a printout kept as one file that grows, such as the day's log). Applies to one
    // document; selecting a printer or ending the document forgets it.
    void setPdfFile(const QString &path) { pdfFile_ = path; }
    // What the next document is (see platform/papername.h): the "PDF" printer names its file by it
    // and prints a roll printer's paper on a page of the roll's width. Said before the first thing
    // is drawn; applies to one document, as setPdfFile() does. Unsaid: a report on A4.
    void setPaper(const PaperName &paper) { paper_ = paper; }
    // Ends the document and hands it to the printer. False, with errorString(), when the printer
    // could not take it (the whole document, from its first item, counts). Nothing drawn: true.
    bool endDoc();
    QString errorString() const { return error_; }
    // The ticket of the document the last endDoc() handed over (platform/paperoutcomes.h): settled
    // as not printed when the printer could not take it, 0 when nothing was drawn.
    quint64 lastPaper() const { return lastPaper_; }

    // Draws a document later, where the documents are sent (off this thread with the system's
    // printers), on a printer of its own with the same list that starts on "PDF"; the document
    // is ended after draw. For a document whose layout is long work (the day's whole log): it asks
    // stopping() as it goes, and gives up with killDoc() when the program's end stops the printing.
    void drawLater(std::function<void(Printer &)> draw);
    bool stopping() const { return driver_->stopping(); }
    // Drops the open document: nothing of it is handed over.
    void killDoc();
    // Reads the system's printer list again, off this thread (the settings window); waits up to
    // waitMs for it (tests).
    bool refreshPrinters(int waitMs = 0) { return driver_->refresh(waitMs); }
    // Waits up to ms for the documents handed over to be sent (tests read what was printed; the
    // exit). False when some are left.
    bool waitForPrinting(int ms = 10000) { return driver_->waitIdle(ms); }
    // Run by finish(), before its wait: what still holds lines for a document hands it over.
    void onFinish(std::function<void()> step) { finishSteps_.push_back(std::move(step)); }
    // At the program's end: ends an open document, runs the onFinish() steps and waits up to ms
    // for everything handed over to be sent. False when some are left.
    bool finish(int ms);

  private:
    void resetFont();
    void resetPosition();
    bool ensureDocument();
    void writeText(const QString &text);
    void drawPiece(const QString &piece, PrintPlacement placement);
    void endLine();
    void breakPageIfFull(double height);
    void drawShape(PrintItem item);
    void setError(const QString &message);

    std::unique_ptr<PrinterDriver> driver_;
    std::unique_ptr<PrintBackend> doc_;
    bool docFailed_ = false;
    QString error_;
    quint64 lastPaper_ = 0;
    QString deviceName_;
    QString faceSetting_;  // the printout font of pdv.ini, read when the font is reset
    QString pdfFile_;      // setPdfFile()
    PaperName paper_;      // setPaper()
    QString forRole_;      // the printer role the current printer was selected for
    std::vector<std::function<void()>> finishSteps_;

    mutable std::optional<QFont> font_;  // font() as the settings below make it, kept until one changes
    QString fontName_;
    double fontSize_ = 10;
    bool bold_ = false;
    bool underline_ = false;

    double x_ = 0, y_ = 0;
    bool xSet_ = false;      // CurrentX was set since the last item
    bool lineUsed_ = false;  // something was printed on the current line
    double lineHeight_ = 0;  // tallest font printed on the current line
    int page_ = 1;
};

// The one printer of the application.
Printer &printer();
