#include "platform/money.h"

#include <QDebug>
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

constexpr qint64 kMost = std::numeric_limits<qint64>::max();
constexpr qint64 kLeast = std::numeric_limits<qint64>::min();

// A result, held at the extreme of its sign when it lay beyond qint64.
struct Held {
    qint64 value = 0;
    bool beyond = false;
};

Held held(i128 v) {
    if (v > kMost) return {kMost, true};
    if (v < kLeast) return {kLeast, true};
    return {static_cast<qint64>(v), false};
}

// value * mantissa * 10^exponent, rounded to an integer. |value| < 2^63 and |mantissa| < 10^18,
// so the product fits in 128 bits.
Held scaleRounded(qint64 value, const Decimal &d, Rounding rounding) {
    const i128 product = static_cast<i128>(value) * d.mantissa;
    if (product == 0) return {};
    if (d.exponent >= 0) {
        const Held extreme{product > 0 ? kMost : kLeast, true};
        if (d.exponent > 19) return extreme;
        const i128 limit = kMost / pow10(d.exponent) + 1;
        if (product > limit || product < -limit) return extreme;
        return held(product * pow10(d.exponent));
    }
    // |product| < 10^37, so dividing by 10^37 or more leaves less than a half.
    if (-d.exponent >= 37) return {};
    return held(roundDiv(product, pow10(-d.exponent), rounding));
}

QString amountText(qint64 units) {
    return QString::number(static_cast<double>(units) / Money::Scale, 'f', 4);
}

// A result held at an extreme goes into pdv.log with what gave it.
template <typename What>
qint64 told(const Held &h, What what) {
    if (h.beyond)
        qWarning().noquote()
            << QStringLiteral("valor fora do limite: %1, mantido em %2").arg(what(), amountText(h.value));
    return h.value;
}

QString factorText(double f) {
    return QString::number(f, 'g', 17);
}
}  // namespace

Money Money::fromDouble(double value, Rounding rounding) {
    Decimal d = decompose(value);
    d.exponent += 4;
    return Money(told(scaleRounded(1, d, rounding), [&] { return factorText(value); }));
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
    return Money(told(scaleRounded(units_, decompose(factor), rounding),
                      [&] { return amountText(units_) + QStringLiteral(" x ") + factorText(factor); }));
}

Money Money::percent(double p, Rounding rounding) const {
    Decimal d = decompose(p);
    d.exponent -= 2;
    return Money(told(scaleRounded(units_, d, rounding),
                      [&] { return factorText(p) + QStringLiteral(" % de ") + amountText(units_); }));
}

Money Money::rounded(int decimals, Rounding rounding) const {
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    const i128 step = pow10(4 - decimals);
    return Money(told(held(roundDiv(units_, step, rounding) * step), [&] {
        return amountText(units_) + QStringLiteral(" arredondado a %1 casas").arg(decimals);
    }));
}

Money Money::heldSum(qint64 a, qint64 b, char op) {
    const i128 exact = op == '+' ? static_cast<i128>(a) + b : static_cast<i128>(a) - b;
    return Money(told(held(exact), [&] {
        return amountText(a) + QLatin1Char(' ') + QLatin1Char(op) + QLatin1Char(' ') + amountText(b);
    }));
}

Money Money::heldProduct(qint64 n, qint64 unitsPerOne) {
    return Money(told(held(static_cast<i128>(n) * unitsPerOne),
                      [&] { return QString::number(n) + QStringLiteral(" x ") + amountText(unitsPerOne); }));
}

Money Money::operator*(qint64 n) const {
    return Money(told(held(static_cast<i128>(units_) * n),
                      [&] { return amountText(units_) + QStringLiteral(" x ") + QString::number(n); }));
}

qint64 roundToInteger(double value, Rounding rounding) {
    return told(scaleRounded(1, decompose(value), rounding), [&] { return factorText(value); });
}

std::optional<qint64> exactInteger(double value) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (!std::isfinite(value) || std::abs(value) > kExact || std::trunc(value) != value) return std::nullopt;
    return static_cast<qint64>(value);
}

qint64 wholePart(double value) {
    constexpr double kBeyond = 9223372036854775808.0;  // 2^63: the first double past qint64
    if (std::isnan(value)) return 0;
    if (value >= kBeyond) return kMost;
    if (value < -kBeyond) return kLeast;
    return static_cast<qint64>(value);
}
