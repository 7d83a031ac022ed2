#include "dayend/daylogprint.h"

#include "daylog/operatorlog.h"
#include "platform/printer.h"
#include "platform/textfile.h"

QStringList dayLogPrinterLines(const QString &line) {
    if (line.size() <= 49) return {line};
    QStringList pieces;
    for (qsizetype at = 0; at < line.size(); at += 48) pieces.append(line.mid(at, 48));
    return pieces;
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
