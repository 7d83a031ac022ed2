#include <gtest/gtest.h>

#include "server/linerequest.h"
#include "state/consolestate.h"
#include "terminal_fixture.h"

namespace {
class Terminals34Test : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        someReplyLists();
    }
};
}  // namespace

// Where terminals 3 and 4 differ from terminals 1 and 2: their own log texts, fewer requests, the
// first "C" test at the head of the tail, "X" going on, terminal 4's "z" and the keys of its "X".
TEST_F(Terminals34Test, RequestsAnswerAsTerminalsThreeAndFourExpect) {
    const RequestCase cases[] = {
        {3, "comandas", {"(co;; 12;* 3)"}, {"Terminal 3 abriu modulo cais  14:05"}, 0},
        {4, "comandas2", {"(co; 12 - ANA -  3;* 3)"}, {"Terminal 4 abriu modulo cais  14:05"}, 0},
        {3, "produtos", {"(;COCA;5,00;BEBIDA;)"}, {"Terminal 3 abriu modulo de venda  14:05"}, 0},
        {4, "clientes", {"*Em branco;0;passagem;60;*"}, {"Terminal 4 abriu modulo de ticket  14:05"}, 0},
        {3, "comandas ", {}, {}, 2},
        // only terminal 1 knows these; "z" and "m" are terminal 4's own
        {3, "conecta", {}, {}, 2},
        {4, "locais", {}, {}, 2},
        {3, "V;123;", {}, {}, 2},
        {4, "A;1;2", {}, {}, 2},
        {3, "z", {}, {}, 2},
        {3, "m?1;", {}, {}, 2},
        {3, "oi", {"estou aqui"}, {}, 0},
        {4, "tenhoAGUA", {"out"}, {}, 0},
        {3, "tenhoSUCO", {"opcao        LARANJAMARACUJA COM HO"}, {}, 2},
        {4, "S;123", {"usANA"}, {}, 0},
        {3, "C;12", {"true;ANA;", "true;BETO;"}, {}, 2},
        {4, "C;13", {"fec", "false"}, {}, 2},
        {3, "X;12", {"XX,2 - SUCO;12>,1 - PIZZA;38>55,00>"}, {}, 2},
        {4, "X;12", {"XX,1;2 - SUCO;12>,2;1 - PIZZA;38>55,00>"}, {}, 2},
        {4, "X;99", {"XX,00>"}, {}, 2},
        {3, "F;13", {"baixado"}, {}, 1},
        {4, "F;12", {"150,00;50,00;5,00;20,00;225,00;2;SUCO;1;PIZZA;"}, {}, 2},
        {4, "z", {"na"}, {}, 2},
        {4, "zqualquer coisa", {"na"}, {}, 2},
        // an order for the settled comanda 13 is refused whole, as a ticket for it is
        {3,
         "P;a;b;12;1;COCA;Sem;sem;13;1;COCA;Sem;sem;pop;JOAO;0x",
         {"na"},
         {"14:05 T-3;C-13;pedido recusado, comanda fechada"},
         2},
        {4, "B;a;", {}, {}, 2},
    };
    expectRequests(cases);
    // What terminal 3 does not know is logged as received (once a second, as every unknown message).
    clock.advance(1);
    send(3, "m?1;");
    EXPECT_EQ(serverLists().list(3).last(), "14:05:10;m?1;");
    EXPECT_EQ(serverLists().list(4).last(), "14:05:09;B;a;");
    EXPECT_EQ(terminalEchoes().echo(4).sent, "XX,00>");
    EXPECT_EQ(terminalEchoes().fields(FieldList::Terminal4), QStringList("a"));
}

TEST_F(Terminals34Test, TheRowKeyOfALineDeletion) {
    const struct {
        QString message;
        qint64 key;
    } cases[] = {
        {"m?57;", 57},   {"m;57;", 57}, {"m57;", 7},  // the second character is the terminal's own
        {"m? 57;x", 57}, {"m?57", 0},                 // no ";": an empty key
        {"m?;", 0},      {"m?abc;", 0}, {"m?12ab;", 12}, {"m?99999999999999999999;", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(LineRequest::key(c.message), c.key) << c.message.toStdString();
}

TEST_F(Terminals34Test, TerminalFourDeletesALineOfAnOpenComandaAndLogsIt) {
    // line 3 belongs to the closed comanda 13 (its ticket 12)
    ASSERT_TRUE(
        exec("INSERT INTO consumo (ticketpas, ticketconsumo, produto, quantidade, valor) "
             "VALUES (12, '13', 'COCA', 1, 5)"));
    EXPECT_EQ(send(4, "m?2;"), QStringList());
    EXPECT_EQ(console().dayLog(), QStringList({"m?2;", "14:05 T-4;C-12;item apagado 1-PIZZA"}));
    EXPECT_EQ(send(4, "X;12"), QStringList("XX,1;2 - SUCO;12>13,20>"));

    // A line of a settled comanda stays and the terminal hears "na".
    console().setDayLog({});
    EXPECT_EQ(send(4, "m?3;"), QStringList("na"));
    EXPECT_EQ(console().dayLog(),
              QStringList({"m?3;", "14:05 T-4;C-13;item nao apagado, comanda fechada 1-COCA"}));

    console().setDayLog({});
    for (const char *m : {"m?2;", "m?abc;", "m?1"}) EXPECT_EQ(send(4, m), QStringList()) << m;
    EXPECT_EQ(console().dayLog(), QStringList({"m?2;", "m?abc;", "m?1"}));
    EXPECT_EQ(count("consumo"), 2);

    // The number sold again: its open ticket decides. The paid line of the settled ticket stays and
    // is neither listed nor billed; the open ticket's own line goes.
    ASSERT_TRUE(
        exec("INSERT INTO passagens (numerodoticket, nome, comanda, cartao, \"Preço\") "
             "VALUES (90, 'DUDA', 13, 0, 10)"));
    ASSERT_TRUE(
        exec("INSERT INTO consumo (ticketpas, ticketconsumo, produto, quantidade, valor) "
             "VALUES (90, '13', 'AGUA', 2, 8)"));
    EXPECT_EQ(send(4, "C;13"), QStringList({"true;DUDA;", "false"}));
    EXPECT_EQ(send(4, "X;13"), QStringList("XX,4;2 - AGUA;8>8,80>"));
    EXPECT_EQ(send(4, "F;13"), QStringList("10,00;8,00;,80;20,00;38,80;2;AGUA;"));
    console().setDayLog({});
    EXPECT_EQ(send(4, "m?3;"), QStringList("na"));
    EXPECT_EQ(console().dayLog(),
              QStringList({"m?3;", "14:05 T-4;C-13;item nao apagado, comanda fechada 1-COCA"}));
    EXPECT_EQ(send(4, "m?4;"), QStringList());
    EXPECT_EQ(count("consumo"), 2);

    // With no line at all, the terminal hears an empty reply and the message goes on.
    ASSERT_TRUE(exec("DELETE FROM consumo"));
    EXPECT_EQ(send(4, "m?1;"), QStringList(""));
    EXPECT_EQ(refreshes, 2);
}

TEST_F(Terminals34Test, OrdersOfTerminalsThreeAndFour) {
    const QString order = "P;a;b;12;2;BATATA;Sem;sem;14;1;COCA;Sem;gelo;pop;JOAO;1x";
    EXPECT_EQ(send(3, order), QStringList("ok"));
    EXPECT_EQ(console().dayLog(), QStringList("14:05 T-3;C-12;2-BATATA;Sem;sem;1-COCA;Sem;gelo;;JOAO;pop"));
    EXPECT_EQ(printerNames(), QStringList({"Cozinha", "Bar"}));
    EXPECT_EQ(console().lastTerminalOrderTime(), "");
    EXPECT_EQ(terminalEchoes().echo(3).sent, "ok");
    EXPECT_EQ(terminalEchoes().fields(FieldList::Orders1And3).size(), 14);

    // Terminal 4 logs the field after the deck code as the seller and stops there.
    console().setDayLog({});
    EXPECT_EQ(send(4, order), QStringList("ok"));
    EXPECT_EQ(console().dayLog(), QStringList("14:05 T-4;C-12;2-BATATA;Sem;sem;1-COCA;Sem;gelo;JOAO;"));
    EXPECT_EQ(terminalEchoes().fields(FieldList::Terminal4).size(), 15);
    EXPECT_EQ(serverLists().handOver().printedSeller, "JOAO");
    EXPECT_EQ(serverLists().handOver().deck, "pop");
    console().setDayLog({});
    EXPECT_EQ(send(4, "P;a;b;12;1;COCA;Sem;sem;pop;0x"), QStringList("ok"));
    EXPECT_EQ(console().dayLog(), QStringList("14:05 T-4;C-12;1-COCA;Sem;sem;"));

    // Sweets carry no sector word; an order without deck code keeps its items' comanda.
    EXPECT_EQ(send(3, "P;a;b;14;1;BRIGADEIRO;Sem;sem;ANA;0x"), QStringList("ok"));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM consumo WHERE produto = 'BRIGADEIRO' AND bac3 IS NULL "
                          "AND ticketconsumo = '14'")
                  .toInt(),
              1);
    EXPECT_EQ(db().scalar("SELECT comanda FROM pedidos ORDER BY pedido_numero DESC LIMIT 1").toString(),
              "14");
    EXPECT_EQ(serverLists().handOver().comanda, "14");
    EXPECT_EQ(count("pedidos"), 4);
}

TEST_F(Terminals34Test, TerminalFoursZPrintsTheLastOrdersBarPaperAgain) {
    EXPECT_EQ(send(1, "P;a;b;12;2;COCA;Sem;gelo;12;1;BATATA;Sem;sem;bor;JOAO;0x"), QStringList("ok"));
    const int printed = printers->documents().size();
    ASSERT_EQ(printerNames(), QStringList({"Cozinha", "Bar"}));
    EXPECT_EQ(send(4, "z"), QStringList("na"));
    ASSERT_EQ(printers->documents().size(), printed + 1);
    EXPECT_EQ(printerNames().last(), "Bar");
    EXPECT_TRUE(printers->documents().last().lines().join("\n").contains("2 - COCA"));
    EXPECT_FALSE(printers->documents().last().lines().join("\n").contains("BATATA"));
}

TEST_F(Terminals34Test, TicketsOfTerminalThreeLogTheComandaAsReceived) {
    EXPECT_EQ(send(3, "T;x;y;77;AGENCIA;Ana;02;1;0;3;true;62,50;z;10,00;020;pag;"), QStringList("ok 11"));
    EXPECT_EQ(console().dayLog(), QStringList("14:05Ter.3 abriu com.:020-2 Pas:Ana-"));
    EXPECT_EQ(serverLists().replies().comandaList, "(co;; 12; 13; 14; 20;* 11)");
    EXPECT_EQ(terminalEchoes().fields(FieldList::Terminal3).size(), 16);
    console().setDayLog({});
    EXPECT_EQ(send(4, "T;x;y;78;;bia;1;0;0;0;true;;z;;21;;"), QStringList("ok 12"));
    EXPECT_EQ(console().dayLog(), QStringList("14:05Ter.4 abriu com.:21-1 Pas:bia-"));
}
