#include "server/comandaqueries.h"

#include "data/ticketlines.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/parse.h"

namespace {
// The stored whole number written as text, as the value is compared with it.
const QString kAsText = QStringLiteral("CAST(%1 AS TEXT) = ?");

struct Ticket {
    QString name;
    bool closed = false;
    Money price;
};

// The first ticket in table order whose column holds the value; with openFirst, the first open one
// when there is one (the ticket whose lines TicketLines::ofComanda gives).
std::optional<Ticket> firstTicket(const Database &db, const QString &column, const QString &value,
                                  bool openFirst = false) {
    SqlQuery q(db, QStringLiteral("SELECT nome, cartao, \"Preço\" FROM passagens WHERE ") +
                       kAsText.arg(column) +
                       (openFirst ? QStringLiteral(" ORDER BY cartao <> 0, codigo LIMIT 1")
                                  : QStringLiteral(" ORDER BY codigo LIMIT 1")));
    q.bind(value);
    if (!q.exec() || !q.next()) return std::nullopt;
    return Ticket{q.value(0).toString(), q.value(1).toInt() != 0, Money::fromVariant(q.value(2))};
}

QString open(const Ticket &t) {
    return QStringLiteral("true;") + t.name + QLatin1Char(';');
}
}  // namespace

QString ComandaQueries::comandaState(const Database &db, const QString &value) {
    const std::optional<Ticket> t = firstTicket(db, QStringLiteral("comanda"), value, true);
    if (!t) return QStringLiteral("false");
    return t->closed ? QStringLiteral("fec") : open(*t);
}

QString ComandaQueries::ticketState(const Database &db, const QString &value) {
    const std::optional<Ticket> t = firstTicket(db, QStringLiteral("numerodoticket"), value);
    return t ? open(*t) : QStringLiteral("false");
}

ComandaQueries::Listing ComandaQueries::listing(const Database &db, const QString &value, bool withKeys) {
    QString lines;
    Money sum;
    if (!value.contains(QLatin1Char('"'))) {
        SqlQuery q(db, QStringLiteral("SELECT quantidade, produto, valor, codigo FROM consumo "
                                      "WHERE %1 ORDER BY codigo")
                           .arg(TicketLines::ofComanda()));
        q.bind(value).bind(value);
        if (q.exec()) {
            while (q.next()) {
                const Money valor = Money::fromVariant(q.value(2));
                lines += QLatin1Char(',');
                if (withKeys) lines += q.value(3).toString() + QLatin1Char(';');
                lines += Format::plainNumber(q.value(0).toDouble()) + QStringLiteral(" - ") +
                         q.value(1).toString() + QLatin1Char(';') + Format::plainNumber(valor) +
                         QLatin1Char('>');
                sum += valor;
            }
        }
    }
    const QString total = Format::hash00(sum.times(1.1, Rounding::HalfEven));
    return {QStringLiteral("XX") + lines + total + QLatin1Char('>'), Format::plainNumber(sum), total};
}

std::optional<QString> ComandaQueries::bill(const Database &db, const QString &value) {
    if (db.scalar(QStringLiteral("SELECT count(*) FROM passagens")).toInt() == 0) return std::nullopt;
    // A comanda number means its open ticket: a settled one of the same number is not billed again.
    const std::optional<Ticket> t = firstTicket(db, QStringLiteral("comanda"), value, true);
    if (!t) return QStringLiteral("false");
    if (t->closed) return QStringLiteral("baixado");

    const QString price = Format::hash00(t->price);
    Money sum;
    QString items;
    SqlQuery q(db, QStringLiteral("SELECT quantidade, produto, valor FROM consumo WHERE %1 ORDER BY codigo")
                       .arg(TicketLines::ofComanda()));
    q.bind(value).bind(value);
    if (q.exec()) {
        while (q.next()) {
            sum += Money::fromVariant(q.value(2));
            items += QLatin1Char(';') + Format::plainNumber(q.value(0).toDouble()).trimmed() +
                     QLatin1Char(';') + q.value(1).toString();
        }
    }
    const Money service = sum.percent(10, Rounding::HalfEven);
    const Money cover = Money::fromReais(20);
    // The price counts as the terminal sees it: to the cent.
    const Money total = Parse::amount(price).value_or(Money()) + sum + service + cover;
    return price + QLatin1Char(';') + Format::hash00(sum) + QLatin1Char(';') + Format::hash00(service) +
           QLatin1Char(';') + Format::hash00(cover) + QLatin1Char(';') + Format::hash00(total) + items +
           QLatin1Char(';');
}

bool ComandaQueries::isSettled(const Database &db, double comanda) {
    SqlQuery q(db, QStringLiteral("SELECT count(*), COALESCE(SUM(COALESCE(cartao, 0) = 0), 0) "
                                  "FROM passagens WHERE comanda = ?"));
    q.bind(comanda);
    if (!q.exec() || !q.next()) return false;
    return q.value(0).toInt() > 0 && q.value(1).toInt() == 0;
}
