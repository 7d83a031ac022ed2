/*
 * Tests the terminal order request "P". In it, items come as five fields (comanda, quantity,
 * product, option, observation), followed by the deck, the seller and a closing field whose
 * leading "1" marks lunch. Parsing is checked directly. The other tests send through
 * TerminalTest's per-terminal dispatchers and read back the consumo rows, the pedidos row, the day
 * log, the papers, the hand-over and the echoes.
 */
#include <gtest/gtest.h>

#include "server/orderrequest.h"
#include "state/consolestate.h"
#include "terminal_fixture.h"

// In the first case, "bor" cannot start a complete item, so it ends the items and becomes the
// deck. The closing "1x" sets lunch, and each item adds its comanda in order.
TEST(OrderRequestParse, FieldsItemsDeckAndSeller) {
    const struct {
        QString message;
        int items;
        QString deck, seller;
        bool lunch;
        QStringList comandas;
    } cases[] = {
        {"P;a;b;12;2;COCA ;Sem;sem;13;1;BATATA;Sem;bem;bor;JOAO;1x", 2, "bor", "JOAO", true, {"12", "13"}},
        {"P;a;b;12;2;COCA;Sem;sem;bor;JOAO;0x", 1, "bor", "JOAO", false, {"12"}},
        // the seller holds a code: the deck is still the field that ended the items
        {"P;a;b;12;1;COCA;Sem;sem;bom;popeye;0x", 1, "bom", "popeye", false, {"12"}},
        {"P;a;b;pro;ANA;0x", 0, "pro", "ANA", false, {}},
        {"P;a;b;12;2;COCA;Sem;", 0, "", "S", false, {"12"}},  // cut short: no complete item
        {"P0", 0, "", "", false, {}},
        {"P", 0, "", "", false, {}},
    };
    for (const auto &c : cases) {
        const ParsedOrder p = OrderRequest::parse(c.message);
        EXPECT_EQ(p.items.size(), c.items) << c.message.toStdString();
        EXPECT_EQ(p.deck, c.deck) << c.message.toStdString();
        EXPECT_EQ(p.seller, c.seller) << c.message.toStdString();
        EXPECT_EQ(p.lunch, c.lunch) << c.message.toStdString();
        EXPECT_EQ(p.comandas, c.comandas) << c.message.toStdString();
    }
    const ParsedOrder p = OrderRequest::parse("P;a;b;12;2;COCA ;Sem;sem;13;1;BATATA;Sem;bem;bor;JOAO;1x");
    EXPECT_EQ(p.items[0].product, "COCA");
    EXPECT_EQ(p.items[1].observation, "bem");
    EXPECT_EQ(p.fieldsRead.size(), 14);
    // Each item logs as quantity-product;option;observation;, with the product trimmed.
    EXPECT_EQ(p.logItems, "2-COCA;Sem;sem;1-BATATA;Sem;bem;");
}

namespace {
class OrderRequestTest : public TerminalTest {
  protected:
    // Like the other fixture's reader, but the data column is included, which makes 14 columns;
    // NULL shows as "-".
    QStringList consumo() {
        QStringList out;
        SqlQuery q(db(),
                   "SELECT ticketpas, ticketconsumo, produto, quantidade, valor, data, vendedor, local, "
                   "bac3, bac4, pedido, alm, sabor, obs FROM consumo WHERE codigo > 2 ORDER BY codigo");
        if (!q.exec()) return {"error"};
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 14; ++i) row.append(q.value(i).isNull() ? "-" : q.value(i).toString());
            out.append(row.join('|'));
        }
        return out;
    }
};
}  // namespace

// COCA gives 2 × 5 = 10 in BAR on ticket 500, and BATATA gives 1 × 20 = 20 in RESTAURANTE on
// ticket 501. pedidos takes the last item's comanda, 14, and bac 0 from the closing "0x".
TEST_F(OrderRequestTest, AnOrderIsStoredLoggedPrintedAndAnswered) {
    const QString order = "P;a;b;12;2;COCA ;Sem;gelo;14;1;BATATA;Sem;bem passada;bor;JOAO;0x";
    EXPECT_EQ(send(1, order), QStringList("ok"));
    EXPECT_EQ(consumo(),
              QStringList({
                  "500|12|COCA|2|10|2024-01-15|14:05:09|bor|BAR|JOAO|1|0|Sem|gelo",
                  "501|14|BATATA|1|20|2024-01-15|14:05:09|bor|RESTAURANTE|JOAO|1|0|Sem|bem passada",
              }));
    EXPECT_EQ(db().scalar("SELECT comanda || '|' || vendedor || '|' || bac FROM pedidos").toString(),
              "14|JOAO|0");
    EXPECT_EQ(console().dayLog(),
              QStringList("14:05 T-1;C-12;2-COCA;Sem;gelo;1-BATATA;Sem;bem passada;;JOAO;bor"));
    EXPECT_EQ(printerNames(), QStringList({"Cozinha", "Bar"}));
    EXPECT_EQ(console().lastTerminalOrderTime(), "14:05:09");
    const OrderHandOver &h = serverLists().handOver();
    EXPECT_EQ(h.comanda, "14");
    // CONCEIÇÃO is on ticket 501, the ticket of comanda 14, the last item's comanda.
    EXPECT_EQ(h.passengerName, "CONCEIÇÃO");
    EXPECT_EQ(h.deck, "bor");
    EXPECT_EQ(h.bar, QList<OrderItem>({{"2", "COCA", "Sem", "gelo"}}));
    EXPECT_EQ(terminalEchoes().echo(1).sent, "ok");
    // The echoed work text is the order without its two closing characters.
    EXPECT_EQ(terminalEchoes().echo(1).work, order.chopped(2));
    EXPECT_EQ(terminalEchoes().fields(FieldList::Orders1And3).size(), 14);
}

// Each line is priced and booked separately: 2 × 5 = 10 and 1 × 5 = 5 on ticket 500, and 3 × 5 =
// 15 on ticket 501.
TEST_F(OrderRequestTest, AProductOrComandaNamedTwiceIsPricedAndBookedOnEveryLine) {
    EXPECT_EQ(send(1, "P;a;b;12;2;COCA;Sem;sem;14;3;COCA;Sem;sem;12;1;COCA;Sem;sem;bor;JOAO;0x"),
              QStringList("ok"));
    EXPECT_EQ(consumo(), QStringList({
                             "500|12|COCA|2|10|2024-01-15|14:05:09|bor|BAR|JOAO|1|0|Sem|sem",
                             "501|14|COCA|3|15|2024-01-15|14:05:09|bor|BAR|JOAO|1|0|Sem|sem",
                             "500|12|COCA|1|5|2024-01-15|14:05:09|bor|BAR|JOAO|1|0|Sem|sem",
                         }));
}

// From terminal 2, the log line has one more empty field before the seller. The sector is left
// NULL, lastTerminalOrderTime stays empty and nothing prints. alm is 1 from "1x".
TEST_F(OrderRequestTest, TerminalTwoLogsTheSellerLaterLeavesSweetsWithoutSectorAndTheConsoleTime) {
    const QString order = "P;a;b;12;1;BRIGADEIRO;Sem;sem;bom;ANA;1x";
    EXPECT_EQ(send(2, order), QStringList("ok"));
    EXPECT_EQ(console().dayLog(), QStringList("14:05 T-2;C-12;1-BRIGADEIRO;Sem;sem;;;ANA;bom"));
    EXPECT_EQ(console().lastTerminalOrderTime(), "");
    EXPECT_EQ(consumo(), QStringList("500|12|BRIGADEIRO|1|3|2024-01-15|14:05:09|bom|-|ANA|1|1|Sem|sem"));
    EXPECT_TRUE(printers->documents().isEmpty());

    EXPECT_EQ(send(1, order), QStringList("ok"));
    // The same order from terminal 1 gets the DOCES sector.
    EXPECT_TRUE(consumo().last().contains("|DOCES|"));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM pedidos WHERE bac = 0").toInt(), 2);  // lunch is per line
}

// The bac4 column holds the sending terminal's number, and both terminals store sector ACESSORIOS.
TEST_F(OrderRequestTest, AccessoriesAreStoredWithTheirSectorAndPrintedNowhere) {
    for (int t : {1, 2}) {
        EXPECT_EQ(send(t, "P;a;b;12;1;BONE;Sem;sem;bor;JOAO;0x"), QStringList("ok")) << t;
        EXPECT_EQ(consumo().last(), "500|12|BONE|1|40|2024-01-15|14:05:09|bor|ACESSORIOS|JOAO|" +
                                        QString::number(t) + "|0|Sem|sem")
            << t;
    }
    EXPECT_TRUE(printers->documents().isEmpty());
}

// With JOAO right after the only item, the comanda comes from that item, 14. Both loop passes book
// on it.
TEST_F(OrderRequestTest, WithoutADeckCodeTheLastCompleteItemGivesTheComanda) {
    for (int t : {1, 2}) {
        EXPECT_EQ(send(t, "P;a;b;14;1;COCA;Sem;sem;JOAO;0x"), QStringList("ok")) << t;
        EXPECT_EQ(db().scalar("SELECT comanda FROM pedidos ORDER BY pedido_numero DESC LIMIT 1").toString(),
                  "14")
            << t;
        EXPECT_EQ(serverLists().handOver().comanda, "14") << t;
        EXPECT_TRUE(serverLists().handOver().comandaLine.startsWith("14   Pedido num.:> ")) << t;
    }
    EXPECT_EQ(db().scalar("SELECT count(*) FROM consumo WHERE ticketconsumo = '14'").toInt(), 2);
}

TEST_F(OrderRequestTest, APortionAndLunchOrderPushesTwiceToTheKitchenDisplay) {
    QStringList pushed;
    // The lambda captures the local list, so it is cleared at the end of the test before the list
    // goes out of scope.
    serverLists().setKitchenDisplay([&pushed](const QString &m) {
        pushed.append(m);
        return true;
    });
    EXPECT_EQ(send(1, "P;a;b;12;1;BATATA;Sem;sem;12;2;PF;Sem;sem;12;1;COCA;Sem;sem;bor;JOAO;0x"),
              QStringList("ok"));
    serverLists().setKitchenDisplay({});
    // Only kitchen items are pushed, one message each: BATATA and PF go, and COCA does not.
    EXPECT_EQ(pushed, QStringList({"P 12;1; 1 - BATATA/", "P 12;1; 2 - PF/"}));
    EXPECT_EQ(printerNames(), QStringList({"Cozinha", "Bar"}));  // one kitchen paper for both
}

// The lowercase name finds no product, so the row has no value or sector, a second log line
// reports it, and nothing prints.
TEST_F(OrderRequestTest, UnknownProductsAreStoredUnpricedAndReported) {
    EXPECT_EQ(send(1, "P;a;b;12;2;coca;Sem;sem;bor;JOAO;0x"), QStringList("ok"));  // letter case counts
    EXPECT_EQ(consumo(), QStringList("500|12|coca|2|-|2024-01-15|14:05:09|bor|-|JOAO|1|0|Sem|sem"));
    EXPECT_EQ(console().dayLog(), QStringList({"14:05 T-1;C-12;2-coca;Sem;sem;;JOAO;bor",
                                               "14:05 T-1;C-12;coca;produto nao cadastrado, sem valor"}));
    EXPECT_TRUE(printers->documents().isEmpty());
}

// Even without items, each order inserts a pedidos row; "P0" does too, and the numbers run 1 and
// 2.
TEST_F(OrderRequestTest, OrdersWithoutItemsStillTakeTheirNumber) {
    EXPECT_EQ(send(1, "P;a;b;pro;ANA;0x"), QStringList("ok"));
    EXPECT_EQ(console().dayLog(), QStringList(";ANA;pro"));
    EXPECT_EQ(send(1, "P0"), QStringList("ok"));
    EXPECT_EQ(count("pedidos"), 2);
    EXPECT_EQ(consumo(), QStringList());
    EXPECT_EQ(db().scalar("SELECT max(pedido_numero) FROM pedidos").toInt(), 2);
}

// When the consumo insert is aborted, no reply is sent, no pedidos row remains and no paper
// prints; only the log line records it.
TEST_F(OrderRequestTest, AnOrderTheDatabaseRefusesGetsNoReplyAndIsReported) {
    ASSERT_TRUE(
        exec("CREATE TRIGGER refuse BEFORE INSERT ON consumo BEGIN SELECT RAISE(ABORT, 'full'); END"));
    EXPECT_EQ(send(1, "P;a;b;12;1;COCA;Sem;sem;bor;JOAO;0x"), QStringList());
    EXPECT_EQ(count("pedidos"), 0);
    EXPECT_EQ(console().dayLog(), QStringList("14:05 T-1;C-12;pedido nao gravado"));
    EXPECT_TRUE(printers->documents().isEmpty());
}
