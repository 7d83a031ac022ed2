/*
 * Fills the live database with one day's rows for the upload tests and copies the result into the
 * send folder. fill first empties every uploaded table, then stores the business day and a morning
 * login. It then inserts fixed rows through one helper that reports each failed statement.
 * copyToSend is meant to follow fill, so the copy holds exactly those rows.
 */
#include "support/day_fixture.h"

#include <gtest/gtest.h>
#include <QDateTime>

#include "data/barco.h"
#include "data/businessday.h"
#include "platform/dataroot.h"

namespace DayFixture {
void fill(const Database &db, const QDate &day, const QString &tag) {
    const QString d = day.toString(Qt::ISODate);
    const QString before = day.addDays(-1).toString(Qt::ISODate);
    ASSERT_TRUE(BusinessDay::store(db, day));  // as the day reset leaves it
    ASSERT_TRUE(Barco::writeLogin(db, QStringLiteral("ANA"), QDateTime(day, QTime(8, 0))));
    // ASSERT_TRUE returns only from the lambda, so fill carries on past a failed statement; the
    // failure message names the SQL and the database's last error.
    const auto run = [&](const QString &sql, const QVariantList &values) {
        ASSERT_TRUE(db.exec(sql, values)) << sql.toStdString() << " " << db.lastError().toStdString();
    };
    // Emptying each table first leaves only this fill's rows. The name is double-quoted in the
    // statement, as the table names elsewhere need quoting.
    for (const char *t :
         {"caixa", "passagens", "consumo", "cortesia", "retirado", "excluido", "credito", "debito",
          "entradas", "saida", "clientes", "estoque", "produtos", "usuarios", "receita"})
        run(QStringLiteral("DELETE FROM \"%1\"").arg(t), {});
    run("INSERT INTO caixa (passagem, consumo, taxaserv, courver, total, dinheiro, cartao, comanda, data, "
        "bak1, "
        "bak2, bak3, cedito, pix, vale) VALUES (10.5, 20.25, 2.03, 5, 37.78, 30, 0, 12, ?, 1.5, 2, 'b3', "
        "4.5, 3.28, 9)",
        {d});
    // The date differs from the first caixa row, and so do comanda 7 and the totals, so the two
    // rows can be told apart.
    run("INSERT INTO caixa (passagem, total, comanda, data) VALUES (1, 1, 7, ?)", {before});
    // DataDoticket takes the day as dd/MM/yyyy while data takes ISO; for 9 March 2024 these are
    // '09/03/2024' and '2024-03-09'. The tag goes into the name, so rows from separate fills
    // differ.
    run("INSERT INTO passagens (numerodoticket, agente, DataDoticket, \"Preço\", passageiros, \"crianças\", "
        "nome, "
        "pago, meia, data, cortesia, cartao, comanda, back1, back2, \"Passagens\") "
        "VALUES (31, 'AGENTE', ?, 80, 2, NULL, ?, 'COBRAR', 1, ?, 0, 1, 12, 0, 0, 'x')",
        {day.toString("dd/MM/yyyy"), QStringLiteral("JOÃO ") + tag, d});
    run("INSERT INTO consumo (codigo, ticketpas, ticketconsumo, produto, quantidade, valor, data, bac1, "
        "vendedor, "
        "local, bac3, bac4, pedido, temp, alm) VALUES (57, 999, '12', ?, 2, 13.5, ?, 0, '14:05:00', 'XX', "
        "'BAR', "
        "'ANA', 4, 1, 0)",
        {QStringLiteral("CAFÉ ") + tag, d});
    // One statement serves three tables, with the table name filled into %1.
    const QString reversal =
        "INSERT INTO %1 (codigo, ticketpas, ticketconsumo, produto, quantidade, valor, data, "
        "vendedor, local, bac3, bac4, motivo) VALUES (?, 1, '12', 'AGUA', 1, 3, ?, '10:00:00', "
        "'XX', 'BAR', 'ANA', ?)";
    run(reversal.arg("cortesia"), {60, d, QStringLiteral("quebrado")});
    // A null QVariant binds SQL NULL, so the retirado row has no motivo.
    run(reversal.arg("retirado"), {61, d, QVariant()});
    run(reversal.arg("excluido"), {62, d, QStringLiteral("erro")});
    const QString ledger =
        "INSERT INTO %1 (ticketpas, ticketbar, agente, nome, data, valor, comissao, motivo, "
        "comanda, bac2) VALUES (31, 0, 'AGENTE', 'JOAO', ?, ?, 10, 'm', 12, NULL)";
    run(ledger.arg("credito"), {d, 8});
    // A second credito row with value 99, dated the day before.
    run(ledger.arg("credito"), {before, 99});
    run(ledger.arg("debito"), {d, 5});
    run("INSERT INTO entradas (codigo, artigo, quantidade, data, valor, admin, bak) VALUES (70, 'ARROZ', 5, "
        "?, 20, "
        "'ANA', 'MERCADO')",
        {d});
    run("INSERT INTO saida (codigo, artigo, quantidade, data, admin, bak) VALUES (71, 'ARROZ', 1, ?, 'ANA', "
        "'COZINHA')",
        {d});
    run("INSERT INTO clientes (\"CódigoCliente\", Nome, cpf, comissao, paga) VALUES (5, ?, '123', 10, 1)",
        {QStringLiteral("POUSADA ") + tag});
    run("INSERT INTO estoque (codigodoproduto, artigo, UINIDADE, quantidade, BAC2) VALUES (3, 'ARROZ', "
        "'KILO', 4.5, "
        "'b2')",
        {});
    run("INSERT INTO produtos (produto, \"valor venda\", grupo) VALUES (?, 6.75, 'BEBIDA')",
        {QStringLiteral("CAFÉ ") + tag});
    run("INSERT INTO usuarios (usuario, senhavenda, nivel, senhaadmin) VALUES ('ANA', 'segredo1', 1, "
        "'segredo2')",
        {});
    run("INSERT INTO receita (produto, artigo, quantidade) VALUES ('CAFÉ', 'PO', '0.010')", {});
}

// EXPECT_TRUE records a failed copy but still returns the path, so the caller can go on.
QString copyToSend(const Database &db, const QString &name) {
    const QString path = DataRoot::folder(QStringLiteral("enviar")) + QLatin1Char('/') + name;
    EXPECT_TRUE(db.copyTo(path));
    return path;
}
}  // namespace DayFixture
