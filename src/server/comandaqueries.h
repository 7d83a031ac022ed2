#pragma once
// The comanda queries of the terminals: "C" (is the comanda open, is there a ticket with that
// number), "X" (the comanda's consumption lines with a total), "F" (the figures of the comanda's
// bill as the terminal shows them). The value is compared as text with the number stored, so
// "0123" finds nothing; every value reaches the database only as a bound value.
#include <QString>
#include <optional>

class Database;

namespace ComandaQueries {
// "C", first reply: "true;" + name + ";" for an open comanda, "fec" for a closed one (its open
// ticket decides, a number sold again being open; else its first ticket in table order), "false"
// when no ticket carries it.
QString comandaState(const Database &db, const QString &value);
// "C", second reply: "true;" + name + ";" for the first ticket with that number, else "false".
QString ticketState(const Database &db, const QString &value);

struct Listing {
    QString reply;  // "XX" + ",2 - SUCO;12>" per line + total with 10 % + ">"
    QString sum;    // the lines' sum (Text17)
    QString total;  // the total with service, "###.00" (Text18)
};
// "X" and "F" list the lines of the comanda's open ticket (data/ticketlines.h), never those of a
// settled ticket of the same number.
// "X". A value holding a double quote is answered like a comanda without lines. With keys, each
// row begins with the line's row key: ",57;2 - SUCO;12>".
Listing listing(const Database &db, const QString &value, bool withKeys = false);

// "F": "price;consumption;service;20,00;total" + ";quantity;product" per line + ";", "false" for
// a comanda no ticket carries, "baixado" when none of its tickets is open; nullopt (no reply) while passagens
// is empty.
std::optional<QString> bill(const Database &db, const QString &value);

// Whether lines may no longer be added to or taken from the comanda: a ticket carries its number
// and none of the tickets that do is open (a settled number sold again is open).
bool isSettled(const Database &db, double comanda);
}  // namespace ComandaQueries
