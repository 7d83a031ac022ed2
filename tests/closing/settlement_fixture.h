#pragma once
// A live database with the day's tickets and consumption lines written as the ticket desk and the
// terminals write them, for the settlement tests.
#include <QDate>

#include "closing/settlement.h"
#include "platform/clock.h"
#include "support/live_db.h"

struct TicketRow {
    int comanda = 1;
    double preco = 0;
    int adultos = 0, meia = 0, criancas = 0, cortesia = 0;
    QString agente = {};
    double credito = 0;  // back2
    QString passagens = QStringLiteral("naopago");
    bool closed = false;
    QString date = QStringLiteral("09/03/2024");
    QString pago = QStringLiteral("COBRAR");
    int ticket = 500;
};

class SettlementDbTest : public LiveDbTest {
  protected:
    static QDate today() { return {2024, 3, 9}; }

    static qint64 addTicket(const TicketRow &t) {
        EXPECT_TRUE(
            db().exec("INSERT INTO passagens (numerodoticket, agente, DataDoticket, \"Preço\", passageiros, "
                      "\"crianças\", "
                      "nome, pago, meia, data, cortesia, cartao, comanda, back1, back2, \"Passagens\") "
                      "VALUES (?, ?, ?, ?, ?, ?, 'ANA', ?, ?, '2024-03-09', ?, ?, ?, 0, ?, ?)",
                      {t.ticket, t.agente, t.date, t.preco, t.adultos, t.criancas, t.pago, t.meia, t.cortesia,
                       t.closed ? 1 : 0, t.comanda, t.credito, t.passagens}));
        return db().scalar("SELECT max(codigo) FROM passagens").toLongLong();
    }
    // A line with its value; a null valor stands for a line stored without one.
    static qint64 addLine(const QString &comanda, const QString &produto, double quantidade,
                          const QVariant &valor) {
        EXPECT_TRUE(
            db().exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, data, bac1) "
                      "VALUES (?, ?, ?, ?, '2024-03-09', 0)",
                      {comanda, produto, quantidade, valor}));
        return db().scalar("SELECT max(codigo) FROM consumo").toLongLong();
    }
    static void addLooseProduct(const QString &name) {
        EXPECT_TRUE(db().exec("INSERT INTO produtos (produto, restbar) VALUES (?, 1)", {name}));
    }

    FixedClock clock{QDateTime(today(), QTime(15, 30))};
};
