#pragma once
// Order numbers and the pedidos rows.
//
// An order intake takes its number and stores its rows in one go, inside one transaction, so two
// intakes can never share a number:
//     std::optional<int> n = OrderNumbering::takeAndStore(db, {comanda, seller}, [&](int number) {
//         return storeMyConsumoRows(db, number);   // rows of the order, carrying the number
//     });
// The number is the highest stored pedido_numero + 1 (1 on an empty table); the day reset empties
// pedidos, so each day starts at 1 again.
//
// The server window's two buttons ("gera numero do pedido", "grava num pedido") use next() and
// store() on their own: a number taken and not stored is taken again by the next caller.
#include <QString>
#include <functional>
#include <optional>

class Database;

struct PedidoRow {
    int number = 0;   // pedido_numero
    QString comanda;  // as the order carries it; stored as a number (empty: no value)
    QString seller;   // vendedor
    int lunch = 0;    // bac: rows stored by the server window always carry 0
};

namespace OrderNumbering {
// The next number: highest pedido_numero + 1; 1 on an empty table. 0 when the table cannot be read.
int next(const Database &db);

// Stores one pedidos row dated with the business day and the current time.
[[nodiscard]] bool store(const Database &db, const PedidoRow &row);

// Takes the next number, runs storeRows(number) and stores the pedidos row (row.number is set
// here), all in one transaction. nullopt, with nothing stored, when any step fails.
std::optional<int> takeAndStore(const Database &db, PedidoRow row,
                                const std::function<bool(int number)> &storeRows = {});
}  // namespace OrderNumbering
