#include "settings/backupcopy.h"

#include <QDir>

QString BackupCopy::path(const QString &folder, const QDateTime &when) {
    QString dir = QDir::fromNativeSeparators(folder);
    const bool root = dir.endsWith(QLatin1Char('/'));
    // Each part without leading zeros, as in the day-reset copies.
    QString name = (root ? QStringLiteral("pdv 2.0") : QStringLiteral("pdv")) +
                   when.toString(QStringLiteral("dMyyyyHms")) + QStringLiteral(".db");
    name.remove(QLatin1Char(' '));
    if (!root) dir += QLatin1Char('/');
    return dir + name;
}
