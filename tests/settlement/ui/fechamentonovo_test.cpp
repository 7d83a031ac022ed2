/*
 * Drives the settlement screen fechamentonovo with real key presses and mouse clicks against a
 * seeded database, and checks what its grids, boxes and buttons show. Each test adds comandas and
 * consumption lines through the fixture, takes the form from forms() and activates it. It then
 * loads a comanda by typing its number in Text26 and pressing Enter. The fixture turns service and
 * per-head cover on before every test and unloads every form after it, so no window state carries
 * over to the next test.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "platform/ui/forms.h"
#include "settlement/settlement_fixture.h"
#include "settlement/ui/fechamentonovo.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"

namespace {
class FechamentonovoTest : public SettlementDbTest {
  protected:
    // The base setup runs before the settings are written into db(); ASSERT_TRUE stops the test
    // here if they cannot be stored, so no test runs with default settings.
    void SetUp() override {
        SettlementDbTest::SetUp();
        // Service on by default, cover charge 10 a head for full fares.
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::coverCharge, 10.0},
                                            {Barco::serviceSwitch, 1},
                                            {Barco::coverSwitch, 1},
                                            {Barco::coverChargedFor(PassengerKind::Adulto), 1}}));
    }
    // Forms are unloaded and their pending deletions flushed before the base teardown, so no
    // widget outlives the test's database.
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        SettlementDbTest::TearDown();
    }
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
};
}  // namespace

// Comanda 9 is closed, so the open list DBGrid1 has two rows and Label7 shows 2. Comanda 15 has a
// credit of 20, and its two PEIXE lines, 2 + 1, show in List1 as "03 PEIXE".
TEST_F(FechamentonovoTest, AComandaLoadsThroughTheKeysAndStaysLoadedWhateverTheListShows) {
    addTicket({.comanda = 7, .preco = 40, .adultos = 2, .passagens = "pago"});
    const qint64 key = addTicket({.comanda = 15, .preco = 50, .adultos = 3, .credito = 20});
    addTicket({.comanda = 9, .closed = true});
    addLine("15", "PEIXE", 2, 60.0);
    addLine("15", "PEIXE", 1, 30.0);

    fechamentonovo &w = forms().form<fechamentonovo>();
    ASSERT_TRUE(activate(&w));
    EXPECT_EQ(w.windowTitle(), "Fechamento");
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), "7");
    EXPECT_EQ(w.DBGrid1->horizontalHeaderItem(4)->text(), "Preço");
    EXPECT_EQ(w.DBGrid1->item(0, 4)->text(), "R$ 40,00");
    EXPECT_EQ(w.DBGrid1->item(1, 5)->text(), "3");
    EXPECT_EQ(w.DBGrid3->rowCount(), 1);
    EXPECT_EQ(w.Label7->text(), "2");
    EXPECT_EQ(w.Combo1->count(), 100);
    EXPECT_FALSE(w.Frame1->isEnabled());
    EXPECT_EQ(w.Command6->text(), "Sair");
    EXPECT_FALSE(w.Command7->isEnabled());  // "Fecha Comanda" waits for the payment dialog
    EXPECT_EQ(QApplication::focusWidget(), w.Text26);

    // Arrows move the list, letters and signs never reach the box, Enter loads.
    QTest::keyClick(w.Text26, Qt::Key_Down);
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
    // Letters, the comma and the minus are dropped, so only the digits 1 and 5 reach the search
    // box.
    QTest::keyClicks(w.Text26, "1a,5-");
    EXPECT_EQ(w.Text26->text(), "15");
    enter(w.Text26);
    ASSERT_TRUE(w.model().isLoaded());
    EXPECT_FALSE(w.Text26->isEnabled());
    EXPECT_TRUE(w.Frame1->isEnabled());
    EXPECT_EQ(w.Frame1->palette().color(QPalette::Window), QColor(255, 0, 255));
    EXPECT_EQ(w.Command6->text(), "Cancela");
    EXPECT_TRUE(w.Command8->isEnabled());
    EXPECT_EQ(w.Text15->text(), "R$ 90,00");
    EXPECT_EQ(w.Text7->text(), "R$ 9,00");
    EXPECT_EQ(w.Text8->text(), "R$ 30,00");
    EXPECT_EQ(w.Combo1->currentText(), "3");
    // Worked totals for comanda 15: consumption 60 + 30 = 90, service 9, cover 10 × 3 adults = 30
    // and fare 50 give 90 + 9 + 30 + 50 = 179. The credit of 20 leaves 159 to receive.
    EXPECT_EQ(w.Text23->text(), "R$ 179,00");
    EXPECT_EQ(w.Text22->text(), "R$ 20,00");
    EXPECT_EQ(w.Text9->text(), "R$ 159,00");
    EXPECT_EQ(w.Label6->text(), "Total a Receber ");
    EXPECT_FALSE(w.Label16->isVisible());
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.List1->item(0)->text(), "03 PEIXE");
    EXPECT_EQ(w.DBGrid2->rowCount(), 2);

    // A click in the open list moves its row, not the comanda on the screen.
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                      w.DBGrid1->visualItemRect(w.DBGrid1->item(0, 0)).center());
    EXPECT_EQ(w.DBGrid1->currentRow(), 0);
    // The loaded comanda is still 15, even though the list now points at row 0, comanda 7.
    EXPECT_EQ(w.model().loaded()->ticket.key, key);

    // The switches, the head count and a typed amount.
    QTest::mouseClick(w.Check1, Qt::LeftButton);
    // Turning service off drops its 9 from the total: 179 − 9 = 170.
    EXPECT_EQ(w.Text7->text(), "R$ 0,00");
    EXPECT_EQ(w.Text23->text(), "R$ 170,00");
    w.Combo1->lineEdit()->selectAll();
    QTest::keyClicks(w.Combo1->lineEdit(), "5");
    // Five heads at 10 make a cover of 50, which raises the total to 190 before the typed amount.
    EXPECT_EQ(w.Text8->text(), "R$ 50,00");
    w.Text20->setFocus();
    w.Text20->selectAll();
    QTest::keyClicks(w.Text20, "4,5");
    enter(w.Text20);
    EXPECT_EQ(w.Text20->text(), "R$ 4,50");
    // 190 + 4,50 = 194,50, and after the credit of 20 the amount to receive is 174,50.
    EXPECT_EQ(w.Text23->text(), "R$ 194,50");
    EXPECT_EQ(w.Text9->text(), "R$ 174,50");
    EXPECT_TRUE(w.Text23->isReadOnly());
    // Every amount box counts as it is left: the total never lags behind a typed consumption.
    w.Text15->setFocus();
    w.Text15->selectAll();
    QTest::keyClicks(w.Text15, "80");
    enter(w.Text15);
    EXPECT_EQ(w.Text15->text(), "R$ 80,00");
    // Consumption of 80 instead of 90 takes 10 off, giving 194,50 − 10 = 184,50; service is still
    // off.
    EXPECT_EQ(w.Text23->text(), "R$ 184,50");

    // "Cancela" abandons the comanda, "Sair" leaves.
    QTest::mouseClick(w.Command6, Qt::LeftButton);
    EXPECT_FALSE(w.model().isLoaded());
    EXPECT_FALSE(w.Frame1->isEnabled());
    EXPECT_EQ(w.Text15->text(), "R$ 0,00");
    EXPECT_EQ(w.Command6->text(), "Sair");
    EXPECT_TRUE(w.Text26->isEnabled());
    EXPECT_EQ(w.Text26->text(), "");
    // Cancela leaves the database as it was: both consumption lines remain, and only the already
    // closed comanda 9 has a nonzero cartao.
    EXPECT_EQ(count("consumo"), 2);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM passagens WHERE cartao <> 0").toInt(), 1);
    QTest::mouseClick(w.Command6, Qt::LeftButton);
    // With nothing loaded the button reads Sair again, and a second click unloads the form.
    EXPECT_FALSE(forms().isLoaded<fechamentonovo>());
}

// "07" is not matched to comanda 7. After the scripted message the search box is cleared, enabled
// and focused for the next try.
TEST_F(FechamentonovoTest, AnUnknownNumberIsToldAndTheSearchBoxIsReadyAgain) {
    addTicket({.comanda = 7, .preco = 40, .passagens = "pago"});
    fechamentonovo &w = forms().form<fechamentonovo>();
    ASSERT_TRUE(activate(&w));
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Comanda Inexistente", MsgResult::OK);
        QTest::keyClicks(w.Text26, "07");
        enter(w.Text26);
    }
    EXPECT_FALSE(w.model().isLoaded());
    EXPECT_TRUE(w.Text26->isEnabled());
    EXPECT_EQ(w.Text26->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), w.Text26);

    QTest::keyClicks(w.Text26, "7");
    enter(w.Text26);
    ASSERT_TRUE(w.model().isLoaded());
    // Comanda 7's passage was paid, so its fare shows in Text5 while the amount to receive in
    // Text9 stays at 0.
    EXPECT_TRUE(w.Label16->isVisible());  // "Pago"
    EXPECT_EQ(w.Text5->text(), "R$ 40,00");
    EXPECT_EQ(w.Text9->text(), "R$ 0,00");
}
