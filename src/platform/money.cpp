#include "platform/money.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
using i128 = __int128;

// A finite double as the exact decimal m * 10^e of its shortest round-trip text.
struct Decimal {
    i128 mantissa = 0;
    int exponent = 0;
};

Decimal decompose(double v) {
    Decimal d;
    if (!std::isfinite(v) || v == 0.0) return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const char *p = buf;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    int fractionDigits = 0;
    bool inFraction = false;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        d.mantissa = d.mantissa * 10 + (*p - '0');
        if (inFraction) ++fractionDigits;
    }
    int exp10 = 0;
    if (p < res.ptr && *p == 'e') std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp10);
    d.exponent = exp10 - fractionDigits;
    if (negative) d.mantissa = -d.mantissa;
    return d;
}

i128 pow10(int n) {
    i128 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// num / den (den > 0) rounded to an integer.
i128 roundDiv(i128 num, i128 den, Rounding rounding) {
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) r = -r;
    const i128 twice = 2 * r;
    const bool up = twice > den || (twice == den && (rounding == Rounding::HalfAwayFromZero || q % 2 != 0));
    if (up) q += num < 0 ? -1 : 1;
    return q;
}

qint64 saturate(i128 v) {
    if (v > std::numeric_limits<qint64>::max()) return std::numeric_limits<qint64>::max();
    if (v < std::numeric_limits<qint64>::min()) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

// value * mantissa * 10^exponent, rounded to an integer. |value| < 2^63 and |mantissa| < 10^18,
// so the product fits in 128 bits.
qint64 scaleRounded(qint64 value, const Decimal &d, Rounding rounding) {
    const i128 product = static_cast<i128>(value) * d.mantissa;
    if (product == 0) return 0;
    if (d.exponent >= 0) {
        const qint64 extreme =
            product > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        if (d.exponent > 19) return extreme;
        const i128 limit = std::numeric_limits<qint64>::max() / pow10(d.exponent) + 1;
        if (product > limit || product < -limit) return extreme;
        return saturate(product * pow10(d.exponent));
    }
    // |product| < 10^37, so dividing by 10^37 or more leaves less than a half.
    if (-d.exponent >= 37) return 0;
    return saturate(roundDiv(product, pow10(-d.exponent), rounding));
}
}  // namespace

Money Money::fromDouble(double value, Rounding rounding) {
    Decimal d = decompose(value);
    d.exponent += 4;
    return Money(scaleRounded(1, d, rounding));
}

Money Money::fromVariant(const QVariant &value) {
    if (value.isNull()) return Money();
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Long:
            return fromReais(value.toLongLong());
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            const QString text = value.toString().trimmed();
            bool ok = false;
            const double v = text.toDouble(&ok);
            return ok ? fromDouble(v) : Money();
        }
        default:
            return fromDouble(value.toDouble());
    }
}

Money Money::times(double factor, Rounding rounding) const {
    return Money(scaleRounded(units_, decompose(factor), rounding));
}

Money Money::percent(double p, Rounding rounding) const {
    Decimal d = decompose(p);
    d.exponent -= 2;
    return Money(scaleRounded(units_, d, rounding));
}

Money Money::rounded(int decimals, Rounding rounding) const {
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    const i128 step = pow10(4 - decimals);
    return Money(saturate(roundDiv(units_, step, rounding) * step));
}

qint64 roundToInteger(double value, Rounding rounding) {
    return scaleRounded(1, decompose(value), rounding);
}
