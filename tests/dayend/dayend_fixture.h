/*
 * Test base for the end-of-day code. It fixes the clock at 23:30 on one day and stores that day as
 * the business day. Its static helpers each insert one row into a day table of the live database.
 * line stamps its rows with kDay, while expense, reversal and movement take a date from the
 * caller. The helpers assert inside themselves, so a failed insert ends only the helper and marks
 * the test failed while the test body goes on.
 */
#pragma once
// A live database with small day fixtures for the end of day and the closing report.
#include <QDate>
#include <QRegularExpression>

#include "data/barco.h"
#include "data/businessday.h"
#include "platform/clock.h"
#include "support/live_db.h"

class DayEndTest : public LiveDbTest {
  protected:
    static inline const QDate kDay{2024, 3, 9};
    void SetUp() override {
        LiveDbTest::SetUp();
        // 23:30 keeps the clock's date on kDay, the same day the line rows carry.
        clock = std::make_unique<FixedClock>(QDateTime(kDay, QTime(23, 30, 0)));
        ASSERT_TRUE(BusinessDay::store(db(), kDay));
    }
    void TearDown() override {
        clock.reset();
        LiveDbTest::TearDown();
    }

    // Each field fills the passagens column of its own name; closed becomes cartao 1 or 0, and
    // cartao 0 is what the day totals read as an open comanda.
    struct Ticket {
        // A QVariant, so a case can store no comanda at all by passing a null QVariant.
        QVariant comanda = 12;
        int inteira = 0, criancas = 0, meia = 0, cortesia = 0;
        bool closed = true;
        QString agente = {};
        double preco = 0;
    };
    static void ticket(const Ticket &t) {
        // Every row gets numerodoticket 1, so tests count rows, not ticket numbers.
        ASSERT_TRUE(db().exec(
            "INSERT INTO passagens (numerodoticket, agente, \"Preço\", passageiros, "
            "\"crianças\", meia, cortesia, cartao, comanda) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)",
            {t.agente, t.preco, t.inteira, t.criancas, t.meia, t.cortesia, t.closed ? 1 : 0, t.comanda}));
    }
    struct Caixa {
        double taxaserv = 0, courver = 0, dinheiro = 0, cartao = 0, bak1 = 0, cedito = 0, pix = 0, vale = 0;
    };
    // All rows go to comanda 1; a negative amount lowers the summed column, as the refund case
    // shows.
    static void caixa(const Caixa &c) {
        ASSERT_TRUE(
            db().exec("INSERT INTO caixa (taxaserv, courver, dinheiro, cartao, bak1, cedito, pix, vale, "
                      "comanda) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)",
                      {c.taxaserv, c.courver, c.dinheiro, c.cartao, c.bak1, c.cedito, c.pix, c.vale}));
    }
    // crew fills bac2, the percentage the payouts read per product; a null crew leaves it empty
    // and yields no payout row.
    static void product(const QString &name, double price, const QVariant &crew = {},
                        const QString &group = QStringLiteral("BEBIDA")) {
        ASSERT_TRUE(
            db().exec("INSERT INTO produtos (produto, \"valor venda\", grupo, bac2) VALUES (?, ?, ?, ?)",
                      {name, price, group, crew}));
    }
    static void line(const QString &product, double quantity, double valor = 1,
                     const QString &comanda = "12") {
        ASSERT_TRUE(
            db().exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, data) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {comanda, product, quantity, valor, kDay.toString(Qt::ISODate)}));
    }
    static void expense(const QString &supplier, const QString &what, double amount, const QDate &date,
                        const QString &type = QStringLiteral("MANUTENÇÃO"),
                        const QString &status = QStringLiteral("PAGO")) {
        ASSERT_TRUE(
            db().exec("INSERT INTO despesas (fornecedor, \"TipoDeDespesa\", \"QuantiaGasta\", "
                      "\"Descrição\", \"DataDaCompra\", \"situação\") VALUES (?, ?, ?, ?, ?, ?)",
                      {supplier, type, amount, what, date.toString(Qt::ISODate), status}));
    }
    // paidOnBoard stores paga 1 or 0; only paga 1 partners enter the payouts' Tickets row.
    static void partner(const QString &name, double commission, bool paidOnBoard) {
        ASSERT_TRUE(db().exec("INSERT INTO clientes (Nome, comissao, paga) VALUES (?, ?, ?)",
                              {name, commission, paidOnBoard ? 1 : 0}));
    }
    // Kept as typed text; an empty or non-numeric value counts as 0 in the day totals.
    static void openingCash(const QString &typed) {
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::openingCash, typed}}));
    }
    static Money reais(double v) { return Money::fromDouble(v); }
    // A reversed consumption line in retirado, cortesia or devolvido.
    static void reversal(const QString &table, double qty, const QString &product, const QString &comanda,
                         double valor, const QDate &date, const QString &reason = {},
                         const QString &seller = {}) {
        // The table name is spliced in with arg, not bound, so it must be one of the reversal
        // tables.
        ASSERT_TRUE(
            db().exec(QStringLiteral("INSERT INTO %1 (ticketconsumo, produto, quantidade, valor, data, "
                                     "motivo, bac4) VALUES (?, ?, ?, ?, ?, ?, ?)")
                          .arg(table),
                      {comanda, product, qty, valor, date.toString(Qt::ISODate), reason, seller}));
    }
    // A goods movement in entradas or saida.
    static void movement(const QString &table, const QString &item, double qty, const QDate &date,
                         const QString &bak = {}) {
        ASSERT_TRUE(db().exec(
            QStringLiteral("INSERT INTO %1 (artigo, quantidade, data, bak) VALUES (?, ?, ?, ?)").arg(table),
            {item, qty, date.toString(Qt::ISODate), bak}));
    }
    // A printout's lines with the positions the report set, which depend on the face's metrics, shown
    // as "|" (checked apart).
    static QStringList normalized(QStringList lines) {
        // Static, so it is built once; it matches a bracketed decimal, so "A[120]B" becomes "A|B".
        static const QRegularExpression at(QStringLiteral("\\[\\d+\\]"));
        for (QString &l : lines) l.replace(at, QStringLiteral("|"));
        return lines;
    }

    std::unique_ptr<FixedClock> clock;
};
