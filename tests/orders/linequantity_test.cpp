#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "orders/linequantity.h"
#include "support/live_db.h"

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

class ComandaTakesTest : public LiveDbTest {};

// What a comanda as stored takes is what its open ticket's lines leave under the bound, whichever
// way it is answered: a comanda far from the bound by one sum of all its lines, one near it, or whose
// lines of other tickets, reversals or text would mislead that sum, by its ticket's lines.
TEST_F(ComandaTakesTest, AComandaAsStoredTakesWhatItsOpenTicketLeavesUnderTheBound) {
    const Money bound = LineQuantity::kComandaMax;
    const Money cent = Money::fromCents(1);
    const struct {
        const char *what;
        QVariantList values;  // comanda 12's lines after reusedComanda(), on the open ticket
        Money added;
        bool takes;
    } cases[] = {
        {"a comanda of the day", {}, Money::fromReais(100), true},
        {"up to the bound", {}, bound - Money::fromReais(6), true},
        {"past the bound", {}, bound - Money::fromReais(5), false},
        {"a cent under", {(bound - Money::fromReais(6) - cent).toDouble()}, cent, true},
        {"a cent over", {(bound - Money::fromReais(6) - cent).toDouble()}, cent + cent, false},
        {"a line and its reversal", {9'000'000.0, -9'000'000.0}, Money::fromReais(9'000'000), true},
        {"a negative line leaves room", {-1'000'000.0}, bound + Money::fromReais(999'000), true},
        {"a line stored as text of no number", {QStringLiteral("abc")}, Money::fromReais(100), true},
        {"a line stored as a number in text", {QByteArray("9999990.5")}, Money::fromReais(5), false},
        {"a held line", {1e300}, cent, false},
    };
    for (const auto &c : cases) {
        freshRoot();
        reusedComanda();  // 29,00 on the settled ticket, 6,00 on the open one
        for (const QVariant &v : c.values)
            ASSERT_TRUE(
                db().exec("INSERT INTO consumo (ticketpas, ticketconsumo, produto, quantidade, valor) "
                          "VALUES (200, '12', 'BARCO', 1, ?)",
                          {v}));
        EXPECT_EQ(LineQuantity::comandaTakes(db(), "12", c.added), c.takes) << c.what;
        EXPECT_EQ(LineQuantity::fitsComanda(LineQuantity::comandaTotal(db(), "12"), c.added), c.takes)
            << c.what;
    }
    // The settled ticket's lines are not the open ticket's: 9.000.000,00 of them leave its room.
    freshRoot();
    const ReusedComanda r = reusedComanda();
    ASSERT_TRUE(db().exec("UPDATE consumo SET valor = 9000000 WHERE codigo = ?", {r.paidLine}));
    EXPECT_TRUE(LineQuantity::comandaTakes(db(), "12", bound - Money::fromReais(6)));
    EXPECT_FALSE(LineQuantity::comandaTakes(db(), "12", bound - Money::fromReais(5)));
    // Nor do they take room from it: a reversal on the settled ticket leaves the open one's total.
    ASSERT_TRUE(db().exec("UPDATE consumo SET valor = -5000000 WHERE codigo = ?", {r.paidLine}));
    ASSERT_TRUE(db().exec("UPDATE consumo SET valor = 9000000 WHERE codigo = ?", {r.openLine}));
    EXPECT_TRUE(LineQuantity::comandaTakes(db(), "12", Money::fromReais(999'999)));
    EXPECT_FALSE(LineQuantity::comandaTakes(db(), "12", Money::fromReais(1'000'000)));
}
