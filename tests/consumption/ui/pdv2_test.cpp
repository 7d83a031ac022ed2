/*
 * Drives the pdv2 order form by key clicks. The operator picks a comanda, enters product codes and
 * quantities, and finalizes, which writes consumo rows under a new pedido and prints kitchen
 * papers. The fixture opens tickets 41–43 on comandas 12–14, gives the three products codes 1–3 in
 * bac1, and puts two COCA lines on comanda 12. The tests check the form's layout switching, focus
 * moves, entry-row handling, cancel and the quantity bound.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "consumption/ui/pdv2.h"
#include "orders/orders_fixture.h"
#include "platform/ui/forms.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"

namespace {
class Pdv2Test : public OrdersTest {
  protected:
    void SetUp() override {
        OrdersTest::SetUp();
        console().setOperatorPanel(QStringLiteral("JOAO"));
        // Comanda 13's ticket, the one with cartao 1, is left out of the open list and refused
        // when typed. Ticket 43 has no agent, so its name is shown instead.
        ASSERT_TRUE(
            exec("INSERT INTO passagens (numerodoticket, agente, nome, cartao, comanda) VALUES "
                 "(41, 'POUSADA', 'ANA', 0, 12), (42, '', 'BIA', 1, 13), (43, '', 'CAIO', 0, 14)"));
        // The bac1 values are the codes typed in Text91: 1 BATATA, 2 COCA, 3 PUDIM.
        ASSERT_TRUE(
            exec("INSERT INTO produtos (produto, \"valor venda\", grupo, bac1) VALUES "
                 "('BATATA', 20, 'PORÇOES', 1), ('COCA', 6.5, 'BEBIDA', 2), ('PUDIM', 9, 'DOCES', 3)"));
        // The two COCA lines, 1 and 2, are summed in the summary as "03 COCA".
        ASSERT_TRUE(
            exec("INSERT INTO consumo (ticketconsumo, produto, quantidade) VALUES "
                 "('12', 'COCA', 1), ('12', 'COCA', 2)"));
    }
    // Forms are unloaded and deferred deletes flushed before the base fixture tears down the
    // database they use.
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        OrdersTest::TearDown();
    }
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // Returns an empty string for a cell with no item rather than dereferencing null.
    static QString cell(QTableWidget *g, int row, int column) {
        return g->item(row, column) ? g->item(row, column)->text() : QString();
    }
    ScriptedDialogs dialogs;
};
}  // namespace

TEST_F(Pdv2Test, OneOrderFromPickToCommitWithTheKeys) {
    printersOn();
    pdv2 &w = forms().form<pdv2>();
    ASSERT_TRUE(activate(&w));
    // The title is padded with 102 leading spaces.
    EXPECT_EQ(w.windowTitle(), QString(102, ' ') + "Pedidos");
    EXPECT_EQ(w.size(), QSize(679, 536));
    // Comanda layout: the open comandas (two of three tickets) and the menu.
    EXPECT_TRUE(w.Text94->isVisible());
    EXPECT_TRUE(w.grid2->isVisible());
    EXPECT_TRUE(w.sair->isVisible());
    EXPECT_FALSE(w.Text91->isVisible());
    EXPECT_EQ(w.grid2->rowCount(), 1);
    EXPECT_EQ(cell(w.grid2, 0, 0), "12");
    EXPECT_EQ(cell(w.grid2, 0, 2), "14");
    EXPECT_EQ(cell(w.grid9, 0, 0), "BATATA");
    EXPECT_EQ(cell(w.grid9, 0, 3), "2");
    EXPECT_EQ(w.grid9->horizontalHeaderItem(1)->text(), "Cod.");

    // "012": picked on the third digit, the agent shown, the summary of what it had.
    w.Text94->setFocus();
    // The comanda is taken as soon as the third digit makes it whole, with the leading zero
    // dropped. No Enter is needed.
    QTest::keyClicks(w.Text94, "012");
    EXPECT_EQ(w.Label94->text(), "12");
    EXPECT_EQ(w.Label92->text(), "POUSADA");
    EXPECT_FALSE(w.Text94->isVisible());
    EXPECT_FALSE(w.grid2->isVisible());
    EXPECT_FALSE(w.sair->isVisible());
    EXPECT_TRUE(w.Shape1->isVisible());
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.List1->item(0)->text(), "03 COCA");
    EXPECT_EQ(QApplication::focusWidget(), w.Text91);

    // Code, Enter, quantity with a stray letter, Enter; then a line with the quantity left empty.
    QTest::keyClicks(w.Text91, "1");
    EXPECT_EQ(w.Text92->text(), "BATATA");
    enter(w.Text91);
    EXPECT_EQ(w.Text95->text(), "R$ 20,00");
    EXPECT_EQ(QApplication::focusWidget(), w.Text93);
    // The quantity box drops the letter and keeps only the digit.
    QTest::keyClicks(w.Text93, "2x");
    EXPECT_EQ(w.Text93->text(), "2");
    enter(w.Text93);
    EXPECT_EQ(w.Text91->text(), "");
    EXPECT_EQ(w.Text92->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), w.Text91);
    // A quantity left empty is taken as 1, as the printed "1 - COCA" below shows.
    for (const char *code : {"2", "3"}) {
        QTest::keyClicks(w.Text91, code);
        enter(w.Text91);
        enter(w.Text93);
    }
    // The entry row is always the last row of the grid.
    ASSERT_EQ(w.lista->rowCount(), 4);  // three lines and the entry row
    EXPECT_EQ(cell(w.lista, 0, 1), "2");
    EXPECT_EQ(cell(w.lista, 0, 3), "R$ 40,00");
    EXPECT_EQ(cell(w.lista, 1, 2), "COCA");
    EXPECT_EQ(cell(w.lista, 1, 4), "BEBIDA");

    // A double-click on the entry row removes nothing; on the pudding it goes.
    w.lista_DblClick(3);
    EXPECT_EQ(w.lista->rowCount(), 4);
    w.lista_DblClick(2);
    EXPECT_EQ(w.lista->rowCount(), 3);

    // An unknown code: Enter stays in the code box.
    QTest::keyClicks(w.Text91, "77");
    EXPECT_EQ(w.Text92->text(), "");
    enter(w.Text91);
    EXPECT_EQ(QApplication::focusWidget(), w.Text91);
    w.Text91->clear();

    // The boxes must come in this order: finalize, then the lunch question.
    dialogs.expect(" Finaliza Lançamentos ? ", MsgResult::Yes)
        .expect(" Este pedido é para almoço ? ", MsgResult::No);
    // Enter on an empty code box is what asks to finalize.
    enter(w.Text91);
    dialogs.verifyDone();
    // Both lines go under pedido 1 with ticketpas 41, the ticket behind comanda 12.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM consumo WHERE pedido = 1").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT ticketpas FROM consumo WHERE pedido = 1").toInt(), 41);
    EXPECT_EQ(count("pedidos"), 1);
    // BATATA and COCA come out on separate papers.
    ASSERT_EQ(printers->documents().size(), 2);
    EXPECT_TRUE(printers->documents()[0].lines().contains("    2 - BATATA"));
    EXPECT_TRUE(printers->documents()[1].lines().contains("    1 - COCA"));
    EXPECT_EQ(w.Label96->text(), "Pedido impresso");

    // Back to the comanda with the list, ready for the next one.
    EXPECT_TRUE(w.Text94->isVisible());
    EXPECT_TRUE(w.grid2->isVisible());
    EXPECT_TRUE(w.sair->isVisible());
    EXPECT_FALSE(w.lista->isVisible());
    // Only the entry row is left for the next order.
    EXPECT_EQ(w.lista->rowCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.Text94);

    // A comanda that is not open: told, and the box is emptied.
    dialogs.expect(" Comanda nao encontrada", MsgResult::OK);
    QTest::keyClicks(w.Text94, "13");
    enter(w.Text94);
    dialogs.verifyDone();
    EXPECT_EQ(w.Text94->text(), "");
    EXPECT_TRUE(w.Text94->isVisible());

    w.sair->click();
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<pdv2>());
}

TEST_F(Pdv2Test, CancelDropsTheLinesAndLeavesTheComandaListHidden) {
    pdv2 &w = forms().form<pdv2>();
    ASSERT_TRUE(activate(&w));
    w.Text94->setFocus();
    QTest::keyClicks(w.Text94, "14");
    enter(w.Text94);
    // Comanda 14 has no consumo lines, so no summary frame is shown.
    EXPECT_EQ(w.Label92->text(), "CAIO");  // Enter shows the name
    EXPECT_FALSE(w.Shape1->isVisible());
    QTest::keyClicks(w.Text91, "3");
    enter(w.Text91);
    enter(w.Text93);
    dialogs.expect(" Finaliza Lançamentos ? ", MsgResult::Cancel);
    enter(w.Text91);
    // Cancel leaves only the two lines from the fixture. The PUDIM line is not written.
    EXPECT_EQ(count("consumo"), 2);
    EXPECT_TRUE(w.Text94->isVisible());
    // After a cancel the comanda list stays hidden, unlike after a commit.
    EXPECT_FALSE(w.grid2->isVisible());
    EXPECT_TRUE(w.sair->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.Text94);
}

// A quantity beyond the bound is said in a box and selected for another try; nothing of it reaches
// the order.
TEST_F(Pdv2Test, AnAbsurdQuantityIsRefusedInABox) {
    printersOn();
    pdv2 &w = forms().form<pdv2>();
    ASSERT_TRUE(activate(&w));
    w.Text94->setFocus();
    QTest::keyClicks(w.Text94, "14");
    enter(w.Text94);
    QTest::keyClicks(w.Text91, "2");
    enter(w.Text91);
    ASSERT_EQ(QApplication::focusWidget(), w.Text93);
    // Twenty nines overflows any count, and the form still refuses it with the same bound box.
    QTest::keyClicks(w.Text93, "99999999999999999999");
    dialogs.expect("Quantidade fora do limite (no máximo 5000 por item)", MsgResult::OK);
    enter(w.Text93);
    dialogs.verifyDone();
    EXPECT_EQ(w.lista->rowCount(), 1);  // the entry row alone
    // The bad text is left selected, so the next keys replace it.
    EXPECT_EQ(w.Text93->selectedText(), "99999999999999999999");
    EXPECT_EQ(QApplication::focusWidget(), w.Text93);

    // Typing "2" replaces the selected text, and that line is the only one stored.
    QTest::keyClicks(w.Text93, "2");
    enter(w.Text93);
    dialogs.expect(" Finaliza Lançamentos ? ", MsgResult::Yes)
        .expect(" Este pedido é para almoço ? ", MsgResult::No);
    enter(w.Text91);
    dialogs.verifyDone();
    EXPECT_EQ(db().scalar("SELECT group_concat(quantidade || ' ' || produto) FROM consumo WHERE pedido = 1")
                  .toString(),
              "2 COCA");
}
