#pragma once
// The payouts of the day: what leaves the cash box at the close for someone other than the house.
// One row per product with a crew percentage sold today (priced at the product's current price),
// one per expense of the day, and one last row for the partners whose commission is paid on board.
#include <QDate>
#include <QList>
#include <QString>

#include "platform/money.h"

class Database;

struct PayoutRow {
    enum class Kind { Product, Expense, Partners };
    Kind kind = Kind::Product;
    QString quantity;     // "Quant": quantity sold, supplier, or ticket count
    QString description;  // "Descrição"
    Money amount;         // "Repasse"
    QString discount;     // "Desc": "00" text, or empty
    bool operator==(const PayoutRow &) const = default;
};

namespace Payouts {
// Every row of the day in grid order. day is the date the day was opened with: its expenses are paid.
QList<PayoutRow> read(const Database &db, const QDate &day);
}  // namespace Payouts
