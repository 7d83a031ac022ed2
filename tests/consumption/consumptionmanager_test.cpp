/*
 * Exercises ConsumptionManager against the ConsumptionTest database. The areas covered are the day
 * list built by load then activate, searching by typing and by Enter, arrow moves, opening a
 * comanda into Comanda mode, recording lines through the product, quantity and price boxes, the
 * bounds on a line and a comanda, and deletion behind a password prompt. ScriptedDialogs scripts
 * each message box a step is expected to raise, together with the button answered. ManagerListTest
 * seeds tickets that differ by number, name, settlement and day. RecordingTest starts every test
 * with comanda 12 open and holding one R$ 10,00 line.
 */
#include <gtest/gtest.h>

#include "consumption/orderscreen.h"
#include "consumption_fixture.h"
#include "support/warnings.h"

using Mode = ConsumptionManager::Mode;
using Focus = ConsumptionManager::Focus;
using DayList = ComandaRows::DayList;

// Of the five tickets only 5, 12 and 120 are open and of today: 30 is settled and 8 belongs to
// another day, so each listing shows which of them it takes.
class ManagerListTest : public ConsumptionTest {
  protected:
    void SetUp() override {
        ConsumptionTest::SetUp();
        addTicket(120, "CARLA");
        addTicket(5, "BRUNO");
        addTicket(12, "ALICE");
        addTicket(30, "ZECA", true);                                 // settled
        addTicket(8, "OUTRO", false, QStringLiteral("08/03/2024"));  // another day
        // load sets the day the list reads before activate reads it; tickets added later reach the
        // list only through another activate.
        m.load(today());
        m.activate(db());
    }
    // Collects the comanda texts in list order, so each ordering is checked as the user sees it.
    QStringList listed() const {
        QStringList c;
        for (const ComandaTicket &t : m.tickets()) c.append(t.comandaText());
        return c;
    }
    // Gives "none" when no row is current, as after moving past either end or after a search that
    // matches nothing.
    QString current() const {
        return m.hasCurrentRow() ? m.tickets().at(m.position()).comandaText() : "none";
    }
    ConsumptionManager m;
};

// Open comandas sort by number, so 120 comes after 12 rather than before 5 as text order would put
// it, and the first row becomes current.
TEST_F(ManagerListTest, ActivationListsTheOpenComandasOfTheDayByNumber) {
    EXPECT_EQ(listed(), QStringList({"5", "12", "120"}));
    EXPECT_EQ(m.count(), "3");
    EXPECT_EQ(current(), "5");
    EXPECT_EQ(m.mode(), Mode::List);
}

// Both day orderings take every ticket of the day, the settled 30 included, while the other day's
// 8 stays out; by name ALICE, BRUNO, CARLA, ZECA give 12, 5, 120, 30.
TEST_F(ManagerListTest, OrderingsListEveryTicketOfTheDayAndKeepTheCount) {
    m.orderBy(db(), DayList::AllByName);
    EXPECT_EQ(listed(), QStringList({"12", "5", "120", "30"}));
    m.orderBy(db(), DayList::AllByComanda);
    EXPECT_EQ(listed(), QStringList({"5", "12", "30", "120"}));
    // count keeps counting the open comandas only, whatever the ordering, and activate brings back
    // the open list.
    EXPECT_EQ(m.count(), "3");
    m.activate(db());
    EXPECT_EQ(listed(), QStringList({"5", "12", "120"}));
}

// Each keystroke moves the current row to the first row in list order the text matches, so "1"
// reaches 12 before 120; a failed Enter shows a box, empties the search box and puts the first row
// back.
TEST_F(ManagerListTest, SearchAsTypedAndByEnter) {
    ScriptedDialogs dialogs;
    m.typeSearch(db(), "1");
    EXPECT_EQ(current(), "12");
    m.typeSearch(db(), "12");
    EXPECT_EQ(current(), "12");
    m.typeSearch(db(), "7");
    EXPECT_EQ(current(), "none");
    dialogs.expect("Comanda Inexistente", MsgResult::OK);
    EXPECT_FALSE(m.searchEnter(db()));
    EXPECT_EQ(m.searchText(), "");
    EXPECT_EQ(current(), "5");

    m.typeSearch(db(), "012");  // compared as texts
    dialogs.expect("Comanda Inexistente", MsgResult::OK);
    EXPECT_FALSE(m.searchEnter(db()));

    // A matching Enter opens the comanda straight into Comanda mode with the Detalhado view.
    m.typeSearch(db(), "12");
    EXPECT_TRUE(m.searchEnter(db()));
    EXPECT_EQ(m.mode(), Mode::Comanda);
    EXPECT_EQ(m.comanda(), "12");
    EXPECT_EQ(m.view(), ConsumptionManager::View::Detalhado);
}

// Neither an empty box nor "0" raises a box or leaves List mode; Enter just returns false.
TEST_F(ManagerListTest, EnterOnAnEmptyBoxOrZeroDoesNothing) {
    ScriptedDialogs dialogs;  // no box expected
    m.typeSearch(db(), "");
    EXPECT_FALSE(m.searchEnter(db()));
    m.typeSearch(db(), "0");
    EXPECT_FALSE(m.searchEnter(db()));
    EXPECT_EQ(m.mode(), Mode::List);
}

// Any other key, carriage return included, is refused; the streamed code point names the character
// that failed.
TEST_F(ManagerListTest, SearchKeysAreDigitsAndBackspace) {
    for (QChar c : QStringLiteral("0123456789\b"))
        EXPECT_TRUE(ConsumptionManager::searchKeyAccepted(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("a-., \r"))
        EXPECT_FALSE(ConsumptionManager::searchKeyAccepted(c)) << int(c.unicode());
}

// The position can stand one step past either end, 3 below the last of three rows or -1 above the
// first, and stays there on further presses; one press back returns to the end row.
TEST_F(ManagerListTest, ArrowsMovePastTheEndsAndBack) {
    m.setPosition(2);
    m.moveDown();
    EXPECT_EQ(current(), "none");
    m.moveDown();
    EXPECT_EQ(m.position(), 3);
    m.moveUp();
    EXPECT_EQ(current(), "120");
    m.setPosition(0);
    m.moveUp();
    m.moveUp();
    EXPECT_EQ(m.position(), -1);
    EXPECT_EQ(m.mode(), Mode::List);
}

// The search walks the list in its current order: by name the new AAA ticket 15 comes first, so
// "1" lands on 15 instead of 12.
TEST_F(ManagerListTest, SearchAfterNomeFollowsTheNameOrder) {
    addTicket(15, "AAA");
    m.orderBy(db(), DayList::AllByName);
    m.typeSearch(db(), "1");
    EXPECT_EQ(current(), "15");
}

TEST_F(ManagerListTest, ASettledComandaNeverOpensInEitherOrdering) {
    ScriptedDialogs dialogs;
    // In AllByComanda order the rows are 5, 12, 30, 120, so row 2 is the settled ticket.
    m.orderBy(db(), DayList::AllByComanda);
    dialogs.expect("Esta comanda já esta fechada", MsgResult::OK);
    EXPECT_FALSE(m.openRow(db(), 2));  // 30
    EXPECT_EQ(m.mode(), Mode::List);

    // One settled after the list was read does not open either.
    m.activate(db());
    // Setting cartao settles comanda 12 after the list was read; openRow refuses it anyway, so the
    // check goes to the database and not to the rows held.
    ASSERT_TRUE(db().exec("UPDATE passagens SET cartao = 1 WHERE comanda = 12"));
    dialogs.expect("Esta comanda já esta fechada", MsgResult::OK);
    EXPECT_FALSE(m.openRow(db(), 1));
    EXPECT_EQ(m.mode(), Mode::List);
    // Enter reads the list again, where it is no longer.
    dialogs.expect("Comanda Inexistente", MsgResult::OK);
    m.typeSearch(db(), "12");
    EXPECT_FALSE(m.searchEnter(db()));
}

// Each line's valor is its total, so comanda 12's subtotal is 12,00 + 5,50 = 17,50 and the total
// adds a tenth, 17,50 × 1,10 = 19,25; comanda 120's line stays out.
TEST_F(ManagerListTest, OpeningShowsTheLinesAndTotals) {
    addLine("12", "CERVEJA", 2, 12.0);
    addLine("12", "SUCO", 1, 5.5);
    addLine("120", "AGUA", 1, 3.0);
    ASSERT_TRUE(m.openRow(db(), 1));
    EXPECT_EQ(m.comanda(), "12");
    EXPECT_EQ(m.lastOpened(), "12");
    EXPECT_EQ(m.customerName(), "ALICE");
    ASSERT_EQ(m.lines().size(), 2);
    EXPECT_EQ(m.lines().at(0).produto, "CERVEJA");
    EXPECT_EQ(m.subtotalText(), "R$ 17,50");
    EXPECT_EQ(m.totalText(), "R$ 19,25");
    // Activations while the comanda is open change nothing.
    addTicket(1);
    // activate returns false while a comanda is open and keeps the three rows read before.
    EXPECT_FALSE(m.activate(db()));
    EXPECT_EQ(m.tickets().size(), 3);
    EXPECT_EQ(m.comanda(), "12");
}

TEST_F(ManagerListTest, AComandaWithoutLinesShowsZero) {
    // Row 0 is comanda 5, which has no lines, so both amounts format as zero.
    ASSERT_TRUE(m.openRow(db(), 0));
    EXPECT_TRUE(m.lines().isEmpty());
    EXPECT_EQ(m.subtotalText(), "R$ 0,00");
    EXPECT_EQ(m.totalText(), "R$ 0,00");
    // Closing returns to List mode with the grid hidden and the amounts at zero, while lastOpened
    // still names comanda 5.
    m.closeComanda(db());
    EXPECT_EQ(m.mode(), Mode::List);
    EXPECT_EQ(m.subtotalText(), "R$ 0,00");
    EXPECT_EQ(m.totalText(), "R$ 0,00");
    EXPECT_EQ(m.lastOpened(), "5");
    EXPECT_FALSE(m.gridShown());
}

TEST_F(ManagerListTest, ActivationRepairsEmptyValuesOfListedComandasOnly) {
    const qint64 listedLine = addLine("5", "SUCO", 1, QVariant());
    const qint64 otherLine = addLine("30", "SUCO", 1, QVariant());
    // activate writes 0 into the empty valor of the listed comanda 5's line; the settled 30 is not
    // listed, so its line keeps its null.
    m.activate(db());
    EXPECT_EQ(db().scalar("SELECT valor FROM consumo WHERE codigo = ?", {listedLine}).toDouble(), 0.0);
    EXPECT_FALSE(db().scalar("SELECT valor FROM consumo WHERE codigo = ?", {listedLine}).isNull());
    EXPECT_TRUE(db().scalar("SELECT valor FROM consumo WHERE codigo = ?", {otherLine}).isNull());
}

class RecordingTest : public ConsumptionTest {
  protected:
    // Each test starts with operator JOAO, three products in two groups and comanda 12 open with
    // one R$ 10,00 line, so every subtotal below begins at 10,00.
    void SetUp() override {
        ConsumptionTest::SetUp();
        console().setOperatorPanel("JOAO");
        addProduct("SUCO", 5.5, "BEBIDA", 7);
        addProduct("AGUA", 0.5, "BEBIDA");
        addProduct("BATATA", 20, "PORÇOES");
        addTicket(12);
        addLine("12", "CERVEJA", 1, 10.0);
        openComanda(m, "12");
    }
    ConsumptionManager m;
};

// Walks the boxes in order: Enter on the product moves to the quantity, leaving it fills the
// price, an empty quantity becomes 1 on Enter, and Enter on the price stores the line and returns
// to the product.
TEST_F(RecordingTest, ALineIsStoredCountedAndLogged) {
    EXPECT_EQ(m.productNames(), QStringList({"AGUA", "BATATA", "SUCO"}));
    m.product = "SUCO";
    EXPECT_EQ(m.productEnter(db()), Focus::Quantity);
    m.productLeft(db());
    EXPECT_EQ(m.price, "5,50");
    EXPECT_EQ(m.quantityEnter(), Focus::Price);
    EXPECT_EQ(m.quantity, "1");
    m.quantity = "2";
    EXPECT_EQ(m.priceEnter(db(), console().operatorPanel()), Focus::Product);

    const QVariantList row = {
        db().scalar("SELECT ticketpas FROM consumo ORDER BY codigo DESC"),
        db().scalar("SELECT ticketconsumo FROM consumo ORDER BY codigo DESC"),
        db().scalar("SELECT produto FROM consumo ORDER BY codigo DESC"),
        db().scalar("SELECT quantidade FROM consumo ORDER BY codigo DESC"),
        db().scalar("SELECT valor FROM consumo ORDER BY codigo DESC"),
        db().scalar("SELECT data FROM consumo ORDER BY codigo DESC"),
        db().scalar("SELECT vendedor FROM consumo ORDER BY codigo DESC"),
        db().scalar("SELECT local FROM consumo ORDER BY codigo DESC"),
        db().scalar("SELECT bac4 FROM consumo ORDER BY codigo DESC"),
        db().scalar(
            "SELECT bac3 IS NULL AND pedido IS NULL AND alm IS NULL FROM consumo ORDER BY codigo DESC")};
    // The stored valor is the line total, 2 × 5,50 = 11,00; the fixture's clock gives the date and
    // the time kept in vendedor, and bac4 takes the operator passed to priceEnter.
    EXPECT_EQ(row, QVariantList({12, "12", "SUCO", 2, 11.0, "2024-03-09", "15:30:00", "XX", "JOAO", 1}));
    // Subtotal 10,00 + 11,00 = 21,00; the total adds a tenth, 23,10.
    EXPECT_EQ(m.subtotalText(), "R$ 21,00");
    EXPECT_EQ(m.totalText(), "R$ 23,10");
    EXPECT_EQ(lastLogLine(), "15:30 Lança C-12 2-SUCO 11");
    // Only lines recorded through the boxes count here, so the fixture's CERVEJA is absent.
    EXPECT_EQ(m.recordedProducts(), QStringList({"SUCO"}));
    EXPECT_EQ(m.recordedGroups(), QStringList({"BEBIDA"}));
    // Ready for the next product: the second product of the list, the boxes empty, the grid updated.
    EXPECT_EQ(m.product, "BATATA");
    EXPECT_EQ(m.quantity, "");
    EXPECT_EQ(m.price, "");
    EXPECT_EQ(m.lines().size(), 2);
}

// wholeOrder keeps, per comanda, the product and group of each line recorded through this manager
// in recording order, so closing 12 and opening 30 keeps SUCO apart from BATATA and AGUA.
TEST_F(RecordingTest, TheWholeOrderHoldsTheLinesRecordedForItsComandaOnly) {
    addTicket(30, "BETO");
    auto record = [&](const QString &product) {
        m.product = product;
        m.productEnter(db());
        m.productLeft(db());
        m.quantity = "1";
        ASSERT_EQ(m.priceEnter(db(), "JOAO"), Focus::Product);
    };
    record("SUCO");
    m.closeComanda(db());
    m.activate(db());
    // The ordering decides each row's index, so the row of 30 is found by its text.
    for (int i = 0; i < m.tickets().size(); ++i)
        if (m.tickets().at(i).comandaText() == "30") {
            ASSERT_TRUE(m.openRow(db(), i));
        }
    record("BATATA");
    record("AGUA");
    EXPECT_EQ(m.selectedComanda(), "30");
    EXPECT_EQ(m.selectedName(), "BETO");
    EXPECT_EQ(m.wholeOrder("30"), (QList<WholeOrderLine>{{"BATATA", "PORÇOES"}, {"AGUA", "BEBIDA"}}));
    EXPECT_EQ(m.wholeOrder("12"), (QList<WholeOrderLine>{{"SUCO", "BEBIDA"}}));
    // In list mode the selection is the list's current row.
    m.closeComanda(db());
    // With no current row in List mode nothing is selected.
    m.setPosition(-1);
    EXPECT_EQ(m.selectedComanda(), "");
}

// productLeft prices and groups whatever product is in the box when focus leaves, so a mouse pick
// after Enter on SUCO records BATATA's 20,00 and its PORÇOES group.
TEST_F(RecordingTest, APickedProductCarriesItsOwnGroup) {
    m.product = "SUCO";
    m.productEnter(db());
    m.product = "BATATA";  // picked with the mouse, no Enter
    m.productLeft(db());
    EXPECT_EQ(m.price, "20,00");
    m.quantity = "1";
    m.priceEnter(db(), "JOAO");
    EXPECT_EQ(m.recordedGroups(), QStringList({"PORÇOES"}));
}

// An unknown product is asked about first: Cancel empties the product box and keeps focus there,
// OK moves on and clears the price, and leaving the box asks again.
TEST_F(RecordingTest, AnUnknownProductIsRecordedAfterOkAndDroppedOnCancel) {
    ScriptedDialogs dialogs;
    m.product = "PASTEL";
    m.price = "9,00";
    dialogs.expect("Produto não localizado, incluir nesta comanda?", MsgResult::Cancel);
    EXPECT_EQ(m.productEnter(db()), Focus::Stay);
    EXPECT_EQ(m.product, "");
    EXPECT_EQ(dialogs.messages().last().title, "");

    m.product = "PASTEL";
    dialogs.expect("Produto não localizado, incluir nesta comanda?", MsgResult::OK);
    EXPECT_EQ(m.productEnter(db()), Focus::Quantity);
    EXPECT_EQ(m.price, "");
    dialogs.expect("Produto não localizado, incluir nesta comanda?", MsgResult::OK);
    m.productLeft(db());
    m.quantity = "1";
    m.price = "7,25";
    EXPECT_EQ(m.priceEnter(db(), "JOAO"), Focus::Product);
    EXPECT_EQ(db().scalar("SELECT valor FROM consumo WHERE produto = 'PASTEL'").toDouble(), 7.25);
    // Subtotal 10,00 + 7,25 = 17,25.
    EXPECT_EQ(m.subtotalText(), "R$ 17,25");
}

// Each case raises exactly its box and sends focus back to the box at fault.
TEST_F(RecordingTest, BadEntriesStoreNothing) {
    struct Case {
        QString quantity, price, message;
        Focus focus;
    };
    const QList<Case> cases{
        {"1", "", "Valor nao pode ser em branco", Focus::Price},
        {"1", "-2", "Valor nao pode ser em branco", Focus::Price},
        {"1", "abc", "Valor inválido", Focus::Price},
        {"dois", "3,00", "Quantidade inválida", Focus::Quantity},
        {"", "3,00", "Quantidade inválida", Focus::Quantity},
        {"5001", "3,00", "Quantidade fora do limite (no máximo 5000 por item)", Focus::Quantity},
        {"5000,5", "3,00", "Quantidade fora do limite (no máximo 5000 por item)", Focus::Quantity},
        {"9999999999", "3,00", "Quantidade fora do limite (no máximo 5000 por item)", Focus::Quantity},
        // A line below zero would take money off the bill: that is the reversal's, with its password.
        {"-1", "10,00", "Quantidade não pode ser negativa", Focus::Quantity},
        {"-5001", "3,00", "Quantidade não pode ser negativa", Focus::Quantity},
        {"1", "100.000,00", "Preço acima do limite (no máximo R$ 99.999,99)", Focus::Price},
        {"5000", "99.999.999.999.999", "Preço acima do limite (no máximo R$ 99.999,99)", Focus::Price},
        {"5000", "99.999,99", "Total da comanda acima do limite (no máximo R$ 9.999.999,99)", Focus::Price},
    };
    // Quantities take a comma as decimal mark, so 5000,5 passes the bound; 5000 × 99.999,99 =
    // 499.999.950,00 passes the comanda's bound though quantity and price each sit within their
    // own.
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expect(c.message, MsgResult::OK);
        m.product = "SUCO";
        m.quantity = c.quantity;
        m.price = c.price;
        EXPECT_EQ(m.priceEnter(db(), "JOAO"), c.focus) << c.quantity.toStdString() << c.price.toStdString();
    }
    // Only the fixture's line is in consumo, so no case stored anything and the subtotal is still
    // its 10,00.
    EXPECT_EQ(count("consumo"), 1);
    EXPECT_EQ(m.subtotalText(), "R$ 10,00");

    // Up to the bound a line is taken.
    m.product = "SUCO";
    m.quantity = "5000";
    m.price = "3,00";
    EXPECT_EQ(m.priceEnter(db(), "JOAO"), Focus::Product);
    // The bound itself is accepted: 5000 × 3,00 stores a valor of 15000.
    EXPECT_EQ(db().scalar("SELECT quantidade || ' ' || valor FROM consumo ORDER BY codigo DESC").toString(),
              "5000 15000.0");
}

// A comanda whose lines sum past what an amount holds (stored before the bounds) shows so, takes no
// line, and files no warning however often it is shown.
TEST_F(ConsumptionTest, AComandaSummingPastWhatAnAmountHoldsShowsSoAndQuietly) {
    addProduct("SUCO", 5.5, "BEBIDA");
    addTicket(40);
    // The two lines sum to 1e15, more than an amount holds, which the subtotal and total report as
    // text.
    addLine("40", "IATE", 1, 5e14);
    addLine("40", "IATE", 1, 5e14);
    // Warnings collects any warning filed while it lives; the last check needs it empty after
    // three openings and a refused line.
    Warnings warnings;
    ConsumptionManager m;
    for (int shown = 0; shown < 3; ++shown) {
        openComanda(m, "40");
        EXPECT_EQ(m.subtotalText(), "acima do limite");
        EXPECT_EQ(m.totalText(), "acima do limite");
    }
    ScriptedDialogs dialogs;
    dialogs.expect("Total da comanda acima do limite (no máximo R$ 9.999.999,99)", MsgResult::OK);
    m.product = "SUCO";
    m.quantity = "1";
    m.price = "5,50";
    // The refused line leaves focus on the price and adds no row, the count staying at the two
    // seeded lines.
    EXPECT_EQ(m.priceEnter(db(), "JOAO"), Focus::Price);
    EXPECT_EQ(count("consumo"), 2);
    EXPECT_EQ(warnings.lines, QStringList());
}

TEST_F(ConsumptionTest, ApagarRemovesTheOpenComandaWithItsLinesBehindThePassword) {
    addTicket(12, "ALICE");
    addTicket(5, "BRUNO");
    addLine("12", "SUCO", 1, 8.0);
    addLine("12", "CAFE", 2, 6.0);
    addLine("5", "SUCO", 1, 8.0);
    const QString question = "DESEJA REALMENTE EXCLUIR ESTE TICKET ?";
    ConsumptionManager m;
    m.load(today());
    m.activate(db());
    // Delete is enabled only with a comanda open.
    EXPECT_FALSE(m.deleteEnabled());
    openComanda(m, "12");
    EXPECT_TRUE(m.deleteEnabled());
    QString password = "nao";
    // Stands for the password box, returning whatever password holds at the time of the call.
    const auto prompt = [&] { return password; };

    EXPECT_FALSE(m.apagar(db(), prompt));  // refused: nothing asked, nothing changes
    EXPECT_TRUE(m.deleteEnabled());
    password = "GERENTE";
    {
        ScriptedDialogs dialogs;
        dialogs.expect(question, MsgResult::Cancel);
        EXPECT_FALSE(m.apagar(db(), prompt));
    }
    EXPECT_FALSE(m.deleteEnabled());  // Cancel disables it, the comanda stays open
    EXPECT_EQ(m.mode(), Mode::Comanda);
    EXPECT_EQ(m.lines().size(), 2);

    // Closing and reopening enables delete again after the Cancel.
    m.closeComanda(db());
    openComanda(m, "12");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(question, MsgResult::OK);
        EXPECT_TRUE(m.apagar(db(), prompt));
    }
    // Deleting removes the ticket row and comanda 12's lines, leaves comanda 5's line, rereads the
    // list and logs the ticket number, the comanda and the password given.
    EXPECT_EQ(m.mode(), Mode::List);
    ASSERT_EQ(m.tickets().size(), 1);
    EXPECT_EQ(m.tickets()[0].comandaText(), "5");
    EXPECT_EQ(count("passagens"), 1);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM consumo WHERE ticketconsumo = '12'").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM consumo WHERE ticketconsumo = '5'").toInt(), 1);
    EXPECT_EQ(lastLogLine(), "15:30 Apaga Ticket T-700 C-12 GERENTE");
}

TEST_F(ConsumptionTest, ApagarRefusesAComandaSettledSinceItWasOpened) {
    addTicket(12, "ALICE");
    ConsumptionManager m;
    openComanda(m, "12");
    ASSERT_TRUE(db().exec("UPDATE passagens SET cartao = 1"));
    ScriptedDialogs dialogs;
    // A comanda settled after opening still gets the confirmation first, and the refusal box
    // follows OK; nothing is deleted and delete turns off.
    dialogs.expect("DESEJA REALMENTE EXCLUIR ESTE TICKET ?", MsgResult::OK);
    dialogs.expect("Comanda fechada. Impossível excluir o ticket.", MsgResult::OK);
    EXPECT_FALSE(m.apagar(db(), [] { return QString("GERENTE"); }));
    EXPECT_EQ(count("passagens"), 1);
    EXPECT_FALSE(m.deleteEnabled());
}

// A number sold again: the manager and the order screen's summary show the open ticket's lines,
// never the paid lines of the settled ticket of that number.
TEST_F(ConsumptionTest, AReusedNumberShowsItsOpenTicketsLinesOnly) {
    // Number 12 exists twice, and only openLine belongs to the open ticket, so the manager shows
    // its R$ 6,00 and the summary its two AGUA.
    const ReusedComanda r = reusedComanda();
    ConsumptionManager m;
    openComanda(m, "12");
    ASSERT_EQ(m.lines().size(), 1);
    EXPECT_EQ(m.lines().first().key, r.openLine);
    EXPECT_EQ(m.subtotalText(), "R$ 6,00");
    EXPECT_EQ(ComandaSummary::lines(db(), "12"), QStringList({"02 AGUA"}));
}
