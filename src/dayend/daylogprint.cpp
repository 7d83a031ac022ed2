/*
 * Turns day log lines into printer lines. Lines of up to 49 characters pass whole; longer ones go
 * to Printout::brokenLines at 48. drawDayLog leaves the document open, and printDayLog ends it.
 */
#include "dayend/daylogprint.h"

#include "daylog/operatorlog.h"
#include "platform/printer.h"
#include "platform/printoutlines.h"
#include "platform/textfile.h"

QStringList dayLogPrinterLines(const QString &line) {
    if (line.size() <= 49) return {line};
    return Printout::brokenLines(line, 48, 48);
}

void drawDayLog(Printer &p, const QStringList &lines) {
    p.setPaper({PaperRole::Log, QStringLiteral("log-do-dia")});
    p.setFontSize(8);
    for (const QString &line : lines)
        for (const QString &piece : dayLogPrinterLines(line)) p.printLine(piece);
}

bool printDayLog() {
    Printer &p = printer();
    drawDayLog(p, TextFile::readLines(OperatorLog::dayLogPath()));
    return p.endDoc();
}
