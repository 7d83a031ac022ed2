#pragma once
// The external order text: an order typed or pasted into the server window's box textoexterno (a
// local box, never a network port). A text that begins with "P" is taken in like terminal 1's
// order, with shorter items (comanda, quantity, product: no option, no observation):
//   "P;x;y;12;1;BATATA;12;2;COCA;bor;JOAO;"
// It takes its own order number and pedidos row, prints the kitchen and bar papers with the comanda
// alone in their comanda line, files " T-1;C-12;1-BATATA;2-COCA;14:05;JOAO;bor", and answers on no
// terminal's connection. Every text, order or not, then shows in terminal 1's received box and
// has the ticket desk re-read its day list. An item beyond the line bound (below 0 too), one whose
// value passes what an amount holds, or lines that take their comanda past its bound refuse the
// order whole, in a box: "Pedido não gravado: quantidade 99999 acima de 5000".
//
//     ExternalOrder::enter(PdvDb::live(), box->text());   // once, when the text is complete
#include <QString>

#include "orders/orderintake.h"

class Database;

namespace ExternalOrder {
struct Result {
    bool order = false;  // the text began with "P"
    IntakeResult taken;
};

Result enter(const Database &db, const QString &text);
}  // namespace ExternalOrder
