/*
 * Reads and writes the passagens rows behind the ticket desk, along with partner names and
 * commissions from clientes and consumption lines from consumo. Every ticket query selects one
 * column list through selectWhere and becomes a DeskTicket through readTicket. readAll binds
 * values by position and returns an empty list when the query fails, so a failure reads the same
 * as finding no rows. save inserts when it gets no key and otherwise updates only the row with
 * that codigo.
 */
#include "tickets/ticketrows.h"

#include <algorithm>

#include "data/barco.h"
#include "data/ticketlines.h"
#include "platform/database.h"
#include "platform/formats.h"

namespace {
// The order of these columns is the index order readTicket reads them by, 0 to 16, so a column
// added or moved here must be matched there.
const QString kColumns = QStringLiteral(
    "codigo, numerodoticket, agente, DataDoticket, \"Preço\", passageiros, \"crianças\", nome, pago, "
    "meia, data, cortesia, cartao, comanda, back1, back2, \"Passagens\"");

QString selectWhere(const QString &tail) {
    return QStringLiteral("SELECT %1 FROM passagens %2").arg(kColumns, tail);
}

// cartao becomes true for any nonzero value, so both 1 and -1 count as settled.
DeskTicket readTicket(const SqlQuery &q) {
    DeskTicket t;
    t.key = q.value(0).toLongLong();
    t.numerodoticket = q.value(1);
    t.agente = q.value(2).toString();
    t.DataDoticket = q.value(3).toString();
    t.preco = q.value(4);
    t.passageiros = q.value(5);
    t.criancas = q.value(6);
    t.nome = q.value(7).toString();
    t.pago = q.value(8).toString();
    t.meia = q.value(9);
    t.data = q.value(10).toString();
    t.cortesia = q.value(11);
    t.cartao = q.value(12).toLongLong() != 0;
    t.comanda = q.value(13);
    t.back1 = q.value(14);
    t.back2 = q.value(15);
    t.passagens = q.value(16).toString();
    return t;
}

// Each value fills the next "?" in the order given. A query that fails to run yields the same
// empty list as one that matches nothing.
QList<DeskTicket> readAll(const Database &db, const QString &sql, const QVariantList &values) {
    SqlQuery q(db, sql);
    for (const QVariant &v : values) q.bind(v);
    QList<DeskTicket> out;
    if (!q.exec()) return out;
    while (q.next()) out.append(readTicket(q));
    return out;
}

// Nothing when no row matched or the query failed; otherwise only the first row in the query's own
// order.
std::optional<DeskTicket> first(const Database &db, const QString &sql, const QVariantList &values) {
    const QList<DeskTicket> rows = readAll(db, sql, values);
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

// A null column counts as 0. For example, passageiros 2, crianças null, meia 1 and cortesia null
// give persons 3.
qint64 count(const QVariant &v) {
    return v.isNull() ? 0 : v.toLongLong();
}
}  // namespace

qint64 DeskTicket::persons() const {
    return count(passageiros) + count(criancas) + count(meia) + count(cortesia);
}

// Day sorts by ticket number, while DayByComanda, Incomplete and All sort by comanda, with codigo
// breaking ties. Incomplete ignores the day and picks every row whose pago is "0". All leaves the
// switch and runs the query that follows it.
QList<DeskTicket> DeskRows::list(const Database &db, const DeskListQuery &query) {
    using K = DeskListQuery::Kind;
    switch (query.kind) {
        case K::Day:
            return readAll(db, selectWhere("WHERE DataDoticket = ? ORDER BY numerodoticket, codigo"),
                           {Format::shortDate(query.day)});
        case K::DayByComanda:
            return readAll(db, selectWhere("WHERE DataDoticket = ? ORDER BY comanda, codigo"),
                           {Format::shortDate(query.day)});
        case K::Incomplete:
            return readAll(db, selectWhere("WHERE pago = ? ORDER BY comanda, codigo"), {QStringLiteral("0")});
        case K::All:
            break;
    }
    return readAll(db, selectWhere("ORDER BY comanda, codigo"), {});
}

std::optional<DeskTicket> DeskRows::byKey(const Database &db, qint64 key) {
    return first(db, selectWhere("WHERE codigo = ?"), {key});
}

// The open ticket of a comanda is its row with cartao 0 and the lowest codigo.
std::optional<DeskTicket> DeskRows::openWithComanda(const Database &db, qint64 comanda) {
    return first(db, selectWhere("WHERE comanda = ? AND cartao = 0 ORDER BY codigo LIMIT 1"), {comanda});
}

// True as soon as any row of the comanda has a nonzero cartao.
bool DeskRows::settledWithComanda(const Database &db, qint64 comanda) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM passagens WHERE comanda = ? AND cartao <> 0"),
                     {comanda})
               .toLongLong() > 0;
}

std::optional<DeskTicket> DeskRows::withTicketNumber(const Database &db, double number) {
    return first(db, selectWhere("WHERE numerodoticket = ? ORDER BY codigo LIMIT 1"), {number});
}

// Nothing when the table is empty or the count could not be read. This keeps an empty table apart
// from one whose counts add up to 0. Null counts add as 0.
std::optional<qint64> DeskRows::personsTotal(const Database &db) {
    const QVariant rows = db.scalar(QStringLiteral("SELECT count(*) FROM passagens"));
    if (!rows.isValid() || rows.toLongLong() == 0) return std::nullopt;
    return db
        .scalar(QStringLiteral("SELECT total(coalesce(passageiros, 0) + coalesce(\"crianças\", 0) + "
                               "coalesce(meia, 0) + coalesce(cortesia, 0)) FROM passagens"))
        .toLongLong();
}

// Names come in CódigoCliente order and are then stable-sorted with comparePtbr, so names it ranks
// equal keep their table order.
QStringList DeskRows::partnerNames(const Database &db) {
    SqlQuery q(db, QStringLiteral("SELECT Nome FROM clientes ORDER BY \"CódigoCliente\""));
    QStringList names;
    if (!q.exec()) return names;
    while (q.next()) names.append(q.value(0).toString());
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return comparePtbr(a, b) < 0; });
    return names;
}

// Every partner row is scanned and compared here rather than in SQL, and the first exact match in
// CódigoCliente order wins. A null commission gives an empty text, while no match or a failed
// query gives nothing.
std::optional<QString> DeskRows::commissionOf(const Database &db, const QString &name) {
    SqlQuery q(db, QStringLiteral("SELECT Nome, comissao FROM clientes ORDER BY \"CódigoCliente\""));
    if (!q.exec()) return std::nullopt;
    while (q.next()) {
        if (q.value(0).toString() != name) continue;  // the exact name, case and accents included
        const QVariant c = q.value(1);
        return c.isNull() ? QString() : Format::plainNumber(c.toDouble());
    }
    return std::nullopt;
}

// The condition from TicketLines::ofComanda has two placeholders, and both are bound to the same
// comanda.
QList<DeskLine> DeskRows::lines(const Database &db, const QString &comanda) {
    SqlQuery q(db, QStringLiteral("SELECT codigo, ticketpas, ticketconsumo, produto, quantidade, valor "
                                  "FROM consumo WHERE %1 ORDER BY codigo")
                       .arg(TicketLines::ofComanda()));
    q.bind(comanda).bind(comanda);
    QList<DeskLine> out;
    if (!q.exec()) return out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1), q.value(2).toString(), q.value(3).toString(),
                    q.value(4), q.value(5)});
    return out;
}

Money DeskRows::ticketPrice(const Database &db) {
    return Money::fromVariant(Barco::field(db, Barco::ticketPrice));
}

DeskRows::SaveResult DeskRows::save(const Database &db, const std::optional<qint64> &key,
                                    const DeskTicketValues &v, qint64 *newKey) {
    // The order of these values must follow the columns list below. The day is stored twice,
    // short-formatted in DataDoticket and in ISO form in data. entradaPaga becomes the word "pago"
    // or "naopago".
    const QVariantList values{v.numerodoticket,
                              v.agente,
                              Format::shortDate(v.day),
                              v.preco.toVariant(),
                              v.passageiros,
                              v.criancas,
                              v.nome,
                              v.meia,
                              v.cortesia,
                              v.day.toString(Qt::ISODate),
                              v.pago,
                              v.comanda,
                              v.back1.toVariant(),
                              v.back2.toVariant(),
                              v.entradaPaga ? QStringLiteral("pago") : QStringLiteral("naopago")};
    const QString columns = QStringLiteral(
        "numerodoticket, agente, DataDoticket, \"Preço\", passageiros, \"crianças\", nome, meia, cortesia, "
        "data, pago, comanda, back1, back2, \"Passagens\"");
    if (!key) {
        SqlQuery q(db,
                   QStringLiteral("INSERT INTO passagens (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?)")
                       .arg(columns));
        for (const QVariant &value : values) q.bind(value);
        // newKey may be null, in which case the new codigo is not reported.
        if (!q.exec()) return SaveResult::Failed;
        if (newKey) *newKey = q.lastInsertId().toLongLong();
        return SaveResult::Saved;
    }
    QStringList sets;
    // The SET list is built by splitting columns on ", ", and the key is bound after all the
    // values as the final placeholder.
    for (const QString &c : columns.split(QStringLiteral(", "))) sets.append(c + QStringLiteral(" = ?"));
    SqlQuery q(
        db, QStringLiteral("UPDATE passagens SET %1 WHERE codigo = ?").arg(sets.join(QStringLiteral(", "))));
    for (const QVariant &value : values) q.bind(value);
    q.bind(*key);
    if (!q.exec()) return SaveResult::Failed;
    // Gone when the update ran but touched no row, for example when the row with that codigo no
    // longer exists.
    return q.rowsAffected() == 1 ? SaveResult::Saved : SaveResult::Gone;
}
