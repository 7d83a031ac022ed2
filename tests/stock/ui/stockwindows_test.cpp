/*
 * Covers the artigo stock-item register and the ENTRADAS goods-in window against a live database.
 * SetUp fixes the clock at 9/3/2024 14:05, stores the same business day and shows a plain widget
 * as the console; addItem inserts a stock row with its unit and quantity; opened() shows a form
 * from the menu and waits until it is active. The tests cover artigo's browse, new, edit and
 * cancel states and its reaction to activation, and, for goods in, the key path, the digit filter
 * and price format, pending lines, the question on leaving, layout that holds still, refused
 * prices and in-place correction of booked entries.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "data/businessday.h"
#include "platform/clock.h"
#include "platform/ui/enterpresses.h"
#include "platform/ui/forms.h"
#include "state/session.h"
#include "stock/ui/artigo.h"
#include "stock/ui/entradas.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
class StockWindowsTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 9), QTime(14, 5)));
        // The goods-in date box is expected to open on this same day.
        ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 9)));  // as the day reset left it
        consoleWindow.show();
    }
    static void addItem(const QString &name, const QString &unit, double quantity = 0) {
        ASSERT_TRUE(db().exec("INSERT INTO estoque (artigo, UINIDADE, quantidade) VALUES (?, ?, ?)",
                              {name, unit, quantity}));
    }
    template <class W>
    W &opened(W &w) {
        showFromMenu(&consoleWindow, &w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
        return w;
    }
    std::unique_ptr<FixedClock> clock;
    QWidget consoleWindow;
};
}  // namespace

TEST_F(StockWindowsTest, RegisterNewItemTypedInUpperCaseAndLeftByTheCloseBox) {
    addItem("OVOS", "UNIDADE", 6);
    artigo &w = opened(forms().form<artigo>());
    // The title is 61 spaces followed by ESTOQUE.
    EXPECT_EQ(w.windowTitle(), QString(61, ' ') + "ESTOQUE");
    EXPECT_EQ(w.cliente->text(), "OVOS");
    EXPECT_EQ(w.Text2->text(), "6");
    // In browse the name, sector and quantity boxes are locked.
    EXPECT_FALSE(w.cliente->isEnabled());
    EXPECT_FALSE(w.Combo2->isEnabled());  // the sector is typed only for a pending item
    EXPECT_FALSE(w.Text2->isEnabled());
    EXPECT_EQ(w.sair->text(), "&Sair");

    // Novo clears to a new item: the name gets the focus and highlight, and the quantity shows 0
    // and stays locked, so it is never typed here.
    QTest::mouseClick(w.novo, Qt::LeftButton);
    EXPECT_TRUE(w.cliente->hasFocus());
    EXPECT_EQ(w.cliente->palette().color(QPalette::Base), QColor(255, 255, 128));
    EXPECT_EQ(w.Text2->text(), "0");
    EXPECT_FALSE(w.Text2->isEnabled());
    EXPECT_EQ(w.sair->text(), "Cancelar");
    QTest::keyClicks(w.cliente, "leite");
    w.Combo1->setFocus();
    QTest::keyClicks(w.Combo1, "litro");
    // Index 0 of the sector box is BAR.
    w.Combo2->setCurrentIndex(0);
    // Text3 is shown in column 3 of the list, and the later activation test stores it in minimo.
    QTest::keyClicks(w.Text3, "2");
    QTest::mouseClick(w.salvar, Qt::LeftButton);

    EXPECT_EQ(w.sair->text(), "Sair");
    // After saving, the list is ordered by name, so LEITE comes before OVOS and is current.
    EXPECT_EQ(w.cliente->text(), "LEITE");  // first by name
    EXPECT_EQ(w.Combo1->currentText(), "LITRO");
    EXPECT_EQ(w.Combo2->currentText(), "BAR");
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1->item(0, 3)->text(), "2");

    QTest::keyClicks(w.Text1, "o");
    EXPECT_EQ(w.Text1->text(), "O");
    EXPECT_EQ(w.cliente->text(), "OVOS");
    QTest::keyClicks(w.Text1, "x");
    // "OX" matches no item, so nothing is current and Modificar is off.
    EXPECT_FALSE(w.modificar->isEnabled());  // nothing current

    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(consoleWindow.isEnabled());
    // The close box hides the register without unloading it.
    EXPECT_TRUE(forms().isLoaded<artigo>());  // only hidden
}

// Booked under the operator who logged in, also after F7 emptied the console's operator panel.
TEST_F(StockWindowsTest, GoodsInByKeysBookedWithTheLoggedInOperator) {
    // Lets Return press the focused button, which the key path relies on at Command3.
    installEnterPressesButtons();
    session().user = "ANA";
    console().setOperatorPanel("");
    addItem("LEITE", "LITRO", 1);
    ENTRADAS &w = opened(forms().form<ENTRADAS>());
    EXPECT_FALSE(w.Frame2->isEnabled());
    // The date box opens on the stored business day.
    EXPECT_EQ(w.data->date(), QDate(2024, 3, 9));
    w.DBGrid1->setFocus();
    w.DBGrid1->setCurrentCell(0, 0);
    // Return on the list chooses the current item and opens the input frame with ml as the default
    // unit.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);  // Enter chooses the item
    EXPECT_TRUE(w.Frame2->isEnabled());
    EXPECT_FALSE(w.DBGrid1->isEnabled());
    EXPECT_EQ(w.artigo->text(), "LEITE");
    EXPECT_EQ(w.Combo1->currentText(), "ml");
    EXPECT_TRUE(w.qua->hasFocus());

    QTest::keyClick(w.qua, Qt::Key_Return);  // empty: stays
    EXPECT_TRUE(w.qua->hasFocus());
    QTest::keyClicks(w.qua, "5a0,0");  // digits only
    EXPECT_EQ(w.qua->text(), "500");
    QTest::keyClick(w.qua, Qt::Key_Return);
    EXPECT_TRUE(w.valor->hasFocus());
    QTest::keyClicks(w.valor, "12,5");
    QTest::keyClicks(w.origem, "mercado");
    w.valor->setFocus();
    // Return in the price box formats it as "R$ 12,50" and moves to Command3.
    QTest::keyClick(w.valor, Qt::Key_Return);
    EXPECT_TRUE(w.Command3->hasFocus());
    EXPECT_EQ(w.valor->text(), "R$ 12,50");
    QTest::keyClick(w.Command3, Qt::Key_Return);  // "&Incluir"

    // One pending line plus the extra red row; 500 ml is shown as 0,5.
    ASSERT_EQ(w.grid->rowCount(), 2);
    EXPECT_EQ(w.grid->item(0, 0)->text(), "LEITE");
    EXPECT_EQ(w.grid->item(0, 1)->text(), "0,5");
    EXPECT_EQ(w.grid->item(0, 2)->text(), "09/03/2024");
    EXPECT_EQ(w.grid->item(0, 3)->text(), "R$ 12,50");
    EXPECT_EQ(w.grid->item(0, 4)->text(), "mercado");  // the origin is not upper-cased
    EXPECT_EQ(w.grid->item(1, 0)->background().color(), QColor(255, 0, 0));
    EXPECT_FALSE(w.Frame2->isEnabled());
    EXPECT_TRUE(w.DBGrid1->isEnabled());
    // The origin is kept for the next line while the quantity box is emptied.
    EXPECT_EQ(w.origem->text(), "mercado");
    EXPECT_TRUE(w.qua->text().isEmpty());

    // "&Cancelar" then booking: the line stays and is booked.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    // Command2 books the line under ANA and adds it to the stock: 1 + 0.5 = 1.5.
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(db().scalar("SELECT admin FROM entradas").toString(), "ANA");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT quantidade FROM estoque").toDouble(), 1.5);
    EXPECT_EQ(w.DBGrid1->item(0, 1)->text(), "1,5");
    ASSERT_EQ(w.DBGrid2->rowCount(), 1);

    QTest::mouseClick(w.sair, Qt::LeftButton);  // nothing pending: no question
    processPendingEvents();
    EXPECT_FALSE(forms().isLoaded<ENTRADAS>());
    EXPECT_TRUE(consoleWindow.isEnabled());
}

TEST_F(StockWindowsTest, GoodsInInputsStayPutAndAPendingLineShowsWhole) {
    addItem("LEITE CONDENSADO INTEGRAL", "UNIDADE");
    ENTRADAS &w = opened(forms().form<ENTRADAS>());
    processPendingEvents();
    // Positions are taken before choosing an item, so that showing the item's name can be checked
    // to move nothing.
    const QPoint inputsAt = w.qua->mapTo(&w, QPoint());
    const QPoint gridAt = w.grid->mapTo(&w, QPoint());
    w.choose(0);
    processPendingEvents();
    EXPECT_TRUE(w.artigo->isVisible());
    EXPECT_EQ(w.qua->mapTo(&w, QPoint()), inputsAt);
    EXPECT_EQ(w.grid->mapTo(&w, QPoint()), gridAt);

    // The widest values the boxes accept, to test column widths.
    w.qua->setText("9999");
    w.valor->setText("R$ 99.999,99");  // as the box shows it once left
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    processPendingEvents();
    ASSERT_EQ(w.grid->item(0, 3)->text(), "R$ 99.999,99");
    EXPECT_EQ(w.qua->mapTo(&w, QPoint()), inputsAt);
    // Each column is at least as wide as the grid itself would make it to show its texts and its
    // title whole: nothing is elided.
    for (int c = 0; c < 4; ++c) {
        const int width = w.grid->columnWidth(c);
        // Each column is sized to its contents and then put back, so the width the window set can
        // be compared with what its texts need.
        w.grid->resizeColumnToContents(c);
        EXPECT_GE(width, w.grid->columnWidth(c)) << c;
        w.grid->setColumnWidth(c, width);
    }
    // No horizontal scrolling is needed once the columns are wide enough.
    EXPECT_EQ(w.grid->horizontalScrollBar()->maximum(), 0);
}

TEST_F(StockWindowsTest, GoodsInCloseBoxAsksAndRemovalTakesALineBack) {
    addItem("LEITE", "UNIDADE");
    ENTRADAS &w = opened(forms().form<ENTRADAS>());
    w.choose(0);
    w.qua->setText("2");
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    w.choose(0);
    w.qua->setText("3");
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    // Two pending lines (2 and 3) plus the extra row.
    ASSERT_EQ(w.grid->rowCount(), 3);
    w.grid_DblClick(0);  // the input frame is closed: nothing happens
    EXPECT_EQ(w.grid->rowCount(), 3);
    // Command4 opens the input frame, which lets a double click remove a line.
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    EXPECT_TRUE(w.Frame2->isEnabled());
    w.grid_DblClick(2);  // the empty row
    // Removing row 0 takes the 2 back, leaves the 3 on top and closes the frame again.
    w.grid_DblClick(0);
    ASSERT_EQ(w.grid->rowCount(), 2);
    EXPECT_EQ(w.grid->item(0, 1)->text(), "3");
    EXPECT_FALSE(w.Frame2->isEnabled());

    // The first close is answered No and keeps the window; the second, Yes, unloads it without
    // booking anything.
    ScriptedDialogs dialogs;
    dialogs.expect(" Voce deseja sair sem confirmar os lançamentos ?", MsgResult::No);
    dialogs.expect(" Voce deseja sair sem confirmar os lançamentos ?", MsgResult::Yes);
    w.close();
    EXPECT_TRUE(w.isVisible());
    w.close();
    processPendingEvents();
    EXPECT_FALSE(forms().isLoaded<ENTRADAS>());
    EXPECT_EQ(count("entradas"), 0);
}

// Activation while an item is being typed keeps it; in browse it reads the list again.
TEST_F(StockWindowsTest, ActivationKeepsAnItemBeingTyped) {
    addItem("OVOS", "UNIDADE", 6);
    artigo &w = opened(forms().form<artigo>());
    QTest::mouseClick(w.novo, Qt::LeftButton);
    QTest::keyClicks(w.cliente, "leite");
    // Activation during New keeps the state and the typed name.
    emit forms().activated(&w);
    EXPECT_EQ(w.model().state(), RegisterMode::New);
    EXPECT_EQ(w.cliente->text(), "LEITE");
    EXPECT_TRUE(w.cliente->isEnabled());
    QTest::mouseClick(w.sair, Qt::LeftButton);  // "Cancelar"

    QTest::mouseClick(w.modificar, Qt::LeftButton);
    w.Text3->setText("3");
    // Activation during Edit keeps the typed minimum, which Salvar then stores in minimo.
    emit forms().activated(&w);
    EXPECT_EQ(w.model().state(), RegisterMode::Edit);
    EXPECT_EQ(w.Text3->text(), "3");
    QTest::mouseClick(w.salvar, Qt::LeftButton);
    EXPECT_EQ(db().scalar("SELECT minimo FROM estoque").toDouble(), 3);

    addItem("AGUA", "UNIDADE");
    // In browse, activation reads the list again: AGUA is added and, first by name, becomes
    // current.
    emit forms().activated(&w);
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(w.cliente->text(), "AGUA");
}

// A booked entry corrected in the entries list by keys: that row changes, the stock does not; a
// refused price says why and the row shows as stored.
// A price the box refuses is told at Enter, keeping the text and the focus, and again at
// "&Incluir", which adds no line and gives the price box the focus.
TEST_F(StockWindowsTest, GoodsInARefusedPriceIsToldWhereItIsTypedAndAtIncluir) {
    installEnterPressesButtons();
    addItem("LEITE", "UNIDADE");
    ENTRADAS &w = opened(forms().form<ENTRADAS>());
    // The three malformed values share one message; the over-limit value names the maximum.
    const QString invalid = "Valor inválido em \"Valor\"";
    const struct {
        QString typed, message;
    } cases[] = {
        {"-5", invalid},
        {"50.00", invalid},
        {"50 reais", invalid},
        {"99999999999999", "Valor acima do limite (no máximo R$ 99.999,99)"},
    };
    for (const auto &c : cases) {
        const std::string what = c.typed.toStdString();
        w.choose(0);
        QTest::keyClicks(w.qua, "2");
        QTest::keyClick(w.qua, Qt::Key_Return);
        ASSERT_TRUE(w.valor->hasFocus()) << what;
        QTest::keyClicks(w.valor, c.typed);
        ScriptedDialogs dialogs;
        // Two messages are expected in turn: one when Return is pressed in the price box, one at
        // Command3.
        dialogs.expect(c.message, MsgResult::OK).expect(c.message, MsgResult::OK);
        QTest::keyClick(w.valor, Qt::Key_Return);
        EXPECT_TRUE(w.valor->hasFocus()) << what;
        EXPECT_EQ(w.valor->text(), c.typed) << what;
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        processPendingEvents();
        dialogs.verifyDone();
        EXPECT_TRUE(w.valor->hasFocus()) << what;
        EXPECT_EQ(w.valor->selectedText(), c.typed) << what;  // typing replaces it
        EXPECT_EQ(w.grid->rowCount(), 1) << what;             // no line, only the empty row
        // Cancel and clear both boxes so the next case starts from an empty entry.
        QTest::mouseClick(w.Command1, Qt::LeftButton);        // "&Cancelar"
        w.qua->clear();
        w.valor->clear();
    }
}

TEST_F(StockWindowsTest, GoodsInBookedEntryCorrectedInPlace) {
    addItem("LEITE", "UNIDADE", 1);
    ENTRADAS &w = opened(forms().form<ENTRADAS>());
    w.choose(0);
    w.qua->setText("2");
    // With the price box left empty, the line carries R$ 0,00.
    QTest::mouseClick(w.Command3, Qt::LeftButton);  // the price box never touched
    ASSERT_EQ(w.grid->rowCount(), 2);
    EXPECT_EQ(w.grid->item(0, 3)->text(), "R$ 0,00");
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    w.choose(0);
    ASSERT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(w.DBGrid2->item(0, 3)->text(), "R$ 0,00");

    // F2 opens an editor on the chosen cell; the focused widget must be a line edit, its text is
    // selected so typing replaces it, Return commits, and pending events let the save run.
    const auto typeInto = [&](int column, const QString &text) {
        w.DBGrid2->setFocus();
        w.DBGrid2->setCurrentCell(0, column);
        QTest::keyClick(w.DBGrid2, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(w.focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        processPendingEvents();
    };
    typeInto(3, "12,5");
    EXPECT_EQ(w.DBGrid2->item(0, 3)->text(), "R$ 12,50");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT valor FROM entradas").toDouble(), 12.5);
    // The date is typed as day/month/year and stored as year-month-day.
    typeInto(2, "08/03/2024");
    EXPECT_EQ(db().scalar("SELECT data FROM entradas").toString(), "2024-03-08");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Valor inválido em \"Valor\"", MsgResult::OK);
        // A price that does not parse is refused with a message; the cell and the stored value
        // keep 12.5.
        typeInto(3, "doze");
    }
    EXPECT_EQ(w.DBGrid2->item(0, 3)->text(), "R$ 12,50");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT valor FROM entradas").toDouble(), 12.5);
    // Corrections never touch the stock, which stays at 1 + 2 = 3, and no second entry is created.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT quantidade FROM estoque").toDouble(), 3);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM entradas").toInt(), 1);
}
