/*
 * Reads the settlement screen's rows from the database: passagens rows become SettlementTicket
 * values, consumo rows become ConsumptionLine values, and the barco settings rows or the server
 * window's mirror give the switches and prices that steer the amounts. Each reader builds one
 * SqlQuery, binds its arguments in placeholder order and maps the result columns by name. A NULL
 * column lands as 0, as empty text or as an empty optional rather than failing. A failed query
 * makes a reader return an empty list, std::nullopt or 0, and storeZeroValues, the one writer,
 * groups its updates in a single transaction.
 */
#include "settlement/settlementrows.h"

#include "data/barco.h"
#include "data/businessday.h"
#include "data/schema.h"
#include "data/ticketlines.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "state/saledates.h"
#include "state/serverlists.h"

namespace {
// NULL reads as 0; any other value goes through toLongLong, which also gives 0 for text that does
// not convert to a number.
qint64 count(const QVariant &v) {
    return v.isNull() ? 0 : v.toLongLong();
}

QString text(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

// A switch counts as on only when its text reads as the number 1.
bool isOn(const QVariant &v) {
    const auto n = Parse::number(text(v));
    // A text that does not parse leaves n empty and counts as off, so a NULL or blank settings
    // field never turns a default on.
    return n && *n == 1;
}

// Maps the row q currently stands on, by column name; the caller must already have moved q onto a
// row with next().
SettlementTicket ticketOf(const SqlQuery &q) {
    SettlementTicket t;
    t.key = q.value(QStringLiteral("codigo")).toLongLong();
    t.numerodoticket = q.value(QStringLiteral("numerodoticket"));
    t.agente = text(q.value(QStringLiteral("agente")));
    t.DataDoticket = text(q.value(QStringLiteral("DataDoticket")));
    t.preco = Money::fromVariant(q.value(QStringLiteral("Preço")));
    t.passageiros = count(q.value(QStringLiteral("passageiros")));
    t.criancas = count(q.value(QStringLiteral("crianças")));
    t.nome = text(q.value(QStringLiteral("nome")));
    t.pago = text(q.value(QStringLiteral("pago")));
    t.meia = count(q.value(QStringLiteral("meia")));
    t.data = text(q.value(QStringLiteral("data")));
    t.cortesia = count(q.value(QStringLiteral("cortesia")));
    // A nonzero cartao marks a closed ticket; a NULL converts to 0, so that ticket reads as open.
    t.cartao = q.value(QStringLiteral("cartao")).toLongLong() != 0;
    const QVariant comanda = q.value(QStringLiteral("comanda"));
    // A NULL comanda leaves the optional empty, which comandaText then shows as empty text rather
    // than as 0.
    if (!comanda.isNull()) t.comanda = comanda.toLongLong();
    t.back1 = Money::fromVariant(q.value(QStringLiteral("back1")));
    t.back2 = Money::fromVariant(q.value(QStringLiteral("back2")));
    t.passagens = text(q.value(QStringLiteral("Passagens")));
    return t;
}
}  // namespace

// Each switch goes through isOn, so only a field whose text reads as 1 turns its default on; the
// two prices are read as Money from the same settings rows.
SettlementSettings SettlementSettings::read(const Database &db) {
    SettlementSettings s;
    s.service = isOn(Barco::field(db, Barco::serviceSwitch));
    s.cover = isOn(Barco::field(db, Barco::coverSwitch));
    s.touristFee = isOn(Barco::field(db, Barco::touristFeeSwitch));
    s.feePerPerson = Money::fromVariant(Barco::field(db, Barco::touristFee));
    s.coverPrice = Money::fromVariant(Barco::field(db, Barco::coverCharge));
    return s;
}

ChargedKinds ChargedKinds::read(const Database &db) {
    // The server window's mirror once it has been activated; the stored rows before that.
    if (serverLists().mirrorLoaded()) {
        const SettingsMirror &m = serverLists().mirror();
        // The braces fill ChargedKinds in member order: the tourist-fee kinds as adulto, meia,
        // free and cortesia, then the once-per-comanda flag, then the cover kinds in the same kind
        // order.
        return {{m.touristFeeFullFare != 0, m.touristFeeHalfFare != 0, m.touristFeeFree != 0,
                 m.touristFeeCourtesy != 0},
                m.touristFeePerVoucher != 0,
                {m.coverFullFare != 0, m.coverHalfFare != 0, m.coverFree != 0, m.coverCourtesy != 0}};
    }
    using K = PassengerKind;
    const auto fee = [&](K kind) { return isOn(Barco::field(db, Barco::touristFeeFor(kind))); };
    const auto cover = [&](K kind) { return isOn(Barco::field(db, Barco::coverChargedFor(kind))); };
    ChargedKinds k;
    // The kind order inside the braces must follow PassengerKinds' member order, since the braces
    // fill adulto, meia, free and cortesia in turn.
    k.touristFee = {fee(K::Adulto), fee(K::Meia), fee(K::Free), fee(K::Cortesia)};
    k.feeOncePerComanda = isOn(Barco::field(db, Barco::touristFeePerVoucher));
    k.cover = {cover(K::Adulto), cover(K::Meia), cover(K::Free), cover(K::Cortesia)};
    return k;
}

QList<SettlementTicket> SettlementRows::dayTickets(const Database &db, const QDate &day, bool closed) {
    QList<SettlementTicket> tickets;
    // Only the comparison operator is spliced into the SQL text: with closed it is <> 0 and picks
    // closed tickets, otherwise = 0 picks open ones. The date still goes through a placeholder.
    SqlQuery q(db, QStringLiteral("SELECT * FROM passagens WHERE DataDoticket = ? AND cartao %1 0 "
                                  "ORDER BY comanda, codigo")
                       .arg(closed ? QStringLiteral("<>") : QStringLiteral("=")));
    // DataDoticket is compared as text, so only rows whose stored text equals this short-date form
    // are returned.
    q.bind(Format::shortDate(day));
    // A failed query returns the same empty list as a day with no tickets.
    if (!q.exec()) return tickets;
    while (q.next()) tickets.append(ticketOf(q));
    return tickets;
}

std::optional<SettlementTicket> SettlementRows::ticket(const Database &db, qint64 key) {
    SqlQuery q(db, QStringLiteral("SELECT * FROM passagens WHERE codigo = ?"));
    q.bind(key);
    // A failed query and a key with no row both give nullopt.
    if (!q.exec() || !q.next()) return std::nullopt;
    return ticketOf(q);
}

QList<ConsumptionLine> SettlementRows::lines(const Database &db, const SettlementTicket &ticket) {
    // value_or turns a read failure into an empty list; a caller that must tell the two apart uses
    // readLines.
    return readLines(db, ticket).value_or(QList<ConsumptionLine>());
}

std::optional<QList<ConsumptionLine>> SettlementRows::readLines(const Database &db,
                                                                const SettlementTicket &ticket) {
    QList<ConsumptionLine> lines;
    SqlQuery q(db,
               QStringLiteral("SELECT * FROM consumo WHERE %1 ORDER BY codigo").arg(TicketLines::ofTicket()));
    // TicketLines::ofTicket supplies the WHERE condition, and its two placeholders are bound in
    // this order: the comanda text first, the ticket key second.
    q.bind(ticket.comandaText()).bind(ticket.key);
    if (!q.exec()) return std::nullopt;
    while (q.next()) {
        ConsumptionLine l;
        l.key = q.value(QStringLiteral("codigo")).toLongLong();
        l.ticketpas = q.value(QStringLiteral("ticketpas"));
        l.ticketconsumo = text(q.value(QStringLiteral("ticketconsumo")));
        l.produto = text(q.value(QStringLiteral("produto")));
        // A NULL quantidade converts to 0.0.
        l.quantidade = q.value(QStringLiteral("quantidade")).toDouble();
        const QVariant valor = q.value(QStringLiteral("valor"));
        // A NULL valor leaves the optional empty, which differs from a stored 0; storeZeroValues
        // writes 0 into exactly such rows.
        if (!valor.isNull()) l.valor = Money::fromVariant(valor);
        l.data = text(q.value(QStringLiteral("data")));
        l.bac1 = q.value(QStringLiteral("bac1"));
        l.bac2 = q.value(QStringLiteral("bac2"));
        l.sabor = text(q.value(QStringLiteral("sabor")));
        l.obs = text(q.value(QStringLiteral("obs")));
        lines.append(l);
    }
    return lines;
}

bool SettlementRows::storeZeroValues(const Database &db, const QList<qint64> &keys) {
    // An empty key list succeeds without opening a transaction.
    if (keys.isEmpty()) return true;
    Transaction t(db);
    if (!t.isActive()) return false;
    for (qint64 key : keys) {
        // The IS NULL condition leaves a line that already holds a value untouched, so a repeated
        // key or a key whose line has a value changes nothing.
        SqlQuery q(db, QStringLiteral("UPDATE consumo SET valor = 0 WHERE codigo = ? AND valor IS NULL"));
        q.bind(key);
        // Any failed update returns false before commit is reached.
        if (!q.exec()) return false;
    }
    return t.commit();
}

double SettlementRows::commission(const Database &db, const QString &agente) {
    // Exact text, as the partner was picked; the column's own comparison ignores case and accents.
    SqlQuery q(db, QStringLiteral("SELECT comissao FROM clientes WHERE Nome = ? COLLATE BINARY "
                                  "ORDER BY %1 LIMIT 1")
                       .arg(Schema::quote(Schema::table(QStringLiteral("clientes"))->keyColumn())));
    q.bind(agente);
    // No matching partner, or a failed query, counts as a 0 % commission.
    if (!q.exec() || !q.next()) return 0;
    return q.value(0).toDouble();
}

QStringList SettlementRows::looseItemProducts(const Database &db) {
    QStringList names;
    SqlQuery q(db,
               QStringLiteral("SELECT produto FROM produtos WHERE restbar <> 0 ORDER BY produto, codigo"));
    if (!q.exec()) return names;
    while (q.next()) names.append(text(q.value(0)));
    return names;
}

QDate SettlementRows::deskDay(const Database &db) {
    // The desk's date from saleDates is used when it is valid; otherwise the database's business
    // day stands in.
    return saleDates().venda1.isValid() ? saleDates().venda1 : BusinessDay::forStamps(db);
}
