#pragma once
// The customer bills of a comanda: the consumption manager's plain bill (F5 at its total box) and
// the server window's bill with the business name and a tear-off stub for the cashier. Both print
// the same figures, read once from the database by loadComandaBill():
//   consumption sum S = the sum of the comanda's consumo lines, service = S x 10 %,
//   consumption total = S + service, grand total = passage price + consumption total.
// They print on the current printer (the one the last printout selected) and select none.
//
//     ComandaBill bill = loadComandaBill(PdvDb::live(), 15);
//     printManagerBill(printer(), bill);
#include <QList>
#include <QString>

#include "platform/money.h"

class Database;
class Printer;

struct ComandaBill {
    struct Line {
        double quantity = 0;
        QString product;
        Money valor;  // the line total
    };

    bool found = false;  // a ticket carries the comanda
    double comanda = 0;
    double ticket = 0;  // numerodoticket
    QString name;
    Money price;  // passage price still to collect
    double full = 0, children = 0, half = 0;
    QList<Line> lines;  // in table order

    Money sum() const;
    Money service() const;  // exactly 10 % of the sum
    Money consumptionTotal() const { return sum() + service(); }
    Money grandTotal() const { return price + consumptionTotal(); }
    // The server window's cover-charge line: the bill's figures carry none.
    Money coverCharge() const { return {}; }
};

// The open ticket of the comanda and the comanda's consumo lines. Both are looked
// up with bound values; lines stored under the comanda's plain decimal text.
ComandaBill loadComandaBill(const Database &db, double comanda);
// The ticket of row ticketKey (passagens.codigo) and its comanda's lines: the manager's bill is that of
// the ticket it shows, never another ticket of the same number.
ComandaBill loadTicketBill(const Database &db, qint64 ticketKey);

// The consumption manager's bill: "Comanda numero", consumption, the passages block when the ticket
// has a price, ten blank lines. In the printout font, amounts end where its rules end and counts a
// column before, each label's dots stopping one blank before its figure. Does not end the document.
void printManagerBill(Printer &p, const ComandaBill &bill);

// The server window's bill: business name, consumption and totals on their column's edge, passages,
// cover charge and total, thank-you line and the cashier's stub. Does not end the document.
void printServerBill(Printer &p, const ComandaBill &bill);

// The bills as the operator asks for them: the question ("Imprime comanada agora ?" for the
// manager's, "Imprime comanda agora ?" for the server window's), then on Yes the bill, ended as one
// document on the current printer. A comanda that no ticket carries prints nothing and says
// "Comanda Inexistente". True when a bill went to the printer.
bool askManagerBill(const Database &db, qint64 ticketKey);
bool askServerBill(const Database &db, const QString &terminal4Message);

// The comanda a terminal-4 message names: the whole number after the message's first two
// characters ("c;1234;..." names 1234); 0 for a message with fewer than two ";".
double comandaOfTerminal4Message(const QString &message);
