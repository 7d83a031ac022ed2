#include "orders/operatorlog.h"

#include "app/consolestate.h"
#include "data/barco.h"
#include "data/pdvdb.h"
#include "platform/dataroot.h"
#include "platform/printer.h"
#include "platform/textfile.h"

namespace {
constexpr int kFirst = 48;
constexpr int kNext = 45;
constexpr int kLongest = kFirst + 3 * kNext;  // 183

// The general printer role: row 6, field 2 the switch, field 6 the printer index.
void printLogLine(const QString &line) {
    const QStringList lines = OperatorLog::printedLines(line);
    if (lines.isEmpty()) return;
    const Database &db = PdvDb::live();
    if (Barco::field(db, 6, 2).toInt() != 1) return;
    bool ok = false;
    const int index = Barco::field(db, 6, 6).toString().trimmed().toInt(&ok);
    Printer &p = printer();
    if (ok) p.select(index);
    p.setFontSize(7);
    for (const QString &l : lines) p.printLine(l);
    p.endDoc();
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
    TextFile::appendLine(dayLogPath(), line, LeadingEmptyLines::Drop);
    console().addDayLogLine(line);
}
