#include "data/barco.h"

#include "data/schema.h"
#include "platform/database.h"

namespace {
const Table &barco() {
    return *Schema::table(QStringLiteral("barco"));
}

// Row n is the n-th row in key order, whatever keys the table holds.
QString rowKeySql() {
    return QStringLiteral("(SELECT %1 FROM barco ORDER BY %1 LIMIT 1 OFFSET ?)")
        .arg(Schema::quote(barco().keyColumn()));
}
}  // namespace

QString Barco::columnName(int field) {
    const Table &t = barco();
    return field >= 0 && field < t.columns.size() ? t.columns.at(field).name : QString();
}

QVariant Barco::field(const Database &db, int row, int field) {
    const QString column = columnName(field);
    if (row < 1 || column.isEmpty()) return {};
    SqlQuery q(db, QStringLiteral("SELECT %1 FROM barco ORDER BY %2 LIMIT 1 OFFSET ?")
                       .arg(Schema::quote(column), Schema::quote(barco().keyColumn())));
    q.bind(row - 1);
    if (!q.exec() || !q.next()) return {};
    return q.value(0);
}

bool Barco::setFields(const Database &db, int row, const QMap<int, QVariant> &values) {
    if (row < 1 || values.isEmpty()) return false;
    QStringList sets;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key() < 1 || it.key() >= kFields) return false;  // the key is never written
        sets.append(Schema::quote(columnName(it.key())) + QStringLiteral(" = ?"));
    }
    SqlQuery q(db,
               QStringLiteral("UPDATE barco SET %1 WHERE %2 = %3")
                   .arg(sets.join(QStringLiteral(", ")), Schema::quote(barco().keyColumn()), rowKeySql()));
    for (const QVariant &v : values) q.bind(v);
    q.bind(row - 1);
    return q.exec() && q.rowsAffected() == 1;
}

bool Barco::writeLogin(const Database &db, const QString &user, const QDateTime &when) {
    // A date-and-time value stored in a text column reads as the short date, plus the time unless midnight.
    const QString text = when.time() == QTime(0, 0) ? when.toString(QStringLiteral("dd/MM/yyyy"))
                                                    : when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return setFields(db, 1, {{1, user}, {5, text}});
}

int Barco::rowCount(const Database &db) {
    const QVariant n = db.scalar(QStringLiteral("SELECT count(*) FROM barco"));
    return n.isValid() ? n.toInt() : -1;
}

QVariantList Barco::neutralRow(int row) {
    // Rows 10 to 13 keep switches and percentages in their text fields; row 1 field 6 is the opening cash.
    const bool switchTexts = row >= 10;
    return {QString(),
            0,
            0,
            0,
            switchTexts ? QStringLiteral("0") : QString(),
            switchTexts || row == 1 ? QStringLiteral("0") : QString()};
}

int Barco::addMissingRows(const Database &db) {
    const int have = rowCount(db);
    if (have < 0) return -1;
    QStringList cols;
    for (int f = 1; f < kFields; ++f) cols.append(Schema::quote(columnName(f)));
    const QString sql = QStringLiteral("INSERT INTO barco (%1) VALUES (?, ?, ?, ?, ?, ?)")
                            .arg(cols.join(QStringLiteral(", ")));
    Transaction t(db);
    if (!t.isActive()) return -1;
    for (int row = have + 1; row <= kRows; ++row)
        if (!db.exec(sql, neutralRow(row))) return -1;
    if (!t.commit()) return -1;
    return qMax(0, kRows - have);
}
