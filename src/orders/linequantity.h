#pragma once
// The bound of a comanda line's quantity and the line's value, wherever a line enters: the
// terminals' orders, the external order text, the keyboard order screen and the consumption
// manager. A line beyond either stores nothing.
//
//     if (!LineQuantity::acceptable(q)) msgBox(LineQuantity::tooLarge());
//     const std::optional<Money> v = LineQuantity::value(price, q, Rounding::HalfEven);
#include <QString>
#include <optional>

#include "platform/money.h"

namespace LineQuantity {
// The largest quantity of one line: no order on board holds more of anything, and a larger one is
// a slip (a number in the wrong field, fields glued together, a key held down). Up to it the
// quantidade column, the papers and the line's value hold it with room to spare.
constexpr int kMax = 5000;

// Whether a quantity is within the bound, by its size (a negative one too). 0 is a quantity as any
// other; NaN and the infinities are none.
bool acceptable(double quantity);

// The unit price times the quantity, rounded to `decimals` places (0..4); none when it passes what
// an amount holds (a price typed or stored beyond reason), where it would be held at the limit.
std::optional<Money> value(Money price, double quantity, Rounding rounding, int decimals = 4);

// What the console says when it refuses a line.
QString tooLarge();     // "Quantidade fora do limite (no máximo 5000 por item)"
QString valueBeyond();  // "Valor do item acima do limite"
}  // namespace LineQuantity
