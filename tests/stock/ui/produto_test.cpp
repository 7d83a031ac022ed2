/*
 * Drives the produto window through real key presses and clicks against a test database, checking
 * its product list, its browse and edit states, what it stores and the product list it publishes.
 * The fixture shows a plain widget as the console, and the tests expect that widget to be disabled
 * while the window is up and enabled again when it leaves. product() inserts rows, opened()
 * fetches the form from forms() and shows it from the menu, and listed() reads the names back from
 * the grid. TearDown unloads every form before the base teardown, so each test starts with a
 * freshly built window.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "orders/orders_fixture.h"
#include "platform/ui/forms.h"
#include "state/ui/openers.h"
#include "stock/ui/produto.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
class ProdutoTest : public OrdersTest {
  protected:
    void SetUp() override {
        OrdersTest::SetUp();
        // Shown so the tests can watch the console lose its enabled state while the product window
        // is open and get it back after Sair or the close box.
        consoleWindow.show();
    }
    void TearDown() override {
        // Forms are unloaded and pending deletions flushed before the database fixture goes, so no
        // window from one test carries into the next.
        forms().unloadAll();
        flushDeletes();
        OrdersTest::TearDown();
    }
    // Every product is put in group BEBIDA with opcao 0, and number goes into bac1. The first test
    // shows a new product taking the next bac1 (3 after 1 and 2), and the list following bac1
    // order once Novo has been pressed.
    static void product(const QString &name, int number, double price = 5) {
        ASSERT_TRUE(
            exec("INSERT INTO produtos (produto, bac1, \"valor venda\", grupo, opcao) "
                 "VALUES (?, ?, ?, 'BEBIDA', 0)",
                 {name, number, price}));
    }
    // forms() hands back one instance per form type, and the first test expects the same object
    // again after Sair, so reopening does not build a new window.
    produto &opened() {
        produto &w = forms().form<produto>();
        showFromMenu(&consoleWindow, &w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
        return w;
    }
    static QStringList listed(const produto &w) {
        QStringList names;
        // Column 1 holds the product name; every row up to rowCount must have an item there.
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r) names.append(w.DBGrid1->item(r, 1)->text());
        return names;
    }
    QWidget consoleWindow;
};
}  // namespace

// A full keyboard pass: open, Novo, type name and price, pick the group, Salvar, then Sair and
// reopen.
TEST_F(ProdutoTest, NewProductByKeysIsStoredAndSairGivesTheConsoleBack) {
    product("SUCO", 1);
    product("AGUA", 2);
    produto &w = opened();
    EXPECT_FALSE(consoleWindow.isEnabled());
    // On opening, the list is ordered by name (AGUA before SUCO), the first row is current and its
    // price is formatted with the currency and a decimal comma.
    EXPECT_EQ(listed(w), (QStringList{"AGUA", "SUCO"}));
    EXPECT_EQ(w.cliente->text(), "AGUA");
    EXPECT_EQ(w.vlrvenda->text(), "R$5,00");
    EXPECT_FALSE(w.salvar->isEnabled());
    // The groups a new database comes with, by name.
    EXPECT_EQ(w.Combo1->count(), 5);
    EXPECT_EQ(w.Combo1->itemText(0), "ACESSORIOS");

    w.novo->setFocus();
    // Space on a focused button presses it, which keeps the whole pass on the keyboard.
    QTest::keyClick(w.novo, Qt::Key_Space);
    EXPECT_TRUE(w.cliente->hasFocus());
    EXPECT_EQ(w.sair->text(), "Cancelar");
    EXPECT_FALSE(w.novo->isEnabled());
    EXPECT_FALSE(w.DBGrid1->isEnabled());
    EXPECT_EQ(listed(w), (QStringList{"SUCO", "AGUA"}));  // code order from the first Novo
    QTest::keyClicks(w.cliente, "coca");
    // Typed letters are upper-cased as they go in.
    EXPECT_EQ(w.cliente->text(), "COCA");
    // The box with the focus is painted with this background, and leaving it restores the usual
    // one (checked on vlrvenda below).
    EXPECT_EQ(w.cliente->palette().color(QPalette::Base), QColor(255, 255, 128));
    QTest::keyClick(w.cliente, Qt::Key_Tab);
    EXPECT_TRUE(w.vlrvenda->hasFocus());
    QTest::keyClicks(w.vlrvenda, "6,5");
    QTest::keyClick(w.vlrvenda, Qt::Key_Tab);
    // Leaving the price box formats "6,5" as R$6,50.
    EXPECT_EQ(w.vlrvenda->text(), "R$6,50");
    EXPECT_NE(w.vlrvenda->palette().color(QPalette::Base), QColor(255, 255, 128));
    // Typing into the editable group box selects the item whose name matches, whatever the case.
    QTest::keyClicks(w.Combo1, "bebida");
    EXPECT_EQ(w.Combo1->currentText(), "BEBIDA");
    QTest::keyClick(w.Combo1, Qt::Key_Tab);
    w.salvar->setFocus();
    QTest::keyClick(w.salvar, Qt::Key_Space);

    EXPECT_EQ(w.sair->text(), "Sair");
    EXPECT_EQ(listed(w), (QStringList{"SUCO", "AGUA", "COCA"}));
    // COCA gets bac1 3, one past the highest existing number, and the default opcao 0.
    EXPECT_EQ(db().scalar("SELECT bac1 FROM produtos WHERE produto = 'COCA'").toInt(), 3);
    EXPECT_EQ(db().scalar("SELECT opcao FROM produtos WHERE produto = 'COCA'").toInt(), 0);
    // The published list is name;price;group for each product in bac1 order, prices with a decimal
    // comma and the whole list wrapped in parentheses.
    EXPECT_EQ(serverLists().replies().productList, "(;SUCO;5,00;BEBIDA;AGUA;5,00;BEBIDA;COCA;6,50;BEBIDA;)");

    // Sair in browse only hides the window; the console gets its enabled state back.
    QTest::mouseClick(w.sair, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(consoleWindow.isEnabled());
    produto &again = opened();  // the same window, still in code order
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(listed(w), (QStringList{"SUCO", "AGUA", "COCA"}));
}

// A crew percentage the box refuses is told when the box is left for another box, keeping the
// text and the focus, and again at Salvar, which stores nothing and gives the box the focus.
TEST_F(ProdutoTest, ARefusedCrewPercentageIsToldWhereItIsTypedAndAtSalvar) {
    product("SUCO", 1);
    produto &w = opened();
    const QString invalid = "Valor inválido em \"Porcentagem paga à tripulação\"";
    // Three malformed values share one message; the over-limit value has its own, which names the
    // maximum.
    const struct {
        QString typed, message;
    } cases[] = {
        {"-5", invalid},
        {"50.00", invalid},
        {"50 reais", invalid},
        {"99999999999999", "Porcentagem paga à tripulação acima do limite (no máximo 100 %)"},
    };
    for (const auto &c : cases) {
        const std::string what = c.typed.toStdString();
        // Each pass enters edit with Modificar and ends with the cancel, so every case starts in
        // the same state.
        QTest::mouseClick(w.modificar, Qt::LeftButton);
        w.Text6->setFocus();
        QTest::keyClicks(w.Text6, c.typed);
        // The scripted dialogs answer the expected messages in the order given, and verifyDone
        // checks both were shown.
        ScriptedDialogs dialogs;
        dialogs.expect(c.message, MsgResult::OK);
        // Moving the focus with a tab reason stands for leaving the box; pending events are
        // processed so the check and its message run before the asserts.
        w.obs->setFocus(Qt::TabFocusReason);
        processPendingEvents();
        EXPECT_TRUE(w.Text6->hasFocus()) << what;
        dialogs.expect(c.message, MsgResult::OK);
        QTest::mouseClick(w.salvar, Qt::LeftButton);
        dialogs.verifyDone();
        EXPECT_TRUE(w.Text6->hasFocus()) << what;
        EXPECT_EQ(w.Text6->selectedText(), c.typed) << what;  // typing replaces it
        EXPECT_EQ(w.sair->text(), "Cancelar") << what;
        // bac2 of the only product stays NULL, so a refused percentage is never written.
        EXPECT_TRUE(db().scalar("SELECT bac2 FROM produtos").isNull()) << what;
        QTest::mouseClick(w.sair, Qt::LeftButton);  // the cancel
    }
}

TEST_F(ProdutoTest, SearchEditAndTheOptionListFromTheEditor) {
    // All three products share number 1; the list order here is by name: ACAI, COCA, COCADA.
    for (const char *n : {"ACAI", "COCA", "COCADA"}) product(n, 1);
    QString offered = "4";
    // The option picker is replaced by a lambda, so Command4 gets "4" without showing another
    // window.
    openers().sabores = [&]() -> std::optional<QString> { return offered; };
    produto &w = opened();
    // Search upper-cases the text and makes current the first name starting with it: "CO" lands on
    // COCA, row 1.
    QTest::keyClicks(w.Text1, "co");
    EXPECT_EQ(w.Text1->text(), "CO");
    EXPECT_EQ(w.cliente->text(), "COCA");
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
    // "COZZ" matches nothing, so there is no current product and Modificar is off.
    QTest::keyClicks(w.Text1, "ZZ");
    EXPECT_FALSE(w.modificar->isEnabled());
    w.Text1->clear();
    // An empty search goes back to the first row.
    EXPECT_EQ(w.cliente->text(), "ACAI");

    QTest::mouseClick(w.modificar, Qt::LeftButton);
    EXPECT_TRUE(w.vlrvenda->hasFocus());
    // In edit the price box holds the bare number, without the currency text shown in browse.
    EXPECT_EQ(w.vlrvenda->text(), "5");
    EXPECT_FALSE(w.cliente->isEnabled());
    EXPECT_TRUE(w.apagar->isEnabled());
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    EXPECT_EQ(w.Combo2->currentText(), "4");
    w.close();  // the close box does nothing while editing
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.salvar, Qt::LeftButton);
    // The option chosen through Command4 is stored in opcao when Salvar succeeds.
    EXPECT_EQ(db().scalar("SELECT opcao FROM produtos WHERE produto = 'ACAI'").toInt(), 4);

    QTest::mouseClick(w.modificar, Qt::LeftButton);
    w.vlrvenda->setText("abc");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Preço inválido", MsgResult::OK);
        // A price that does not parse is refused with a message; the window stays in edit and
        // keeps the typed text.
        QTest::mouseClick(w.salvar, Qt::LeftButton);
    }
    EXPECT_EQ(w.sair->text(), "Cancelar");
    EXPECT_EQ(w.vlrvenda->text(), "abc");
    QTest::mouseClick(w.sair, Qt::LeftButton);
    // The cancel reloads the stored price, shown formatted again.
    EXPECT_EQ(w.vlrvenda->text(), "R$5,00");
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(consoleWindow.isEnabled());
}
