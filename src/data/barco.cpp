/*
 * Reads and writes barco's settings cells by position: row n is the n-th row in key order, reached
 * with ORDER BY key LIMIT 1 OFFSET n-1, and a field is the schema column at that position.
 * setFields groups the cells by row so each row takes one UPDATE, all in one transaction that
 * commits only when every UPDATE hit exactly one row. addMissingRows tops the table up with
 * neutral rows to kRows, so that rows 1..13 exist for the position lookups.
 */
#include "data/barco.h"

#include <QMap>

#include "data/schema.h"
#include "platform/database.h"

// BarcoField's constexpr constructor calls this non-constexpr function for a bad cell, so a named
// constant outside the table fails to compile; at run time it aborts.
void badBarcoField(int row, int field) {
    qFatal("barco has no row %d field %d", row, field);
}

namespace {
const Table &barco() {
    return Schema::table(TableId::barco);
}

QString keySql() {
    return Schema::quote(barco().keyColumn());
}
}  // namespace

QString Barco::columnName(int field) {
    const Table &t = barco();
    // Field 7 or above, or a negative field, gives an empty name.
    return field >= 0 && field < t.columns.size() ? t.columns.at(field).name : QString();
}

QVariant Barco::field(const Database &db, const BarcoField &f) {
    // Row n is the n-th row in key order, whatever keys the table holds.
    SqlQuery q(db, QStringLiteral("SELECT %1 FROM barco ORDER BY %2 LIMIT 1 OFFSET ?")
                       .arg(Schema::quote(columnName(f.field)), keySql()));
    // Rows are 1-based and OFFSET is 0-based: row 1 binds OFFSET 0.
    q.bind(f.row - 1);
    if (!q.exec() || !q.next()) return {};
    return q.value(0);
}

bool Barco::setFields(const Database &db, const QList<std::pair<BarcoField, QVariant>> &values) {
    if (values.isEmpty()) return false;
    QMap<int, QList<std::pair<int, QVariant>>> rows;
    // QMap orders rows ascending; cells {1,1} and {1,5} land in one entry for row 1, so they are
    // written by a single UPDATE with two SET terms.
    for (const auto &[f, v] : values) rows[f.row].append({f.field, v});
    Transaction t(db);
    if (!t.isActive()) return false;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        QStringList sets;
        for (const auto &cell : row.value()) sets.append(Schema::quote(columnName(cell.first)) + " = ?");
        SqlQuery q(db, QStringLiteral("UPDATE barco SET %1 WHERE %2 = "
                                      "(SELECT %2 FROM barco ORDER BY %2 LIMIT 1 OFFSET ?)")
                           .arg(sets.join(QStringLiteral(", ")), keySql()));
        // The SET values are bound first, in cell order, and the offset last, matching the
        // placeholders' order in the statement.
        for (const auto &cell : row.value()) q.bind(cell.second);
        q.bind(row.key() - 1);
        // A missing row matches nothing, so rowsAffected is 0 and the function returns before
        // commit.
        if (!q.exec() || q.rowsAffected() != 1) return false;
    }
    return t.commit();
}

bool Barco::writeLogin(const Database &db, const QString &user, const QDateTime &when) {
    // A date-and-time value stored in a text column reads as the short date, plus the time unless midnight.
    const QString text = when.time() == QTime(0, 0) ? when.toString(QStringLiteral("dd/MM/yyyy"))
                                                    : when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return setFields(db, {{lastLoginUser, user}, {lastLoginTime, text}});
}

int Barco::rowCount(const Database &db) {
    const QVariant n = db.scalar(QStringLiteral("SELECT count(*) FROM barco"));
    // An unreadable count gives -1, which addMissingRows passes on as failure.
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
    // Starting at 1 leaves the key column out, so the six columns match the six placeholders and
    // neutralRow's six values.
    for (int f = 1; f < kFields; ++f) cols.append(Schema::quote(columnName(f)));
    const QString sql = QStringLiteral("INSERT INTO barco (%1) VALUES (?, ?, ?, ?, ?, ?)")
                            .arg(cols.join(QStringLiteral(", ")));
    Transaction t(db);
    if (!t.isActive()) return -1;
    // With 10 rows present, rows 11, 12 and 13 are inserted.
    for (int row = have + 1; row <= kRows; ++row)
        if (!db.exec(sql, neutralRow(row))) return -1;
    if (!t.commit()) return -1;
    // A table with more than kRows rows gives 0, not a negative count.
    return qMax(0, kRows - have);
}
