#pragma once
// The ticket request "T": a terminal opens a ticket for a comanda, or changes the ticket that
// comanda has. Fields (the text before each ";", from 1):
//   4 ticket number, 5 agent, 6 passenger name (upper-cased), 7 full fare, 8 half, 9 free,
//   10 courtesy, 11 "true" = "COBRAR" (else "DEBITAR"), 12 price (empty = 0), 14 paid at the
//   partner's inn (empty = 0), 15 comanda, 16 "pag" = paid at the entrance; 2, 3, 13 are the
//   terminal's own. A field the message does not carry leaves its column as it is.
// The first ticket of the comanda in table order is changed; without one a ticket is added.
#include <QString>
#include <QStringList>

class Database;

struct TicketOutcome {
    enum class Kind {
        Stored,   // the ticket was added or changed
        Closed,   // the comanda's ticket is closed: nothing changed
        Invalid,  // a number that is no number, or a text too long for its column: nothing changed
        Failed,   // the database refused: nothing changed
    };
    Kind kind = Kind::Failed;
    qint64 persons = 0;  // after a store: full fare + free + half over every ticket
    QString problem;     // Invalid: which field
};

namespace TicketRequest {
// The longest agent and passenger name the ticket columns take.
constexpr int kTextMax = 50;

// The comanda of the request (field 15, its leading number; 0 when missing).
qint64 comandaOf(const QStringList &fields);

// Nothing when the fields can be stored, else what is wrong.
QString problem(const QStringList &fields);

// Checks and stores the ticket in one transaction.
TicketOutcome store(const Database &db, const QStringList &fields);

// The operator log line of a stored ticket, without the time: "Ter.1 abriu com.: 12- 2 Pas:ana-".
// asReceived (terminals 3 and 4): the comanda as received and the full fare as a whole number,
// without the blanks: "Ter.3 abriu com.:12-2 Pas:ana-".
QString logText(int terminal, const QStringList &fields, bool asReceived = false);
}  // namespace TicketRequest
