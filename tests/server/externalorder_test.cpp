/*
 * Tests how a text that arrives from outside the terminals becomes an order. The first test checks
 * the short item form without a database. The remaining tests run ExternalOrder::enter against the
 * TerminalTest database. They then check the consumo and pedidos rows, the day log, the printed
 * papers, terminal 1's echo and how often the desk is asked to re-read.
 */
#include <gtest/gtest.h>

#include "server/externalorder.h"
#include "server/orderrequest.h"
#include "state/consolestate.h"
#include "state/deskevents.h"
#include "support/scripted_dialogs.h"
#include "terminal_fixture.h"

// After the three leading fields, items come as comanda;quantity;product triples. The first case
// reads 12;1;BATATA and 14;2;COCA, with the product trimmed and logged as "1-BATATA;2-COCA;". Then
// "bor" starts a triple that cannot complete, so it becomes the deck and JOAO the seller.
TEST(ExternalOrderParse, ItemsOfThreeFields) {
    const struct {
        QString text;
        QStringList products;
        QString deck, seller, logItems;
    } cases[] = {
        {"P;x;y;12;1;BATATA ;14;2;COCA;bor;JOAO;", {"BATATA", "COCA"}, "bor", "JOAO", "1-BATATA;2-COCA;"},
        // no deck code: the seller field is read as the comanda of an item never completed
        {"P;x;y;12;1;BATATA;JOAO;", {"BATATA"}, "", "JOAO", "1-BATATA;"},
        {"P;x;y;12;1;", {}, "", "1", "1-"},  // cut short
        {"P;x;y;pop;ANA;", {}, "pop", "ANA", ""},
        {"P", {}, "", "", ""},
    };
    for (const auto &c : cases) {
        const ParsedOrder p = OrderRequest::parseShortItems(c.text);
        QStringList products;
        for (const ParsedOrderItem &i : p.items) products.append(i.product);
        EXPECT_EQ(products, c.products) << c.text.toStdString();
        EXPECT_EQ(p.deck, c.deck) << c.text.toStdString();
        EXPECT_EQ(p.seller, c.seller) << c.text.toStdString();
        EXPECT_EQ(p.logItems, c.logItems) << c.text.toStdString();
        EXPECT_FALSE(p.withDetails);
        EXPECT_FALSE(p.lunch);
        // orderText keeps the whole input, trailing semicolon included.
        EXPECT_EQ(p.orderText, c.text);  // nothing is cut off
    }
}

namespace {
// Adds a reload counter and a consumo reader to TerminalTest.
class ExternalOrderTest : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        // receiver is the connection's context, so the slot is disconnected when the fixture is
        // destroyed and cannot bump a dead counter.
        QObject::connect(&deskEvents(), &DeskEvents::listReloadAsked, &receiver, [this] { ++deskReloads; });
    }
    // Filtering on codigo > 2 leaves out the two consumo rows that fill() inserts, so only rows
    // written by the test show.
    QStringList consumo() {
        QStringList out;
        SqlQuery q(
            db(),
            "SELECT ticketpas, ticketconsumo, produto, quantidade, valor, vendedor, local, bac3, bac4, "
            "pedido, alm, sabor, obs FROM consumo WHERE codigo > 2 ORDER BY codigo");
        if (!q.exec()) return {"error"};
        while (q.next()) {
            QStringList row;
            // The 13 selected columns are joined with '|', and NULL is shown as "-", so an
            // unpriced item or one without a sector reads "-" in that column.
            for (int i = 0; i < 13; ++i) row.append(q.value(i).isNull() ? "-" : q.value(i).toString());
            out.append(row.join('|'));
        }
        return out;
    }
    QObject receiver;
    int deskReloads = 0;
};
}  // namespace

// BATATA is priced 20, so 1 unit gives 20 in sector RESTAURANTE. COCA is priced 5, so 2 units give
// 10 in sector BAR. ticketpas 500 is the ticket of comanda 12, and the order is pedido 1 with alm
// 0.
TEST_F(ExternalOrderTest, APortionAndADrinkAreTakenInLikeATerminalOrder) {
    const QString text = "P;x;y;12;1;BATATA;12;2;COCA;bor;JOAO;";
    const ExternalOrder::Result r = ExternalOrder::enter(db(), text);
    EXPECT_TRUE(r.order);
    EXPECT_TRUE(r.taken.stored);
    EXPECT_EQ(consumo(), QStringList({
                             "500|12|BATATA|1|20|14:05:09|bor|RESTAURANTE|JOAO|1|0|-|-",
                             "500|12|COCA|2|10|14:05:09|bor|BAR|JOAO|1|0|-|-",
                         }));
    EXPECT_EQ(
        db().scalar("SELECT comanda || '|' || vendedor FROM pedidos WHERE pedido_numero = 1").toString(),
        "12|JOAO");
    // The time stands after the items, not in front.
    EXPECT_EQ(console().dayLog(), QStringList(" T-1;C-12;1-BATATA;2-COCA;14:05;JOAO;bor"));
    EXPECT_EQ(console().lastTerminalOrderTime(), "14:05:09");

    // One kitchen and one bar paper, the comanda alone in their comanda line, no option or observation.
    ASSERT_EQ(printers->documents().size(), 2);
    const OrderHandOver &h = serverLists().handOver();
    EXPECT_EQ(h.comandaLine, "12");
    // ANA is the name on ticket 500, the ticket of comanda 12.
    EXPECT_EQ(h.passengerName, "ANA");
    EXPECT_EQ(h.printedSeller, "JOAO");
    EXPECT_TRUE(h.kitchenCopy.contains("    1 - BATATA - Sem - sem"))
        << h.kitchenCopy.join('\n').toStdString();
    EXPECT_EQ(h.bar, QList<OrderItem>({{"2", "COCA", "Sem", "sem"}}));
    const QStringList kitchenPaper = printers->documents().first().lines();
    EXPECT_TRUE(kitchenPaper.contains("  Comanda .. :   12")) << kitchenPaper.join('\n').toStdString();
    EXPECT_TRUE(kitchenPaper.contains("    1 - BATATA.")) << kitchenPaper.join('\n').toStdString();

    // No terminal hears about it; terminal 1's received box shows the text and the desk re-reads.
    EXPECT_EQ(terminalEchoes().echo(1).sent, "");
    EXPECT_EQ(terminalEchoes().echo(1).received, text);
    EXPECT_EQ(terminalEchoes().fields(FieldList::Orders1And3).size(), 10);
    EXPECT_EQ(deskReloads, 1);
}

// With pedido_numero 7 already present, each call takes the next number (8, then 9), and the
// consumo rows carry it in the pedido column.
TEST_F(ExternalOrderTest, EachTextTakesItsOwnNumber) {
    ASSERT_TRUE(exec("INSERT INTO pedidos (pedido_numero) VALUES (7)"));
    EXPECT_EQ(ExternalOrder::enter(db(), "P;x;y;14;1;COCA;bom;ANA;").taken.number, 8);
    EXPECT_EQ(ExternalOrder::enter(db(), "P;x;y;14;1;COCA;bom;ANA;").taken.number, 9);
    EXPECT_EQ(db().scalar("SELECT group_concat(pedido) FROM consumo WHERE codigo > 2").toString(), "8,9");
}

// A lowercase "p" is not taken as an order, nor is free text. Each still lands in terminal 1's
// received box and asks one desk reload, but stores, logs and numbers nothing.
TEST_F(ExternalOrderTest, OtherTextsOnlyShowAndReloadTheDesk) {
    for (const QString text : {"p;x;y;12;1;COCA;bor;JOAO;", "olá"}) {
        const ExternalOrder::Result r = ExternalOrder::enter(db(), text);
        EXPECT_FALSE(r.order);
        EXPECT_EQ(terminalEchoes().echo(1).received, text);
    }
    EXPECT_EQ(deskReloads, 2);
    EXPECT_EQ(count("pedidos"), 0);
    EXPECT_EQ(consumo(), QStringList());
    EXPECT_TRUE(console().dayLog().isEmpty());
}

// Product names are matched with letter case, so "coca" is stored with a NULL value and sector,
// and it adds a second log line.
TEST_F(ExternalOrderTest, UnknownProductsAndRefusedOrdersAreReported) {
    ExternalOrder::enter(db(), "P;x;y;12;1;coca;bor;JOAO;");
    EXPECT_EQ(consumo(), QStringList("500|12|coca|1|-|14:05:09|bor|-|JOAO|1|0|-|-"));
    EXPECT_EQ(console().dayLog(), QStringList({" T-1;C-12;1-coca;14:05;JOAO;bor",
                                               "14:05 T-1;C-12;coca;produto nao cadastrado, sem valor"}));

    ASSERT_TRUE(
        exec("CREATE TRIGGER refuse BEFORE INSERT ON consumo BEGIN SELECT RAISE(ABORT, 'full'); END"));
    EXPECT_FALSE(ExternalOrder::enter(db(), "P;x;y;12;1;COCA;bor;JOAO;").taken.stored);
    EXPECT_EQ(console().dayLog().last(), "14:05 T-1;C-12;pedido nao gravado");
    // Only the first order's pedidos row remains, so the refused order keeps no number row.
    EXPECT_EQ(count("pedidos"), 1);
}

// An item beyond the line bound or below zero, one whose value an amount cannot hold, or lines that
// take their comanda past its bound refuse the text whole with a box at the console; the text still
// shows and the desk re-reads.
TEST_F(ExternalOrderTest, AnItemBeyondTheBoundsRefusesTheOrderInABox) {
    // At 1e14, 10 IATE overflow an amount, and even 1 IATE passes the comanda total.
    ASSERT_TRUE(exec("INSERT INTO produtos (produto, \"valor venda\", grupo) VALUES ('IATE', 1e14, '')"));
    ASSERT_TRUE(
        exec("INSERT INTO produtos (produto, \"valor venda\", grupo) VALUES ('BARCO', 99999.99, '')"));
    const struct {
        QString text, box;
    } cases[] = {
        {"P;x;y;12;1;COCA;12;5001;BATATA;bor;JOAO;", "Pedido não gravado: quantidade 5001 acima de 5000"},
        {"P;x;y;12;99999999999999999999;COCA;bor;JOAO;",
         "Pedido não gravado: quantidade 99999999999999999999 acima de 5000"},
        {"P;x;y;12;1;COCA;12;10;IATE;bor;JOAO;", "Pedido não gravado: valor de 10 IATE fora do limite"},
        {"P;x;y;12;1;COCA;12;-1;COCA;bor;JOAO;", "Pedido não gravado: quantidade -1 abaixo de zero"},
        {"P;x;y;12;1;IATE;bor;JOAO;", "Pedido não gravado: total da comanda 12 acima do limite"},
        // Each line within the bound, the two together past it.
        {"P;x;y;12;50;BARCO;7;1;COCA;12;51;BARCO;bor;JOAO;",
         "Pedido não gravado: total da comanda 12 acima do limite"},
    };
    for (const auto &c : cases) {
        // Each case must show exactly the one box expected, answered OK; verifyDone fails if it
        // never appeared.
        ScriptedDialogs dialogs;
        dialogs.expect(c.box, MsgResult::OK);
        const ExternalOrder::Result r = ExternalOrder::enter(db(), c.text);
        dialogs.verifyDone();
        EXPECT_TRUE(r.order);
        EXPECT_FALSE(r.taken.stored) << c.text.toStdString();
        EXPECT_EQ(terminalEchoes().echo(1).received, c.text);
    }
    // Each of the six refused texts still asked one reload.
    EXPECT_EQ(deskReloads, 6);
    EXPECT_EQ(consumo(), QStringList());
    EXPECT_EQ(count("pedidos"), 0);
    EXPECT_EQ(printers->documents().size(), 0);
}
