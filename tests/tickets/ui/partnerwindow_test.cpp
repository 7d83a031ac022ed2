/*
 * Tests the partner register window, both as cliente, shown from a plain console widget, and as
 * the cliente2 quick register reached through open, against a live database with a fixed clock.
 * The cliente tests check typing rules: text is upper-cased, phone boxes are masked and the home
 * city is filled in. They also check commission validation at Enter and at Salvar, renaming a
 * partner's tickets, search filtering and the printed report. Further tests cover the quick
 * register handing a partner back and activation keeping a partner being typed. Every test opens
 * the register through opened(), except the quick-register one, and TearDown unloads all forms and
 * flushes deferred deletes.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "platform/clock.h"
#include "platform/ui/forms.h"
#include "support/live_db.h"
#include "support/recording_viewer.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "support/wait.h"
#include "tickets/ui/partnerwindow.h"

namespace {
class PartnerWindowTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        // A fixed clock keeps anything the window reads from the clock the same on every run.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        // The console must be shown: the tests check that opening the register disables it and
        // that leaving enables it again.
        consoleWindow.show();
    }
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        LiveDbTest::TearDown();
    }
    static void addPartner(const QString &nome, int comissao = 10) {
        // Every partner gets the city ITAJAI. An ASSERT in this void helper only returns from the
        // helper, so the test goes on after a failed insert.
        ASSERT_TRUE(db().exec("INSERT INTO clientes (Nome, Cidade, comissao) VALUES (?, 'ITAJAI', ?)",
                              {nome, comissao}));
    }
    // The register seen through its base: the name box shares its name with the window class.
    PartnerWindow &opened() {
        PartnerWindow &w = forms().form<cliente>();
        showFromMenu(&consoleWindow, &w);
        // EXPECT rather than ASSERT, so the window is returned even if it did not become active
        // within kMustHappenMs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
        return w;
    }
    // Tab moves the focus to the next box in the window's tab order, which runs any leave handling
    // of the box.
    static void tabFrom(QWidget *w) { QTest::keyClick(w, Qt::Key_Tab); }
    std::unique_ptr<FixedClock> clock;
    QWidget consoleWindow;
};
}  // namespace

TEST_F(PartnerWindowTest, NewPartnerFromTheConsoleTypedInUpperCaseWithTheHomeAddress) {
    // With a single stored partner, the browse view opens on MARINA.
    addPartner("MARINA");
    PartnerWindow &w = opened();
    EXPECT_FALSE(consoleWindow.isEnabled());
    EXPECT_EQ(w.cliente->text(), "MARINA");
    EXPECT_FALSE(w.cliente->isEnabled());
    EXPECT_EQ(w.sair->text(), "&Sair");
    EXPECT_FALSE(w.Salvar->isEnabled());

    // novo switches to new mode: the exit button becomes "&Cancelar", the list is locked, and the
    // name box is cleared and focused.
    QTest::mouseClick(w.novo, Qt::LeftButton);
    EXPECT_EQ(w.sair->text(), "&Cancelar");
    EXPECT_FALSE(w.DBGrid1->isEnabled());
    EXPECT_TRUE(w.cliente->hasFocus());
    EXPECT_EQ(w.cliente->text(), "");
    QTest::keyClicks(w.cliente, "jo");
    // A non-ASCII letter is sent as a key event carrying its text, to check that it is upper-cased
    // too (ã becomes Ã).
    QTest::sendKeyEvent(QTest::Click, w.cliente, Qt::Key_unknown, QStringLiteral("ã"), Qt::NoModifier);
    QTest::keyClicks(w.cliente, "o da praia");
    EXPECT_EQ(w.cliente->text(), "JOÃO DA PRAIA");
    tabFrom(w.cliente);
    tabFrom(w.endereco);  // into the city: the home city
    EXPECT_EQ(w.cidade->text(), Partners::kHomeCity);
    // The city filled in by default is shown with a yellow base colour.
    EXPECT_EQ(w.cidade->palette().color(QPalette::Base), QColor(255, 255, 128));
    QTest::keyClicks(w.email, "joao@praia.com");
    EXPECT_EQ(w.email->text(), "JOAO@PRAIA.COM");
    w.telefone->setFocus();
    // The cursor goes to the start of the masked phone box, so ten digits give "(48) 3333-4444".
    w.telefone->home(false);
    QTest::keyClicks(w.telefone, "4833334444");
    tabFrom(w.telefone);
    EXPECT_EQ(w.telefone->text(), "(48) 3333-4444");
    // A mobile's eleven digits are all kept.
    w.celular->setFocus();
    // The trailing x is not taken by the mask, and the eleven digits give "(24) 99988-7766".
    QTest::keyClicks(w.celular, "24999887766x");
    // The focus is moved away before the mobile box's text is read.
    w.email->setFocus();
    EXPECT_EQ(w.celular->text(), "(24) 99988-7766");
    QTest::keyClicks(w.id, "15");
    w.paga->setChecked(true);
    QTest::mouseClick(w.Salvar, Qt::LeftButton);

    // After Salvar the register is back in browse: the name box is locked and the list holds both
    // partners.
    EXPECT_EQ(w.sair->text(), "Sair");
    EXPECT_FALSE(w.cliente->isEnabled());
    EXPECT_EQ(w.cliente->text(), "JOÃO DA PRAIA");  // first in name order
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    // QList::value(0) gives a default Partner if the list is empty, so an empty result fails on
    // the fields instead of crashing.
    const Partner p = Partners::all(db()).value(0);
    EXPECT_EQ(p.cidade, Partners::kHomeCity);
    EXPECT_EQ(p.estado, Partners::kHomeState);
    EXPECT_EQ(p.telefone, "(48) 3333-4444");
    EXPECT_EQ(p.celular, "(24) 99988-7766");
    EXPECT_EQ(p.cep, "");  // nothing typed into a masked box stores nothing
    EXPECT_EQ(p.comissao.toDouble(), 15);
    EXPECT_TRUE(p.paga);

    QTest::keyClick(w.DBGrid1, Qt::Key_Escape);  // browse: Esc closes
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(consoleWindow.isEnabled());
    EXPECT_TRUE(forms().isLoaded<cliente>());  // only hidden
}

// A commission the box refuses is told at Enter, keeping the text and the focus, and again at
// Salvar, which stores nothing, stays in the edit and gives the commission the focus.
TEST_F(PartnerWindowTest, ARefusedCommissionIsToldWhereItIsTypedAndAtSalvar) {
    addPartner("MARINA", 10);
    PartnerWindow &w = opened();
    const QString invalid = "Valor inválido em \"Comissão\"";
    // Each case holds the typed text and the one message expected both at Enter and at Salvar.
    // Only the 14-digit value gets the limit message.
    const struct {
        QString typed, message;
    } cases[] = {
        {"-5", invalid},
        {"50.00", invalid},
        {"50 reais", invalid},
        {"99999999999999", "Comissão acima do limite (no máximo 100 %)"},
    };
    for (const auto &c : cases) {
        const std::string what = c.typed.toStdString();
        // modificar is pressed in every round, because the cancel at the end of the round returns
        // to browse.
        QTest::mouseClick(w.modificar, Qt::LeftButton);
        w.id->setFocus();
        // Selecting all first makes the typed text replace the stored 10.
        w.id->selectAll();
        QTest::keyClicks(w.id, c.typed);
        ScriptedDialogs dialogs;
        dialogs.expect(c.message, MsgResult::OK);
        // The first expected message comes at Enter, and the focus must stay on the commission box
        // afterwards.
        QTest::keyClick(w.id, Qt::Key_Return);
        EXPECT_TRUE(w.id->hasFocus()) << what;
        // A second copy of the message is queued for Salvar, and verifyDone confirms that both
        // were shown.
        dialogs.expect(c.message, MsgResult::OK);
        QTest::mouseClick(w.Salvar, Qt::LeftButton);
        dialogs.verifyDone();
        EXPECT_TRUE(w.id->hasFocus()) << what;
        EXPECT_EQ(w.id->selectedText(), c.typed) << what;  // typing replaces it
        EXPECT_EQ(w.sair->text(), "&Cancelar") << what;
        // The refused commission was never stored: the first partner still has 10.
        EXPECT_EQ(Partners::all(db()).value(0).comissao.toDouble(), 10) << what;
        QTest::mouseClick(w.sair, Qt::LeftButton);  // the cancel
    }
}

TEST_F(PartnerWindowTest, ModifyRenamesTheTicketsAndEscCancelsAnEdit) {
    addPartner("ANA");
    addPartner("BIA");
    ASSERT_TRUE(db().exec("INSERT INTO passagens (agente, comanda) VALUES ('BIA', 5)"));
    PartnerWindow &w = opened();
    // The search box upper-cases what is typed, and "B" moves the register to BIA.
    QTest::keyClicks(w.Text1, "b");
    EXPECT_EQ(w.Text1->text(), "B");
    EXPECT_EQ(w.cliente->text(), "BIA");
    QTest::mouseClick(w.modificar, Qt::LeftButton);
    // In edit mode, apagar becomes available.
    EXPECT_TRUE(w.apagar->isEnabled());
    EXPECT_EQ(w.cidade->text(), "ITAJAI");
    tabFrom(w.cliente);
    tabFrom(w.endereco);
    EXPECT_EQ(w.cidade->text(), "ITAJAI");  // a stored partner keeps its city
    w.cliente->selectAll();
    QTest::keyClicks(w.cliente, "bia tur");
    // Esc during an edit puts the stored name back and returns to browse, and the window stays
    // open.
    QTest::keyClick(w.cliente, Qt::Key_Escape);
    EXPECT_EQ(w.cliente->text(), "BIA");
    EXPECT_EQ(w.sair->text(), "Sair");
    EXPECT_TRUE(w.isVisible());

    QTest::mouseClick(w.modificar, Qt::LeftButton);
    w.cliente->selectAll();
    QTest::keyClicks(w.cliente, "bia tur");
    QTest::mouseClick(w.Salvar, Qt::LeftButton);
    // Saving the new name also rewrites the agent of BIA's ticket in passagens.
    EXPECT_EQ(db().scalar("SELECT agente FROM passagens").toString(), "BIA TUR");
    // After saving, the register goes back to the first partner in name order, ANA.
    EXPECT_EQ(w.cliente->text(), "ANA");
}

TEST_F(PartnerWindowTest, ASearchWithoutMatchHidesTheListAndTheArrowKeysReachIt) {
    addPartner("ANA");
    addPartner("MARINA");
    PartnerWindow &w = opened();
    // "MAR" matches MARINA, the second row in name order (ANA, MARINA), so row 1 is current.
    QTest::keyClicks(w.Text1, "MAR");
    EXPECT_TRUE(w.DBGrid1->isVisible());
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
    // Down in the search box hands the focus to the list.
    QTest::keyClick(w.Text1, Qt::Key_Down);
    EXPECT_TRUE(w.DBGrid1->hasFocus());
    // "MARX" matches nothing, so the list is hidden. Clearing the search shows it again and the
    // register starts from ANA.
    QTest::keyClicks(w.Text1, "X");
    EXPECT_FALSE(w.DBGrid1->isVisible());
    w.Text1->clear();
    EXPECT_TRUE(w.DBGrid1->isVisible());
    EXPECT_EQ(w.cliente->text(), "ANA");

    // The close box in new cancels and keeps the window.
    QTest::mouseClick(w.novo, Qt::LeftButton);
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.sair->text(), "Sair");
    // RecordingViewer keeps what Command1 shows, and the report holds a line for the current
    // partner, ANA.
    RecordingViewer viewer;
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_TRUE(viewer.shown[0].lines.contains("Cliente           : ANA"));
}

TEST_F(PartnerWindowTest, TheQuickRegisterStartsWithTheDesksTextAndHandsThePartnerBack) {
    addPartner("ANA");
    // The timer is set before open, which runs the register in its own event loop until Salvar or
    // leaving. The checks run inside that loop.
    QTimer::singleShot(0, [] {
        PartnerWindow &w = forms().form<cliente2>();
        EXPECT_EQ(w.cliente->text(), "POUSADA NOVA");
        EXPECT_FALSE(w.novo->isEnabled());
        EXPECT_FALSE(w.paga->isVisible());
        // "__" is the empty input mask of the commission box.
        EXPECT_EQ(w.id->displayText(), "__");
        w.id->setFocus();
        w.id->home(false);
        QTest::keyClicks(w.id, "7");
        QTest::mouseClick(w.Salvar, Qt::LeftButton);
    });
    // The text given to open is upper-cased into the register's name box, and the partner saved
    // there is returned.
    std::optional<QuickPartner> got = cliente2::open("POUSADA NOVA");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, "POUSADA NOVA");
    EXPECT_EQ(got->commission, "7");
    // The new partner is stored after ANA in stored order.
    EXPECT_EQ(Partners::namesInStoredOrder(db()), QStringList({"ANA", "POUSADA NOVA"}));

    // Again: a new partner each time; an empty commission is 0; leaving hands nothing back.
    QTimer::singleShot(0, [] {
        PartnerWindow &w = forms().form<cliente2>();
        EXPECT_EQ(w.id->displayText(), "__");
        QTest::mouseClick(w.Salvar, Qt::LeftButton);
    });
    got = cliente2::open("OUTRA");
    ASSERT_TRUE(got);
    // Saving with the commission box left empty hands back "0".
    EXPECT_EQ(got->commission, "0");
    QTimer::singleShot(0, [] {
        PartnerWindow &w = forms().form<cliente2>();
        QTest::mouseClick(w.sair, Qt::LeftButton);  // cancels the new partner
        QTest::mouseClick(w.sair, Qt::LeftButton);  // leaves
    });
    // Leaving without saving hands back an empty optional. clientes then holds ANA, POUSADA NOVA
    // and OUTRA, and TERCEIRA is not stored.
    EXPECT_FALSE(cliente2::open("TERCEIRA"));
    EXPECT_EQ(count("clientes"), 3);
}

// The register becomes active again (after another of our windows) while a partner is being typed:
// the new or edited partner stays as typed, and only in browse is the list read again.
TEST_F(PartnerWindowTest, ActivationKeepsAPartnerBeingTyped) {
    addPartner("MARINA");
    PartnerWindow &w = opened();
    QTest::mouseClick(w.novo, Qt::LeftButton);
    QTest::keyClicks(w.cliente, "agencia teste");
    QTest::keyClicks(w.endereco, "rua z");
    // Emitting activated directly stands for the register becoming active again.
    emit forms().activated(&w);
    EXPECT_EQ(w.model().state(), PartnerRegister::State::New);
    EXPECT_EQ(w.cliente->text(), "AGENCIA TESTE");
    EXPECT_EQ(w.endereco->text(), "RUA Z");
    EXPECT_EQ(w.sair->text(), "&Cancelar");
    EXPECT_TRUE(w.Salvar->isEnabled());
    QTest::mouseClick(w.Salvar, Qt::LeftButton);
    // The partner being typed was still saved after activation: MARINA plus AGENCIA TESTE.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM clientes").toInt(), 2);

    // Setting the search text moves the register to MARINA before modificar.
    w.Text1->setText("MAR");
    QTest::mouseClick(w.modificar, Qt::LeftButton);
    w.cliente->selectAll();
    QTest::keyClicks(w.cliente, "marina sol");
    emit forms().activated(&w);
    EXPECT_EQ(w.model().state(), PartnerRegister::State::Edit);
    EXPECT_EQ(w.cliente->text(), "MARINA SOL");
    EXPECT_EQ(w.Text1->text(), "MAR");

    // In browse, activation reads the list again and starts from the first partner.
    QTest::mouseClick(w.sair, Qt::LeftButton);
    emit forms().activated(&w);
    EXPECT_EQ(w.Text1->text(), "");
    // In name order, AGENCIA TESTE now comes before MARINA.
    EXPECT_EQ(w.cliente->text(), "AGENCIA TESTE");
}
