#pragma once
// The operator log channel (the server window's logimp): every operation worth recording is filed
// as one line, which is printed on the general printer when its switch (barco row 6 field 2) is 1,
// appended to the day log logdiario.txt and added to the console's day log.
#include <QString>
#include <QStringList>

namespace OperatorLog {
// Files one line. Every call files its line, also when it repeats the previous one.
void logimp(const QString &line);

// The printed lines of one log line: 48 characters, then up to three continuation lines of three
// blanks and 45 characters; a line longer than 183 characters is not printed (empty result).
QStringList printedLines(const QString &line);

// The day log file.
QString dayLogPath();
}  // namespace OperatorLog
