#pragma once
// Closing a settled comanda: the caixa row of its payment, the partner's ledger row, the ticket's
// closed mark and the stock used by its products' recipes, written in one transaction, so a comanda
// is either still open and untouched or closed with all of it. Before anything is written the
// comanda's lines are read again: when they are no longer the lines its amounts were settled on,
// nothing is written. Nor is anything written for amounts a comanda cannot be closed with, whatever
// the window before it let through (storable()).
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include "platform/money.h"
#include "settlement/settlementrows.h"

class Database;

// The settlement screen's amounts as the caixa row keeps them.
struct ClosingFigures {
    Money passagem;  // Text5
    Money consumo;   // Text15: consumption with service
    Money taxaserv;  // Text7: service charge
    Money courver;   // Text8: cover charge
    Money total;     // Text23: the comanda before the agent credit
    Money bak1;      // Text20: tourist fee
    Money bak2;      // Text22: agent credit
};

// The comanda being closed: its ticket and lines as the settlement loaded them, and the amounts it
// was settled on.
struct ClosingComanda {
    SettlementTicket ticket;
    double commission = 0;         // % of the ticket's partner
    QList<ConsumptionLine> lines;  // in key order
    QString comanda;               // the comanda number as text
    ClosingFigures figures;
};

// What was received, by payment kind, with the sign it is stored with (negative for a refund).
struct CaixaPayment {
    Money dinheiro;  // cash, net of the change given
    Money cartao;    // debit card
    Money cedito;    // credit card
    Money pix;
    Money vale;  // voucher
};

enum class CloseResult {
    Closed,        // everything written
    LinesChanged,  // the comanda's lines differ from those settled: nothing written
    Refused,       // amounts the close does not take (storable()): nothing written
    Failed,        // a write failed or the ticket is no longer open: nothing written
};

namespace CloseCommit {
// One transaction: the caixa row (data = deskDate), the ledger row ("COBRAR": credito with the
// commission on the ticket's price; "DEBITAR": debito with what was paid at the partner's inn;
// dated today, the business day), the ticket closed, and every line's product deducted from stock
// through its recipe.
CloseResult run(const Database &db, const ClosingComanda &comanda, const CaixaPayment &payment,
                const QDate &deskDate, const QDate &today);

// Whether the close takes these amounts: each within what every box and paper shows whole
// (orders/linequantity.h), and the cash below zero (money out on a receipt, money in on a refund)
// only as change out of what the other kinds paid over, so the kinds together still reach what was
// due (the total less the credit).
bool storable(const ClosingComanda &comanda, const CaixaPayment &payment);

// The operator log line of a close: "HH:MM Fecha C- 123 T: 37.5 D: 37.5 C: 0".
QString logLine(const QTime &time, const QString &comanda, Money total, Money dinheiro, Money cartao);

// The lines are the same rows with the same product, quantity and value.
bool sameLines(const QList<ConsumptionLine> &a, const QList<ConsumptionLine> &b);
}  // namespace CloseCommit
