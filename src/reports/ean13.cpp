#include "reports/ean13.h"

#include <zint.h>

#include <memory>

#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/printer.h"

QString Ean13::dataDigits(const QString &numberText) {
    QString digits =
        numberText.size() > 12 ? numberText.left(12) : numberText.rightJustified(12, QLatin1Char('0'));
    for (QChar &c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) c = QLatin1Char('0');
    return digits;
}

std::optional<Ean13> Ean13::encode(const QString &twelveDigits) {
    // libzint reads fewer digits as an add-on or a shorter symbol, and a 13th as a check digit.
    if (twelveDigits.size() != 12) return std::nullopt;
    for (QChar c : twelveDigits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) return std::nullopt;
    symbol->symbology = BARCODE_EANX;
    const QByteArray data = twelveDigits.toLatin1();
    const int result = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    if (result >= ZINT_ERROR || symbol->rows < 1 || symbol->width != kModules) return std::nullopt;
    Ean13 out;
    out.code = QString::fromLatin1(reinterpret_cast<const char *>(symbol->text));
    if (out.code.size() != 13) return std::nullopt;
    for (int m = 0; m < kModules; ++m) out.modules[m] = (symbol->encoded_data[0][m >> 3] >> (m & 7)) & 1;
    return out;
}

std::optional<Ean13> Ean13::forNumber(const QString &text) {
    const std::optional<double> value = Parse::number(text);
    if (!value) return std::nullopt;
    // The value as the system writes a number: "5", "-3", "2,5".
    return encode(dataDigits(Format::plainNumber(*value)));
}

double Ean13::barBottom(int module) {
    if (module < 3 || module >= kModules - 3) return 840;
    if (module >= 45 && module < 50) return 765;
    return 690;
}

void drawEan13(Printer &p, const Ean13 &symbol, QPointF origin) {
    for (int m = 0; m < Ean13::kModules; ++m) {
        if (!symbol.modules[m]) continue;
        const double left = origin.x() + Ean13::barX(m);
        p.fillBox(left, origin.y() + 90, left + 15, origin.y() + Ean13::barBottom(m));
    }
    if (symbol.code.at(0) != QLatin1Char('0')) {
        // The canvas's own small font; the print position comes back for the text that follows.
        const double x = p.currentX(), y = p.currentY();
        const QString face = p.fontName();
        const double size = p.fontSize();
        const bool bold = p.fontBold();
        p.setFontName(QStringLiteral("MS Sans Serif"));
        p.setFontSize(8);
        p.setFontBold(false);
        p.setCurrentX(origin.x() - 20);
        p.setCurrentY(origin.y() + 700);
        p.print(symbol.code.left(1));
        p.setFontName(face);
        p.setFontSize(size);
        p.setFontBold(bold);
        p.setCurrentX(x);
        p.setCurrentY(y);
    }
}
