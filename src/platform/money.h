#pragma once
// Amounts of money as the Access currency type holds them: a signed 64-bit count of
// ten-thousandths of a real. Arithmetic between amounts is exact; every step that can leave
// more than four decimals rounds explicitly.
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <limits>
#include <optional>

enum class Rounding {
    HalfAwayFromZero,  // what the display formats do: 0,125 -> 0,13; -0,125 -> -0,13
    HalfEven,          // what storing a computed value into a currency field does: 0,125 -> 0,12
};

class Money {
  public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(qint64 cents) { return scaled(cents, 100); }
    static constexpr Money fromReais(qint64 reais) { return scaled(reais, Scale); }
    // The decimal value the double stands for (its shortest round-trip text), rounded to four
    // decimals; so 0.1 + 0.2 gives 0,3000 and 1.00005 gives 1,0000 (HalfEven) or 1,0001.
    static Money fromDouble(double value, Rounding rounding = Rounding::HalfEven);
    // A database value: NULL and empty text read as 0; integers as whole reais; REAL through
    // fromDouble; text in the C locale ("12.5") as stored by SQLite.
    static Money fromVariant(const QVariant &value);

    constexpr qint64 units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / Scale; }
    // For binding into a REAL column.
    QVariant toVariant() const { return QVariant(toDouble()); }

    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }
    constexpr Money abs() const { return units_ < 0 ? -*this : *this; }
    // The largest amount of either sign, where every result beyond the range is held: no amount to
    // store, since it cannot be told from one that was held.
    constexpr bool atLimit() const { return units_ == kMost || units_ <= -kMost; }

    // This amount times a decimal factor (a quantity, 1.1, 0.1 ...), the factor taken as the decimal
    // its double stands for, the exact product rounded to four decimals.
    // Every result beyond what the type holds (here, in percent, rounded, fromDouble, fromCents,
    // fromReais and the operators) is held at the largest amount of its sign, never wrapped, and
    // pdv.log says so: no such amount is ever taken silently.
    Money times(double factor, Rounding rounding) const;
    // p percent of this amount, rounded to four decimals: percent(10) of 25,00 is 2,50.
    Money percent(double p, Rounding rounding) const;
    // Rounded to `decimals` places (0..4), still as an amount.
    Money rounded(int decimals, Rounding rounding) const;

    constexpr Money operator-() const { return Money() - *this; }
    constexpr Money operator+(Money o) const {
        qint64 sum = 0;
        if (__builtin_add_overflow(units_, o.units_, &sum)) return heldSum(units_, o.units_, '+');
        return Money(sum);
    }
    constexpr Money operator-(Money o) const {
        qint64 difference = 0;
        if (__builtin_sub_overflow(units_, o.units_, &difference)) return heldSum(units_, o.units_, '-');
        return Money(difference);
    }
    Money operator*(qint64 n) const;
    constexpr Money &operator+=(Money o) { return *this = *this + o; }
    constexpr Money &operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money &) const = default;

  private:
    static constexpr qint64 kMost = std::numeric_limits<qint64>::max();

    constexpr explicit Money(qint64 units) : units_(units) {}
    static constexpr Money scaled(qint64 n, qint64 unitsPerOne) {
        qint64 units = 0;
        if (__builtin_mul_overflow(n, unitsPerOne, &units)) return heldProduct(n, unitsPerOne);
        return Money(units);
    }
    // The sum or difference a op b that lay beyond the range, held and told.
    static Money heldSum(qint64 a, qint64 b, char op);
    // n * unitsPerOne beyond the range, held and told.
    static Money heldProduct(qint64 n, qint64 unitsPerOne);

    qint64 units_ = 0;
};

inline Money operator*(qint64 n, Money m) {
    return m * n;
}

// A double rounded to a whole number with the given rule (Format "00" rounds half away from zero,
// reading a count back into an integer goes to the even neighbour).
qint64 roundToInteger(double value, Rounding rounding);
// The whole number a double holds: none for a fraction, for a value that is not finite, or for one
// beyond 2^53, past which a double no longer tells whole numbers apart. Converting a double beyond
// 2^63 to an integer type is undefined: this and wholePart are how a double becomes an integer.
std::optional<qint64> exactInteger(double value);
// The whole part of a double (toward zero), held at the largest integer of its sign beyond them; NaN
// gives 0.
qint64 wholePart(double value);
