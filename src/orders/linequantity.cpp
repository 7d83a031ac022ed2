#include "orders/linequantity.h"

#include <cmath>

bool LineQuantity::acceptable(double quantity) {
    return std::abs(quantity) <= kMax;  // false for NaN
}

std::optional<Money> LineQuantity::value(Money price, double quantity, Rounding rounding, int decimals) {
    // Asked before the rounding too, which would take a held product off the limit.
    const Money exact = price.times(quantity, rounding);
    if (price.atLimit() || exact.atLimit()) return std::nullopt;
    const Money v = exact.rounded(decimals, rounding);
    if (v.atLimit()) return std::nullopt;
    return v;
}

QString LineQuantity::tooLarge() {
    return QStringLiteral("Quantidade fora do limite (no máximo %1 por item)").arg(kMax);
}

QString LineQuantity::valueBeyond() {
    return QStringLiteral("Valor do item acima do limite");
}
