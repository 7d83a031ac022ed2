#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "orders/linequantity.h"

namespace {
const Money kMost = Money::fromUnits(std::numeric_limits<qint64>::max());
}  // namespace

TEST(LineQuantity, AQuantityIsTakenFromZeroUpToTheBound) {
    const struct {
        double quantity;
        QString refusal;
    } cases[] = {
        {0, {}},
        {-0.0, {}},
        {2.5, {}},
        {5000, {}},
        {5000.01, "Quantidade fora do limite (no máximo 5000 por item)"},
        {-1, "Quantidade não pode ser negativa"},
        {-0.01, "Quantidade não pode ser negativa"},
        {std::nan(""), "Quantidade fora do limite (no máximo 5000 por item)"},
        {-INFINITY, "Quantidade não pode ser negativa"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LineQuantity::quantityRefusal(c.quantity), c.refusal) << c.quantity;
        EXPECT_EQ(LineQuantity::acceptable(c.quantity), c.refusal.isEmpty()) << c.quantity;
    }
}

// A line's value is the price times the quantity, or none where it would be held at the limit of
// an amount, of either sign.
TEST(LineQuantity, AValueIsThePriceTimesTheQuantityOrNoneAtTheLimit) {
    const Money half = Money::fromReais(500'000'000'000'000);
    const struct {
        Money price;
        double quantity;
        int decimals;
        std::optional<Money> value;
        const char *what;
    } cases[] = {
        {LineQuantity::kPriceMax, 5000, 4, Money::fromCents(49'999'995'000),
         "the largest price and quantity"},
        {Money::fromCents(333), 1.5, 2, Money::fromCents(500), "rounded to the cent, half to even"},
        {half, 1, 4, half, "within the range"},
        {half, 2, 4, std::nullopt, "past the limit"},
        {half, -2, 4, std::nullopt, "past the negative limit"},
        {kMost, 1, 4, std::nullopt, "a price held at the limit"},
        {-kMost, 1, 4, std::nullopt, "a price held at the negative limit"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LineQuantity::value(c.price, c.quantity, Rounding::HalfEven, c.decimals), c.value)
            << c.what;
}

// A comanda takes lines up to its bound; a line of nothing takes it no further, and a total that
// could not be had takes nothing.
TEST(LineQuantity, AComandaTakesLinesUpToItsBound) {
    const Money bound = LineQuantity::kComandaMax;
    const struct {
        std::optional<Money> stored;
        Money added;
        bool fits;
    } cases[] = {
        {Money(), bound, true},
        {bound - Money::fromCents(1), Money::fromCents(1), true},
        {bound - Money::fromCents(1), Money::fromCents(2), false},
        {bound + bound, Money(), true},
        {Money(), bound + Money::fromCents(1), false},
        {kMost - Money::fromReais(1), Money::fromReais(2), false},  // the sum passes what an amount holds
        {std::nullopt, Money(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LineQuantity::fitsComanda(c.stored, c.added), c.fits)
            << (c.stored ? c.stored->units() : -1) << " + " << c.added.units();
}
