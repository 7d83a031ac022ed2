#include "data/businessday.h"

#include <QMutex>
#include <QSet>

#include "data/barco.h"
#include "platform/clock.h"
#include "platform/database.h"

namespace {
// A copy from before the table or its opening existed is opened read-only and never upgraded.
bool hasColumn(const Database &db, const QString &column) {
    // Counts the matching column in diacomercial's table info; a file without the table also gives
    // 0.
    return db.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info('diacomercial') WHERE name = ?"),
                     {column})
               .toInt() > 0;
}

BusinessDay::Opening lastLogin(const Database &db) {
    return {Barco::field(db, Barco::lastLoginTime).toString(),
            Barco::field(db, Barco::lastLoginUser).toString()};
}

QVariant textOrNull(const QString &text) {
    // Whitespace-only text becomes NULL, which is what keepOpening's "abertura IS NULL" looks for.
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}
}  // namespace

std::optional<QDate> BusinessDay::stored(const Database &db) {
    if (!hasColumn(db, QStringLiteral("dia"))) return std::nullopt;
    SqlQuery q(db, QStringLiteral("SELECT dia FROM diacomercial ORDER BY codigo DESC LIMIT 1"));
    if (!q.exec() || !q.next()) return std::nullopt;
    // store and moveTo write ISO dates; NULL or any other text gives an invalid date and so no
    // day.
    const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    return day;
}

bool BusinessDay::store(const Database &db, const QDate &day, OpenedBy openedBy) {
    if (!day.isValid()) return false;
    Transaction t(db);
    if (!t.isActive()) return false;
    // Deleting before inserting leaves exactly one row.
    if (!db.exec(QStringLiteral("DELETE FROM diacomercial"))) return false;
    // Left empty, the opening is filled by the next login (keepOpening). A reset past midnight from the
    // settings window would otherwise open the new day with the evening's login.
    const Opening login = openedBy == OpenedBy::LoginBefore ? lastLogin(db) : Opening{};
    const QVariant time = textOrNull(login.time);
    // operador is written only when abertura is, so a NextLogin day leaves both NULL for
    // keepOpening to fill.
    if (!db.exec(QStringLiteral("INSERT INTO diacomercial (dia, abertura, operador) VALUES (?, ?, ?)"),
                 {day.toString(Qt::ISODate), time, time.isNull() ? QVariant() : QVariant(login.user)}))
        return false;
    return t.commit();
}

bool BusinessDay::moveTo(const Database &db, const QDate &day) {
    if (!day.isValid()) return false;
    // With no row yet, store adds one and takes the last login as its opening.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM diacomercial")).toInt() == 0)
        return store(db, day, OpenedBy::LoginBefore);
    // Only dia changes; the opening and the closing columns of the row stay.
    return db.exec(QStringLiteral("UPDATE diacomercial SET dia = ? WHERE codigo = "
                                  "(SELECT max(codigo) FROM diacomercial)"),
                   {day.toString(Qt::ISODate)});
}

QDate BusinessDay::orElse(const Database &db, const QDate &fallback, const QString &what) {
    if (const std::optional<QDate> day = stored(db)) return *day;
    // Once per file and kind of date: the stamps of a whole day would otherwise repeat the line.
    static QMutex mutex;
    static QSet<QString> told;
    // The key pairs the file with the kind of date, so one file warns once for each kind it falls
    // back to.
    const QString key = db.path() + QLatin1Char('\n') + what;
    {
        const QMutexLocker lock(&mutex);
        // The set is static and shared by every caller; the lock is released before the log line
        // is written.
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

bool BusinessDay::keepOpening(const Database &db) {
    const Opening login = lastLogin(db);
    // No login in barco yet: nothing to copy, and that counts as success.
    if (login.time.trimmed().isEmpty()) return true;
    // A row whose abertura is already set, even to empty text, is left as is, so later logins
    // change nothing.
    return db.exec(
        QStringLiteral("UPDATE diacomercial SET abertura = ?, operador = ? WHERE abertura IS NULL"),
        {login.time, login.user});
}

BusinessDay::Opening BusinessDay::opening(const Database &db) {
    if (hasColumn(db, QStringLiteral("abertura"))) {
        SqlQuery q(
            db, QStringLiteral("SELECT abertura, operador FROM diacomercial ORDER BY codigo DESC LIMIT 1"));
        // An empty opening falls through to the last login below.
        if (q.exec() && q.next() && !q.value(0).toString().trimmed().isEmpty())
            return {q.value(0).toString(), q.value(1).toString()};
    }
    return lastLogin(db);
}

namespace {
const QString kMomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kLastDay = QStringLiteral("codigo = (SELECT max(codigo) FROM diacomercial)");
}  // namespace

bool BusinessDay::keepClosing(const Database &db, const QString &user, const QDateTime &closedAt) {
    Transaction t(db);
    if (!t.isActive()) return false;
    // With no row, one is inserted with NULL dia so the update below has a row; stored() then
    // still finds no day.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM diacomercial")).toInt() == 0 &&
        !db.exec(QStringLiteral("INSERT INTO diacomercial (dia) VALUES (NULL)")))
        return false;
    // A new closing owes its copies anew: the day may have changed since the last one.
    if (!db.exec(QStringLiteral("UPDATE diacomercial SET operadorfechamento = ?, fechamento = ?, "
                                "copiabackup = NULL, copiaenviar = NULL, copiasavisadas = 0 WHERE ") +
                     kLastDay,
                 {user, closedAt.toString(kMomentFormat)}))
        return false;
    return t.commit();
}

QString BusinessDay::closer(const Database &db) {
    if (!hasColumn(db, QStringLiteral("operadorfechamento"))) return {};
    return db
        .scalar(QStringLiteral("SELECT operadorfechamento FROM diacomercial ORDER BY codigo DESC LIMIT 1"))
        .toString();
}

BusinessDay::Copies BusinessDay::copies(const Database &db) {
    Copies c;
    c.day = stored(db);
    if (!hasColumn(db, QStringLiteral("fechamento"))) return c;
    SqlQuery q(db, QStringLiteral("SELECT fechamento, copiabackup, copiaenviar, copiasavisadas FROM "
                                  "diacomercial ORDER BY codigo DESC LIMIT 1"));
    if (!q.exec() || !q.next()) return c;
    // NULL or differently formatted text gives an invalid moment, so owed() reports nothing owed.
    c.closedAt = QDateTime::fromString(q.value(0).toString(), kMomentFormat);
    c.backup = q.value(1).toString();
    c.send = q.value(2).toString();
    c.told = q.value(3).toInt() != 0;
    return c;
}

bool BusinessDay::keepCopyMade(const Database &db, Copy copy, const QString &fileName) {
    // Any copy other than Backup writes copiaenviar.
    const QString column =
        copy == Copy::Backup ? QStringLiteral("copiabackup") : QStringLiteral("copiaenviar");
    return db.exec(QStringLiteral("UPDATE diacomercial SET %1 = ? WHERE ").arg(column) + kLastDay,
                   {fileName});
}

bool BusinessDay::keepCopiesTold(const Database &db) {
    return db.exec(QStringLiteral("UPDATE diacomercial SET copiasavisadas = 1 WHERE ") + kLastDay);
}
