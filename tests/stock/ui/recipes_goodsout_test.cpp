/*
 * Drives the receitaaltera recipe window and the saidas goods-out window by keys and clicks
 * against a live database that SetUp seeds with two products (ACAI, CAFE COM LEITE) and two stock
 * items (LEITE in LITRO, OVO in UNIDADE). A FixedClock holds the date at 9/3/2024 14:05, so the
 * dates shown and booked can be checked literally. opened() shows a form from the console menu and
 * waits until it is active; press() focuses a button and presses Space. The tests follow a product
 * or item from choice to stored rows: unit conversion, pending lines that survive hiding the
 * window, booking into saida and estoque, and correcting booked exits in place.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "platform/clock.h"
#include "platform/ui/forms.h"
#include "state/session.h"
#include "stock/ui/receitaaltera.h"
#include "stock/ui/saidas.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
class StockWindowTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        consoleWindow.show();
        ASSERT_TRUE(
            db().exec("INSERT INTO produtos (produto, \"valor venda\", grupo) VALUES "
                      "('ACAI', 10, 'DOCES'), ('CAFE COM LEITE', 6, 'BEBIDA')"));
        ASSERT_TRUE(
            db().exec("INSERT INTO estoque (artigo, UINIDADE, quantidade) VALUES "
                      "('LEITE', 'LITRO', 10), ('OVO', 'UNIDADE', 12)"));
    }
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        LiveDbTest::TearDown();
    }
    template <class W>
    W &opened(W &w) {
        showFromMenu(&consoleWindow, &w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
        return w;
    }
    static void press(QPushButton *b) {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // Built with the fixture, so every window opened in a test sees this moment until set() moves
    // it.
    FixedClock clock{QDateTime(QDate(2024, 3, 9), QTime(14, 5))};
    QWidget consoleWindow;
};
}  // namespace

// Recipe lines by keys: choose a product, pick an item and unit, type a quantity, add, then delete
// with the Delete key and leave.
TEST_F(StockWindowTest, RecipeLinesByKeysWithTheirConversionAndDeletion) {
    receitaaltera &w = opened(forms().form<receitaaltera>());
    EXPECT_TRUE(w.Text2->hasFocus());
    // The recipe grid stays empty and incluir disabled until a product is opened.
    EXPECT_EQ(w.DBGrid2->rowCount(), 0);  // nothing until a product is opened
    EXPECT_FALSE(w.incluir->isEnabled());
    QTest::keyClicks(w.Text2, "ca");
    EXPECT_EQ(w.Text2->text(), "CA");
    // "CA" makes current the first name starting with it, CAFE COM LEITE at row 1, after ACAI.
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
    // Return opens the current product: its name shows in Label3, sair becomes Voltar, the product
    // list is locked and the focus moves to the item box.
    QTest::keyClick(w.Text2, Qt::Key_Return);
    EXPECT_EQ(w.Label3->text(), "CAFE COM LEITE");
    EXPECT_EQ(w.sair->text(), "Voltar");
    EXPECT_FALSE(w.DBGrid1->isEnabled());
    EXPECT_TRUE(w.Combo1->hasFocus());

    QTest::keyClicks(w.Combo1, "LEITE");
    // Choosing LEITE shows its unit, and the unit box then offers two units, lt and ml.
    EXPECT_EQ(w.Label5->text(), "LITRO");
    ASSERT_EQ(w.Combo2->count(), 2);
    QTest::keyClick(w.Combo1, Qt::Key_Return);
    EXPECT_TRUE(w.Text1->hasFocus());
    // Only digits are kept here: the letter and the minus sign are dropped, "15a0-0" becoming
    // "1500".
    QTest::keyClicks(w.Text1, "15a0-0");
    EXPECT_EQ(w.Text1->text(), "1500");
    w.Combo2->setCurrentIndex(1);
    EXPECT_EQ(w.Combo2->currentText(), "ml");
    w.Text1->setFocus();
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_TRUE(w.incluir->hasFocus());
    // With ml chosen, 1500 is stored in litres: 1500 / 1000 = 1.5, written with a point.
    QTest::keyClick(w.incluir, Qt::Key_Space);
    ASSERT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(w.DBGrid2->item(0, 3)->text(), "1.5");
    // Both boxes are emptied after a line is added.
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_EQ(w.Combo1->currentText(), "");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Informe a matéria prima e a quantidade.", MsgResult::OK);
        press(w.incluir);  // the boxes are empty now: no line from values no longer shown
    }
    EXPECT_EQ(w.DBGrid2->rowCount(), 1);

    w.DBGrid2->setFocus();
    w.DBGrid2->setCurrentCell(0, 2);  // from no current line: no question
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Deseja realmente excluir este item ?", MsgResult::Cancel);
        // The first Delete is answered Cancel and keeps the line; the second is answered OK and
        // removes it from the grid and from receita.
        QTest::keyClick(w.DBGrid2, Qt::Key_Delete);
        EXPECT_EQ(w.DBGrid2->rowCount(), 1);
        dialogs.expect("Deseja realmente excluir este item ?", MsgResult::OK);
        QTest::keyClick(w.DBGrid2, Qt::Key_Delete);
    }
    EXPECT_EQ(w.DBGrid2->rowCount(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM receita").toInt(), 0);

    w.close();  // "Voltar"
    EXPECT_TRUE(w.isVisible());
    // With a product open, the close box goes back to choosing a product: search emptied, first
    // row current, focus in the search box.
    EXPECT_EQ(w.sair->text(), "Sair");
    EXPECT_EQ(w.Text2->text(), "");
    EXPECT_EQ(w.DBGrid1->currentRow(), 0);
    EXPECT_TRUE(w.Text2->hasFocus());
    press(w.sair);
    // Pending events are processed so the unload requested by Sair finishes before isLoaded is
    // checked.
    processPendingEvents();
    EXPECT_FALSE(forms().isLoaded<receitaaltera>());
    EXPECT_TRUE(consoleWindow.isEnabled());
}

// A quantity typed with a decimal comma is stored with a point: "0,05" litre per unit sold, not 5.
TEST_F(StockWindowTest, ARecipeQuantityTakesTheDecimalComma) {
    receitaaltera &w = opened(forms().form<receitaaltera>());
    QTest::keyClicks(w.Text2, "ca");
    QTest::keyClick(w.Text2, Qt::Key_Return);
    QTest::keyClicks(w.Combo1, "LEITE");
    QTest::keyClick(w.Combo1, Qt::Key_Return);
    // LEITE's own unit, lt, is the default here, so no conversion applies.
    ASSERT_EQ(w.Combo2->currentText(), "lt");
    QTest::keyClicks(w.Text1, "0,05");
    // A comma is kept while typing, unlike the letters and minus signs dropped in the previous
    // test.
    EXPECT_EQ(w.Text1->text(), "0,05");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    QTest::keyClick(w.incluir, Qt::Key_Space);
    // The comma becomes a point in the stored quantity: "0,05" is kept as 0.05, not 5.
    EXPECT_EQ(
        db().scalar("SELECT quantidade FROM receita WHERE produto = 'CAFE COM LEITE' AND artigo = 'LEITE'")
            .toString(),
        "0.05");
}

// A pending line is added, a second item is given up, the window is left with the line pending,
// reopened the next day and the line is booked.
TEST_F(StockWindowTest, GoodsOutPendingLinesWaitAcrossShowingsAndAreBookedWithTheirDates) {
    saidas &w = opened(forms().form<saidas>());
    // The input frame stays disabled until an item is chosen.
    EXPECT_FALSE(w.Frame2->isEnabled());
    w.DBGrid1->setFocus();
    // Making a cell of row 0 current chooses LEITE, sets the default unit ml, moves the focus to
    // quantity and locks the list.
    w.DBGrid1->setCurrentCell(0, 1);  // LEITE
    EXPECT_EQ(w.artigo->text(), "LEITE");
    EXPECT_TRUE(w.qua->hasFocus());
    EXPECT_EQ(w.Combo1->currentText(), "ml");
    EXPECT_FALSE(w.DBGrid1->isEnabled());
    // The quantity box keeps only digits, dropping the comma too: "5a0,-0" gives "500".
    QTest::keyClicks(w.qua, "5a0,-0");
    EXPECT_EQ(w.qua->text(), "500");
    QTest::keyClick(w.qua, Qt::Key_Backspace);
    QTest::keyClicks(w.qua, "0");
    QTest::keyClick(w.qua, Qt::Key_Return);
    EXPECT_TRUE(w.valor->hasFocus());
    // The text typed in valor reappears as the destination column of the exits list (column 6
    // further down).
    QTest::keyClicks(w.valor, "Cozinha");
    QTest::keyClick(w.valor, Qt::Key_Return);
    EXPECT_TRUE(w.Command3->hasFocus());
    QTest::keyClick(w.Command3, Qt::Key_Space);
    ASSERT_EQ(w.grid->rowCount(), 2);
    // 500 ml is shown as 0,5 litre with today's date from the clock; an extra row with a red
    // background follows the pending line.
    EXPECT_EQ(w.grid->item(0, 1)->text(), "0,5");
    EXPECT_EQ(w.grid->item(0, 2)->text(), "09/03/2024");
    EXPECT_EQ(w.grid->item(1, 0)->background().color(), QColor(255, 0, 0));
    EXPECT_TRUE(w.DBGrid1->isEnabled());
    EXPECT_FALSE(w.artigo->isVisible());

    w.DBGrid1->setCurrentCell(1, 1);  // OVO, then given up
    EXPECT_EQ(w.Combo1->currentText(), "Un");
    // Return in an empty quantity box does not move the focus.
    QTest::keyClick(w.qua, Qt::Key_Return);  // empty: stays
    EXPECT_TRUE(w.qua->hasFocus());
    // Command1 gives up the chosen item but keeps the line already pending.
    press(w.Command1);
    EXPECT_FALSE(w.chosen());
    EXPECT_EQ(w.model().pending().size(), 1);

    {
        ScriptedDialogs dialogs;
        // Both sair and the close box ask while lines are pending: No keeps the window, Yes hides
        // it.
        dialogs.expect(" Voce deseja sair sem confirmar os lançamentos ?", MsgResult::No);
        press(w.sair);
        EXPECT_TRUE(w.isVisible());
        dialogs.expect(" Voce deseja sair sem confirmar os lançamentos ?", MsgResult::Yes);
        w.close();
    }
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(consoleWindow.isEnabled());

    // A day later the same instance is shown again with the LEITE line still pending.
    clock.set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    saidas &again = opened(forms().form<saidas>());
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(w.grid->item(0, 0)->text(), "LEITE");
    session().user = "MARIA";
    // The operator name comes from the session user even when the console's operator panel is
    // empty.
    console().setOperatorPanel("");  // emptied by F7: the logged-in operator still books
    // Booking empties the pending lines and keeps each line's own date, 9/3 rather than the
    // clock's 10/3, and takes 0.5 off the stock: 10 - 0.5 = 9.5, shown as 9,5.
    press(w.Command2);
    EXPECT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(db().scalar("SELECT data FROM saida").toString(), "2024-03-09");
    EXPECT_EQ(db().scalar("SELECT admin FROM saida").toString(), "MARIA");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT quantidade FROM estoque WHERE artigo = 'LEITE'").toDouble(), 9.5);
    EXPECT_EQ(w.DBGrid1->item(0, 3)->text(), "9,5");
    w.DBGrid1->setFocus();
    w.DBGrid1->setCurrentCell(0, 1);
    // Return on the list chooses LEITE and shows its booked exits with their date and destination.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w.artigo->text(), "LEITE");
    EXPECT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(w.DBGrid2->item(0, 3)->text(), "09/03/2024");
    EXPECT_EQ(w.DBGrid2->item(0, 6)->text(), "Cozinha");  // as typed
}

// Clicking the already current cell changes nothing, while clicking another column of the same row
// or pressing Right moves the current cell and opens that row's product, ACAI.
TEST_F(StockWindowTest, AnyMoveOfTheProductListsCellOpensItsProduct) {
    struct Case {
        const char *move;
        int column;  // clicked on the current row; -1 for the Right arrow
        bool opens;
    };
    for (const Case c :
         {Case{"a click on the current cell", 1, false},
          Case{"a click on another column of the current row", 2, true}, Case{"the Right arrow", -1, true}}) {
        receitaaltera &w = opened(forms().form<receitaaltera>());
        // Each case starts from a freshly loaded form whose current cell is row 0, column 1.
        ASSERT_EQ(w.DBGrid1->currentRow(), 0);
        ASSERT_EQ(w.DBGrid1->currentColumn(), 1);
        w.DBGrid1->setFocus();
        if (c.column < 0) {
            QTest::keyClick(w.DBGrid1, Qt::Key_Right);
        } else {
            const QRect cell = w.DBGrid1->visualRect(w.DBGrid1->model()->index(0, c.column));
            QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        }
        EXPECT_EQ(w.sair->text(), c.opens ? "Voltar" : "Sair") << c.move;
        EXPECT_EQ(w.Label3->text(), c.opens ? "ACAI" : "Produto :") << c.move;
        // The form is unloaded at the end of each case so the next one opens a new window.
        forms().unload<receitaaltera>();
        flushDeletes();
    }
}

// Goods out booked with an empty destination stores the empty text; its exits list corrects the
// destination and the quantity in place, the stock stays, the key cannot be typed over.
TEST_F(StockWindowTest, GoodsOutExitsCorrectedInPlace) {
    saidas &w = opened(forms().form<saidas>());
    // choose(1) picks OVO directly, without going through the grid.
    w.choose(1);  // OVO
    w.qua->setText("3");
    press(w.Command3);
    // The destination box is never touched, so the booked exit carries an empty destination.
    press(w.Command2);
    // The empty destination is stored as text, not NULL.
    EXPECT_EQ(db().scalar("SELECT typeof(bak) FROM saida").toString(), "text");
    w.choose(1);
    ASSERT_EQ(w.DBGrid2->rowCount(), 1);
    // The first column of the exits list cannot be edited.
    EXPECT_FALSE(w.DBGrid2->item(0, 0)->flags() & Qt::ItemIsEditable);

    w.DBGrid2->item(0, 6)->setText("Cozinha");
    // Editing the destination cell writes to bak once events are processed.
    processPendingEvents();
    EXPECT_EQ(db().scalar("SELECT bak FROM saida").toString(), "Cozinha");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Quantidade inválida", MsgResult::OK);
        w.DBGrid2->item(0, 2)->setText("tres");
        processPendingEvents();
    }
    // A quantity that does not parse is refused with a message and the cell goes back to the
    // stored 3.
    EXPECT_EQ(w.DBGrid2->item(0, 2)->text(), "3");
    w.DBGrid2->item(0, 2)->setText("2,5");
    processPendingEvents();
    EXPECT_EQ(w.DBGrid2->item(0, 2)->text(), "2,5");
    // 2,5 is accepted and stored as 2.5, but the stock is not adjusted again: 12 - 3 = 9 stays.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT quantidade FROM saida").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT quantidade FROM estoque WHERE artigo = 'OVO'").toDouble(), 9);
}
