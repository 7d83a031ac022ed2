#pragma once
// A live database with the day's tickets and consumption lines written as the ticket desk and the
// terminals write them, for the settlement tests.
#include <QDate>

#include "platform/clock.h"
#include "settlement/settlement.h"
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

// A comanda loaded at the settlement screen and handed to the payment as "Fecha Comanda" does, with
// the recipes, stock and partners the close touches.
#include "settlement/payment.h"
#include "support/scripted_dialogs.h"

class CloseDbTest : public SettlementDbTest {
  protected:
    // Service on by default, nothing else charged.
    static Settlement loadedScreen(const QString &comanda) {
        SettlementSettings s;
        s.service = true;
        Settlement screen;
        screen.setSettings(s);
        screen.activate(db(), today());
        ScriptedDialogs none;
        EXPECT_TRUE(screen.search(db(), comanda));
        return screen;
    }
    static Payment::HandOver handOver(const QString &comanda) {
        return Payment::HandOver::from(loadedScreen(comanda));
    }
    static void addPartner(const QString &nome, double comissao) {
        EXPECT_TRUE(db().exec("INSERT INTO clientes (Nome, comissao) VALUES (?, ?)", {nome, comissao}));
    }
    static void addRecipe(const QString &produto, const QString &artigo, const QString &quantidade) {
        EXPECT_TRUE(db().exec("INSERT INTO receita (produto, artigo, quantidade) VALUES (?, ?, ?)",
                              {produto, artigo, quantidade}));
    }
    static qint64 addStock(const QString &artigo, double quantidade) {
        EXPECT_TRUE(
            db().exec("INSERT INTO estoque (artigo, quantidade) VALUES (?, ?)", {artigo, quantidade}));
        return db().scalar("SELECT max(codigodoproduto) FROM estoque").toLongLong();
    }
    static double stock(qint64 key) {
        return db().scalar("SELECT quantidade FROM estoque WHERE codigodoproduto = ?", {key}).toDouble();
    }
    static bool closed(qint64 ticketKey) {
        return db().scalar("SELECT cartao FROM passagens WHERE codigo = ?", {ticketKey}).toInt() != 0;
    }
    // Every table the close writes, as counts and stock, to compare before and after.
    static QString writtenState() {
        QString s;
        for (const char *t : {"caixa", "credito", "debito"}) s += QString::number(count(t)) + ";";
        s += db().scalar("SELECT group_concat(cartao) FROM passagens").toString() + ";";
        s += db().scalar("SELECT group_concat(quantidade) FROM estoque").toString();
        return s;
    }
};
