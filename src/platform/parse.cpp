/*
 * Reads numbers from text in two ways. readRegional takes a Brazilian-style number apart into a
 * sign, whole digits and fraction digits, and readWhole checks the thousands groups. amount turns
 * those parts into Money, rounded half to even at its four decimals, and number turns them into a
 * double. leadingNumber stands apart: it keeps the sign, digits and point at the start of the text
 * and skips blanks.
 */
#include "platform/parse.h"

#include <QLocale>

namespace {
// A regional number taken apart: digits only, no separators.
struct Regional {
    bool negative = false;
    QString whole;
    QString fraction;
};

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "1.234" or "1234" or "" -> digits; misplaced group separators fail.
bool readWhole(QStringView s, QString &out) {
    // Without a point, any run of digits is the whole part, for example "1234". Empty is accepted
    // here and rejected later only if the fraction is empty too.
    if (!s.contains(QLatin1Char('.'))) {
        for (QChar c : s)
            if (!isDigit(c)) return false;
        out = s.toString();
        return true;
    }
    const auto groups = s.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups.at(i);
        // The first group has 1 to 3 digits and every later group exactly 3. "1.234.567" gives
        // "1234567", while "12.34", ".123" and "1234.567" fail.
        if (i == 0 ? (g.isEmpty() || g.size() > 3) : g.size() != 3) return false;
        for (QChar c : g)
            if (!isDigit(c)) return false;
        out += g;
    }
    return true;
}

std::optional<Regional> readRegional(const QString &text) {
    QStringView s = QStringView(text).trimmed();
    Regional r;
    bool signSeen = false;
    // At most one sign is taken. A pair of brackets counts as the sign, so "(-1,00)" fails on the
    // '-' left inside.
    auto takeSign = [&] {
        if (signSeen || s.isEmpty()) return;
        if (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+')) {
            r.negative = s.front() == QLatin1Char('-');
            signSeen = true;
            s = s.mid(1).trimmed();
        }
    };
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        r.negative = true;
        signSeen = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    // Called before and after "R$", so both "-R$ 1,00" and "R$ -1,00" read. The second call does
    // nothing once a sign is taken, so "-R$ -1" fails.
    takeSign();
    if (s.startsWith(QLatin1String("R$"))) s = s.mid(2).trimmed();
    takeSign();
    // Only the first comma splits the number; a second comma falls into the fraction and fails the
    // digit check.
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    const QStringView wholePart = comma < 0 ? s : s.left(comma);
    if (!readWhole(wholePart, r.whole)) return std::nullopt;
    if (comma >= 0) {
        const QStringView frac = s.mid(comma + 1);
        for (QChar c : frac)
            if (!isDigit(c)) return std::nullopt;
        r.fraction = frac.toString();
    }
    // Inputs with no digits at all, such as "R$", "-" or ",", fail here.
    if (r.whole.isEmpty() && r.fraction.isEmpty()) return std::nullopt;
    return r;
}
}  // namespace

std::optional<Money> Parse::amount(const QString &text) {
    const auto r = readRegional(text);
    if (!r) return std::nullopt;
    QString whole = r->whole;
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.size() > 14) return std::nullopt;  // beyond what a currency field holds
    const qint64 reais = whole.isEmpty() ? 0 : whole.toLongLong();
    // Keep five decimals so the fifth one decides the rounding, then round half to even; in 128
    // bits, since fourteen digits with five decimals pass 64 (the result, with four, fits).
    const QString frac5 = (r->fraction + QStringLiteral("00000")).left(5);
    // Example: "0,123456" gives frac5 "12345" and beyond true, so 1234 rounds up to 1235.
    // "0,12345" has last 5, no beyond and an even 1234, so it stays 1234. "0,12355" rounds the odd
    // 1235 up to 1236.
    __int128 units = static_cast<__int128>(reais) * Money::Scale * 10 + frac5.toLongLong();
    bool beyond = false;  // any nonzero digit after the fifth decimal
    for (qsizetype i = 5; i < r->fraction.size(); ++i)
        if (r->fraction.at(i) != QLatin1Char('0')) beyond = true;
    const __int128 last = units % 10;
    units /= 10;
    if (last > 5 || (last == 5 && (beyond || units % 2 != 0))) ++units;
    const Money m = Money::fromUnits(static_cast<qint64>(units));
    // The sign is applied after rounding, so rounding is symmetric: "-0,12345" gives -0,1234.
    return r->negative ? -m : m;
}

std::optional<double> Parse::number(const QString &text) {
    const auto r = readRegional(text);
    if (!r) return std::nullopt;
    // Rebuilt in C-locale form, so "1.234,5" becomes "1234.5" and ",5" becomes "0.5".
    const QString c = (r->whole.isEmpty() ? QStringLiteral("0") : r->whole) + QLatin1Char('.') +
                      (r->fraction.isEmpty() ? QStringLiteral("0") : r->fraction);
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok) return std::nullopt;
    return r->negative ? -v : v;
}

double Parse::leadingNumber(const QString &text) {
    QString kept;  // sign, digits and point, blanks removed
    bool pointSeen = false;
    bool digitSeen = false;
    for (QChar c : text) {
        // Only space, tab and newline are skipped; any other character, a carriage return
        // included, ends the reading.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) continue;
        const bool digit = isDigit(c);
        // A second point ends the reading: "1.2.3" gives 1.2.
        const bool point = c == QLatin1Char('.') && !pointSeen;
        // A sign is kept only as the first character. "1-2" gives 1, and "--1" stops before any
        // digit and gives 0.
        const bool sign = (c == QLatin1Char('-') || c == QLatin1Char('+')) && kept.isEmpty();
        if (!digit && !point && !sign) break;
        digitSeen = digitSeen || digit;
        pointSeen = pointSeen || point;
        kept += c;
    }
    if (!digitSeen) return 0.0;
    // A trailing point is dropped ("12." gives 12), and so is a leading "+", before the C-locale
    // conversion.
    if (kept.endsWith(QLatin1Char('.'))) kept.chop(1);
    if (kept.startsWith(QLatin1Char('+'))) kept.remove(0, 1);
    bool ok = false;
    const double v = QLocale::c().toDouble(kept, &ok);
    return ok ? v : 0.0;
}
