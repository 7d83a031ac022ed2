/*
 * Tests the sale desk (venda1) together with the partner quick register (cliente2) against the
 * desk test database. The first test types a ticket whose agent is not in the list, then fills the
 * quick register that opens on Enter from a zero-delay timer. The name and commission typed there
 * come back into the desk and into the clientes table. The second test replaces the Senhaticket
 * opener to count its calls, and checks that deleting a ticket leaves the desk idle. TearDown
 * unloads every form and runs deferred deletes before the database fixture's own teardown.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "platform/ui/forms.h"
#include "state/ui/openers.h"
#include "support/ui/windows.h"
#include "tickets/desk_fixture.h"
#include "tickets/ui/partnerwindow.h"
#include "tickets/ui/venda1.h"

namespace {
class DeskPartnerTest : public DeskDbTest {
  protected:
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        DeskDbTest::TearDown();
    }
};
}  // namespace

TEST_F(DeskPartnerTest, AnUnknownAgentIsRegisteredInTheQuickRegisterAndHandedBackToTheDesk) {
    saleDates().venda1 = today();
    venda1 &w = forms().form<venda1>();
    ASSERT_TRUE(activate(&w));
    ScriptedDialogs dialogs;
    // The comanda box is answered with 12, and the message about an unknown partner is answered
    // with OK.
    dialogs.expectInput("Comanda", "12");
    dialogs.expect("  Cliente nao encontrado. Cadastre primeiro o parceiro ! ", MsgResult::OK);
    w.Command4->setFocus();
    QTest::keyClick(w.Command4, Qt::Key_F1);
    QTest::keyClicks(w.Text2, "joao");
    QTest::keyClick(w.Text2, Qt::Key_Return);
    QTest::keyClicks(w.Text1, "345");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.Combo1);
    // Selecting the whole text first makes the typed name replace the preselected agent instead of
    // being appended to it.
    w.Combo1->lineEdit()->selectAll();
    QTest::keyClicks(w.Combo1, "pousada nova");

    bool shown = false;
    // The register opens inside the Enter below and runs its own event loop, and this zero-delay
    // timer fires in that loop. That is why shown is already true when the key click returns.
    QTimer::singleShot(0, [&] {
        PartnerWindow &quick = forms().form<cliente2>();
        shown = quick.isVisible();
        EXPECT_EQ(quick.cliente->text(), "POUSADA NOVA");
        quick.id->setFocus();
        // The cursor goes to the start of the masked commission box so the two digits fill it from
        // the left.
        quick.id->home(false);
        QTest::keyClicks(quick.id, "15");
        QTest::mouseClick(quick.Salvar, Qt::LeftButton);
    });
    QTest::keyClick(w.Combo1, Qt::Key_Return);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(forms().form<cliente2>().isVisible());
    EXPECT_EQ(w.Combo1->currentText(), "POUSADA NOVA");
    // The commission comes back as text from the register's id box, so here it is "15".
    EXPECT_EQ(w.model().fields().commission, "15");
    EXPECT_NE(w.Combo1->findText("POUSADA NOVA"), -1);
    EXPECT_EQ(db().scalar("SELECT comissao FROM clientes WHERE Nome = 'POUSADA NOVA'").toInt(), 15);
}

TEST_F(DeskPartnerTest, ApagaTicketAsksThePromptAndLeavesTheDeskIdle) {
    addTicket({.comanda = 12, .ticket = 70});
    addTicket({.comanda = 13, .ticket = 71});
    saleDates().venda1 = today();
    const auto saved = openers().Senhaticket;
    int asked = 0;
    // The replacement answers GERENTE and counts each call. The original is put back before the
    // checks below.
    openers().Senhaticket = [&] {
        ++asked;
        return QStringLiteral("GERENTE");
    };
    venda1 &w = forms().form<venda1>();
    ASSERT_TRUE(activate(&w));
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_FALSE(w.apaga->isEnabled());
    // Clicking the centre of row 0 selects comanda 12, and Command1 then enables apaga.
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                      w.DBGrid1->visualItemRect(w.DBGrid1->item(0, 0)).center());
    w.Command1->click();
    ASSERT_TRUE(w.apaga->isEnabled());
    {
        // These scripted dialogs only live for this block, and the delete confirmation is answered
        // with OK.
        ScriptedDialogs dialogs;
        dialogs.expect("DESEJA REALMENTE EXCLUIR ESTE TICKET ?", MsgResult::OK);
        w.apaga->click();
    }
    openers().Senhaticket = saved;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count("passagens"), 1);
    EXPECT_FALSE(w.apaga->isEnabled());
    EXPECT_FALSE(w.Frame1->isEnabled());
    EXPECT_TRUE(w.DBGrid1->isEnabled());
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    // Only comanda 13 is left, so the ticket removed was the selected one, comanda 12.
    EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), "13");
}
