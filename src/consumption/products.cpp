/*
 * Reads products from the produtos table for the sale screens. names lists every non-null name.
 * byName and byCode each run a query limited to one row and pass it to the shared first helper to
 * build a Product. A failed query or an empty result gives an empty list or std::nullopt, never an
 * error.
 */
#include "consumption/products.h"

#include "platform/database.h"

namespace {
// Builds a Product from the first row only, reading each column by name, so the column order of
// SELECT * does not matter. A NULL bac1 leaves code empty rather than zero.
std::optional<Product> first(SqlQuery &q) {
    if (!q.exec() || !q.next()) return std::nullopt;
    Product p;
    p.key = q.value(QStringLiteral("codigo")).toLongLong();
    p.produto = q.value(QStringLiteral("produto")).toString();
    p.price = Money::fromVariant(q.value(QStringLiteral("valor venda")));
    p.grupo = q.value(QStringLiteral("grupo")).toString();
    const QVariant code = q.value(QStringLiteral("bac1"));
    if (!code.isNull()) p.code = code.toLongLong();
    return p;
}
}  // namespace

QStringList Products::names(const Database &db) {
    QStringList names;
    // codigo as the second sort key keeps duplicate names in a fixed order.
    SqlQuery q(db, QStringLiteral("SELECT produto FROM produtos WHERE produto IS NOT NULL "
                                  "ORDER BY produto, codigo"));
    if (!q.exec()) return names;
    while (q.next()) names.append(q.value(0).toString());
    return names;
}

std::optional<Product> Products::byName(const Database &db, const QString &name) {
    // The column compares without case and accents; the lookup wants the name exactly.
    SqlQuery q(db, QStringLiteral("SELECT * FROM produtos WHERE produto = ? COLLATE BINARY "
                                  "ORDER BY codigo LIMIT 1"));
    q.bind(name);
    return first(q);
}

std::optional<Product> Products::byCode(const Database &db, qint64 code) {
    // ORDER BY codigo with LIMIT 1 picks the lowest key when several products share one bac1
    // number.
    SqlQuery q(db, QStringLiteral("SELECT * FROM produtos WHERE bac1 = ? ORDER BY codigo LIMIT 1"));
    q.bind(code);
    return first(q);
}
