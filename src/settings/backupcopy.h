#pragma once
// The operator's backup copy (window backup): where the copy goes, named from the date and time.
#include <QDateTime>
#include <QString>

namespace BackupCopy {
// The copy's path in folder: "pdv" then day, month, year, hour, minute and second as numbers
// without leading zeros or separators, then ".db" ("pdv1012202614515.db" for 10/12/2026 14:05:15).
// In the root folder the name begins with "pdv2.0". Blanks are removed from the name only: the
// folder is kept as the operator chose it.
QString path(const QString &folder, const QDateTime &when);
}  // namespace BackupCopy
