#include "orders/operatorlog.h"

#include "data/pdvdb.h"
#include "data/roleprinting.h"
#include "platform/dataroot.h"
#include "platform/printer.h"
#include "platform/textfile.h"
#include "state/consolestate.h"

namespace {
constexpr int kFirst = 48;
constexpr int kNext = 45;
constexpr int kLongest = kFirst + 3 * kNext;  // 183

void printLogLine(const QString &line) {
    const QStringList lines = OperatorLog::printedLines(line);
    if (lines.isEmpty()) return;
    // The line reaches the file and the console whatever the printer does.
    printOnRole(RolePrinter::stored(PdvDb::live(), PrinterRole::General), [&lines](Printer &p) {
        p.setFontSize(7);
        for (const QString &l : lines) p.printLine(l);
    });
}
}  // namespace

QString OperatorLog::dayLogPath() {
    return DataRoot::file(QStringLiteral("logdiario.txt"));
}

QStringList OperatorLog::printedLines(const QString &line) {
    if (line.size() > kLongest) return {};
    QStringList out{line.left(kFirst)};
    for (qsizetype from = kFirst; from < line.size(); from += kNext)
        out.append(QStringLiteral("   ") + line.mid(from, kNext));
    return out;
}

void OperatorLog::logimp(const QString &line) {
    printLogLine(line);
    // Any window files these lines and none could do anything about a full disk: the text file logs
    // the failure, and the line still reaches the console's day log.
    (void)TextFile::appendLine(dayLogPath(), line, LeadingEmptyLines::Drop);
    console().addDayLogLine(line);
}
