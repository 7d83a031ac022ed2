/*
 * Checks quantities, prices and typed amounts against the LineQuantity bounds, computes line
 * values and comanda totals, and builds the refusal texts the windows show. typedAmount feeds
 * typedRefusal; value and sum return none wherever a Money reaches its limit. comandaTotal feeds
 * fitsComanda, and comandaTakes uses them only when its cheaper bound query cannot settle the
 * answer.
 */
#include "orders/linequantity.h"

#include <cmath>

#include "data/ticketlines.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"

LineQuantity::Typed LineQuantity::typedAmount(const QString &text, Money bound, int decimals) {
    if (text.trimmed().isEmpty()) return Typed::Taken;
    const std::optional<Money> m = Parse::amount(text);
    // A number is parsed only when the text is no amount, so that digits too long for an amount
    // still count as beyond the bound when their magnitude passes it.
    const std::optional<double> n = m ? std::nullopt : Parse::number(text);
    // With decimals 2 and bound 100, "100.004" rounds to 100.00 and is not beyond; "100.005"
    // rounds half away to 100.01 and is.
    const bool beyond =
        m ? m->rounded(decimals, Rounding::HalfAwayFromZero) > bound : n && std::abs(*n) > bound.toDouble();
    if (beyond) return Typed::Beyond;
    // Beyond is decided first, so a negative amount within the bound is Invalid, while an
    // unparsable number past the bound is Beyond even when negative.
    return !m || m->isNegative() ? Typed::Invalid : Typed::Taken;
}

QString LineQuantity::typedRefusal(const QString &text, Money bound, const QString &what,
                                   QString (*beyond)(const QString &what), int decimals) {
    switch (typedAmount(text, bound, decimals)) {
        case Typed::Beyond:
            return beyond(what);
        case Typed::Invalid:
            return amountInvalid(what);
        case Typed::Taken:
            break;
    }
    // An empty text is what callers read as no refusal.
    return QString();
}

bool LineQuantity::acceptable(double quantity) {
    return quantity >= 0 && quantity <= kMax;  // false for NaN
}

QString LineQuantity::quantityRefusal(double quantity) {
    if (acceptable(quantity)) return QString();
    // NaN fails both comparisons in acceptable and is not below 0, so it gets tooLarge().
    return quantity < 0 ? negative() : tooLarge();
}

bool LineQuantity::priceAcceptable(Money price) {
    return !price.isNegative() && price <= kPriceMax;
}

std::optional<Money> LineQuantity::value(Money price, double quantity, Rounding rounding, int decimals) {
    // Asked before the rounding too, which would take a held product off the limit.
    const Money exact = price.times(quantity, rounding);
    if (price.atLimit() || exact.atLimit()) return std::nullopt;
    const Money v = exact.rounded(decimals, rounding);
    // The rounding can itself carry a value just under the limit onto it.
    if (v.atLimit()) return std::nullopt;
    return v;
}

std::optional<Money> LineQuantity::sum(const QList<Money> &values) {
    qint64 total = 0;
    for (Money m : values) {
        // A value already held at the limit, or a qint64 overflow of the running units, makes the
        // whole sum none.
        if (m.atLimit() || __builtin_add_overflow(total, m.units(), &total)) return std::nullopt;
    }
    const Money s = Money::fromUnits(total);
    // A total that fits qint64 can still reach the limit Money holds.
    if (s.atLimit()) return std::nullopt;
    return s;
}

std::optional<Money> LineQuantity::comandaTotal(const Database &db, const QString &comanda) {
    SqlQuery q(
        db,
        QStringLiteral("SELECT valor FROM consumo WHERE %1 ORDER BY codigo").arg(TicketLines::ofComanda()));
    // The comanda text is bound once for each placeholder of the TicketLines condition.
    q.bind(comanda).bind(comanda);
    if (!q.exec()) return std::nullopt;
    QList<Money> values;
    while (q.next()) values.append(Money::fromVariant(q.value(0)));
    return sum(values);
}

bool LineQuantity::fitsComanda(const std::optional<Money> &stored, Money added) {
    if (!stored) return false;
    // A zero or negative addition passes even when the stored total is already past kComandaMax.
    if (added <= Money()) return true;  // takes nothing past the bound
    const std::optional<Money> after = sum({*stored, added});
    return after && *after <= kComandaMax;
}

bool LineQuantity::comandaTakes(const Database &db, const QString &comanda, Money added) {
    if (added > Money()) {
        // Every line carrying the comanda's number, counted positive: the open ticket's total is
        // within this sum (SQLite reads a line stored as text as Money does, or a number where Money
        // reads none), with a margin far beyond the rounding of the sum and of each line's amount.
        SqlQuery q(db,
                   QStringLiteral("SELECT TOTAL(ABS(valor)), COUNT(*) FROM consumo WHERE ticketconsumo = ?"));
        q.bind(comanda);
        if (q.exec() && q.next()) {
            // Example: absolute lines totalling 1000.00 over 3 lines plus 50 added give 1050 with
            // margin 1.003, far below 9,999,999.99, so it returns true without the exact sum.
            const double most = q.value(0).toDouble() + added.toDouble();
            const double margin = 1.0 + 0.001 * q.value(1).toDouble();
            if (std::isfinite(most) && most + margin < kComandaMax.toDouble()) return true;
        }
    }
    // Reached when nothing is added, the query fails, the sum is not finite, or the margin reaches
    // the bound; the exact ticket sum then decides.
    return fitsComanda(comandaTotal(db, comanda), added);
}

QString LineQuantity::tooLarge() {
    // kMax is filled in as the plain integer 5000.
    return QStringLiteral("Quantidade fora do limite (no máximo %1 por item)").arg(kMax);
}

QString LineQuantity::negative() {
    return QStringLiteral("Quantidade não pode ser negativa");
}

QString LineQuantity::valueBeyond() {
    return QStringLiteral("Valor do item acima do limite");
}

QString LineQuantity::comandaBeyond() {
    return QStringLiteral("Total da comanda acima do limite (no máximo %1)")
        .arg(Format::currency(kComandaMax));
}

QString LineQuantity::shownBeyond() {
    return QStringLiteral("acima do limite");
}

QString LineQuantity::priceBeyond(const QString &what) {
    return QStringLiteral("%1 acima do limite (no máximo %2)").arg(what, Format::currency(kPriceMax));
}

QString LineQuantity::fareBeyond(const QString &what) {
    return QStringLiteral("%1 acima do limite (no máximo %2)").arg(what, Format::currency(kFareMax));
}

QString LineQuantity::amountBeyond(const QString &what) {
    return QStringLiteral("Valor fora do limite em \"%1\" (no máximo %2)")
        .arg(what, Format::currency(kAmountMax));
}

QString LineQuantity::amountInvalid(const QString &what) {
    return QStringLiteral("Valor inválido em \"%1\"").arg(what);
}

QString LineQuantity::percentBeyond(const QString &what) {
    // kPercentMax is written as a plain number before the percent sign, giving "no máximo 100 %".
    return QStringLiteral("%1 acima do limite (no máximo %2 %)").arg(what, Format::plainNumber(kPercentMax));
}
