#pragma once
// Table produtos as the product register reads and writes it, the register's numbering, and the
// repricing of a product's consumption lines. Exact-name lookups are Products (consumption/).
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/money.h"

class Database;

struct ProductRow {
    qint64 codigo = -1;  // row key; -1 for a product not stored yet
    QString produto;
    Money valorVenda;
    QString grupo;
    QString observ;
    bool restbar = false;          // charged without the 10 % service
    bool imprimi = false;          // only stored
    bool recibo = false;           // only stored
    bool disponivel = false;       // offered to the terminals
    std::optional<qint64> number;  // bac1: the operator's product number
    QString crewPercent;           // bac2: crew percentage, plain number text; empty when none
    QString imagem;                // picture file under imagens/
    QString opcao;                 // option-list number as text, "0" = none
};

namespace ProductRows {
enum class Order { ByName, ByCode };

std::optional<QList<ProductRow>> all(const Database &db, Order order);
// The group names in name order (the group box's list).
QStringList groups(const Database &db);
// The number a new product gets: counting up from the newest product's number plus 1 (a newest
// product without a number counts 0), the first that no product holds; 1 for an empty table.
qint64 nextNumber(const Database &db);

// Each writes one row; the caller holds the transaction. insert gives the new key.
std::optional<qint64> insert(const Database &db, const ProductRow &p);
bool update(const Database &db, const ProductRow &p);
bool remove(const Database &db, qint64 codigo);

// Sets every consumption line of exactly this product to price × quantity, except the lines of a
// closed comanda (its caixa row paid what it paid) and the lines a courtesy zeroed (a cortesia row
// with the line's comanda, product, quantity, date and time). False when a statement fails, a
// line's value passes what an amount holds, or a comanda would pass its bound
// (orders/linequantity.h).
bool reprice(const Database &db, const QString &produto, Money price);
// The first comanda (as its lines are keyed) that repricing the product would take past its bound;
// empty when none would.
QString repricingBeyond(const Database &db, const QString &produto, Money price);
}  // namespace ProductRows
