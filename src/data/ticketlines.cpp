/*
 * Builds the SQL conditions that pick a ticket's consumption lines; both public functions fill one
 * shared template and differ only in the SQL that gives the ticket's key.
 */
#include "data/ticketlines.h"

namespace {
// A null key never equals t.codigo, so the NOT EXISTS holds and every line of the comanda passes.
QString condition(const QString &row, const QString &ticketKey) {
    return QStringLiteral(
               "%1.ticketconsumo = ? AND NOT EXISTS (SELECT 1 FROM passagens t JOIN passagens o "
               "ON o.comanda = t.comanda AND o.codigo <> t.codigo WHERE t.codigo = %2 "
               "AND o.numerodoticket = %1.ticketpas AND o.numerodoticket IS NOT t.numerodoticket)")
        .arg(row, ticketKey);
}
}  // namespace

QString TicketLines::ofTicket(const QString &row) {
    return condition(row, QStringLiteral("?"));
}

QString TicketLines::ofComanda(const QString &row) {
    // `p.cartao <> 0` is 0 for rows whose cartao is 0, so those sort first, then by codigo.
    return condition(row,
                     QStringLiteral("(SELECT p.codigo FROM passagens p WHERE CAST(p.comanda AS TEXT) = ? "
                                    "ORDER BY p.cartao <> 0, p.codigo LIMIT 1)"));
}
