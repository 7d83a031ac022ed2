/*
 * Drives OrderIntake::take through the orders fixture, with the printers on and a kitchen display
 * that records each message it accepts. A take numbers the order, stores its rows in the same step
 * and announces the commit. Only then does it write the log line, print the kitchen and bar
 * papers, push one display message per kitchen routing text and fill the server window's
 * hand-over. The tests check that order of effects, what the switches and an unreachable display
 * leave out, and that a refused store or the program's end leaves no trace. They also check how
 * held printer outcomes become the hand-over's print status and the console's copies.
 */
#include <gtest/gtest.h>

#include "daylog/operatorlog.h"
#include "orders/orderintake.h"
#include "orders_fixture.h"
#include "platform/paperoutcomes.h"
#include "platform/programend.h"
#include "platform/textfile.h"

namespace {
class OrderIntakeTest : public OrdersTest {
  protected:
    void SetUp() override {
        OrdersTest::SetUp();
        printersOn();
        // Returning false once displayConnected is cleared makes the display unreachable, and take
        // then counts no push.
        serverLists().setKitchenDisplay([this](const QString &m) {
            if (!displayConnected) return false;
            pushed.append(m);
            return true;
        });
    }
    // Comanda 3: a portion, a lunch dish and a drink, as a terminal sends it.
    IncomingOrder terminalOrder() {
        IncomingOrder o;
        o.comanda = QStringLiteral("3");
        o.name = QStringLiteral("MARIA");
        o.seller = QStringLiteral("JOAO");
        o.deck = QStringLiteral("bor");
        o.kitchen = {{"1", "BATATA"}, {"2", "PF"}};
        o.bar = {{"1", "COCA", "gelo", "sem"}};
        // There is one routing text per kitchen item, so this order pushes two messages; the bar
        // text is printed but never pushed.
        o.kitchenTexts = {OrderIntake::routingText(o.comanda, {{1, "BATATA"}}),
                          OrderIntake::routingText(o.comanda, {{2, "PF"}})};
        o.barText = OrderIntake::routingText(o.comanda, {{1, "COCA"}});
        o.logLine = OperatorLog::stamped(LogToken::terminalOrder(1) + "3;1-BATATA;Sem;sem;;JOAO;bor");
        // This is the row store take calls with the number being taken; it writes that number into
        // consumo.pedido, which the first test reads back.
        o.storeRows = [](const Database &d, int number) {
            return d.exec(
                QStringLiteral(
                    "INSERT INTO consumo (ticketconsumo, produto, pedido) VALUES ('3', 'BATATA', ?)"),
                {number});
        };
        return o;
    }
    QStringList printerNames() const {
        QStringList out;
        for (const RecordedDocument &d : printers->documents()) out.append(d.printerName);
        return out;
    }
    bool displayConnected = true;
    QStringList pushed;
};
}  // namespace

// The first case shows the rule: "P 3;; 1 - SUCO/;" with number 8 becomes "P 3;8; 1 - SUCO/". A
// text with no ";" gives an empty message, and a quantity of 0.5 is written as ".5".
TEST(OrderIntakeTexts, RoutingTextAndKitchenDisplayMessage) {
    EXPECT_EQ(OrderIntake::routingText("3", {{1, "SUCO"}}), "P 3;; 1 - SUCO/;");
    EXPECT_EQ(OrderIntake::routingText("101", {{2, "COCA"}, {0.5, "PF"}}), "P 101;; 2 - COCA/ .5 - PF/;");
    const struct {
        QString text, number, message;
    } cases[] = {
        {"P 3;; 1 - SUCO/;", "8", "P 3;8; 1 - SUCO/"},
        {"P 101;; 2 - COCA/ 1 - PF/;", "12", "P 101;12; 2 - COCA/ 1 - PF/"},
        {"P 3;", "8", "P 3;8"},
        {"no separator", "8", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OrderIntake::kitchenDisplayMessage(c.text, c.number), c.message) << c.text.toStdString();
}

TEST_F(OrderIntakeTest, OneOrderIsNumberedStoredLoggedPrintedAndPushed) {
    // With order 7 already stored, the next number is 7 + 1 = 8, and the result, the orderStored
    // signal, the consumo row and the pedidos row all carry it.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pedidos (pedido_numero) VALUES (7)")));
    int announced = 0;
    QObject listening;
    QObject::connect(&serverLists(), &ServerLists::orderStored, &listening, [&](int n) { announced = n; });

    const IntakeResult r = OrderIntake::take(db(), terminalOrder());
    ASSERT_TRUE(r.stored);
    EXPECT_EQ(r.number, 8);
    EXPECT_EQ(announced, 8);
    EXPECT_EQ(db().scalar("SELECT pedido FROM consumo").toInt(), 8);
    EXPECT_EQ(db().scalar("SELECT comanda FROM pedidos WHERE pedido_numero = 8").toInt(), 3);
    // The token renders as "T-1;C-" ahead of the comanda, stamped with the fixture clock's 14:05.
    EXPECT_EQ(console().dayLog(), QStringList("14:05 T-1;C-3;1-BATATA;Sem;sem;;JOAO;bor"));

    // One kitchen paper with both kitchen items, then the bar paper; two pushes, portion then lunch.
    EXPECT_EQ(printerNames(), QStringList({"Cozinha", "Bar"}));
    const QStringList kitchen = printers->documents()[0].lines();
    EXPECT_EQ(kitchen[0], "  Comanda .. :   3   Pedido num.:> 8");
    // The deck code "bor" prints as "Boreste" after the seller.
    EXPECT_EQ(kitchen[4], "  Vendedor :JOAO  : Boreste");
    EXPECT_TRUE(kitchen.contains("    1 - BATATA.") && kitchen.contains("    2 - PF."));
    EXPECT_TRUE(printers->documents()[1].lines().contains("    1 - COCA   > gelo"));
    EXPECT_EQ(pushed, QStringList({"P 3;8; 1 - BATATA/", "P 3;8; 2 - PF/"}));
    EXPECT_EQ(r.pushes, 2);

    const OrderHandOver &h = serverLists().handOver();
    EXPECT_EQ(h.orderNumber, "8");
    EXPECT_EQ(h.comanda, "3");
    EXPECT_EQ(h.printStatus, "Pedido impresso");
    // Each hand-over copy is 7 header lines, one line per item and a closing rule: 7 + 2 + 1 = 10
    // for the kitchen and 7 + 1 + 1 = 9 for the bar.
    EXPECT_EQ(h.kitchenCopy.size(), 10);
    EXPECT_EQ(h.barCopy.size(), 9);
}

// The second order clears the name and deck and sets comandaLine. Its header therefore shows only
// "5" with no order number, an empty name and no deck position, so anything left from the first
// order's hand-over would show here.
TEST_F(OrderIntakeTest, EachOrderStartsFromAnEmptyHandOver) {
    ASSERT_TRUE(OrderIntake::take(db(), terminalOrder()).stored);
    IncomingOrder next = terminalOrder();
    next.name.clear();  // a comanda that no ticket carries
    next.deck.clear();
    next.comandaLine = QStringLiteral("5");  // an external order prints the comanda alone
    printers->clear();
    ASSERT_TRUE(OrderIntake::take(db(), next).stored);
    const QStringList kitchen = printers->documents()[0].lines();
    EXPECT_EQ(kitchen[0], "  Comanda .. :   5");
    EXPECT_EQ(kitchen[1], "  Nome ..... :   ");
    EXPECT_EQ(kitchen[4], "  Vendedor :JOAO");
}

// With both switches off the order is still stored, but nothing prints, echoes or pushes. With
// only the kitchen on and the display unreachable, just the kitchen paper prints and pushes is 0.
TEST_F(OrderIntakeTest, SwitchesOffOrNoDisplayPrintAndPushNothing) {
    printersOn(false, false);
    const IntakeResult r = OrderIntake::take(db(), terminalOrder());
    EXPECT_TRUE(r.stored);
    EXPECT_TRUE(printers->documents().isEmpty());
    EXPECT_TRUE(pushed.isEmpty());  // the kitchen switch also gates the push
    EXPECT_TRUE(console().barEcho().isEmpty() && console().kitchenEcho().isEmpty());

    printersOn(true, false);
    displayConnected = false;
    EXPECT_EQ(OrderIntake::take(db(), terminalOrder()).pushes, 0);
    EXPECT_EQ(printerNames(), QStringList("Cozinha"));
}

// The committed callback must run exactly once, after the pedidos row is committed and before any
// log line, paper or push; on an empty table its number is 1.
TEST_F(OrderIntakeTest, TheCommitIsAnnouncedBeforeTheLogLinePapersAndPushes) {
    IncomingOrder o = terminalOrder();
    int calls = 0;
    o.committed = [&](int number) {
        ++calls;
        EXPECT_EQ(number, 1);
        EXPECT_EQ(count("pedidos"), 1);  // committed
        EXPECT_TRUE(console().dayLog().isEmpty());
        EXPECT_TRUE(printers->documents().isEmpty());
        EXPECT_TRUE(pushed.isEmpty());
    };
    ASSERT_TRUE(OrderIntake::take(db(), o).stored);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(printers->documents().size(), 2);
}

// An order whose rows cannot be stored, or any order once the program's end has begun (its papers
// could not print before the end).
TEST_F(OrderIntakeTest, AnOrderThatCannotBeStoredIsNeitherLoggedNorPrinted) {
    // A refused row store and a begun program end must both leave pedidos and consumo empty, so
    // the number's row is undone with the rows, and committed must never run.
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "the program ending" : "rows refused");
        IncomingOrder o = terminalOrder();
        if (ending)
            ProgramEnd::begin();
        else
            o.storeRows = [](const Database &, int) { return false; };
        o.committed = [](int) { ADD_FAILURE() << "announced an order that was not stored"; };
        const IntakeResult r = OrderIntake::take(db(), o);
        // The end is reset right after take, so the checks below and the later tests do not run in
        // an ending program.
        ProgramEnd::reset();
        EXPECT_FALSE(r.stored);
        EXPECT_EQ(count("pedidos"), 0);
        EXPECT_EQ(count("consumo"), 0);
        EXPECT_TRUE(console().dayLog().isEmpty());
        EXPECT_TRUE(printers->documents().isEmpty());
        EXPECT_TRUE(pushed.isEmpty());
    }
}

// An order-screen order prints only the paper that has items, pushes nothing and leaves the
// hand-over empty. Its header pads the comanda and the order number wider than a terminal order's.
TEST_F(OrderIntakeTest, TheOrderScreenPrintsItsOwnPapersWithoutPushOrHandOver) {
    IncomingOrder o;
    o.source = IncomingOrder::Source::Screen;
    o.comanda = QStringLiteral("12");
    o.name = QStringLiteral("ANA");
    o.seller = QStringLiteral("CAIXA1");
    o.deck = QStringLiteral("be");
    o.kitchen = {{"1", "BATATA"}};
    const IntakeResult r = OrderIntake::take(db(), o);
    ASSERT_TRUE(r.stored);
    EXPECT_EQ(printerNames(), QStringList("Cozinha"));
    const QStringList paper = printers->documents()[0].lines();
    EXPECT_EQ(paper[0], "  Comanda .. :    12   Pedido num.:>  1");
    EXPECT_EQ(paper[4], "  Vendedor :CAIXA1  : Boreste");
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_TRUE(serverLists().handOver().orderNumber.isEmpty());
    // No bar item, bar switch on: the bar copy still gets its 16 filler lines.
    EXPECT_EQ(console().barEcho(), QStringList(16, "   "));
    // The copy is 7 header lines, the one item and the rule.
    EXPECT_EQ(r.kitchen.copyLines.size(), 9);
}

TEST_F(OrderIntakeTest, TheShortBarReprintUsesTheLastOrder) {
    IncomingOrder o = terminalOrder();
    o.lunch = true;
    // Order 1, from a terminal and marked as lunch, has COCA with "gelo" on the bar; order 2 comes
    // from the screen.
    ASSERT_TRUE(OrderIntake::take(db(), o).stored);
    // An order of the order screen is no order of the server window: the reprint passes it by.
    IncomingOrder screen;
    screen.source = IncomingOrder::Source::Screen;
    screen.comanda = QStringLiteral("12");
    screen.bar = {{"2", "SUCO"}};
    ASSERT_TRUE(OrderIntake::take(db(), screen).stored);
    printers->clear();
    // The reprint uses the short bar layout: the item line has no "> gelo" and the time line has
    // no lunch mark. copyLines[7] is the first item after the 7 header lines.
    const OrderPaperResult r = OrderIntake::reprintBarShort();
    EXPECT_EQ(r.print, RolePrint::Printed);
    const QStringList paper = lastLines();
    EXPECT_EQ(paper[0], "  Comanda .. :   3   Pedido num.:> 1");
    EXPECT_EQ(paper[3], "  Hora :14:05:09  -  ");
    EXPECT_TRUE(paper.contains("    1 - COCA"));
    EXPECT_EQ(r.copyLines[7], "    1 - COCA");
}

// A paper handed over is not yet printed: the server window says "imprimindo....." and the
// console's copies wait until the printer takes it; "Pedido impresso" once every paper of the order
// was taken, "Falha na impressora" when one was not, "Impressão não confirmada" when one may have
// printed (never marked as not printed: it would be printed again); a late answer for an earlier
// order does not speak for the order shown.
TEST_F(OrderIntakeTest, PapersAreShownPrintedOnlyOnceTheirPrinterTookThem) {
    // With outcomes held, each paper stays pending until PaperOutcomes::settle gets its id.
    // heldPapers lists them in hand-over order, kitchen before bar, and keeps growing across
    // orders, hence mid(2) and mid(4).
    printers->holdOutcomes(true);
    ASSERT_TRUE(OrderIntake::take(db(), terminalOrder()).stored);
    const QList<quint64> first = printers->heldPapers();
    ASSERT_EQ(first.size(), 2);  // kitchen, bar
    EXPECT_EQ(serverLists().handOver().printStatus, "imprimindo.....");
    EXPECT_TRUE(console().kitchenEcho().isEmpty());
    EXPECT_TRUE(console().barEcho().isEmpty());
    PaperOutcomes::settle(first[0], {PaperOutcome::Taken, {}});
    EXPECT_EQ(serverLists().handOver().printStatus, "imprimindo.....");
    // The kitchen copy reaches the console once its paper is taken, while the waiting bar paper
    // keeps the status at imprimindo.
    EXPECT_EQ(console().kitchenEcho().first(), "  Comanda .. :   3   Pedido num.:> 1");

    ASSERT_TRUE(OrderIntake::take(db(), terminalOrder()).stored);  // the bar paper of 1 still waits
    const QList<quint64> second = printers->heldPapers().mid(2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(serverLists().handOver().orderNumber, "2");
    // Order 2 now holds the hand-over, so settling order 1's bar paper leaves the shown status
    // unchanged.
    PaperOutcomes::settle(first[1], {PaperOutcome::Taken, {}});
    EXPECT_EQ(serverLists().handOver().printStatus, "imprimindo.....");
    PaperOutcomes::settle(second[0], {PaperOutcome::Taken, {}});
    // A bar paper that was not printed sets the failure status and marks that copy once in the bar
    // echo.
    PaperOutcomes::settle(second[1], {PaperOutcome::NotPrinted, "trabalho cancelado"});
    EXPECT_EQ(serverLists().handOver().printStatus, "Falha na impressora");
    EXPECT_EQ(console().barEcho().count(QStringLiteral("  ** NÃO IMPRESSO **")), 1);

    ASSERT_TRUE(OrderIntake::take(db(), terminalOrder()).stored);
    const QList<quint64> third = printers->heldPapers().mid(4);
    ASSERT_EQ(third.size(), 2);
    PaperOutcomes::settle(third[0], {PaperOutcome::Taken, {}});
    // An unconfirmed outcome gets its own status and mark; the not-printed mark stays at one, so
    // this paper is not counted as not printed.
    PaperOutcomes::settle(third[1], PaperOutcomes::unconfirmed());
    EXPECT_EQ(serverLists().handOver().printStatus, "Impressão não confirmada");
    EXPECT_EQ(console().barEcho().count(QStringLiteral("  ** NÃO IMPRESSO **")), 1);
    EXPECT_EQ(console().barEcho().count(QStringLiteral("  ** IMPRESSÃO NÃO CONFIRMADA **")), 1);

    // Outcomes are no longer held, so each paper is taken at once and the status goes straight to
    // printed.
    printers->holdOutcomes(false);
    ASSERT_TRUE(OrderIntake::take(db(), terminalOrder()).stored);
    EXPECT_EQ(serverLists().handOver().printStatus, "Pedido impresso");
}
