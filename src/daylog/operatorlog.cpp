#include "daylog/operatorlog.h"

#include "data/pdvdb.h"
#include "data/roleprinting.h"
#include "daylog/logpdf.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/formats.h"
#include "platform/printer.h"
#include "platform/printoutlines.h"
#include "platform/textfile.h"
#include "state/consolestate.h"
#include "state/serverlists.h"

namespace {
constexpr int kFirst = 48;
constexpr int kNext = 45;
constexpr int kLongest = kFirst + 3 * kNext;  // 183

// The log printer as the server window mirrors it; before its first activation, as stored.
RolePrinter logPrinter() {
    if (serverLists().mirrorLoaded()) return serverLists().mirror().printer(PrinterRole::General);
    return RolePrinter::stored(PdvDb::live(), PrinterRole::General);
}

// Whether the role prints on the built-in PDF printer: the printer its name names; without a name,
// the printer at its index, or the current printer when the index names none (printOnRole prints
// there then).
bool onPdfPrinter(const RolePrinter &role) {
    return rolePrinterName(role) == Printer::pdfPrinterName;
}

void printLogLine(const QString &line) {
    const QStringList lines = OperatorLog::printedLines(line);
    if (lines.isEmpty()) return;
    const RolePrinter role = logPrinter();
    if (!role.enabled) return;
    // The line reaches the file and the console whatever the printer does.
    if (onPdfPrinter(role)) {
        (void)LogPdf::shared().keep(lines);
        return;
    }
    // A job a line would be a cut and a page of feed a line on a roll: lines go out together.
    LogPdf::shared().gather(lines, [role](const QStringList &gathered) {
        printOnRole(role, [&](Printer &p) {
            p.setPaper({PaperRole::Log, QStringLiteral("dia")});
            p.setFontSize(7);
            for (const QString &l : gathered) p.printLine(l);
        });
    });
}
}  // namespace

QString LogToken::terminalOrder(int terminal) {
    return QStringLiteral(" T-%1;C-").arg(terminal);
}

QString LogToken::terminalTicket(int terminal) {
    return QStringLiteral("Ter.%1 abriu com.:").arg(terminal);
}

QString OperatorLog::dayLogPath() {
    return DataRoot::file(QStringLiteral("logdiario.txt"));
}

QString OperatorLog::stamped(const QString &rest) {
    return Format::shortTime(Clock::time()) + rest;
}

QString OperatorLog::cleaned(const QString &line) {
    QString out = line;
    for (QChar &c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c.unicode() == 0x85)
            c = QLatin1Char(' ');
    return out;
}

QStringList OperatorLog::printedLines(const QString &line) {
    if (line.size() > kLongest) return {};
    QStringList out = Printout::brokenLines(line, kFirst, kNext);
    for (qsizetype i = 1; i < out.size(); ++i) out[i].prepend(QStringLiteral("   "));
    return out;
}

void OperatorLog::logimp(const QString &raw) {
    const QString line = cleaned(raw);
    printLogLine(line);
    // Any window files these lines and none could do anything about a full disk: the text file logs
    // the failure, and the line still reaches the console's day log.
    (void)TextFile::appendLine(dayLogPath(), line, LeadingEmptyLines::Drop);
    console().addDayLogLine(line);
}
