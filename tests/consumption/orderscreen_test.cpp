/*
 * Exercises OrderScreen, which picks a comanda as it is typed, finds products by code and builds
 * order lines within the quantity and amount bounds. On commit it stores them in consumo with a
 * row in pedidos and sends print papers by product group. The two-column layout used for the menu
 * and the comanda list, and ComandaSummary, which totals a comanda's lines per product, are
 * checked alongside. A screen is opened, a comanda picked, lines entered by code and quantity,
 * then committed through an empty code or commit(), answering the closing and lunch boxes that
 * dialogs scripts. Printer outcomes can be held and settled by hand to follow the status caption.
 */
#include <gtest/gtest.h>

#include "consumption/orderscreen.h"
#include "orders/orders_fixture.h"
#include "platform/paperoutcomes.h"
#include "support/scripted_dialogs.h"

namespace {
// Titles of boxes the screen raises, their spaces included.
const QString kNotFound = QStringLiteral(" Comanda nao encontrada");
const QString kClosing = QStringLiteral(" Finaliza Lançamentos ? ");
const QString kLunch = QStringLiteral(" Este pedido é para almoço ? ");

class OrderScreenTest : public OrdersTest {
  protected:
    void SetUp() override {
        OrdersTest::SetUp();
        console().setOperatorPanel(QStringLiteral("MARIANA"));
    }
    // closed sets cartao to 1, the settled state; ticket and agente have defaults so most tests
    // give only the comanda and name.
    static void addTicket(const QVariant &comanda, const QString &nome = QStringLiteral("ANA"),
                          bool closed = false, const QVariant &ticket = 500,
                          const QString &agente = QStringLiteral("POUSADA")) {
        EXPECT_TRUE(
            db().exec("INSERT INTO passagens (numerodoticket, agente, nome, cartao, comanda) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {ticket, agente, nome, closed ? 1 : 0, comanda}));
    }
    // bac1 holds the code the screen finds products by; a null code leaves the menu's code column
    // empty.
    static void addProduct(const QString &name, const QVariant &price, const QString &grupo,
                           const QVariant &code) {
        EXPECT_TRUE(
            db().exec("INSERT INTO produtos (produto, \"valor venda\", grupo, bac1) VALUES (?, ?, ?, ?)",
                      {name, price, grupo, code}));
    }
    // Lines go in without valor, since only the summary reads them here.
    static void addLine(const QString &comanda, const QString &produto, double quantidade) {
        EXPECT_TRUE(db().exec("INSERT INTO consumo (ticketconsumo, produto, quantidade) VALUES (?, ?, ?)",
                              {comanda, produto, quantidade}));
    }
    // Picks comanda `comanda` on Enter and enters each (code, quantity) as the keys would.
    void order(OrderScreen &s, const QString &comanda, const QList<std::pair<QString, QString>> &lines) {
        s.open();
        // An ASSERT in this helper ends the helper only, not the calling test.
        ASSERT_EQ(s.comandaEntered(comanda), OrderScreen::Pick::Picked);
        for (const auto &[code, quantity] : lines) {
            s.codeChanged(code);
            ASSERT_EQ(s.codeEntered(code, s.productName()), OrderScreen::CodeEnter::ToQuantity);
            ASSERT_EQ(s.quantityEntered(code, quantity, s.productName()), OrderScreen::Add::Added);
        }
    }
    // Shared by every test of the fixture, each test scripting the boxes it expects and answering
    // them.
    ScriptedDialogs dialogs;
};
}  // namespace

// An item goes left while its 1-based index is at most half the total, fraction kept, counting
// tickets not listed: of 7, items 1 to 3 (≤ 3,5) go left and 4 to 7 right; of 1 the item goes
// right (1 > 0,5); of 10 the three listed all stay left.
TEST(TwoColumnLayout, SplitsOnHalfTheCountWithItsFraction) {
    auto pairs = [](int n) {
        QList<std::pair<QString, QString>> out;
        for (int i = 1; i <= n; ++i) out.append({QString::number(i), QStringLiteral("c%1").arg(i)});
        return out;
    };
    struct Case {
        int listed, total;
        QList<TwoColumnRow> rows;
    } cases[] = {
        {7, 7, {{"1", "c1", "4", "c4"}, {"2", "c2", "5", "c5"}, {"3", "c3", "6", "c6"}, {"", "", "7", "c7"}}},
        {1, 1, {{"", "", "1", "c1"}}},
        {3, 10, {{"1", "c1", "", ""}, {"2", "c2", "", ""}, {"3", "c3", "", ""}}},
        {4, 4, {{"1", "c1", "3", "c3"}, {"2", "c2", "4", "c4"}}},
        {0, 5, {}},
    };
    // Right items pair with left ones row by row, so the extra rows leave the left cells blank.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.listed << " of " << c.total);
        EXPECT_EQ(twoColumnLayout(pairs(c.listed), c.total), c.rows);
    }
}

TEST_F(OrderScreenTest, OpeningListsTheMenuAndTheOpenComandasSplitOnEveryTicket) {
    addProduct("CERVEJA", 8, "BEBIDA", 12);
    addProduct("PEIXE", 60, "PORÇOES", QVariant());
    addTicket(3, "ANA");
    addTicket(4, "BIA", true);
    addTicket(5, "CAIO");
    OrderScreen s(db());
    s.open();
    // The menu pairs each name with its code, empty for a null code.
    EXPECT_EQ(s.menu(), (QList<TwoColumnRow>{{"CERVEJA", "12", "PEIXE", ""}}));
    // Three tickets: the first open one stands left (1 <= 1,5), the second right.
    EXPECT_EQ(s.comandas(), (QList<TwoColumnRow>{{"3", "ANA", "5", "CAIO"}}));
    // Opening shows the comanda layout with its list, bands hidden.
    EXPECT_EQ(s.layout(), OrderScreen::Layout::Comanda);
    EXPECT_TRUE(s.comandaListShown());
    EXPECT_FALSE(s.bandsShown());
}

// After three characters the pick reads a leading number and labels with the ticket's agent, while
// Enter needs the exact text and labels with the customer name; a settled ticket is never picked
// either way.
TEST_F(OrderScreenTest, PickRules) {
    addTicket(7, "ANA", false, 500, "POUSADA");
    addTicket(123, "BIA", false, 501, "HOTEL");
    addTicket(9, "CAIO", true);
    struct Case {
        const char *typed;  // typed character by character; a final '\r' is Enter
        OrderScreen::Pick result;
        const char *comanda;
        const char *label;
    } cases[] = {
        {"007", OrderScreen::Pick::Picked, "7", "POUSADA"},   // third character: leading number, agent
        {"07\r", OrderScreen::Pick::NotFound, "", ""},        // Enter: exact text
        {"7\r", OrderScreen::Pick::Picked, "7", "ANA"},       // Enter: the name
        {"1234", OrderScreen::Pick::Picked, "123", "HOTEL"},  // picked on its third digit
        {"\r", OrderScreen::Pick::NotFound, "", ""},
        {"009", OrderScreen::Pick::NotFound, "", ""},  // closed
        {"9\r", OrderScreen::Pick::NotFound, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh screen per case, since a pick changes the layout.
        OrderScreen s(db());
        s.open();
        // Only the failing cases script the not-found box.
        if (c.result == OrderScreen::Pick::NotFound) dialogs.expect(kNotFound, MsgResult::OK);
        QString box;
        OrderScreen::Pick result = OrderScreen::Pick::Waiting;
        // Feeds one character at a time as the keys would, stopping at the first result other than
        // Waiting or at '\r', which hands the text so far to Enter.
        for (QChar ch : QString::fromUtf8(c.typed)) {
            if (ch == QLatin1Char('\r')) {
                result = s.comandaEntered(box);
                break;
            }
            box += ch;
            result = s.comandaChanged(box);
            if (result != OrderScreen::Pick::Waiting) break;
        }
        dialogs.verifyDone();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(s.comanda(), c.comanda);
        EXPECT_EQ(s.nameLabel(), c.label);
        // A pick moves to the entry layout; a failed one stays on the comanda layout.
        EXPECT_EQ(s.layout(), c.result == OrderScreen::Pick::Picked ? OrderScreen::Layout::Entry
                                                                    : OrderScreen::Layout::Comanda);
    }
    // The not-found box carries an empty title.
    EXPECT_EQ(dialogs.messages().at(0).title, "");
}

// Tickets sold after open are still found, so the pick reads the database when it happens; of two
// open tickets numbered 8 the first inserted wins.
TEST_F(OrderScreenTest, PickTakesTheFirstOpenTicketAndSeesTicketsSoldAfterTheOpening) {
    OrderScreen s(db());
    s.open();
    addTicket(8, "PRIMEIRO", false, 601);
    addTicket(8, "SEGUNDO", false, 602);
    ASSERT_EQ(s.comandaEntered("8"), OrderScreen::Pick::Picked);
    EXPECT_EQ(s.customerName(), "PRIMEIRO");
    EXPECT_EQ(s.comandaLine(), "8");
    EXPECT_FALSE(s.bandsShown());  // only a pick on the third character shows them
    EXPECT_FALSE(s.comandaListShown());
}

// Quantities sum per exact product name, case and trailing spaces included, in order of first
// appearance, and other comandas stay out; sums print with at least two digits and a comma
// decimal, as 60 + 65 = 125 or 2,5.
TEST_F(OrderScreenTest, SummaryTotalsEachProductInFirstOccurrenceOrder) {
    struct Case {
        QList<std::tuple<QString, QString, double>> rows;
        QStringList summary;
    } cases[] = {
        {{{"5", "SUCO", 1}, {"5", "SUCO", 2}, {"5", "SUCO", 1}}, {"04 SUCO"}},
        {{{"5", "A", 1}, {"5", "B", 3}, {"5", "A", 2}}, {"03 A", "03 B"}},
        {{{"5", "SUCO", 1}, {"6", "SUCO", 5}}, {"01 SUCO"}},
        {{{"5", "suco", 1}, {"5", "SUCO", 1}, {"5", "SUCO ", 1}}, {"01 suco", "01 SUCO", "01 SUCO "}},
        {{{"5", "GELO", 60}, {"5", "GELO", 65}}, {"125 GELO"}},
        {{{"5", "VINHO", 2.5}}, {"02,5 VINHO"}},
        {{{"6", "SUCO", 1}}, {}},
    };
    for (const Case &c : cases) {
        // Each case starts from freshRoot so its expectations count its own rows only.
        freshRoot();
        for (const auto &[comanda, product, quantity] : c.rows) addLine(comanda, product, quantity);
        EXPECT_EQ(ComandaSummary::lines(db(), "5"), c.summary);
    }
    // The summary leaves no consumo row with a non-zero temp behind.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM consumo WHERE temp <> 0").toInt(), 0);
}

TEST_F(OrderScreenTest, EntryLooksUpTheCodeAndComputesTheLine) {
    addTicket(5);
    addProduct("VINHO", 10, "BEBIDA", 3);
    addProduct("PEIXE", 60, "PORÇOES", 4);
    OrderScreen s(db());
    s.open();
    ASSERT_EQ(s.comandaEntered("5"), OrderScreen::Pick::Picked);

    // A code with trailing letters still finds its product, so "3x" gives VINHO and its group.
    s.codeChanged("3x");
    EXPECT_EQ(s.productName(), "VINHO");
    EXPECT_EQ(s.group(), "BEBIDA");
    EXPECT_EQ(s.codeEntered("3x", "VINHO"), OrderScreen::CodeEnter::ToQuantity);
    EXPECT_EQ(s.priceText(), "R$ 10,00");
    // The line keeps the name box text as its product but takes the price from the code: 2,5 ×
    // 10,00 = 25,00.
    EXPECT_EQ(s.quantityEntered("3x", "2,5", "VINHO TINTO"), OrderScreen::Add::Added);

    s.codeChanged("4");
    // An empty quantity counts as 1, so the PEIXE line totals 60,00.
    EXPECT_EQ(s.quantityEntered("4", "", "PEIXE"), OrderScreen::Add::Added);
    ASSERT_EQ(s.lines().size(), 2);
    EXPECT_EQ(s.lines()[0].quantity, "2,5");
    EXPECT_EQ(s.lines()[0].product, "VINHO TINTO");  // the name box, priced by the code
    EXPECT_EQ(s.lines()[0].totalText(), "R$ 25,00");
    EXPECT_EQ(s.lines()[0].group, "BEBIDA");
    EXPECT_EQ(s.lines()[1].quantity, "1");
    EXPECT_EQ(s.lines()[1].totalText(), "R$ 60,00");

    // No product for the code: the name empties, the group stays, and no line can be added.
    s.codeChanged("99");
    EXPECT_EQ(s.productName(), "");
    EXPECT_EQ(s.group(), "PORÇOES");
    EXPECT_EQ(s.codeEntered("99", ""), OrderScreen::CodeEnter::Nothing);
    // A code without product, an empty code, a blank name or a lone comma each refuses the line
    // with its own result.
    EXPECT_EQ(s.quantityEntered("99", "1", "PEIXE"), OrderScreen::Add::NoProduct);
    EXPECT_EQ(s.quantityEntered("", "1", "PEIXE"), OrderScreen::Add::NoCode);
    s.codeChanged("4");
    EXPECT_EQ(s.quantityEntered("4", "1", " "), OrderScreen::Add::NoProduct);
    EXPECT_EQ(s.quantityEntered("4", ",", "PEIXE"), OrderScreen::Add::BadQuantity);
    EXPECT_EQ(s.lines().size(), 2);

    // Removing: only an order line goes; the others move up.
    EXPECT_FALSE(s.removeLine(2));
    EXPECT_FALSE(s.removeLine(-1));
    EXPECT_TRUE(s.removeLine(0));
    ASSERT_EQ(s.lines().size(), 1);
    EXPECT_EQ(s.lines()[0].product, "PEIXE");

    // Digits, comma, backspace, newline and carriage return pass; a period, a minus, letters,
    // space and a non-ASCII digit do not.
    for (QChar c : QStringLiteral("0123456789,\b\n\r"))
        EXPECT_TRUE(OrderScreen::quantityKeyAccepted(c)) << int(c.unicode());
    for (QChar c : QStringLiteral(".-a ٣"))
        EXPECT_FALSE(OrderScreen::quantityKeyAccepted(c)) << int(c.unicode());
}

// A quantity beyond the line bound or below zero, a line whose value an amount cannot hold (a price
// stored beyond the range), or one that takes the comanda with the order's lines past its bound (a
// price stored beyond its own) is said in a box and adds no line; the commit stores the lines taken.
TEST_F(OrderScreenTest, AQuantityOrValueBeyondTheBoundsAddsNoLine) {
    addTicket(5);
    addProduct("COCA", 6.5, "BEBIDA", 2);
    addProduct("BARCO", 99999.99, "ACESSORIOS", 3);
    addProduct("IATE", 1e14, "ACESSORIOS", 9);
    addProduct("OURO", 1e300, "ACESSORIOS", 8);
    const QString quantityBox = "Quantidade fora do limite (no máximo 5000 por item)";
    const QString valueBox = "Valor do item acima do limite";
    const QString comandaBox = "Total da comanda acima do limite (no máximo R$ 9.999.999,99)";
    // Worked bounds: 5000 × 6,50 = 32.500,00 and a zero quantity are taken; one IATE at 1e14
    // passes the comanda's bound, ten make 1e15, past what an amount holds; 99 BARCO make
    // 9.899.999,01.
    const struct {
        QString code, quantity;
        QString box;    // empty: the line is added
        QString total;  // of the line added
    } cases[] = {
        {"2", "5000", {}, "R$ 32.500,00"},
        {"2", "0", {}, "R$ 0,00"},
        {"2", "5001", quantityBox, {}},
        {"2", "5000,01", quantityBox, {}},
        {"2", "99999999999999999999", quantityBox, {}},
        {"2", "-1", "Quantidade não pode ser negativa", {}},  // pasted: the keys type no sign
        {"9", "1", comandaBox, {}},
        {"9", "10", valueBox, {}},
        {"8", "1", valueBox, {}},
        {"3", "99", {}, "R$ 9.899.999,01"},
        {"3", "1", comandaBox, {}},  // with the order's lines, 10.032.499,00
    };
    OrderScreen s(db());
    s.open();
    ASSERT_EQ(s.comandaEntered("5"), OrderScreen::Pick::Picked);
    QStringList stored;
    for (const auto &c : cases) {
        const std::string what = (c.code + " x " + c.quantity).toStdString();
        s.codeChanged(c.code);
        ASSERT_EQ(s.codeEntered(c.code, s.productName()), OrderScreen::CodeEnter::ToQuantity) << what;
        const qsizetype before = s.lines().size();
        // Each refusing case scripts its box, and verifyDone checks the box was raised.
        if (!c.box.isEmpty()) dialogs.expect(c.box, MsgResult::OK);
        const OrderScreen::Add added = s.quantityEntered(c.code, c.quantity, s.productName());
        dialogs.verifyDone();
        if (!c.box.isEmpty()) {
            EXPECT_EQ(added, OrderScreen::Add::BadQuantity) << what;
            EXPECT_EQ(s.lines().size(), before) << what;
            continue;
        }
        EXPECT_EQ(added, OrderScreen::Add::Added) << what;
        ASSERT_EQ(s.lines().size(), before + 1) << what;
        EXPECT_EQ(s.lines().last().totalText(), c.total) << what;
        stored.append(c.quantity);
    }
    // An empty code on Enter asks to finish entry, then whether it is lunch, then commits.
    dialogs.expect(kClosing, MsgResult::Yes).expect(kLunch, MsgResult::No);
    EXPECT_EQ(s.codeEntered("", ""), OrderScreen::CodeEnter::Committed);
    QStringList quantities;
    SqlQuery q(db(), "SELECT quantidade FROM consumo ORDER BY codigo");
    ASSERT_TRUE(q.exec());
    while (q.next()) quantities.append(q.value(0).toString());
    // Only the taken quantities 5000, 0 and 99 were stored, in their order.
    EXPECT_EQ(quantities, stored);
}

// Lines a terminal stored while the order was typed count at the commit: an order that would take
// the comanda past its bound stores nothing and keeps its lines.
TEST_F(OrderScreenTest, ACommitPastTheComandasBoundStoresNothing) {
    addTicket(5);
    addProduct("BARCO", 99999.99, "ACESSORIOS", 3);
    OrderScreen s(db());
    // 50 BARCO make 4.999.999,50, within the bound by themselves.
    order(s, "5", {{"3", "50"}});
    ASSERT_EQ(s.lines().size(), 1);
    // The other terminal's 5.000.000,50 brings the comanda to 10.000.000,00 by the time of the
    // commit.
    ASSERT_TRUE(
        db().exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor) "
                  "VALUES ('5', 'BARCO', 50, 5000000.5)"));
    // The lunch box comes before the bound is checked.
    dialogs.expect(kLunch, MsgResult::No)
        .expect("Total da comanda acima do limite (no máximo R$ 9.999.999,99)", MsgResult::OK);
    EXPECT_FALSE(s.commit());
    dialogs.verifyDone();
    EXPECT_EQ(count("consumo"), 1);
    EXPECT_EQ(count("pedidos"), 0);
    EXPECT_EQ(s.lines().size(), 1);
}

TEST_F(OrderScreenTest, CommitStoresEveryColumnRoutesByGroupAndPrintsBothPapers) {
    printersOn();
    addTicket(12, "ANA", false, 345);
    addProduct("BATATA", 20, "PORÇOES", 1);
    addProduct("COCA", 6.5, "BEBIDA", 2);
    addProduct("PUDIM", 9, "DOCES", 3);
    // A terminal order took number 4 before.
    ASSERT_TRUE(exec("INSERT INTO pedidos (pedido_numero, comanda) VALUES (4, 99)"));
    OrderScreen s(db());
    order(s, "12", {{"1", "2"}, {"2", ""}, {"3", "1"}, {"2", "3"}});

    dialogs.expect(kClosing, MsgResult::Yes).expect(kLunch, MsgResult::No);
    // An empty code on Enter finishes the entry, as in the bounds test.
    EXPECT_EQ(s.codeEntered("", ""), OrderScreen::CodeEnter::Committed);
    dialogs.verifyDone();
    // The closing box offers Yes, No and Cancel; the lunch box offers Yes and No with No as
    // default.
    EXPECT_EQ(dialogs.messages()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(dialogs.messages()[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.messages()[1].defaultResult, MsgResult::No);
    EXPECT_EQ(dialogs.messages()[1].title, "");

    SqlQuery q(db(),
               "SELECT ticketpas, ticketconsumo, produto, quantidade, valor, data, bac1, bac2, vendedor, "
               "local, bac3, bac4, pedido, temp, alm, sabor, obs FROM consumo ORDER BY codigo");
    ASSERT_TRUE(q.exec());
    QList<QStringList> rows;
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < 17; ++i) r << (q.value(i).isNull() ? "-" : q.value(i).toString());
        rows << r;
    }
    // Each row carries ticket 345, valor as quantity × price (2 × 20 = 40, 3 × 6,5 = 19,5), the
    // fixture's date, the time in vendedor, the group in bac3, the operator in bac4 and order
    // number 5, the one after the stored 4.
    const QList<QStringList> expected{
        {"345", "12", "BATATA", "2", "40", "2024-01-15", "-", "-", "14:05:09", "00", "PORÇOES", "MARIANA",
         "5", "0", "-", "-", "-"},
        {"345", "12", "COCA", "1", "6.5", "2024-01-15", "-", "-", "14:05:09", "00", "BEBIDA", "MARIANA", "5",
         "0", "-", "-", "-"},
        {"345", "12", "PUDIM", "1", "9", "2024-01-15", "-", "-", "14:05:09", "00", "DOCES", "MARIANA", "5",
         "0", "-", "-", "-"},
        {"345", "12", "COCA", "3", "19.5", "2024-01-15", "-", "-", "14:05:09", "00", "BEBIDA", "MARIANA", "5",
         "0", "-", "-", "-"},
    };
    EXPECT_EQ(rows, expected);
    SqlQuery p(db(),
               "SELECT pedido_numero, comanda, vendedor, data, hora, bac FROM pedidos ORDER BY \"Código\"");
    ASSERT_TRUE(p.exec());
    // The first pedidos row is the seeded order 4; the second is the one this commit stored.
    ASSERT_TRUE(p.next() && p.next());
    EXPECT_EQ(p.value(0).toInt(), 5);
    EXPECT_EQ(p.value(1).toInt(), 12);
    EXPECT_EQ(p.value(2).toString(), "MARIANA");
    EXPECT_EQ(p.value(3).toString(), "2024-01-15");
    EXPECT_EQ(p.value(4).toString(), "14:05:09");
    EXPECT_EQ(p.value(5).toInt(), 0);

    // One log line per order line, in order.
    const QStringList log = console().dayLog();
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(
        log.mid(log.size() - 4),
        (QStringList{"14:05 Lança C-12 2-BATATA-R$ 40,00 MARIA", "14:05 Lança C-12 1-COCA-R$ 6,50 MARIA",
                     "14:05 Lança C-12 1-PUDIM-R$ 9,00 MARIA", "14:05 Lança C-12 3-COCA-R$ 19,50 MARIA"}));

    // The kitchen paper holds the portion, the bar paper both drinks; the sweet prints nowhere.
    ASSERT_EQ(printers->documents().size(), 2);
    const QStringList kitchen = printers->documents()[0].lines();
    EXPECT_EQ(printers->documents()[0].printerName, "Cozinha");
    EXPECT_EQ(kitchen[0], "  Comanda .. :    12   Pedido num.:>  5");
    EXPECT_EQ(kitchen[1], "  Nome ..... :   ANA");
    EXPECT_EQ(kitchen[3], "  Hora :14:05:09  -  ");
    EXPECT_EQ(kitchen[4], "  Vendedor :MARIANA  : Boreste");
    // The portion's quantity and name appear on the kitchen paper only.
    EXPECT_TRUE(kitchen.contains("    2 - BATATA"));
    EXPECT_FALSE(kitchen.join("\n").contains("COCA"));
    const QStringList bar = printers->documents()[1].lines();
    EXPECT_EQ(printers->documents()[1].printerName, "Bar");
    EXPECT_EQ(bar[4], "  VENDEDOR :MARIANA  : Boreste");
    EXPECT_TRUE(bar.contains("    1 - COCA"));
    EXPECT_TRUE(bar.contains("    3 - COCA"));
    EXPECT_FALSE((kitchen + bar).join("\n").contains("PUDIM"));

    // Back to the comanda, the comanda line kept for the papers.
    EXPECT_EQ(s.comandaLine(), " 12   Pedido num.:>  5");
    // With printers answering at once the caption already says printed, and the screen is back on
    // the comanda with its list and no lines.
    EXPECT_EQ(s.statusCaption(), "Pedido impresso");
    EXPECT_EQ(s.layout(), OrderScreen::Layout::Comanda);
    EXPECT_TRUE(s.comandaListShown());
    EXPECT_TRUE(s.lines().isEmpty());
    EXPECT_FALSE(s.lunch());
}

TEST_F(OrderScreenTest, ALunchOrderMarksItsRowsItsOrderAndItsPapers) {
    printersOn();
    addTicket(3);
    addProduct("PF", 30, "ALMOÇO", 1);
    OrderScreen s(db());
    order(s, "3", {{"1", "1"}});
    // Calling commit directly asks only the lunch box; Yes marks alm in consumo, bac in pedidos
    // and the kitchen paper's hour line.
    dialogs.expect(kLunch, MsgResult::Yes);
    ASSERT_TRUE(s.commit());
    EXPECT_TRUE(s.lunch());
    EXPECT_EQ(db().scalar("SELECT alm FROM consumo").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT bac FROM pedidos").toInt(), 1);
    // As the first order of the day it takes number 1.
    EXPECT_EQ(db().scalar("SELECT pedido FROM consumo").toInt(), 1);  // first order of the day
    EXPECT_EQ(printers->documents().at(0).lines().at(3), "  Hora :14:05:09  -           >>>>    ALMOÇO! ");
}

// The caption says the order's papers are printed once their printers took them all, and says it
// when it happens; a paper not taken says the printer failed, one not confirmed says so (it may have
// printed); an earlier order's late answer does not speak for the next one.
TEST_F(OrderScreenTest, TheCaptionWaitsForThePrintersAnswers) {
    printersOn();
    // Each paper's outcome stays pending until settle is called with its id.
    printers->holdOutcomes(true);
    addTicket(3);
    addProduct("PF", 30, "PORÇOES", 1);
    addProduct("COCA", 6.5, "BEBIDA", 2);
    OrderScreen s(db());
    int told = 0;
    // Counts the caption change notices the screen sends.
    s.captionChanged = [&] { ++told; };
    order(s, "3", {{"1", "1"}, {"2", "1"}});
    dialogs.expect(kLunch, MsgResult::No);
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(s.statusCaption(), "imprimindo.....");
    const QList<quint64> first = printers->heldPapers();
    ASSERT_EQ(first.size(), 2);
    PaperOutcomes::settle(first[0], {PaperOutcome::Taken, {}});
    EXPECT_EQ(s.statusCaption(), "imprimindo.....");
    PaperOutcomes::settle(first[1], {PaperOutcome::Taken, {}});
    EXPECT_EQ(s.statusCaption(), "Pedido impresso");
    // One notice by the time both papers were taken.
    EXPECT_EQ(told, 1);

    order(s, "3", {{"1", "1"}, {"2", "1"}});
    dialogs.expect(kLunch, MsgResult::No);
    ASSERT_TRUE(s.commit());
    order(s, "3", {{"2", "1"}});
    dialogs.expect(kLunch, MsgResult::No);
    ASSERT_TRUE(s.commit());
    // The second order's two papers, then the third order's one.
    const QList<quint64> later = printers->heldPapers().mid(2);
    ASSERT_EQ(later.size(), 3);
    // The third order's only paper failing sets the caption; the second order's papers taken
    // afterwards belong to an earlier order and leave it as it is.
    PaperOutcomes::settle(later[2], {PaperOutcome::NotPrinted, "impressora não aceita trabalhos"});
    EXPECT_EQ(s.statusCaption(), "Falha na impressora");
    PaperOutcomes::settle(later[0], {PaperOutcome::Taken, {}});
    PaperOutcomes::settle(later[1], {PaperOutcome::Taken, {}});
    EXPECT_EQ(s.statusCaption(), "Falha na impressora");

    // Each row an order of two papers and what became of them.
    const struct {
        PaperOutcome kitchen, bar;
        const char *caption;
    } answers[] = {
        {{PaperOutcome::Taken, {}}, PaperOutcomes::unconfirmed(), "Impressão não confirmada"},
        {PaperOutcomes::unconfirmed(),
         {PaperOutcome::NotPrinted, "trabalho cancelado"},
         "Falha na impressora"},
        {{PaperOutcome::NotPrinted, "sem papel"}, PaperOutcomes::unconfirmed(), "Falha na impressora"},
    };
    // A paper not printed outweighs one not confirmed, which outweighs one taken.
    for (const auto &a : answers) {
        SCOPED_TRACE(a.caption);
        order(s, "3", {{"1", "1"}, {"2", "1"}});
        dialogs.expect(kLunch, MsgResult::No);
        ASSERT_TRUE(s.commit());
        // The last two held papers are this order's kitchen and bar papers.
        const QList<quint64> papers = printers->heldPapers().mid(printers->heldPapers().size() - 2);
        PaperOutcomes::settle(papers[0], a.kitchen);
        PaperOutcomes::settle(papers[1], a.bar);
        EXPECT_EQ(s.statusCaption(), a.caption);
    }
}

// An order without lines stores no pedidos row but brings the list back.
TEST_F(OrderScreenTest, AnOrderWithoutLinesStoresNothingAndCancelDropsTheLines) {
    addTicket(3);
    addProduct("PF", 30, "ALMOÇO", 1);
    OrderScreen s(db());
    s.open();
    ASSERT_EQ(s.comandaEntered("3"), OrderScreen::Pick::Picked);
    dialogs.expect(kClosing, MsgResult::Yes).expect(kLunch, MsgResult::No);
    EXPECT_EQ(s.codeEntered("", ""), OrderScreen::CodeEnter::Committed);
    EXPECT_EQ(count("pedidos"), 0);
    EXPECT_TRUE(s.comandaListShown());

    order(s, "3", {{"1", "1"}});
    dialogs.expect(kClosing, MsgResult::No);
    // No at the closing box resumes entry with the lines; Cancel drops them and leaves the screen
    // on the comanda.
    EXPECT_EQ(s.codeEntered("", ""), OrderScreen::CodeEnter::Resumed);
    EXPECT_EQ(s.lines().size(), 1);
    dialogs.expect(kClosing, MsgResult::Cancel);
    EXPECT_EQ(s.codeEntered("", ""), OrderScreen::CodeEnter::Cancelled);
    EXPECT_TRUE(s.lines().isEmpty());
    EXPECT_EQ(s.layout(), OrderScreen::Layout::Comanda);
    EXPECT_FALSE(s.comandaListShown());  // stays hidden until the next commit
    EXPECT_EQ(count("consumo"), 0);
    EXPECT_EQ(count("pedidos"), 0);
}

TEST_F(OrderScreenTest, AnOrderThatCannotBeStoredKeepsItsLinesAndAFailedPaperKeepsTheOrder) {
    printersOn();
    addTicket(3);
    addProduct("PF", 30, "ALMOÇO", 1);
    addProduct("SUCO", 7, "BEBIDA", 2);
    OrderScreen s(db());
    order(s, "3", {{"1", "1"}, {"2", "2"}});
    // The second row fails: nothing of the order stays, no number is used, nothing is printed.
    ASSERT_TRUE(
        exec("CREATE TRIGGER refuse BEFORE INSERT ON consumo WHEN NEW.produto = 'SUCO' "
             "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    // The store fails inside the commit, so no row of the order stays, no number is used, nothing
    // prints and the screen keeps the entry layout with its lines.
    dialogs.expect(kLunch, MsgResult::No).expect(" Pedido nao gravado, tente novamente", MsgResult::OK);
    EXPECT_FALSE(s.commit());
    dialogs.verifyDone();
    EXPECT_EQ(count("consumo"), 0);
    EXPECT_EQ(count("pedidos"), 0);
    EXPECT_TRUE(printers->documents().isEmpty());
    EXPECT_EQ(s.lines().size(), 2);
    EXPECT_EQ(s.layout(), OrderScreen::Layout::Entry);

    ASSERT_TRUE(exec("DROP TRIGGER refuse"));
    // With the trigger gone the same commit succeeds while the kitchen printer has no paper: the
    // order is stored, a box says to check the printer, the caption does not claim printed and the
    // day log names the kitchen failure.
    printers->setFailure("sem papel");
    dialogs.expect(kLunch, MsgResult::No).expect("Voce deve verificar sua impressora", MsgResult::OK);
    EXPECT_TRUE(s.commit());
    EXPECT_EQ(count("consumo"), 2);
    EXPECT_EQ(count("pedidos"), 1);
    EXPECT_NE(s.statusCaption(), "Pedido impresso");
    EXPECT_TRUE(console().dayLog().join("\n").contains("Falha na impressora da cozinha"));
}

TEST_F(OrderScreenTest, BeforeTheServerWindowMirrorsThePrintersTheStoredRolesPrint) {
    printers = RecordingPrinters::install({"Bar", "Cozinha"}, "Bar");
    ASSERT_FALSE(serverLists().mirrorLoaded());
    // Until the mirror loads, printing follows the roles stored through Barco: the kitchen role,
    // enabled with index 1, picks Cozinha from the installed Bar and Cozinha.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).enabled, 1},
                                        {Barco::role(PrinterRole::Kitchen).index, QStringLiteral("1")}}));
    addTicket(3);
    addProduct("PF", 30, "ALMOÇO", 1);
    addProduct("SUCO", 7, "BEBIDA", 2);
    OrderScreen s(db());
    order(s, "3", {{"1", "1"}, {"2", "1"}});
    dialogs.expect(kLunch, MsgResult::No);
    ASSERT_TRUE(s.commit());
    ASSERT_EQ(printers->documents().size(), 1);  // the bar role is off
    EXPECT_EQ(printers->documents()[0].printerName, "Cozinha");
    // SUCO's bar paper goes nowhere, so the one document holds the PF line.
    EXPECT_TRUE(printers->documents()[0].lines().contains("    1 - PF"));
}
