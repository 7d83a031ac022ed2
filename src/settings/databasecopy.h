#pragma once
// The copy engine behind every database copy: the live database to a destination, then the day log
// beside it as its twin (the destination's path with the extension ".txt"). An existing destination
// is replaced whole; a copy that fails leaves no partial file of its own.
#include <QDateTime>
#include <QString>
#include <functional>

namespace DatabaseCopy {
// Percentage of the file being copied, 0 to 100; it runs once for the database and once for the log.
using Progress = std::function<void(int percent)>;

// The copy a database reset makes first: <root>/uio/ and the name "9_3_2024.14515.db", day, month,
// year, then hour, minute and second run together, no leading zeros.
QString resetCopyName(const QDateTime &when);
QString resetCopyPath(const QDateTime &when);

// "uio/9_3_2024.14515.db" -> "uio/9_3_2024.14515.txt": only the extension changes.
QString twinPath(const QString &destination);

// Copies the live pdv.db to destination and logdiario.txt to its twin. True only when both files
// were written whole. A missing day log gives an empty twin.
bool copy(const QString &destination, const Progress &progress = {});
}  // namespace DatabaseCopy
