/*
 * Gives consumption tests helpers that insert passagens, consumo and produtos rows with fixed
 * filler columns, and that return each new codigo by reading max(codigo) back. It also reads the
 * console's day log. openComanda loads and activates a ConsumptionManager on today, then opens the
 * ticket whose comanda text matches, and the FixedClock member pins the time for each test.
 */
#pragma once
// A live database with the day's tickets, lines and products, a fixed clock on 09/03/2024 15:30:00,
// and the operator JOAO logged in.
#include <QDate>

#include "consumption/consumptionmanager.h"
#include "platform/clock.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"

class ConsumptionTest : public LiveDbTest {
  protected:
    static QDate today() { return {2024, 3, 9}; }

    // comanda is a QVariant so a ticket can be stored with a NULL comanda. closed is written as
    // cartao 1 or 0, and every ticket gets number 700, the same as the ticketpas of each line.
    static qint64 addTicket(const QVariant &comanda, const QString &nome = QStringLiteral("ANA"),
                            bool closed = false, const QString &date = QStringLiteral("09/03/2024")) {
        EXPECT_TRUE(
            db().exec("INSERT INTO passagens (numerodoticket, DataDoticket, nome, cartao, comanda) "
                      "VALUES (700, ?, ?, ?, ?)",
                      {date, nome, closed ? 1 : 0, comanda}));
        return db().scalar("SELECT max(codigo) FROM passagens").toLongLong();
    }
    static qint64 addLine(const QString &comanda, const QString &produto, double quantidade,
                          const QVariant &valor, const QVariant &pedido = {}) {
        EXPECT_TRUE(
            db().exec("INSERT INTO consumo (ticketpas, ticketconsumo, produto, quantidade, valor, data, "
                      "vendedor, local, bac4, pedido, alm, sabor) "
                      "VALUES (700, ?, ?, ?, ?, '2024-03-09', '12:00:00', 'BB', 'MARIA', ?, 1, 'LIMAO')",
                      {comanda, produto, quantidade, valor, pedido}));
        return db().scalar("SELECT max(codigo) FROM consumo").toLongLong();
    }
    static void addProduct(const QString &name, double price, const QString &grupo,
                           const QVariant &code = {}) {
        EXPECT_TRUE(
            db().exec("INSERT INTO produtos (produto, \"valor venda\", grupo, bac1) VALUES (?, ?, ?, ?)",
                      {name, price, grupo, code}));
    }
    // An empty log gives an empty QString instead of calling last() on an empty list.
    static QString lastLogLine() {
        return console().dayLog().isEmpty() ? QString() : console().dayLog().last();
    }

    // The manager loaded on today, activated, with comanda `comanda` open.
    void openComanda(ConsumptionManager &m, const QString &comanda) {
        m.load(today());
        m.activate(db());
        // If no ticket's comanda text matches, nothing is opened and the mode assertion below
        // fails.
        for (int i = 0; i < m.tickets().size(); ++i)
            if (m.tickets().at(i).comandaText() == comanda) {
                ASSERT_TRUE(m.openRow(db(), i));
            }
        ASSERT_EQ(m.mode(), ConsumptionManager::Mode::Comanda);
    }

    FixedClock clock{QDateTime(today(), QTime(15, 30))};
};
