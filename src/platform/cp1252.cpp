#include "platform/cp1252.h"

namespace {
// 0x80..0x9F; the undefined codes keep their own number (C1 control).
constexpr char16_t HighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};
}  // namespace

QChar Cp1252::toChar(quint8 code) {
    if (code >= 0x80 && code <= 0x9F) return QChar(HighTable[code - 0x80]);
    return QChar(static_cast<char16_t>(code));
}

quint8 Cp1252::toCode(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<quint8>(u);
    for (int i = 0; i < 32; ++i)
        if (HighTable[i] == u) return static_cast<quint8>(0x80 + i);
    return '?';
}

QString Cp1252::decode(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) out += toChar(static_cast<quint8>(b));
    return out;
}

QByteArray Cp1252::encode(QStringView text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char *next = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the BMP is one '?', not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        *next++ = static_cast<char>(toCode(c));
    }
    out.truncate(next - out.data());
    return out;
}
