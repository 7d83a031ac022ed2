#include <gtest/gtest.h>

#include "settlement/closecommit.h"
#include "settlement/settlement_fixture.h"

namespace {
const QDate kDeskDate(2024, 3, 8);

CaixaPayment cash(double reais) {
    return {Money::fromDouble(reais), {}, {}, {}, {}};
}
}  // namespace

TEST_F(CloseDbTest, TheLedgerRowFollowsThePaymentModeOfTheTicket) {
    addPartner("POUSADA SOL", 10);
    struct Case {
        const char *pago;
        const char *table;  // nullptr: no ledger row
        double valor;
    };
    for (const Case &c : {Case{"COBRAR", "credito", 8}, Case{"DEBITAR", "debito", 35.5},
                          Case{"PARCIAL", nullptr, 0}, Case{"cobrar", nullptr, 0}}) {
        SCOPED_TRACE(c.pago);
        ASSERT_TRUE(db().exec("DELETE FROM credito"));
        ASSERT_TRUE(db().exec("DELETE FROM debito"));
        ASSERT_TRUE(db().exec("DELETE FROM passagens"));
        const qint64 key =
            addTicket({.comanda = 20, .preco = 80, .agente = "POUSADA SOL", .pago = c.pago, .ticket = 731});
        ASSERT_TRUE(db().exec("UPDATE passagens SET back1 = 35.5, nome = 'MARIA' WHERE codigo = ?", {key}));
        Payment::HandOver h = handOver("20");
        // The commission is on the ticket's own price, whatever the screen shows as passage.
        h.comanda.figures.passagem = Money::fromReais(5);
        ASSERT_EQ(CloseCommit::run(db(), h.comanda, cash(80), kDeskDate, today()), CloseResult::Closed);
        EXPECT_TRUE(closed(key));
        EXPECT_EQ(count("credito") + count("debito"), c.table ? 1 : 0);
        if (!c.table) continue;
        SqlQuery q(
            db(), QString("SELECT ticketpas, ticketbar, agente, nome, data, valor, comissao, motivo, comanda "
                          "FROM %1")
                      .arg(c.table));
        ASSERT_TRUE(q.exec() && q.next());
        EXPECT_EQ(q.value(0).toInt(), 731);
        EXPECT_EQ(q.value(1).toInt(), 0);
        EXPECT_EQ(q.value(2).toString(), "POUSADA SOL");
        EXPECT_EQ(q.value(3).toString(), "MARIA");
        EXPECT_EQ(q.value(4).toString(), "2024-03-09");
        EXPECT_DOUBLE_EQ(q.value(5).toDouble(), c.valor);
        EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 10);
        EXPECT_EQ(q.value(7).toString(), "PASSAGEM");
        EXPECT_TRUE(q.value(8).isNull());
    }
}

TEST_F(CloseDbTest, ThePaymentRowHoldsTheScreensAmountsAndTheDeskDate) {
    addTicket({.comanda = 33, .preco = 12.55, .credito = 4});
    addLine("33", "PEIXE", 1, 40.0);
    addLooseProduct("AGUA");
    addLine("33", "AGUA", 1, 5.0);
    // Typed boxes count at once: the row adds up (cover and fee differ, so no column can swap).
    Settlement screen = loadedScreen("33");
    screen.editAmount(Settlement::Box::Passage, "10");
    screen.editAmount(Settlement::Box::Cover, "7,00");
    screen.editAmount(Settlement::Box::TouristFee, "2,50");
    screen.editAmount(Settlement::Box::LooseItems, "6");  // typed over the line's 5,00
    const Payment::HandOver h = Payment::HandOver::from(screen);
    const CaixaPayment p{Money::fromReais(30), Money::fromReais(10), Money::fromCents(150),
                         Money::fromReais(2), Money::fromReais(1)};
    ASSERT_EQ(CloseCommit::run(db(), h.comanda, p, kDeskDate, today()), CloseResult::Closed);
    SqlQuery q(db(),
               "SELECT passagem, consumo, taxaserv, courver, total, dinheiro, cartao, comanda, data, bak1, "
               "bak2, bak3, cedito, pix, vale FROM caixa");
    ASSERT_TRUE(q.exec() && q.next());
    // The total is the boxes' sum: 10 + 40 + 4 + 7 + 6 + 2,5.
    const QList<double> expected{10, 40, 4, 7, 69.5, 30, 10};
    for (int i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(q.value(i).toDouble(), expected[i]) << i;
    EXPECT_EQ(q.value(7).toInt(), 33);
    EXPECT_EQ(q.value(8).toString(), "2024-03-08");
    EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 4);
    EXPECT_TRUE(q.value(11).isNull());
    EXPECT_DOUBLE_EQ(q.value(12).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(q.value(13).toDouble(), 2);
    EXPECT_DOUBLE_EQ(q.value(14).toDouble(), 1);
    EXPECT_FALSE(q.next());
}

TEST_F(CloseDbTest, StockComesOffThroughTheRecipesOfEveryLine) {
    addTicket({.comanda = 5, .pago = "PARCIAL"});
    addLine("5", "CAIPIRINHA", 3, 36.0);
    addLine("5", "CAIPIRINHA", 1, 12.0);  // deducted on its own
    addLine("5", "AGUA", 2, 8.0);         // no recipe
    addLine("6", "CAIPIRINHA", 5, 60.0);  // another comanda
    addRecipe("CAIPIRINHA", "CACHACA", "0.25");
    addRecipe("CAIPIRINHA", "LIMAO", "2un");    // the leading number
    addRecipe("CAIPIRINHA", "ACUCAR", "0,05");  // a decimal comma reads 0
    addRecipe("CAIPIRINHA", "GELO", "1");       // no such stock item
    const qint64 cachaca = addStock("CACHACA", 10);
    const qint64 cachacaTwin = addStock("CACHACA", 10);  // only the first of a name
    const qint64 limao = addStock("LIMAO", 20);
    const qint64 acucar = addStock("ACUCAR", 1);
    ASSERT_EQ(CloseCommit::run(db(), handOver("5").comanda, cash(0), kDeskDate, today()),
              CloseResult::Closed);
    EXPECT_DOUBLE_EQ(stock(cachaca), 9);  // 3 x 0.25 + 1 x 0.25
    EXPECT_DOUBLE_EQ(stock(cachacaTwin), 10);
    EXPECT_DOUBLE_EQ(stock(limao), 12);
    EXPECT_DOUBLE_EQ(stock(acucar), 1);
    EXPECT_EQ(count("credito") + count("debito"), 0);  // "PARCIAL"

    // A comanda without lines changes no stock, and stock may go below zero.
    addTicket({.comanda = 7});
    ASSERT_EQ(CloseCommit::run(db(), handOver("7").comanda, cash(0), kDeskDate, today()),
              CloseResult::Closed);
    EXPECT_DOUBLE_EQ(stock(cachaca), 9);
    addTicket({.comanda = 6});
    ASSERT_EQ(CloseCommit::run(db(), handOver("6").comanda, cash(0), kDeskDate, today()),
              CloseResult::Closed);
    EXPECT_DOUBLE_EQ(stock(cachaca), 7.75);
    EXPECT_DOUBLE_EQ(stock(limao), 2);
    addTicket({.comanda = 8});
    addLine("8", "CAIPIRINHA", 2, 24.0);
    ASSERT_EQ(CloseCommit::run(db(), handOver("8").comanda, cash(0), kDeskDate, today()),
              CloseResult::Closed);
    EXPECT_DOUBLE_EQ(stock(limao), -2);
}

// A number sold again: the settlement loads the open ticket with its own lines only, and the close
// takes its stock from them; the settled ticket's paid lines are never charged again.
TEST_F(CloseDbTest, AReusedNumberSettlesOnlyItsOpenTicketsLines) {
    const ReusedComanda r = reusedComanda();
    addRecipe("COCA", "LATA", "1");
    addRecipe("AGUA", "GARRAFA", "1");
    const qint64 lata = addStock("LATA", 10);
    const qint64 garrafa = addStock("GARRAFA", 10);
    Settlement screen = loadedScreen("12");
    ASSERT_EQ(screen.loaded()->ticket.key, r.openTicket);
    ASSERT_EQ(screen.loaded()->lines.size(), 1);
    EXPECT_EQ(screen.loaded()->lines.first().key, r.openLine);
    EXPECT_EQ(screen.text(Settlement::Box::Consumption), "R$ 6,00");
    const Payment::HandOver h = Payment::HandOver::from(screen);
    ASSERT_EQ(CloseCommit::run(db(), h.comanda, cash(0), kDeskDate, today()), CloseResult::Closed);
    EXPECT_DOUBLE_EQ(stock(lata), 10);
    EXPECT_DOUBLE_EQ(stock(garrafa), 8);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT consumo FROM caixa").toDouble(), 6);
}

TEST_F(CloseDbTest, LinesAddedOrRemovedSinceTheLoadCloseNothing) {
    const qint64 key = addTicket({.comanda = 9});
    const qint64 first = addLine("9", "PEIXE", 1, 40.0);
    addRecipe("PEIXE", "PEIXE KG", "0.5");
    addStock("PEIXE KG", 10);
    const QString before = writtenState();

    Payment::HandOver h = handOver("9");
    addLine("9", "CERVEJA", 2, 20.0);  // a terminal's order after the load
    EXPECT_EQ(CloseCommit::run(db(), h.comanda, cash(40), kDeskDate, today()), CloseResult::LinesChanged);
    EXPECT_EQ(writtenState(), before);

    h = handOver("9");
    ASSERT_TRUE(db().exec("DELETE FROM consumo WHERE codigo = ?", {first}));
    EXPECT_EQ(CloseCommit::run(db(), h.comanda, cash(40), kDeskDate, today()), CloseResult::LinesChanged);
    h = handOver("9");
    ASSERT_TRUE(db().exec("UPDATE consumo SET quantidade = 3"));
    EXPECT_EQ(CloseCommit::run(db(), h.comanda, cash(40), kDeskDate, today()), CloseResult::LinesChanged);
    EXPECT_EQ(writtenState(), before);
    EXPECT_FALSE(closed(key));
}

TEST_F(CloseDbTest, AFailedWriteLeavesEverythingAsItWas) {
    addPartner("AGENCIA", 10);
    const qint64 key = addTicket({.comanda = 4, .preco = 50, .agente = "AGENCIA"});
    addLine("4", "PEIXE", 2, 80.0);
    addRecipe("PEIXE", "PEIXE KG", "0.5");
    addRecipe("PEIXE", "LIMAO", "1");
    addStock("PEIXE KG", 10);
    addStock("LIMAO", 10);
    const QString before = writtenState();
    const Payment::HandOver h = handOver("4");
    // The last write of the close fails: the second stock item.
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER falha BEFORE UPDATE ON estoque WHEN old.artigo = 'LIMAO' "
                  "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    EXPECT_EQ(CloseCommit::run(db(), h.comanda, cash(200), kDeskDate, today()), CloseResult::Failed);
    EXPECT_EQ(writtenState(), before);
    EXPECT_FALSE(db().inTransaction());

    // A ticket closed meanwhile is not closed twice.
    ASSERT_TRUE(db().exec("DROP TRIGGER falha"));
    ASSERT_TRUE(db().exec("UPDATE passagens SET cartao = 1 WHERE codigo = ?", {key}));
    const QString closedBefore = writtenState();
    EXPECT_EQ(CloseCommit::run(db(), h.comanda, cash(200), kDeskDate, today()), CloseResult::Failed);
    EXPECT_EQ(writtenState(), closedBefore);
}

// Whatever the dialog let through, the close takes no amount past the bound and no cash below zero
// beyond the change out of what the other kinds paid over.
TEST_F(CloseDbTest, AmountsTheCloseDoesNotTakeWriteNothing) {
    struct Case {
        double total, credit;  // due: total less credit, below zero paid back
        CaixaPayment paid;
        bool taken;
    };
    const auto r = [](double reais) { return Money::fromDouble(reais); };
    const Money bound = Money::fromCents(9'999'999'999);
    for (const Case &c : {
             Case{100, 0, {r(-10), r(110), {}, {}, {}}, true},   // the change of a card paid over
             Case{100, 0, {r(-5), r(110), {}, {}, {}}, true},    // less change than was due
             Case{100, 0, {r(-12), r(110), {}, {}, {}}, false},  // more change than was paid over
             Case{100, 0, {r(80), {}, {}, {}, {}}, true},        // short, asked about before
             Case{100, 0, {-r(0.01), {}, {}, {}, {}}, false}, Case{100, 0, {bound, {}, {}, {}, {}}, true},
             Case{100, 0, {bound + r(0.01), {}, {}, {}, {}}, false},
             Case{100, 0, {{}, {}, {}, {}, bound + r(0.01)}, false},
             Case{30, 50, {r(-20), {}, {}, {}, {}}, true},     // a refund
             Case{30, 50, {r(5), {}, {}, r(-25), {}}, true},   // paid back over, 5 returned in cash
             Case{30, 50, {r(8), {}, {}, r(-25), {}}, false},  // more returned than paid back over
         }) {
        SCOPED_TRACE(QString("%1/%2 cash %3")
                         .arg(c.total)
                         .arg(c.credit)
                         .arg(c.paid.dinheiro.toDouble())
                         .toStdString());
        ClosingComanda comanda;
        comanda.figures.total = r(c.total);
        comanda.figures.bak2 = r(c.credit);
        EXPECT_EQ(CloseCommit::storable(comanda, c.paid), c.taken);
    }
    // An amount the screen could not have is refused as well.
    ClosingComanda comanda;
    comanda.figures.consumo = bound + r(0.01);
    EXPECT_FALSE(CloseCommit::storable(comanda, {}));

    const qint64 key = addTicket({.comanda = 4, .preco = 100});
    const QString before = writtenState();
    const Payment::HandOver h = handOver("4");
    EXPECT_EQ(CloseCommit::run(db(), h.comanda, {r(-12), r(110), {}, {}, {}}, kDeskDate, today()),
              CloseResult::Refused);
    EXPECT_EQ(writtenState(), before);
    EXPECT_FALSE(closed(key));
    EXPECT_FALSE(db().inTransaction());
}

TEST(CloseLogLine, NumbersInThePlainSignBlankForm) {
    struct Case {
        const char *comanda;
        double total, dinheiro, cartao;
        const char *line;
    };
    for (const Case &c : {Case{"123", 37.5, 37.5, 0, "14:32 Fecha C- 123 T: 37.5 D: 37.5 C: 0"},
                          Case{"7", 30, -20, 0, "14:32 Fecha C- 7 T: 30 D:-20 C: 0"},
                          Case{"10001", 100, -10, 110, "14:32 Fecha C- 10001 T: 100 D:-10 C: 110"},
                          Case{"8", 0.5, 0.5, 0.25, "14:32 Fecha C- 8 T: .5 D: .5 C: .25"}})
        EXPECT_EQ(CloseCommit::logLine(QTime(14, 32, 59), c.comanda, Money::fromDouble(c.total),
                                       Money::fromDouble(c.dinheiro), Money::fromDouble(c.cartao)),
                  c.line);
}
