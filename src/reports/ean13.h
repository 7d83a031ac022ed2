#pragma once
// The EAN-13 barcode of a comanda card: the 12 data digits made from the comanda number, the code
// and its 95 modules from libzint, and the bars drawn straight onto the card as filled boxes, one
// module 15 twips wide, so the symbol is the same at any printer resolution.
#include <QPointF>
#include <QString>
#include <array>
#include <optional>

class Printer;

struct Ean13 {
    static constexpr int kModules = 95;
    QString code;                          // the 12 data digits and the check digit
    std::array<bool, kModules> modules{};  // true: a bar

    // The 12 data digits of a number's text: cut to its first 12 characters or padded with "0" in
    // front, any character that is not a digit counted as "0".
    static QString dataDigits(const QString &numberText);
    // The symbol of exactly 12 data digits; nullopt for anything else.
    static std::optional<Ean13> encode(const QString &twelveDigits);
    // The symbol of a number given as text ("5", "123"): nullopt when the text holds no number.
    static std::optional<Ean13> forNumber(const QString &text);

    // Top and bottom of module m's bar, in twips from the top of the barcode's area: guards reach
    // 840, the middle guard 765, the data 690; all start at 90.
    static double barBottom(int module);
    static double barX(int module) { return 135 + 15.0 * module; }
};

// Draws the symbol with its top left at `origin` (twips on the page): each bar a filled box, and
// the first digit at (-20, 700) when it is not 0. The print position and font are kept.
void drawEan13(Printer &printer, const Ean13 &symbol, QPointF origin);
