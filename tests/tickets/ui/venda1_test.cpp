/*
 * Tests the sale desk window venda1 end to end against the desk test database. The checks cover
 * its size on the screen and the keyboard path through a new ticket. They also cover the amounts
 * for each payment mode however a count box is left, refusing a debit with no agent and validation
 * in the credit dialog. The last tests cover selecting, editing and cancelling in the ticket list,
 * refreshing it on a terminal event, and the duplicate-ticket notice. Modal prompts are answered
 * through ScriptedDialogs, or from zero-delay timers that fire inside the modal loop a click
 * opens. TearDown unloads all forms and flushes deferred deletes before the fixture's teardown.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "platform/ui/forms.h"
#include "state/deskevents.h"
#include "support/ui/windows.h"
#include "tickets/desk_fixture.h"
#include "tickets/ui/aviso.h"
#include "tickets/ui/credit.h"
#include "tickets/ui/venda1.h"

namespace {
class Venda1Test : public DeskDbTest {
  protected:
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        DeskDbTest::TearDown();
    }
    static QWidget *focused() { return QApplication::focusWidget(); }
    static void key(QWidget *w, Qt::Key k) { QTest::keyClick(w, k); }
    // A new ticket for "ana" through the keys: comanda and ticket number, the partner AVULSO, two
    // full fares, the other counts left as they come; the comanda's input box must be expected.
    static void typeTicket(venda1 &w, const QString &comanda) {
        // inicia starts a sale and raises the comanda input that the caller must have scripted.
        w.inicia->click();
        QTest::keyClicks(w.Text2, "ana");
        key(w.Text2, Qt::Key_Return);
        QTest::keyClicks(w.Text1, comanda);
        key(w.Text1, Qt::Key_Return);
        QTest::keyClicks(w.Combo1, "av");
        key(w.Combo1, Qt::Key_Return);
        QTest::keyClicks(w.Text17, "2");
        key(w.Text17, Qt::Key_Return);
        // Enter alone leaves the half count and the two other counts at what the desk puts in
        // them.
        for (QLineEdit *box : {w.Text10, w.Text4, w.Text7}) key(box, Qt::Key_Return);
    }
};
}  // namespace

TEST_F(Venda1Test, OneSaleThroughTheKeys) {
    saleDates().venda1 = today();
    venda1 &w = forms().form<venda1>();
    ASSERT_TRUE(activate(&w));
    // Its designed 1230 x 760, as much as the screen holds with its frame, centred.
    const QRect free = w.screen()->availableGeometry();
    EXPECT_LE(w.width(), 1230);
    // The height is 760 at most, less the frame when the screen is smaller. For example, 700 px
    // available and a 30 px frame give 670.
    EXPECT_EQ(w.height(), std::min(760, free.height() - (w.frameGeometry().height() - w.height())));
    EXPECT_TRUE(free.contains(w.frameGeometry()));
    // The window is centred to within 4 px horizontally.
    EXPECT_LE(std::abs(w.frameGeometry().center().x() - free.center().x()), 4);
    EXPECT_EQ(w.data->date(), today());
    EXPECT_EQ(w.Combo1->currentText(), "AVULSO");
    EXPECT_FALSE(w.Text1->isEnabled());
    EXPECT_FALSE(w.fecha->isEnabled());
    EXPECT_TRUE(w.Command4->isVisible());
    EXPECT_FALSE(w.cancela->isVisible());
    // Idle desk: its frame is this blue, the ticket box is locked, and Command4 is shown while
    // cancela is hidden.
    EXPECT_EQ(w.Frame1->palette().color(QPalette::Window), QColor(192, 192, 255));

    ScriptedDialogs dialogs;
    dialogs.expectInput("Comanda", "12");
    w.Command4->setFocus();
    // F1 on Command4 starts a sale just as inicia does. The comanda 12 goes to coman, the frame
    // turns pink, and cancela replaces Command4.
    key(w.Command4, Qt::Key_F1);
    ASSERT_EQ(focused(), w.Text2);
    EXPECT_EQ(w.coman->text(), "12");
    EXPECT_EQ(w.Frame1->palette().color(QPalette::Window), QColor(255, 128, 255));
    EXPECT_TRUE(w.cancela->isVisible());
    EXPECT_FALSE(w.Command4->isVisible());

    QTest::keyClicks(w.Text2, "joao");
    EXPECT_EQ(w.Text2->text(), "JOAO");
    key(w.Text2, Qt::Key_Return);
    ASSERT_EQ(focused(), w.Text1);
    // The ticket box keeps digits only, so "3a4-5" becomes "345".
    QTest::keyClicks(w.Text1, "3a4-5");
    EXPECT_EQ(w.Text1->text(), "345");
    w.Text1->selectAll();
    w.Text1->insert("3 4x5");  // what a paste does: the same filter as the keys
    EXPECT_EQ(w.Text1->text(), "345");
    key(w.Text1, Qt::Key_Return);
    ASSERT_EQ(focused(), w.Combo1);
    w.Combo1->lineEdit()->selectAll();
    QTest::keyClicks(w.Combo1, "m");  // the type-ahead completes from the list
    EXPECT_EQ(w.Combo1->currentText(), "MARINA TUR");
    // The completed part is selected so that the next key replaces it. Backspace removes it, and
    // "av" then completes to AVULSO.
    EXPECT_EQ(w.Combo1->lineEdit()->selectedText(), "ARINA TUR");
    QTest::keyClick(w.Combo1, Qt::Key_Backspace);
    QTest::keyClicks(w.Combo1, "av");
    EXPECT_EQ(w.Combo1->currentText(), "AVULSO");
    key(w.Combo1, Qt::Key_Return);
    ASSERT_EQ(focused(), w.Text17);
    // Choosing AVULSO loads its commission of 10 into the sale.
    EXPECT_EQ(w.model().fields().commission, "10");
    // Each count box takes its text and Enter, which moves the focus to the next one. The half
    // count is 1, the third box is left empty and the fourth is 0.
    for (const auto &[box, typed] : {std::pair{w.Text17, "2"}, std::pair{w.Text10, "1"},
                                     std::pair{w.Text4, ""}, std::pair{w.Text7, "0"}}) {
        ASSERT_EQ(focused(), box);
        QTest::keyClicks(box, typed);
        key(box, Qt::Key_Return);
    }
    EXPECT_EQ(w.Text4->text(), "0");  // left empty
    ASSERT_EQ(focused(), w.Option3);
    // With full and half counts of 2 and 1, the total is 112,50. The half-count test below gives 1
    // full plus 1 half as 67,50, so a full fare is 45 and a half is 22,50.
    EXPECT_EQ(w.Text5->text(), "112,50");
    // P picks option4, and bor shows the total less the 10 % commission: 112,50 × 0,9 = 101,25.
    key(w.Option3, Qt::Key_P);
    EXPECT_TRUE(w.option4->isChecked());
    ASSERT_EQ(focused(), w.bor);
    EXPECT_EQ(w.bor->text(), "101,25");
    // F5 goes back to Option3 (the total mode), and bor again shows the full 112,50. F2 then
    // stores the ticket.
    key(w.bor, Qt::Key_F5);
    EXPECT_TRUE(w.Option3->isChecked());
    EXPECT_EQ(w.bor->text(), "112,50");
    key(w.bor, Qt::Key_F2);

    ASSERT_EQ(count("passagens"), 1);
    // The stored price uses a decimal point, 112.5, and a sale in the total mode is stored as
    // COBRAR.
    EXPECT_EQ(db().scalar("SELECT nome || '/' || numerodoticket || '/' || agente || '/' || pago || '/' || "
                          "\"Preço\" || '/' || comanda FROM passagens")
                  .toString(),
              "JOAO/345/AVULSO/COBRAR/112.5/12");
    EXPECT_EQ(focused(), w.Command4);
    // After storing, the desk is idle again: the frame is locked and blue, the agent goes back to
    // AVULSO, and the list shows the new ticket.
    EXPECT_FALSE(w.Frame1->isEnabled());
    EXPECT_EQ(w.Frame1->palette().color(QPalette::Window), QColor(192, 192, 255));
    EXPECT_EQ(w.Combo1->currentText(), "AVULSO");
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), "12");
    EXPECT_EQ(w.DBGrid1->item(0, 9)->text(), "R$ 112,50");
    EXPECT_EQ(console().dayLog().size(), 2);

    // "Sair" closes the desk and forgets the business date.
    w.Command4->click();
    // The desk closes through a deferred delete, so the deletes are flushed before isLoaded is
    // asked.
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<venda1>());
    EXPECT_FALSE(saleDates().venda1.isValid());
}

TEST_F(Venda1Test, TheAmountsFollowACountHoweverItsBoxIsLeft) {
    // 1 full and 1 half (67,50), the mode chosen, then the full count changed to 2 (112,50) and its
    // box left without Enter; or the counts typed by the mouse alone, never visiting the total box.
    enum class Leave { Tab, Click, SaveAtOnce, MouseOnly };
    // Each case says how the changed full count is left, the mode key pressed on Option3, and the
    // price and back1 values it should store.
    struct Case {
        Leave leave;
        Qt::Key mode;  // its key on "Total"
        const char *preco, *back1;
    } cases[] = {
        {Leave::Tab, Qt::Key_T, "112.5", "0"},        {Leave::Tab, Qt::Key_D, "0", "101.25"},
        {Leave::Click, Qt::Key_T, "112.5", "0"},      {Leave::Click, Qt::Key_P, "101.25", "0"},
        {Leave::SaveAtOnce, Qt::Key_T, "112.5", "0"}, {Leave::SaveAtOnce, Qt::Key_D, "0", "101.25"},
        {Leave::MouseOnly, Qt::Key_T, "112.5", "0"},  {Leave::MouseOnly, Qt::Key_D, "0", "101.25"},
    };
    venda1 &w = forms().form<venda1>();
    ASSERT_TRUE(activate(&w));
    auto click = [](QWidget *target) {
        // Clicks 8 px from the left edge at half height, where text boxes and radio buttons both
        // take the click.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(8, target->height() / 2));
    };
    // Each case uses the next comanda, from 20 on, so that its ticket can be found by it.
    int comanda = 20;
    for (const auto &c : cases) {
        const QString label = QString("leave %1 mode %2").arg(int(c.leave)).arg(QChar(c.mode));
        ScriptedDialogs dialogs;
        dialogs.expectInput("Comanda", QString::number(comanda));
        w.inicia->click();
        ASSERT_EQ(focused(), w.Text2) << qPrintable(label);
        QTest::keyClicks(w.Text2, "ana");
        key(w.Text2, Qt::Key_Return);
        QTest::keyClicks(w.Text1, QString::number(comanda));
        key(w.Text1, Qt::Key_Return);
        ASSERT_EQ(focused(), w.Combo1) << qPrintable(label);
        QTest::keyClicks(w.Combo1, "av");
        key(w.Combo1, Qt::Key_Return);
        ASSERT_EQ(focused(), w.Text17) << qPrintable(label);
        if (c.leave == Leave::MouseOnly) {
            QTest::keyClicks(w.Text17, "2");
            click(w.Text10);
            QTest::keyClicks(w.Text10, "1");
            // Mouse-only: the counts are typed and the boxes changed by clicking. No Enter is
            // pressed and the total box is never visited, and the mode is chosen by clicking its
            // radio button.
            click(c.mode == Qt::Key_T ? w.Option3 : c.mode == Qt::Key_P ? w.option4 : w.Option5);
        } else {
            for (QLineEdit *box : {w.Text17, w.Text10, w.Text4, w.Text7}) {
                QTest::keyClicks(box, box == w.Text17 || box == w.Text10 ? "1" : "0");
                key(box, Qt::Key_Return);
            }
            // With 1 full and 1 half and the two other counts 0, the focus reaches Option3 and the
            // total is 67,50.
            ASSERT_EQ(focused(), w.Option3) << qPrintable(label);
            EXPECT_EQ(w.Text5->text(), "67,50") << qPrintable(label);
            key(w.Option3, c.mode);
            // The full count is raised to 2 after the mode is chosen. The box is then left by Tab,
            // by a click elsewhere, or not at all before fecha.
            click(w.Text17);
            w.Text17->selectAll();
            QTest::keyClicks(w.Text17, "2");
            if (c.leave == Leave::Tab) key(w.Text17, Qt::Key_Tab);
            if (c.leave == Leave::Click) click(w.Text2);
        }
        EXPECT_EQ(w.Text5->text(), "112,50") << qPrintable(label);
        click(w.fecha);
        dialogs.verifyDone();
        const QStringList stored =
            row(db().scalar("SELECT codigo FROM passagens WHERE comanda = ?", {comanda}).toLongLong());
        // row gives the stored ticket's 17 columns: index 4 is the price and index 14 is back1.
        ASSERT_EQ(stored.size(), 17) << qPrintable(label);
        EXPECT_EQ(stored[4], c.preco) << qPrintable(label);
        EXPECT_EQ(stored[14], c.back1) << qPrintable(label);
        ++comanda;
    }
}

TEST_F(Venda1Test, EmptyingTheAgentLeavesNoDebit) {
    venda1 &w = forms().form<venda1>();
    ASSERT_TRUE(activate(&w));
    ScriptedDialogs dialogs;
    dialogs.expectInput("Comanda", "30");
    typeTicket(w, "30");
    // D on two full fares (90,00) puts 90,00 less 10 % into pou, which is 81,00.
    key(w.Option3, Qt::Key_D);
    EXPECT_EQ(w.pou->text(), "81,00");
    w.Combo1->setFocus();
    w.Combo1->lineEdit()->selectAll();
    QTest::keyClick(w.Combo1, Qt::Key_Backspace);
    // Tab leaves the emptied agent box. With no agent there is no commission, and pou goes back to
    // 90,00.
    key(w.Combo1, Qt::Key_Tab);
    EXPECT_EQ(w.Combo1->currentText(), "");
    EXPECT_EQ(w.pou->text(), "90,00");
    dialogs.expect("Para debitar, informe o agente do ticket; nada foi gravado.", MsgResult::OK);
    w.pou->setFocus();
    // F2 is refused with the message, the focus goes to the agent box, and no ticket is stored.
    key(w.pou, Qt::Key_F2);
    dialogs.verifyDone();
    EXPECT_EQ(focused(), w.Combo1);
    EXPECT_EQ(count("passagens"), 0);
}

// "Ok" on a text the desk would store as another amount keeps the dialog open with the text, selected
// so that typing replaces it, and the focus; the amount taken is the one shown, logged and stored.
TEST_F(Venda1Test, TheCreditDialogKeepsARefusedText) {
    venda1 &w = forms().form<venda1>();
    ASSERT_TRUE(activate(&w));
    ScriptedDialogs dialogs;
    dialogs.expectInput("Comanda", "31");
    typeTicket(w, "31");
    key(w.Option3, Qt::Key_T);

    // Seen records whether the dialog is open, its text, the selected text and whether the box has
    // focus, after each refused Ok.
    struct Seen {
        bool open;
        QString text, selected;
        bool focus;
    };
    QList<Seen> seen;
    // The two messages are expected in this order, one for each refused text.
    dialogs.expect("Valor inválido em \"Valor do Crédito\"", MsgResult::OK)
        .expect("Valor do Crédito acima do limite (no máximo R$ 9.999.999,99)", MsgResult::OK);
    // The timer fires inside the credit dialog's modal loop, which opens when credi is clicked
    // below.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<credit *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        for (const char *typed : {"50.00", "99999999999999"}) {
            d->Text1->setText(typed);
            d->Command1->click();
            seen.append(
                {d->isVisible(), d->Text1->text(), d->Text1->selectedText(), d->focusWidget() == d->Text1});
        }
        // The refused text is still selected, so typing "1.000" replaces it, and it is taken as
        // one thousand.
        QTest::keyClicks(d->Text1, "1.000");
        d->Command1->click();
        if (d->isVisible()) d->reject();  // refused: told by the amount below, not by a hang
    });
    w.credi->click();
    dialogs.verifyDone();
    ASSERT_EQ(seen.size(), 2);
    for (const Seen &s : seen) {
        EXPECT_TRUE(s.open) << qPrintable(s.text);
        EXPECT_TRUE(s.focus) << qPrintable(s.text);
        EXPECT_EQ(s.selected, s.text);
    }
    EXPECT_EQ(seen[0].text, "50.00");
    EXPECT_EQ(seen[1].text, "99999999999999");
    EXPECT_EQ(w.Text9->text(), "R$ 1.000,00");
    EXPECT_EQ(w.focusWidget(), w.bor);  // the desk's own: its activation comes back later
    key(w.bor, Qt::Key_F2);
    // The credit is stored in back2 as 1000, and the day log holds the same amount for comanda 31.
    EXPECT_EQ(db().scalar("SELECT back2 FROM passagens WHERE comanda = 31").toString(), "1000");
    EXPECT_TRUE(console().dayLog().contains("14:05 cred31 R$ 1.000,00"));
}

TEST_F(Venda1Test, SelectEditAndCancelInTheList) {
    addTicket({.comanda = 7, .ticket = 70, .agente = "MARINA TUR", .preco = 50, .adultos = 1});
    addTicket({.comanda = 8, .ticket = 80, .closed = true});
    venda1 &w = forms().form<venda1>();
    ASSERT_TRUE(activate(&w));
    // Label15 shows a total, and the terminal event below replaces it with the value it sends.
    EXPECT_EQ(w.Label15->text(), "3");
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);

    ScriptedDialogs dialogs;
    dialogs.expect("Esta comanda já esta fechada", MsgResult::OK);
    // Clicking the closed comanda 8 only shows its message, and the list stays usable.
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                      w.DBGrid1->visualItemRect(w.DBGrid1->item(1, 0)).center());
    dialogs.verifyDone();
    EXPECT_TRUE(w.DBGrid1->isEnabled());

    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                      w.DBGrid1->visualItemRect(w.DBGrid1->item(0, 0)).center());
    // Clicking comanda 7 loads ticket 70 with its agent and mode and locks the list. fecha stays
    // disabled until Command1 is pressed.
    EXPECT_EQ(w.Text1->text(), "70");
    EXPECT_EQ(w.Combo1->currentText(), "MARINA TUR");
    EXPECT_TRUE(w.Option3->isChecked());
    EXPECT_FALSE(w.DBGrid1->isEnabled());
    EXPECT_FALSE(w.fecha->isEnabled());
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_TRUE(w.cancela->isVisible());
    w.Command1->click();
    EXPECT_TRUE(w.fecha->isEnabled());
    EXPECT_EQ(focused(), w.Text1);

    // F3 in the ticket box cancels.
    key(w.Text1, Qt::Key_F3);
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_TRUE(w.DBGrid1->isEnabled());
    EXPECT_TRUE(w.inicia->isEnabled());
    EXPECT_FALSE(w.Text1->isEnabled());
    EXPECT_EQ(focused(), w.Command4);

    // A terminal's ticket shows in the list with the total it sends.
    addTicket({.comanda = 9, .ticket = 90});
    // ticketStored re-reads the list, so the ticket added for comanda 9 appears, and Label15 takes
    // the "6" it was sent.
    deskEvents().ticketStored("6");
    EXPECT_EQ(w.DBGrid1->rowCount(), 3);
    EXPECT_EQ(w.Label15->text(), "6");
}

TEST_F(Venda1Test, TheDuplicateNoticeShowsTheStoredTicket) {
    addTicket({.comanda = 3, .ticket = 345, .agente = "AVULSO", .date = "02/03/2024", .preco = 45});
    venda1 &w = forms().form<venda1>();
    ASSERT_TRUE(activate(&w));
    ScriptedDialogs dialogs;
    // Two comanda inputs are scripted: the first is answered with 12 and the second with an empty
    // text.
    dialogs.expectInput("Comanda", "12").expectInput("Comanda", "");
    w.inicia->click();
    w.Text1->setFocus();
    QTest::keyClicks(w.Text1, "345");
    QStringList shown;
    // Enter on ticket 345 opens the aviso notice modally. The timer reads its fields inside that
    // loop and closes it.
    QTimer::singleShot(0, [&] {
        auto *notice = qobject_cast<aviso *>(QApplication::activeModalWidget());
        ASSERT_TRUE(notice);
        shown << notice->windowTitle() << notice->Label1->text() << notice->Text1->text()
              << notice->Text2->text() << notice->Text3->text() << notice->Text4->text();
        notice->Command1->click();
    });
    key(w.Text1, Qt::Key_Return);
    // The notice shows the ticket already stored for comanda 3 (its number, date, agent and
    // price), and no second ticket is stored.
    EXPECT_EQ(shown, QStringList({"Aviso", "Ticket já vendido", "345", "02/03/2024", "AVULSO", "45"}));
    EXPECT_EQ(count("passagens"), 1);
}
