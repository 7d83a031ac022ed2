#include "data/businessday.h"

#include <QMutex>
#include <QSet>

#include "platform/clock.h"
#include "platform/database.h"

std::optional<QDate> BusinessDay::stored(const Database &db) {
    // A copy from before the table existed is opened read-only and never upgraded.
    if (!db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                                  "'diacomercial'"))
             .toInt())
        return std::nullopt;
    SqlQuery q(db, QStringLiteral("SELECT dia FROM diacomercial ORDER BY codigo DESC LIMIT 1"));
    if (!q.exec() || !q.next()) return std::nullopt;
    const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    return day;
}

bool BusinessDay::store(const Database &db, const QDate &day) {
    if (!day.isValid()) return false;
    Transaction t(db);
    if (!t.isActive()) return false;
    if (!db.exec(QStringLiteral("DELETE FROM diacomercial"))) return false;
    if (!db.exec(QStringLiteral("INSERT INTO diacomercial (dia) VALUES (?)"), {day.toString(Qt::ISODate)}))
        return false;
    return t.commit();
}

QDate BusinessDay::orElse(const Database &db, const QDate &fallback, const QString &what) {
    if (const std::optional<QDate> day = stored(db)) return *day;
    // Once per file and kind of date: the stamps of a whole day would otherwise repeat the line.
    static QMutex mutex;
    static QSet<QString> told;
    const QString key = db.path() + QLatin1Char('\n') + what;
    {
        const QMutexLocker lock(&mutex);
        if (told.contains(key)) return fallback;
        told.insert(key);
    }
    qCWarning(lcDb).noquote() << "sem dia comercial gravado em" << db.path() << "- usada a" << what
                              << fallback.toString(QStringLiteral("dd/MM/yyyy"));
    return fallback;
}

QDate BusinessDay::forStamps(const Database &db) {
    return orElse(db, Clock::today(), QStringLiteral("data do sistema"));
}
