/*
 * Reads a day's totals from a database: sums caixa's charge and payment columns as Money, counts
 * the passagens rows and their passengers, and takes the opening from BusinessDay and barco.
 * serviceNet and coverNet take the discount percentages off.
 */
#include "dayend/daytotals.h"

#include "data/barco.h"
#include "data/businessday.h"
#include "platform/database.h"
#include "platform/parse.h"

namespace {
// The charge less p percent of it, the product rounded to four decimals (ties to even) first.
Money afterDiscount(Money charge, double p) {
    // Example: a charge of 100.00 at p = 10 takes 10.00 off, leaving 90.00.
    return charge - charge.percent(p, Rounding::HalfEven);
}

int countOf(const QVariant &v) {
    // Counts round half to even: "2.5" counts 2 and "3.5" counts 4. Null or unparsable values
    // count 0.
    return int(roundToInteger(numberOrZero(v), Rounding::HalfEven));
}
}  // namespace

double numberOrZero(const QVariant &value) {
    if (value.isNull()) return 0;
    // Strings go through Parse::number rather than QVariant's conversion, and text that does not
    // parse counts 0.
    if (value.typeId() == QMetaType::QString) return Parse::number(value.toString()).value_or(0);
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? v : 0;
}

Money DayTotals::serviceNet() const {
    return afterDiscount(service, serviceDiscount);
}

Money DayTotals::coverNet() const {
    return afterDiscount(cover, coverDiscount);
}

DayTotals DayTotals::read(const Database &db, const QString &serviceDiscountText,
                          const QString &coverDiscountText) {
    DayTotals t;
    // A discount text that does not parse counts 0, so no discount is taken.
    t.serviceDiscount = numberOrZero(serviceDiscountText);
    t.coverDiscount = numberOrZero(coverDiscountText);

    // Amounts are summed as Money, never as doubles.
    SqlQuery caixa(db, QStringLiteral("SELECT taxaserv, courver, dinheiro, cartao, bak1, cedito, pix, vale "
                                      "FROM caixa"));
    // A failed query leaves every sum at zero, with no error reported.
    if (caixa.exec()) {
        Money *sums[] = {&t.service,    &t.cover,  &t.cash, &t.debit,
                         &t.touristFee, &t.credit, &t.pix,  &t.voucher};
        while (caixa.next())
            for (int i = 0; i < 8; ++i) *sums[i] += Money::fromVariant(caixa.value(i));
    }

    SqlQuery tickets(db, QStringLiteral("SELECT passageiros, \"crianças\", meia, cortesia, cartao, comanda "
                                        "FROM passagens"));
    if (tickets.exec()) {
        while (tickets.next()) {
            ++t.tickets;
            // A ticket whose cartao reads as 0, including text that does not convert, marks a
            // comanda as still open.
            if (tickets.value(4).toInt() == 0) t.openComanda = true;
            const QVariant comanda = tickets.value(5);
            // A ticket with no comanda, a blank one, or a comanda number of 200 or above still
            // counts as a ticket, but adds no passengers.
            if (comanda.isNull() || comanda.toString().trimmed().isEmpty() || numberOrZero(comanda) >= 200)
                continue;
            t.fullFare += countOf(tickets.value(0));
            t.children += countOf(tickets.value(1));
            t.halfFare += countOf(tickets.value(2));
            t.courtesy += countOf(tickets.value(3));
        }
    }

    const BusinessDay::Opening opening = BusinessDay::opening(db);
    t.openingOperator = opening.user;
    t.openingTime = opening.time;
    // The opening cash is parsed from the typed text, and text that does not parse counts as zero.
    t.openingCash = Parse::amount(Barco::field(db, Barco::openingCash).toString()).value_or(Money());
    return t;
}
