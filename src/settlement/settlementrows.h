#pragma once
// What the settlement screen reads from the database: the day's tickets, one ticket by its row key,
// a comanda's consumption lines, the partner's commission, the loose-item products, and the settings
// that steer the amounts.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/money.h"

class Database;

// One passagens row: a ticket and the comanda it carries.
struct SettlementTicket {
    qint64 key = 0;  // passagens.codigo: the row the settlement stays on once loaded
    QVariant numerodoticket;
    QString agente;
    QString DataDoticket;
    Money preco;             // Preço: the passage to collect on board
    qint64 passageiros = 0;  // full fare ("Adulto"); no value counts as 0
    qint64 criancas = 0;     // crianças: children travelling free ("Free")
    QString nome;
    QString pago;  // payment mode: "COBRAR", "DEBITAR", "PARCIAL"
    qint64 meia = 0;
    QString data;
    qint64 cortesia = 0;
    bool cartao = false;  // closed
    std::optional<qint64> comanda;
    Money back1;        // paid at the partner's inn
    Money back2;        // credit value of the ticket
    QString passagens;  // Passagens: "pago" when the passage was paid at the entrance

    // The comanda number as the search box and the consumption query compare it; empty without one.
    QString comandaText() const { return comanda ? QString::number(*comanda) : QString(); }
};

// One consumo row.
struct ConsumptionLine {
    qint64 key = 0;  // codigo
    QVariant ticketpas;
    QString ticketconsumo;
    QString produto;
    double quantidade = 0;       // no value counts as 0
    std::optional<Money> valor;  // the line total; none when the row holds no value
    QString data;
    QVariant bac1;
    QVariant bac2;
    QString sabor;
    QString obs;
};

// The three default switches of a loaded comanda, the tourist fee per person and the cover-charge
// price per head, as the settings rows hold them.
struct SettlementSettings {
    bool service = false;     // barco row 7 ativo ("Label8"): 10 % service on by default
    bool cover = false;       // barco row 7 couvert ("Label9"): cover charge on by default
    bool touristFee = false;  // barco row 10 ativo ("Label10"): tourist fee on by default
    Money feePerPerson;       // barco row 10 passagem ("Label17")
    Money coverPrice;         // barco row 1 couvert: the day's cover charge per head

    static SettlementSettings read(const Database &db);
};

// Which passenger kinds pay, as the server window's mirror of the settings holds them.
struct PassengerKinds {
    bool adulto = false;
    bool meia = false;
    bool free = false;
    bool cortesia = false;
};

struct ChargedKinds {
    PassengerKinds touristFee;       // servidor.Check1 .. Check4
    bool feeOncePerComanda = false;  // servidor.Check5 "Cobrado Por Voucher"
    PassengerKinds cover;            // servidor.Check10 .. Check13

    // From the server window's settings mirror; from barco rows 13 and 11 before its first activation.
    static ChargedKinds read(const Database &db);
};

class SettlementRows {
  public:
    // The tickets sold on `day` (DataDoticket equal to its short-date text), open or closed, in
    // comanda order.
    static QList<SettlementTicket> dayTickets(const Database &db, const QDate &day, bool closed);
    // The ticket on row `key`, as it is now; none when the row is gone.
    static std::optional<SettlementTicket> ticket(const Database &db, qint64 key);
    // The ticket's consumo lines (data/ticketlines.h), in key order.
    static QList<ConsumptionLine> lines(const Database &db, const SettlementTicket &ticket);
    // The same; none when they cannot be read.
    static std::optional<QList<ConsumptionLine>> readLines(const Database &db,
                                                           const SettlementTicket &ticket);
    // Stores 0 into the valor of these lines where it holds no value, in one transaction.
    [[nodiscard]] static bool storeZeroValues(const Database &db, const QList<qint64> &keys);
    // The commission % of the first partner whose Nome is exactly `agente`; 0 when none is.
    static double commission(const Database &db, const QString &agente);
    // The names of the loose-item products (restbar not 0), in name order.
    static QStringList looseItemProducts(const Database &db);
    // The ticket desk's day: the date it was opened on, else the database's business day.
    static QDate deskDay(const Database &db);
};
