#pragma once
// Which consumption lines are a ticket's. A comanda number can be carried by more than one ticket
// (a number sold again on another day, or before the day was reset), and its lines all carry that
// number in `ticketconsumo`. The order screen and the terminals store the ticket's number in
// `ticketpas`; the consumption manager stores the comanda number there. So a line of the comanda
// belongs to a ticket unless its `ticketpas` is the number of another ticket of the same comanda
// (and not this ticket's own). A line moved from another comanda keeps the ticket number it came
// with and stays on the comanda it was moved to.
//
// Both conditions stand on a `consumo` row given by name (the table, or its alias in the query).
#include <QString>

namespace TicketLines {
// Two binds, in this order: the comanda number as text, the ticket's row key (passagens.codigo).
// A null key (no ticket) takes every line of the comanda.
QString ofTicket(const QString &row = QStringLiteral("consumo"));
// Two binds, both the comanda number as text: the lines of the comanda's open ticket (the first
// in table order), or, when none is open, of its first ticket.
QString ofComanda(const QString &row = QStringLiteral("consumo"));
}  // namespace TicketLines
