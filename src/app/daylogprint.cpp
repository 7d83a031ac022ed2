#include "app/daylogprint.h"

#include "orders/operatorlog.h"
#include "platform/printer.h"
#include "platform/textfile.h"

QStringList dayLogPrinterLines(const QString &line) {
    if (line.size() <= 49) return {line};
    QStringList pieces;
    for (qsizetype at = 0; at < line.size(); at += 48) pieces.append(line.mid(at, 48));
    return pieces;
}

bool printDayLog() {
    Printer &p = printer();
    p.setFontSize(8);
    for (const QString &line : TextFile::readLines(OperatorLog::dayLogPath()))
        for (const QString &piece : dayLogPrinterLines(line)) p.printLine(piece);
    return p.endDoc();
}
