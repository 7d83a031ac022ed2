#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "data/pdvdb.h"
#include "platform/clock.h"
#include "platform/ui/forms.h"
#include "settings/ui/acerto_data.h"
#include "settings/ui/autorizado.h"
#include "settings/ui/locais.h"
#include "settings/ui/sabores.h"
#include "settings/ui/textos.h"
#include "state/consolestate.h"
#include "support/scripted_dialogs.h"
#include "support/temp_root.h"

namespace {
class ToolWindowsTest : public TempRootTest {
  protected:
    // A failed open stops the test at once rather than letting every later query fail.
    void SetUp() override {
        TempRootTest::SetUp();
        ASSERT_TRUE(PdvDb::openLive().ok());
        consoleWindow.show();
    }
    // Forms are unloaded and their deferred deletes run before the database closes, so no window
    // is destroyed against a closed database; the console state is reset last so a crew or log
    // does not leak into the next test.
    void TearDown() override {
        forms().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PdvDb::closeLive();
        console().reset();
    }
    // List mouse events go to the viewport, so the point is the centre of the item's rectangle in
    // viewport coordinates.
    static void doubleClick(QListWidget *list, int row) {
        // A double click is a press and release, then the double-click event on the same item.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    const Database &db() { return PdvDb::live(); }
    QWidget consoleWindow;
};
}  // namespace

TEST_F(ToolWindowsTest, SaleDatesAlterarAndSair) {
    // Pins today to 9 March 2024, which is the value Command1 writes as the ticket date.
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
    ASSERT_TRUE(db().exec("INSERT INTO passagens (DataDoticket, data) VALUES ('01/03/2024', '2024-03-01')"));

    // The close box changes nothing and gives the console back.
    showFromMenu(&consoleWindow, &forms().form<acerto_data>());
    // The label shows the ticket's stored date as text.
    EXPECT_EQ(forms().form<acerto_data>().Label1->text(), "01/03/2024");
    forms().form<acerto_data>().close();
    EXPECT_TRUE(consoleWindow.isEnabled());
    EXPECT_EQ(db().scalar("SELECT data FROM passagens").toString(), "2024-03-01");

    // Deletes the closed form so the next form<acerto_data>() builds a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    showFromMenu(&consoleWindow, &forms().form<acerto_data>());
    QTest::mouseClick(forms().form<acerto_data>().Command1, Qt::LeftButton);
    EXPECT_FALSE(forms().isLoaded<acerto_data>());
    EXPECT_TRUE(consoleWindow.isEnabled());
    // Command1 rewrites the ticket date from the pinned clock (09/03/2024) and unloads the window.
    EXPECT_EQ(db().scalar("SELECT DataDoticket FROM passagens").toString(), "09/03/2024");
}

TEST_F(ToolWindowsTest, CrewWindowHandsTheCrewToTheConsole) {
    // Inserted out of order: the list shows them sorted, so row 0 is Ana and row 2 is Zeca.
    for (const char *name : {"Zeca", "Ana", "Bruno"})
        ASSERT_TRUE(db().exec("INSERT INTO usuarios (usuario, nivel) VALUES (?, 2)", {name}));
    autorizado &w = forms().form<autorizado>();
    w.show();
    ASSERT_EQ(w.List1->count(), 3);
    EXPECT_EQ(w.List1->item(0)->text(), "Ana");
    QTest::mouseClick(w.Command2, Qt::LeftButton);  // nothing selected: nothing moves
    EXPECT_EQ(w.List2->count(), 0);
    // A double click moves the entry across without pressing Command2.
    doubleClick(w.List1, 2);  // Zeca
    w.List1->setCurrentRow(0);
    QTest::mouseClick(w.Command2, Qt::LeftButton);  // Ana
    EXPECT_EQ(w.List2->item(0)->text(), "Ana");
    // Command5 gives List2 to the console as the crew and unloads the window.
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    EXPECT_EQ(console().crew(), QStringList({"Ana", "Zeca"}));
    EXPECT_FALSE(forms().isLoaded<autorizado>());
}

TEST_F(ToolWindowsTest, CrewMovesOnlyASelectedEntryAndOnlyVoltarHandsItOver) {
    for (const char *name : {"Ana", "Bruno"})
        ASSERT_TRUE(db().exec("INSERT INTO usuarios (usuario, nivel) VALUES (?, 2)", {name}));
    // A crew set beforehand shows whether closing without Command5 leaves it untouched.
    console().setCrew({"Carla"});
    autorizado &w = forms().form<autorizado>();
    w.show();
    // NoUpdate makes the row current without selecting it, so Command2 finds nothing to move.
    w.List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);  // current, not selected
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(w.List2->count(), 0);
    w.List1->setCurrentRow(1);
    QTest::mouseClick(w.Command2, Qt::LeftButton);  // Bruno
    w.List2->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // The same holds for Command3: a current but unselected row in List2 stays.
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    EXPECT_EQ(w.List2->count(), 1);
    w.close();
    EXPECT_FALSE(forms().isLoaded<autorizado>());
    EXPECT_EQ(console().crew(), QStringList({"Carla"}));
}

TEST_F(ToolWindowsTest, OptionListEditorFromTheConsoleAndFromTheProductWindow) {
    sabores &w = forms().form<sabores>();
    showFromMenu(&consoleWindow, &w);
    w.Combo2->setFocus();
    // One Down from the combo's start lands on "1".
    QTest::keyClick(w.Combo2, Qt::Key_Down);  // "1"
    EXPECT_EQ(w.Combo2->currentText(), "1");
    QTest::keyClicks(w.Text1, "UVA");
    QTest::mouseClick(w.incluir, Qt::LeftButton);
    QTest::keyClicks(w.Text1, "KIWI");
    QTest::mouseClick(w.incluir, Qt::LeftButton);
    EXPECT_EQ(w.Text1->text(), "");
    ASSERT_EQ(w.List_opcoes->count(), 2);
    // The newest entry is listed first, so KIWI is at row 0 and UVA at row 1.
    EXPECT_EQ(w.List_opcoes->item(0)->text(), "KIWI");
    {
        // The scope checks the confirmation was asked and answered Yes before the count is read.
        ScriptedDialogs dialogs;
        dialogs.expect("Excluir item ?", MsgResult::Yes);
        doubleClick(w.List_opcoes, 1);
    }
    ASSERT_EQ(w.List_opcoes->count(), 1);
    QTest::mouseClick(w.Salvar, Qt::LeftButton);  // opened from the console: only closes
    EXPECT_TRUE(consoleWindow.isEnabled());
    // Flushes the first window so the second one starts fresh.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QString productList = "0";
    sabores &fromProduct = forms().form<sabores>();
    // Setting handOverTo is what makes Salvar pass the chosen combo text on instead of only
    // closing.
    fromProduct.handOverTo = [&](const QString &list) { productList = list; };
    fromProduct.show();
    fromProduct.Combo2->setFocus();
    // Four Downs from a fresh combo reach "4".
    for (int i = 0; i < 4; ++i) QTest::keyClick(fromProduct.Combo2, Qt::Key_Down);
    QTest::mouseClick(fromProduct.Salvar, Qt::LeftButton);
    EXPECT_EQ(productList, "4");
}

TEST_F(ToolWindowsTest, PlacesShowAtOpeningAndAfterIncluir) {
    ASSERT_TRUE(db().exec("INSERT INTO locais (local) VALUES ('PROA')"));
    locais &w = forms().form<locais>();
    w.show();
    // The places window reuses the option-list layout but hides the combo.
    EXPECT_FALSE(w.Combo2->isVisible());
    ASSERT_EQ(w.List_opcoes->count(), 1);
    QTest::keyClicks(w.Text1, "CONVES");
    QTest::mouseClick(w.incluir, Qt::LeftButton);
    ASSERT_EQ(w.List_opcoes->count(), 2);
    EXPECT_EQ(w.List_opcoes->item(0)->text(), "CONVES");
    QTest::mouseClick(w.Salvar, Qt::LeftButton);
    EXPECT_FALSE(forms().isLoaded<locais>());
}

// A save that the database refuses is told, and the window keeps what was typed.
TEST_F(ToolWindowsTest, FailedSavesAreToldAndKeepWhatWasTyped) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
    // Each trigger aborts exactly the write one window makes: updates to barco and caixa, inserts
    // into locais.
    for (const char *table : {"barco", "caixa"})
        ASSERT_TRUE(
            db().exec(QString("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, "
                              "'refused'); END")
                          .arg(table)));
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER refuse_locais BEFORE INSERT ON locais BEGIN SELECT RAISE(ABORT, "
                  "'refused'); END"));
    ASSERT_TRUE(db().exec("INSERT INTO passagens (DataDoticket, data) VALUES ('01/03/2024', '2024-03-01')"));
    ASSERT_TRUE(db().exec("INSERT INTO caixa DEFAULT VALUES"));
    {
        Textos &w = forms().form<Textos>();
        w.show();
        QLineEdit *header = w.findChild<QLineEdit *>("Text1");
        header->setText("NOVO CABECALHO");
        ScriptedDialogs dialogs;
        dialogs.expect("Erro ao gravar os textos, nada foi alterado.", MsgResult::OK);
        // The click handler is called directly.
        w.Command1_Click();
        EXPECT_TRUE(forms().isLoaded<Textos>());
        EXPECT_EQ(header->text(), "NOVO CABECALHO");
    }
    {
        showFromMenu(&consoleWindow, &forms().form<acerto_data>());
        ScriptedDialogs dialogs;
        dialogs.expect("Erro ao acertar as datas, nada foi alterado.", MsgResult::OK);
        QTest::mouseClick(forms().form<acerto_data>().Command1, Qt::LeftButton);
        EXPECT_TRUE(forms().isLoaded<acerto_data>());
        // The failed correction leaves both the stored date and the window as they were.
        EXPECT_EQ(db().scalar("SELECT data FROM passagens").toString(), "2024-03-01");
    }
    {
        locais &w = forms().form<locais>();
        w.show();
        QTest::keyClicks(w.Text1, "CONVES");
        ScriptedDialogs dialogs;
        dialogs.expect("Erro ao incluir, nada foi gravado.", MsgResult::OK);
        QTest::mouseClick(w.incluir, Qt::LeftButton);
        EXPECT_EQ(w.Text1->text(), "CONVES");
        // Nothing reaches the list, and the typed text stays for another try.
        EXPECT_EQ(w.List_opcoes->count(), 0);
    }
}
