#include "platform/formats.h"

namespace {
// An amount rounded to the cent, taken apart.
struct Cents {
    bool negative = false;
    quint64 whole = 0;
    int cents = 0;
};

Cents splitCents(Money m) {
    const qint64 c = m.rounded(2, Rounding::HalfAwayFromZero).units() / 100;
    Cents r;
    r.negative = c < 0;
    const quint64 a = r.negative ? quint64(0) - static_cast<quint64>(c) : static_cast<quint64>(c);
    r.whole = a / 100;
    r.cents = static_cast<int>(a % 100);
    return r;
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString groupThousands(quint64 n) {
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char('.'));
    return digits;
}

QString sign(const Cents &c) {
    return c.negative ? QStringLiteral("-") : QString();
}

// "###.00" without its sign.
QString noLeadingZero(const Cents &c) {
    return (c.whole ? QString::number(c.whole) : QString()) + QLatin1Char(',') + twoDigits(c.cents);
}

// Up to 15 significant digits, "." as decimal point, exponent form outside 1E-4 .. 1E+15
// as the classic number-to-text conversion does ("1E+15", "1E-05").
QString classicDigits(double v) {
    if (v == 0.0) return QStringLiteral("0");
    return QString::number(v, 'G', 15);
}

// An amount's exact decimal text with "." and no trailing zero decimals: "12.5", "-3", "0.0001".
QString moneyDigits(Money m) {
    const qint64 u = m.units();
    const quint64 a = u < 0 ? quint64(0) - static_cast<quint64>(u) : static_cast<quint64>(u);
    QString text = QString::number(a / Money::Scale);
    int frac = static_cast<int>(a % Money::Scale);
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        text += QLatin1Char('.') + f;
    }
    return u < 0 ? QLatin1Char('-') + text : text;
}

QString toSignBlank(QString digits) {
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative) digits.remove(0, 1);
    if (digits.startsWith(QLatin1String("0."))) digits.remove(0, 1);
    return (negative ? QLatin1Char('-') : QLatin1Char(' ')) + digits;
}

QString toPlain(QString digits) {
    return digits.replace(QLatin1Char('.'), QLatin1Char(','));
}
}  // namespace

QString Format::currency(Money m) {
    const Cents c = splitCents(m);
    return sign(c) + QStringLiteral("R$ ") + groupThousands(c.whole) + QLatin1Char(',') + twoDigits(c.cents);
}

QString Format::hash00(Money m) {
    const Cents c = splitCents(m);
    return sign(c) + noLeadingZero(c);
}

QString Format::fixed2(Money m) {
    const Cents c = splitCents(m);
    return sign(c) + QString::number(c.whole) + QLatin1Char(',') + twoDigits(c.cents);
}

QString Format::grouped(Money m) {
    const Cents c = splitCents(m);
    const QString body = groupThousands(c.whole) + QLatin1Char(',') + twoDigits(c.cents);
    return c.negative ? QLatin1Char('(') + body + QLatin1Char(')') : body;
}

QString Format::priceBox(Money m) {
    const Cents c = splitCents(m);
    const QString body =
        QStringLiteral("R$") + groupThousands(c.whole) + QLatin1Char(',') + twoDigits(c.cents);
    return c.negative ? QLatin1Char('(') + body + QLatin1Char(')') : body;
}

QString Format::reais(Money m) {
    const Cents c = splitCents(m);
    return sign(c) + QStringLiteral("R$ ") + noLeadingZero(c);
}

QString Format::reaisTight(Money m) {
    const Cents c = splitCents(m);
    return sign(c) + QStringLiteral("R$") + noLeadingZero(c);
}

QString Format::zeroPadded(double value, int digits) {
    return zeroPadded(roundToInteger(value, Rounding::HalfAwayFromZero), digits);
}

QString Format::zeroPadded(qint64 value, int digits) {
    const quint64 a = value < 0 ? quint64(0) - static_cast<quint64>(value) : static_cast<quint64>(value);
    const QString body = QStringLiteral("%1").arg(a, digits, 10, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + body : body;
}

QString Format::rightAligned(const QString &text, int width) {
    return text.rightJustified(width, QLatin1Char(' '));
}

QString Format::signBlank(double value) {
    return toSignBlank(classicDigits(value));
}

QString Format::signBlank(Money m) {
    return toSignBlank(moneyDigits(m));
}

QString Format::plainNumber(double value) {
    return toPlain(classicDigits(value));
}

QString Format::plainNumber(Money m) {
    return toPlain(moneyDigits(m));
}

QString Format::printedNumber(double value) {
    return (value < 0 ? QLatin1Char('-') + plainNumber(-value) : QLatin1Char(' ') + plainNumber(value)) +
           QLatin1Char(' ');
}

QString Format::shortDate(const QDate &d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString Format::longTime(const QTime &t) {
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString Format::shortTime(const QTime &t) {
    return t.toString(QStringLiteral("HH:mm"));
}

QString Format::generalDate(const QDateTime &dt) {
    const QTime t = dt.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return shortDate(dt.date());
    return shortDate(dt.date()) + QLatin1Char(' ') + longTime(t);
}
