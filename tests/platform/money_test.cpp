#include <gtest/gtest.h>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/money.h"
#include "support/warnings.h"

namespace {
Money units(qint64 units) {
    return Money::fromUnits(units);
}
}  // namespace

TEST(Money, FromDoubleReadsTheDecimalTheDoubleStandsFor) {
    struct Case {
        double v;
        Rounding r;
        qint64 units;
    } cases[] = {
        {0.1 + 0.2, Rounding::HalfEven, 3000},    // 0.30000000000000004
        {1234.56, Rounding::HalfEven, 12345600},  // 1234.5599999999999 in binary
        {1.00005, Rounding::HalfEven, 10000},     // a true half: to the even neighbour
        {1.00015, Rounding::HalfEven, 10002},
        {1.00005, Rounding::HalfAwayFromZero, 10001},
        {-1.00005, Rounding::HalfAwayFromZero, -10001},
        {-2.5, Rounding::HalfEven, -25000},
        {0.00004, Rounding::HalfEven, 0},
        {0.0, Rounding::HalfEven, 0},
        {1e-300, Rounding::HalfEven, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(Money::fromDouble(c.v, c.r).units(), c.units) << c.v;
}

TEST(Money, SumsExactlyWhereDoublesDrift) {
    Money sum;
    double dsum = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += Money::fromDouble(0.1);
        dsum += 0.1;
    }
    EXPECT_EQ(sum, Money::fromReais(100));
    EXPECT_NE(dsum, 100.0);
    EXPECT_EQ(Money::fromCents(250) * 3 - Money::fromReais(7), Money::fromCents(50));
    EXPECT_EQ(-Money::fromCents(5), Money::fromUnits(-500));
    EXPECT_LT(Money::fromCents(-1), Money());
    EXPECT_EQ(Money::fromCents(-150).abs(), Money::fromCents(150));
}

TEST(Money, DecimalFactorAndPercentRoundExplicitly) {
    EXPECT_EQ(Money::fromReais(25).times(1.1, Rounding::HalfEven), Money::fromCents(2750));
    EXPECT_EQ(Money::fromReais(10).times(2.5, Rounding::HalfEven), Money::fromReais(25));
    EXPECT_EQ(Money::fromReais(25).percent(10, Rounding::HalfEven), Money::fromCents(250));
    EXPECT_EQ(Money::fromReais(100).percent(12.5, Rounding::HalfEven), Money::fromCents(1250));
    // 0,0025 x 10 % = 0,00025: a tie at the fifth decimal
    EXPECT_EQ(units(25).percent(10, Rounding::HalfEven), units(2));
    EXPECT_EQ(units(25).percent(10, Rounding::HalfAwayFromZero), units(3));
    EXPECT_EQ(units(-25).percent(10, Rounding::HalfAwayFromZero), units(-3));
    EXPECT_EQ(units(35).percent(10, Rounding::HalfEven), units(4));
    EXPECT_EQ(Money::fromReais(3).times(1.0 / 3.0, Rounding::HalfEven), Money::fromReais(1));
    EXPECT_EQ(Money::fromReais(5).times(0, Rounding::HalfEven), Money());
}

TEST(Money, RoundsToFewerDecimals) {
    struct Case {
        qint64 units;
        int decimals;
        Rounding r;
        qint64 expected;
    } cases[] = {
        {1250, 2, Rounding::HalfAwayFromZero, 1300}, {1250, 2, Rounding::HalfEven, 1200},
        {1350, 2, Rounding::HalfEven, 1400},         {-1250, 2, Rounding::HalfAwayFromZero, -1300},
        {-1250, 2, Rounding::HalfEven, -1200},       {1249, 2, Rounding::HalfAwayFromZero, 1200},
        {25000, 0, Rounding::HalfEven, 20000},       {25000, 0, Rounding::HalfAwayFromZero, 30000},
        {12345, 4, Rounding::HalfEven, 12345},
    };
    for (const auto &c : cases)
        EXPECT_EQ(units(c.units).rounded(c.decimals, c.r).units(), c.expected) << c.units;
}

TEST(Money, RoundsDoublesToIntegers) {
    EXPECT_EQ(roundToInteger(2.5, Rounding::HalfEven), 2);
    EXPECT_EQ(roundToInteger(3.5, Rounding::HalfEven), 4);
    EXPECT_EQ(roundToInteger(2.5, Rounding::HalfAwayFromZero), 3);
    EXPECT_EQ(roundToInteger(-2.5, Rounding::HalfAwayFromZero), -3);
    EXPECT_EQ(roundToInteger(2.4999, Rounding::HalfAwayFromZero), 2);
}

TEST(Money, VariantsForDatabaseValues) {
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    EXPECT_EQ(Money::fromVariant(QVariant(12.5)), Money::fromCents(1250));
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(25))), Money::fromReais(25));
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("12.5"))), Money::fromCents(1250));
    EXPECT_EQ(Money::fromVariant(QVariant(QString())), Money());
    const Money m = Money::fromUnits(123456789);
    EXPECT_EQ(Money::fromVariant(m.toVariant()), m);
}

// A result beyond what an amount holds is held at the largest amount of its sign, never wrapped,
// and pdv.log says so; one within the range says nothing.
TEST(Money, AResultBeyondTheRangeIsHeldAndTold) {
    constexpr qint64 most = std::numeric_limits<qint64>::max(), least = std::numeric_limits<qint64>::min();
    const struct {
        const char *what;
        std::function<Money()> result;
        qint64 units;
    } cases[] = {
        {"a quantity of 1e20", [] { return Money::fromCents(500).times(1e20, Rounding::HalfEven); }, most},
        {"a negative one", [] { return Money::fromCents(-500).times(1e20, Rounding::HalfEven); }, least},
        {"just beyond", [] { return units(most / 2 + 1).times(2, Rounding::HalfEven); }, most},
        {"a percent", [] { return Money::fromReais(1).percent(1e30, Rounding::HalfEven); }, most},
        {"a whole factor", [] { return units(most / 3 + 1) * 3; }, most},
        {"a negative whole factor", [] { return units(most / 3 + 1) * -3; }, least},
        {"a double", [] { return Money::fromDouble(1e300); }, most},
        {"a sum", [] { return units(most) + Money::fromReais(1); }, most},
        {"a sum below", [] { return units(least) + units(-1); }, least},
        {"+=", [] { return units(most) += units(1); }, most},
        {"+= below", [] { return units(least + 5) += units(-6); }, least},
        {"a difference", [] { return units(least) - units(1); }, least},
        {"a difference above", [] { return units(most) - units(-1); }, most},
        {"-=", [] { return units(least) -= Money::fromCents(1); }, least},
        {"-= above", [] { return units(most - 1) -= units(-2); }, most},
        {"the negated least", [] { return -units(least); }, most},
        {"the size of the least", [] { return units(least).abs(); }, most},
        {"whole reais", [] { return Money::fromReais(most / 1000); }, most},
        {"negative cents", [] { return Money::fromCents(least / 10); }, least},
    };
    for (const auto &c : cases) {
        Warnings warnings;
        EXPECT_EQ(c.result().units(), c.units) << c.what;
        ASSERT_EQ(warnings.lines.size(), 1) << c.what;
        EXPECT_TRUE(warnings.lines.first().startsWith("valor fora do limite: ")) << c.what;
    }
    Warnings warnings;
    EXPECT_EQ(units(most / 2).times(2, Rounding::HalfEven).units(), most - 1);
    EXPECT_EQ(Money::fromReais(5).times(5000, Rounding::HalfEven), Money::fromReais(25000));
    EXPECT_EQ(units(most / 3) * 3, units(most / 3 * 3));
    EXPECT_EQ(units(most - 1) + units(1), units(most));
    EXPECT_EQ(units(least + 1) - units(1), units(least));
    EXPECT_EQ(units(least) - units(least), Money());
    EXPECT_EQ(-units(most), units(least + 1));
    EXPECT_EQ(units(least + 1).abs(), units(most));
    EXPECT_EQ(Money::fromReais(most / Money::Scale), units(most / Money::Scale * Money::Scale));
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.join(" | ").toStdString();
}

// A double becomes an integer only through these: defined for every double.
TEST(Money, DoublesBecomeIntegersWithoutLeavingTheRange) {
    constexpr qint64 most = std::numeric_limits<qint64>::max(), least = std::numeric_limits<qint64>::min();
    EXPECT_EQ(exactInteger(5000), 5000);
    EXPECT_EQ(exactInteger(-12), -12);
    EXPECT_EQ(exactInteger(9007199254740992.0), 9007199254740992);  // 2^53
    EXPECT_EQ(exactInteger(1.5), std::nullopt);
    EXPECT_EQ(exactInteger(1e20), std::nullopt);
    EXPECT_EQ(exactInteger(-1e20), std::nullopt);
    EXPECT_EQ(exactInteger(std::nan("")), std::nullopt);
    EXPECT_EQ(exactInteger(INFINITY), std::nullopt);
    EXPECT_EQ(wholePart(12.9), 12);
    EXPECT_EQ(wholePart(-12.9), -12);
    EXPECT_EQ(wholePart(1e20), most);
    EXPECT_EQ(wholePart(9223372036854775808.0), most);  // 2^63
    EXPECT_EQ(wholePart(-9223372036854775808.0), least);
    EXPECT_EQ(wholePart(-1e20), least);
    EXPECT_EQ(wholePart(std::nan("")), 0);
}
