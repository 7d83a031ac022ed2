#pragma once
// Deleting a ticket with the rows of its comanda: the ticket desk's "Apaga Ticket <F3>" and the
// consumption manager's "Apagar". Both ask for the removal password first and file one operator
// log line naming the ticket, the comanda and the authorising user. Everything goes in one
// transaction, so a failure removes nothing; rows of other comandas, and ledger rows of other
// tickets, are never touched.
#include <QString>
#include <functional>

class Database;

namespace TicketDeletion {
enum class Station {
    Desk,     // refuses a comanda with consumption lines
    Manager,  // removes the lines too, but refuses a comanda whose tickets are all settled
};

enum class Outcome {
    Refused,         // the password prompt answered "nao": nothing else happened
    Cancelled,       // the question was answered with Cancel: nothing removed
    HasConsumption,  // desk: the comanda has consumption lines (the message was shown)
    Closed,          // manager: the comanda has no open ticket, a settled one (the message was shown)
    Deleted,
    Failed,  // the database refused; nothing removed (the message was shown)
};

// The whole deletion of the comanda `comanda` (the window's key box). askPassword shows the removal
// password prompt and returns the authorising user's name, or "nao".
Outcome run(const Database &db, Station station, const QString &comanda,
            const std::function<QString()> &askPassword);

// The operator log line of a deletion.
QString logLine(const QString &time, const QStringList &tickets, const QString &comanda, const QString &user);
}  // namespace TicketDeletion
