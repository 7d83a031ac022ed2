#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "platform/ui/forms.h"
#include "settlement/settlement_fixture.h"
#include "settlement/ui/PDVnovo.h"
#include "settlement/ui/fechamentonovo.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
class PDVnovoTest : public CloseDbTest {
  protected:
    void SetUp() override {
        CloseDbTest::SetUp();
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::serviceSwitch, 1}}));
    }
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        CloseDbTest::TearDown();
    }
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    static QWidget *focus() { return QApplication::focusWidget(); }
    // Runs `act` on the payment dialog once "Fecha Comanda" has shown it.
    static void whenShown(const std::function<void(PDVnovo &)> &act) {
        QTimer::singleShot(0, [act] {
            PDVnovo &d = forms().form<PDVnovo>();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d, kMustHappenMs));
            act(d);
        });
    }
    // The settlement screen with comanda `comanda` loaded through its search box.
    static fechamentonovo &screenWith(const char *comanda) {
        fechamentonovo &w = forms().form<fechamentonovo>();
        EXPECT_TRUE(activate(&w));
        QTest::keyClicks(w.Text26, comanda);
        enter(w.Text26);
        EXPECT_TRUE(w.model().isLoaded());
        return w;
    }
};
}  // namespace

TEST_F(PDVnovoTest, TheBoxesWorkByKeysAndGravaClosesTheComanda) {
    addTicket({.comanda = 123, .preco = 10, .passagens = "pago"});
    addLine("123", "PEIXE", 1, 25.0);
    PDVnovo &d = forms().form<PDVnovo>();
    d.setHandOver(handOver("123"));
    ASSERT_TRUE(activate(&d));
    EXPECT_EQ(d.total->text(), "Receber");
    EXPECT_EQ(d.LABELTOTAL->text(), "R$ 37,50");
    EXPECT_EQ(d.Label4->text(), "R$ 37,50");
    EXPECT_TRUE(d.Label13->isVisible());  // the passage was paid at the entrance
    EXPECT_EQ(focus(), d.Text1);

    // Letters and points never reach a box; Enter goes on to the next box and counts the amount.
    QTest::keyClicks(d.Text1, "2a0.");
    EXPECT_EQ(d.Text1->text(), "20");
    d.Text1->selectAll();
    d.Text1->insert("R$ 2a0,00x");  // a paste keeps what an amount is written with
    EXPECT_EQ(d.Text1->text(), "R$ 20,00");
    enter(d.Text1);
    EXPECT_EQ(focus(), d.Text2);
    EXPECT_EQ(d.Label5->text(), "R$ 20,00");
    EXPECT_EQ(d.Label6->text(), "FALTAM");
    EXPECT_EQ(d.Label4->text(), "-R$ 17,50");
    EXPECT_EQ(d.Label4->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Leaving a box writes it as currency; a click in another box selects its text.
    QTest::mouseClick(d.Text6, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.Text1->text(), "R$ 20,00");
    EXPECT_EQ(d.Text6->selectedText(), "R$ 0,00");
    QTest::keyClicks(d.Text6, "10");
    enter(d.Text6);
    EXPECT_EQ(focus(), d.Text7);
    // The fill key completes the payment and hands the focus to GRAVA; Enter there records.
    QTest::keyClick(d.Text7, Qt::Key_Asterisk);
    EXPECT_EQ(focus(), d.Command1);
    EXPECT_EQ(d.Text7->text(), "R$ 7,50");
    EXPECT_EQ(d.Label6->text(), "TROCO");
    EXPECT_EQ(d.Label5->text(), "R$ 37,50");
    EXPECT_EQ(d.Label4->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    ScriptedDialogs none;
    enter(d.Command1);
    EXPECT_EQ(d.outcome(), Payment::Outcome::Recorded);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(count("caixa"), 1);
    EXPECT_EQ(db().scalar("SELECT vale FROM caixa").toDouble(), 7.5);
}

// A comanda at its bound, with its service and passage, shows its amounts whole on the screen and in
// the payment, and closes.
TEST_F(PDVnovoTest, AComandaAtItsBoundShowsWholeAndCloses) {
    const qint64 key = addTicket({.comanda = 9, .preco = 80});
    addLine("9", "IATE", 1, 9999999.99);
    fechamentonovo &w = screenWith("9");
    const auto whole = [](const QWidget *box, const QString &text) {
        EXPECT_LE(box->fontMetrics().horizontalAdvance(text) + 8, box->width()) << text.toStdString();
    };
    EXPECT_EQ(w.Text9->text(), "R$ 11.000.079,99");
    whole(w.Text9, w.Text9->text());
    whenShown([&](PDVnovo &d) {
        EXPECT_EQ(d.LABELTOTAL->text(), "R$ 11.000.079,99");
        QTest::keyClick(d.Text1, Qt::Key_Asterisk);
        d.Text2->setFocus();
        EXPECT_EQ(d.Text1->text(), "R$ 11.000.079,99");
        whole(d.Text1, d.Text1->text());
        ScriptedDialogs none;
        enter(d.Command1);
    });
    QTest::mouseClick(w.Command7, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(closed(key));
    EXPECT_EQ(db().scalar("SELECT total FROM caixa").toDouble(), 11000079.99);
}

// An amount past the bound is told where it is typed, by Enter, Tab or a click on GRAVA: the box keeps
// it and the focus, nothing is counted or stored; the largest amounts show whole within a 1366 px
// screen.
TEST_F(PDVnovoTest, AnAmountPastTheBoundIsRefusedWhereItIsTyped) {
    addTicket({.comanda = 123, .preco = 10});
    addLine("123", "PEIXE", 1, 25.0);
    PDVnovo &d = forms().form<PDVnovo>();
    d.setHandOver(handOver("123"));
    ASSERT_TRUE(activate(&d));
    const QString beyond = "Valor fora do limite em \"DINHEIRO\" (no máximo R$ 99.999.999,99)";
    QTest::keyClicks(d.Text1, "999999999999");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(beyond, MsgResult::OK);
        enter(d.Text1);
    }
    EXPECT_EQ(focus(), d.Text1);
    EXPECT_EQ(d.Text1->selectedText(), "999999999999");
    EXPECT_EQ(d.Label4->text(), "R$ 37,50");
    EXPECT_EQ(d.Label5->text(), "R$ 0,00");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(beyond, MsgResult::OK);
        QTest::keyClick(d.Text1, Qt::Key_Tab);
        EXPECT_TRUE(waitUntil([&] { return dialogs.done() && focus() == d.Text1; }));
    }
    EXPECT_EQ(d.Text1->text(), "999999999999");
    EXPECT_EQ(d.Text2->text(), "");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(beyond, MsgResult::OK);
        QTest::mouseClick(d.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(focus(), d.Text1);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(count("caixa"), 0);

    // Mended, it counts; the change offered is the one shown.
    d.Text1->selectAll();
    QTest::keyClicks(d.Text1, "50");
    enter(d.Text1);
    EXPECT_EQ(focus(), d.Text2);
    EXPECT_EQ(d.Label6->text(), "TROCO");
    EXPECT_EQ(d.Label4->text(), "R$ 12,50");
    ScriptedDialogs dialogs;
    dialogs.expectInput("Valor do Troco ;", "12,50");
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.inputs().value(0).defaultText, "R$ 12,50");
    EXPECT_EQ(d.outcome(), Payment::Outcome::Recorded);
    EXPECT_EQ(db().scalar("SELECT dinheiro FROM caixa").toDouble(), 37.5);
    forms().unload<PDVnovo>();
    flushDeletes();

    // The largest amounts: a comanda at the bound, all of it missing, then all of it in cash.
    PDVnovo &big = forms().form<PDVnovo>();
    big.setHandOver({Money::fromCents(9'999'999'999), Money(), "R$ 0,00", false, {}});
    ASSERT_TRUE(activate(&big));
    enter(big.Text1);
    EXPECT_EQ(big.Label4->text(), "-R$ 99.999.999,99");
    const auto whole = [](const QWidget *w, const QString &text) {
        EXPECT_LE(w->fontMetrics().horizontalAdvance(text) + 8, w->width()) << text.toStdString();
    };
    for (QLabel *l : {big.LABELTOTAL, big.Label5, big.Label4}) whole(l, l->text());
    big.Text1->setFocus();
    big.Text1->selectAll();
    QTest::keyClicks(big.Text1, "99999999,99");
    big.Text5->setFocus();
    EXPECT_EQ(big.Text1->text(), "R$ 99.999.999,99");
    whole(big.Text1, big.Text1->text());
    EXPECT_LE(big.frameGeometry().width(), 1366);
}

TEST_F(PDVnovoTest, ARefundSkipsTheDebitCardAndEscapeLeavesWithoutWriting) {
    addTicket({.comanda = 8, .preco = 30, .credito = 50});
    PDVnovo &d = forms().form<PDVnovo>();
    d.setHandOver(handOver("8"));
    ASSERT_TRUE(activate(&d));
    EXPECT_EQ(d.total->text(), "Reembousar");
    EXPECT_EQ(d.LABELTOTAL->text(), "R$ 20,00");
    EXPECT_FALSE(d.Text2->isEnabled());
    EXPECT_FALSE(d.Label13->isVisible());
    QTest::keyClicks(d.Text1, "20");
    enter(d.Text1);
    EXPECT_EQ(focus(), d.Text5);
    QTest::keyClick(d.Text5, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.outcome(), Payment::Outcome::Open);
    EXPECT_EQ(count("caixa"), 0);
}

TEST_F(PDVnovoTest, FechaComandaClosesThroughTheDialogAndReturnsToIdle) {
    addPartner("AGENCIA", 10);
    const qint64 key = addTicket({.comanda = 15, .preco = 50, .agente = "AGENCIA"});
    addTicket({.comanda = 16});
    addLine("15", "PEIXE", 2, 60.0);
    fechamentonovo &w = screenWith("15");
    EXPECT_TRUE(w.Command7->isEnabled());
    EXPECT_EQ(focus(), w.Command7);

    // SAIR: nothing written, the screen idle, the comanda still open.
    whenShown([](PDVnovo &d) {
        EXPECT_EQ(d.LABELTOTAL->text(), "R$ 116,00");
        QTest::mouseClick(d.Command2, Qt::LeftButton);
    });
    enter(w.Command7);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
    EXPECT_FALSE(w.model().isLoaded());
    EXPECT_EQ(count("caixa"), 0);
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(focus(), w.Text26);

    // GRAVA: closed, in the closed list, the ledger row booked.
    QTest::keyClicks(w.Text26, "15");
    enter(w.Text26);
    whenShown([](PDVnovo &d) {
        QTest::keyClick(d.Text1, Qt::Key_Asterisk);
        ScriptedDialogs none;
        enter(d.Command1);
    });
    QTest::mouseClick(w.Command7, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
    EXPECT_FALSE(w.model().isLoaded());
    EXPECT_FALSE(w.Command7->isEnabled());
    EXPECT_TRUE(closed(key));
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(w.Label7->text(), "1");
    ASSERT_EQ(w.DBGrid3->rowCount(), 1);
    EXPECT_EQ(w.DBGrid3->item(0, 0)->text(), "15");
    EXPECT_EQ(db().scalar("SELECT valor FROM credito").toDouble(), 5);
    EXPECT_EQ(db().scalar("SELECT dinheiro FROM caixa").toDouble(), 116);
    EXPECT_EQ(w.Text15->text(), "R$ 0,00");
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_EQ(focus(), w.Text26);
    EXPECT_FALSE(forms().isLoaded<PDVnovo>() && forms().form<PDVnovo>().isVisible());
}

// A comanda with an amount the screen cannot have never reaches the payment: "Fecha Comanda" and
// its receipt say why, nothing is written or printed, and the comanda stays loaded.
TEST_F(PDVnovoTest, AnAmountBeyondTheBoxesIsToldAndNeitherClosedNorPrinted) {
    const qint64 key = addTicket({.comanda = 15, .preco = 80});
    addLine("15", "IATE", 1, 5e14);
    addLine("15", "IATE", 1, 5e14);
    fechamentonovo &w = screenWith("15");
    EXPECT_EQ(w.Text15->text(), "acima do limite");
    // Should the payment open after all, it is left at once, so the test fails rather than waits.
    bool paymentShown = false;
    QTimer leave;
    QObject::connect(&leave, &QTimer::timeout, [&] {
        if (!forms().isLoaded<PDVnovo>() || !forms().form<PDVnovo>().isVisible()) return;
        paymentShown = true;
        forms().form<PDVnovo>().Command2->click();
    });
    leave.start(10);
    ScriptedDialogs dialogs;
    dialogs.expect(
        "Valor fora do limite em \"Consumo\" (no máximo R$ 99.999.999,99). A comanda não foi "
        "fechada; nada foi gravado.",
        MsgResult::OK);
    QTest::mouseClick(w.Command7, Qt::LeftButton);
    dialogs.expect(
        "Valor fora do limite em \"Consumo\" (no máximo R$ 99.999.999,99). O recibo da comanda "
        "15 não foi impresso.",
        MsgResult::OK);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    dialogs.verifyDone();
    EXPECT_FALSE(paymentShown);
    EXPECT_EQ(printers->documents().size(), 0);
    EXPECT_EQ(count("caixa"), 0);
    EXPECT_FALSE(closed(key));
    EXPECT_TRUE(w.model().isLoaded());
}

TEST_F(PDVnovoTest, LinesAddedWhileTheDialogIsOpenShowTheComandaAgain) {
    const qint64 key = addTicket({.comanda = 15, .preco = 50});
    addLine("15", "PEIXE", 2, 60.0);
    fechamentonovo &w = screenWith("15");
    EXPECT_EQ(w.Text23->text(), "R$ 116,00");
    whenShown([this](PDVnovo &d) {
        QTest::keyClick(d.Text1, Qt::Key_Asterisk);
        addLine("15", "CERVEJA", 1, 10.0);  // a terminal's order meanwhile
        ScriptedDialogs dialogs;
        dialogs.expectContaining("Nada foi gravado", MsgResult::OK);
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    QTest::mouseClick(w.Command7, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
    EXPECT_FALSE(closed(key));
    EXPECT_EQ(count("caixa"), 0);
    ASSERT_TRUE(w.model().isLoaded());
    EXPECT_EQ(w.Text15->text(), "R$ 70,00");
    EXPECT_EQ(w.Text23->text(), "R$ 127,00");
    EXPECT_EQ(w.DBGrid2->rowCount(), 2);
    EXPECT_EQ(focus(), w.Command7);
}
