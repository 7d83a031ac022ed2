/*
 * Scrambles or unscrambles text by shifting each Windows-1252 byte by a key byte, and supplies the
 * key from the ini file with a built-in fallback.
 */
#include "settings/cripto.h"

#include "platform/cp1252.h"
#include "platform/inisettings.h"

namespace {
const QString DefaultKey = QStringLiteral("BRZ");
}

QString CodificaTexto(const QString &key, const QString &text, int mode) {
    if (mode != 1 && mode != 2) return QString();
    const QByteArray k = Cp1252::encode(key);
    QByteArray codes = Cp1252::encode(text);
    qsizetype p = 0;
    for (char &ch : codes) {
        int k1 = 0;
        if (!k.isEmpty()) {
            ++p;
            if (p >= k.size()) p = 1;
            k1 = static_cast<quint8>(k.at(p - 1));
        }
        const int c = static_cast<quint8>(ch);
        int r = mode == 1 ? c + k1 : c - k1;
        // Wraps by 255, not 256: scrambling code 200 with key code 100 gives 300 - 255 = 45, and
        // unscrambling gives 45 - 100 = -55, then 200 again.
        if (r > 255) r -= 255;
        if (r < 0) r += 255;
        ch = static_cast<char>(r);
    }
    return Cp1252::decode(codes);
}

QString criptoKey() {
    const QString key = IniSettings::value(QStringLiteral("cripto/key")).toString();
    return key.isEmpty() ? DefaultKey : key;
}
