#pragma once
// The products as the sale screens look them up: by the exact name typed or picked, or by the
// operator's product number (the code typed at the order screen), and the names for a product box.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/money.h"

class Database;

struct Product {
    qint64 key = 0;  // produtos.codigo
    QString produto;
    Money price;  // valor venda
    QString grupo;
    std::optional<qint64> code;  // bac1: the operator's product number
};

namespace Products {
// Every product name, in alphabetical order (the order of a sorted product box).
QStringList names(const Database &db);
// The first product (in table order) whose name is exactly `name`, letter case and accents included.
std::optional<Product> byName(const Database &db, const QString &name);
// The first product (in table order) whose operator number is `code`.
std::optional<Product> byCode(const Database &db, qint64 code);
}  // namespace Products
