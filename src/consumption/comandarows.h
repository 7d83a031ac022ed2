#pragma once
// What the consumption manager reads and writes of the day's tickets and their consumption lines.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/money.h"

class Database;

// One passagens row of the day list. cells holds the columns as the list shows them, in order.
struct ComandaTicket {
    qint64 key = 0;  // passagens.codigo
    std::optional<qint64> comanda;
    QString nome;
    bool closed = false;  // cartao
    QVariantList cells;

    // The comanda number as the search compares it; empty for a ticket without one.
    QString comandaText() const { return comanda ? QString::number(*comanda) : QString(); }
};

// One consumo row, with the columns the line grid shows.
struct ComandaLine {
    qint64 key = 0;  // consumo.codigo
    QString ticketconsumo;
    QString produto;
    double quantidade = 0;
    std::optional<Money> valor;  // none when the row holds no value
    QVariantList cells;          // the line grid's columns, in order
    QVariant pedido;

    Money value() const { return valor.value_or(Money()); }
};

// The messages about a comanda number that names no ticket, or a settled one.
namespace ComandaMessages {
inline const QString noSuchComanda = QStringLiteral("Comanda Inexistente");
inline const QString closedComanda = QStringLiteral("Esta comanda já esta fechada");
}  // namespace ComandaMessages

namespace ComandaRows {
// Orders of the day list: the open tickets by comanda (what the activation lists), or every ticket
// of the day by comanda or by customer name (the two ordering options).
enum class DayList { OpenByComanda, AllByComanda, AllByName };

// The tickets of `day` (DataDoticket equal to its short-date text).
QList<ComandaTicket> dayTickets(const Database &db, const QDate &day, DayList list);
// Captions of the day list's columns, in the order of ComandaTicket::cells.
QStringList dayColumnCaptions();

// The ticket on row `key` as it is now; none when the row is gone.
std::optional<ComandaTicket> ticket(const Database &db, qint64 key);
// True when an open ticket carries comanda `comanda`.
bool isOpenComanda(const Database &db, qint64 comanda);
// True when any ticket carries comanda `comanda`.
bool comandaExists(const Database &db, qint64 comanda);

// The lines of the ticket on row ticketKey, which carries comanda `comanda` (data/ticketlines.h), in
// table order.
QList<ComandaLine> lines(const Database &db, const QString &comanda, qint64 ticketKey);
// Captions of the line grid's columns, in the order of ComandaLine::cells.
QStringList lineColumnCaptions();

// Stores 0 into every valor without a value on the lines of these comandas, in one transaction.
[[nodiscard]] bool repairEmptyValues(const Database &db, const QStringList &comandas);
}  // namespace ComandaRows
