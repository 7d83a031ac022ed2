#pragma once
// The program's own log file in the data root (pdv.log): every warning and error the program
// reports (a port that cannot be bound, an outside program that cannot start, a printer failure)
// goes there with the date and time, besides the standard error output.
//
// A flood cannot fill the disk:
// - a line that comes more than kRepeatsPerMinute times in one minute (lines that differ only in
//   their numbers, such as addresses and counts, count as the same line) is written that many times;
//   the rest are counted, and the last of them is written with the count when the minute ends or a
//   line of another kind is written: "... (repetida mais 37 vezes neste minuto)";
// - the file stops at the day files' cap with one notice line (TextFile::appendCapped); a full file
//   is kept as pdv.log.1 at the next start, and a new one begins.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace ProgramLog {
constexpr int kRepeatsPerMinute = 10;
extern const QString kFullNotice;

// "2026-12-10 14:05:15 aviso pdv.tcp: Porta 100 não pode ser aberta"
QString line(const QDateTime &when, QtMsgType type, const char *category, const QString &message);
// From here on warnings, errors and fatal messages are appended to path as well.
void install(const QString &path);
// Writes the counts of the minutes that have ended by now (Clock::now()); a timer calls it when a
// minute with held lines ends, and the program's end writes what is still held.
void writeEndedMinutes();
}  // namespace ProgramLog
