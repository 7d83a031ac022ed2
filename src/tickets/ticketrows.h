#pragma once
// What the ticket desk reads and writes in the database: passagens rows (the day list, one ticket
// by its row key, the open ticket of a comanda, a ticket number already stored), the save of one
// ticket, the partners of the agent box, the comanda's consumption lines and the day's ticket price.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/money.h"

class Database;

// One passagens row as stored; a column without a value is a null QVariant (shown as an empty box).
struct DeskTicket {
    qint64 key = 0;  // codigo
    QVariant numerodoticket;
    QString agente;
    QString DataDoticket;
    QVariant preco;  // Preço
    QVariant passageiros;
    QVariant criancas;  // crianças
    QString nome;
    QString pago;
    QVariant meia;
    QString data;  // yyyy-MM-dd
    QVariant cortesia;
    bool cartao = false;  // the comanda is closed
    QVariant comanda;
    QVariant back1;  // paid at the partner's inn
    QVariant back2;  // credit
    QString passagens;

    // The comanda as the first list column shows it; 0 when the row has none.
    qint64 comandaNumber() const { return comanda.isNull() ? 0 : comanda.toLongLong(); }
    // Full fare + free + half + courtesy, columns without a value counting 0.
    qint64 persons() const;
};

// The values one save writes, already converted.
struct DeskTicketValues {
    qint64 numerodoticket = 0;
    QString agente;
    QDate day;  // DataDoticket and data
    Money preco;
    qint64 passageiros = 0;
    qint64 criancas = 0;
    QString nome;
    QString pago;
    qint64 meia = 0;
    qint64 cortesia = 0;
    qint64 comanda = 0;
    Money back1;
    Money back2;
    bool entradaPaga = false;  // Passagens "pago", else "naopago"
};

// One consumo row of the comanda list.
struct DeskLine {
    qint64 key = 0;
    QVariant ticketpas;
    QString ticketconsumo;
    QString produto;
    QVariant quantidade;
    QVariant valor;
};

// The queries of the day list.
struct DeskListQuery {
    enum class Kind {
        Day,           // the tickets of one sale date, by ticket number (the picker)
        DayByComanda,  // the same day by comanda (after a save)
        Incomplete,    // every date, payment mode "0", by comanda ("Incompletos" ticked)
        All,           // every ticket of every date, by comanda ("Incompletos" unticked)
    };
    Kind kind = Kind::All;
    QDate day;
    friend bool operator==(const DeskListQuery &, const DeskListQuery &) = default;
};

namespace DeskRows {
QList<DeskTicket> list(const Database &db, const DeskListQuery &query);
std::optional<DeskTicket> byKey(const Database &db, qint64 key);
// The first open ticket (cartao false) that carries the comanda, of any date.
std::optional<DeskTicket> openWithComanda(const Database &db, qint64 comanda);
// Whether a settled ticket (cartao true) of any date carries the comanda.
bool settledWithComanda(const Database &db, qint64 comanda);
// The first ticket, in table order, whose number is the given one.
std::optional<DeskTicket> withTicketNumber(const Database &db, double number);
// Persons of every ticket added up; nothing when the table has no row.
std::optional<qint64> personsTotal(const Database &db);

// The partners' names, in the agent box's order (alphabetical).
QStringList partnerNames(const Database &db);
// The commission of the partner whose name is exactly `name`, as the regional number text
// ("10", "12,5"; "" when the column has no value); nothing when no partner has that name.
std::optional<QString> commissionOf(const Database &db, const QString &name);

// The lines of the comanda's open ticket (data/ticketlines.h), in key order.
QList<DeskLine> lines(const Database &db, const QString &comanda);

// barco row 1 "passagem": the full fare of the day.
Money ticketPrice(const Database &db);

enum class SaveResult { Saved, Gone, Failed };
// Adds a new row (key empty) or rewrites the row with that key; Gone when that row no longer exists.
// Runs inside the caller's transaction, if any.
SaveResult save(const Database &db, const std::optional<qint64> &key, const DeskTicketValues &v,
                qint64 *newKey = nullptr);
}  // namespace DeskRows
