#include "settings/backupcopy.h"

#include <QDir>

QString BackupCopy::path(const QString &folder, const QDateTime &when) {
    QString dir = QDir::fromNativeSeparators(folder);
    const bool root = dir.endsWith(QLatin1Char('/'));
    const QDate d = when.date();
    const QTime t = when.time();
    QString name =
        (root ? QStringLiteral("pdv 2.0") : QStringLiteral("pdv")) + QStringLiteral("%1%2%3%4%5%6.db")
                                                                         .arg(d.day())
                                                                         .arg(d.month())
                                                                         .arg(d.year())
                                                                         .arg(t.hour())
                                                                         .arg(t.minute())
                                                                         .arg(t.second());
    name.remove(QLatin1Char(' '));
    if (!root) dir += QLatin1Char('/');
    return dir + name;
}
