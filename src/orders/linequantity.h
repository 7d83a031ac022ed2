#pragma once
// The bounds of a comanda line and of a comanda, wherever a line enters: the terminals' orders, the
// external order text, the keyboard order screen, the consumption manager, a line moved to another
// comanda and the repricing of a product's lines; and the bound of a unit price wherever one is typed
// or stored (the consumption manager's price box, the product register, the day's fare and cover
// charge). A line beyond any of them stores nothing.
//
//     if (const QString why = LineQuantity::quantityRefusal(q); !why.isEmpty()) msgBox(why);
//     const std::optional<Money> v = LineQuantity::value(price, q, Rounding::HalfEven);
//     if (!LineQuantity::comandaTakes(db, "12", *v)) ...
#include <QList>
#include <QString>
#include <optional>

#include "platform/money.h"

class Database;

namespace LineQuantity {
// The largest quantity of one line: no order on board holds more of anything, and a larger one is
// a slip (a number in the wrong field, fields glued together, a key held down). Up to it the
// quantidade column, the papers and the line's value hold it with room to spare.
constexpr int kMax = 5000;

// The largest unit price: nothing on board costs more, and a larger one is a slip (digits glued
// together, a key held down). A price times kMax stays far within what an amount holds.
constexpr Money kPriceMax = Money::fromCents(9'999'999);  // R$ 99.999,99

// The largest total of one comanda's lines. With its 10 % service, the passage, the cover charge
// and the tourist fee the settlement's total stays within kAmountMax.
constexpr Money kComandaMax = Money::fromCents(999'999'999);  // R$ 9.999.999,99

// The largest amount every box and paper of a comanda shows whole, the payment boxes the narrowest
// ("R$ 99.999.999,99"); also what the payment takes in all its boxes together.
constexpr Money kAmountMax = Money::fromCents(9'999'999'999);  // R$ 99.999.999,99

// The largest amount of one ticket at the desk, collected on board, paid at the inn or credited: a
// hundred full fares at the largest fare. With a comanda at its bound, its service and the cover
// charge the settlement's total stays far within kAmountMax.
constexpr Money kFareMax = Money::fromCents(999'999'999);  // R$ 9.999.999,99

// The largest percentage typed for a share or a commission (a partner's commission, the crew's share
// of a product): all of the amount it is taken from, never more.
constexpr Money kPercentMax = Money::fromCents(10'000);  // 100 %

// How an amount typed into a box stands against the box's bound. An empty box counts 0 and is
// taken; digits past what an amount holds read as no amount, and are past the bound all the same; a
// text that is no amount, or a negative one (only a paste types "-"), is invalid. The amount is
// compared as the box counts it, rounded to `decimals` places (0..4).
enum class Typed { Taken, Beyond, Invalid };
Typed typedAmount(const QString &text, Money bound, int decimals = 4);
// What the box `what` says of such a text, empty when it is taken: amountInvalid(what) for a text
// that is no amount, beyond(what) past the bound (priceBeyond, fareBeyond, amountBeyond,
// percentBeyond: the bound the box holds to).
QString typedRefusal(const QString &text, Money bound, const QString &what,
                     QString (*beyond)(const QString &what), int decimals = 4);

// Whether a quantity is taken: 0 up to kMax. Below 0 a line would take money off the bill, which
// only the reversal does; NaN and the infinities are no quantity.
bool acceptable(double quantity);
// What the box says of a quantity refused (tooLarge() or negative()); empty when it is taken.
QString quantityRefusal(double quantity);

// Whether a unit price is within 0 .. kPriceMax.
bool priceAcceptable(Money price);

// The unit price times the quantity, rounded to `decimals` places (0..4); none when it passes what
// an amount holds (a price stored beyond reason), where it would be held at the limit.
std::optional<Money> value(Money price, double quantity, Rounding rounding, int decimals = 4);

// The sum of the values; none when it passes what an amount holds. Nothing goes to pdv.log: a sum
// that is shown again and again must not file a warning each time.
std::optional<Money> sum(const QList<Money> &values);
// The total of the lines of the comanda's open ticket (data/ticketlines.h), as stored; none when
// the database fails or the sum passes what an amount holds.
std::optional<Money> comandaTotal(const Database &db, const QString &comanda);
// Whether a comanda whose lines total `stored` takes lines worth `added`: they take it no further
// than kComandaMax. A total that could not be had takes nothing.
bool fitsComanda(const std::optional<Money> &stored, Money added);
// Whether the comanda as stored takes lines worth `added`: fitsComanda(comandaTotal(db, comanda),
// added). Its cost follows the comanda's lines, and a comanda far from its bound (every comanda of a
// service) is answered from one sum of them all, of every ticket and as positive amounts, which the
// ticket's total cannot pass; only near the bound are the ticket's lines summed as amounts.
bool comandaTakes(const Database &db, const QString &comanda, Money added);

// What the windows and the console say when they refuse a line or a price.
QString tooLarge();       // "Quantidade fora do limite (no máximo 5000 por item)"
QString negative();       // "Quantidade não pode ser negativa"
QString valueBeyond();    // "Valor do item acima do limite"
QString comandaBeyond();  // "Total da comanda acima do limite (no máximo R$ 9.999.999,99)"
// What a box shows for a sum that passes what an amount holds (lines stored before the bounds).
QString shownBeyond();  // "acima do limite"
// "Preço acima do limite (no máximo R$ 99.999,99)", or with another name for the price.
QString priceBeyond(const QString &what = QStringLiteral("Preço"));
// "Pagar a Bordo acima do limite (no máximo R$ 9.999.999,99)": an amount of a ticket past kFareMax.
QString fareBeyond(const QString &what);
// "Valor fora do limite em \"DINHEIRO\" (no máximo R$ 99.999.999,99)": a settlement or payment
// amount past kAmountMax.
QString amountBeyond(const QString &what);
// "Valor inválido em \"DINHEIRO\"": a text that is no amount.
QString amountInvalid(const QString &what);
// "Comissão acima do limite (no máximo 100 %)": a percentage past kPercentMax.
QString percentBeyond(const QString &what);
}  // namespace LineQuantity
