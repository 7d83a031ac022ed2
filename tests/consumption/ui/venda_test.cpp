/*
 * Drives the venda consumption form at the keys. The tests cover opening a comanda from the search
 * box, recording a line, closing with F1, printing the bill with F5 and the order with
 * ImprimiPedido, reversing a line through the password and the alteracao dialog, Sair, and the
 * bounds on quantity, price and comanda total. The fixture sets the sale date to today and keeps
 * openers().Senharetirada. TearDown restores both, along with the server lists, because single
 * tests replace them.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "consumption/consumption_fixture.h"
#include "consumption/ui/alteracao.h"
#include "consumption/ui/venda.h"
#include "platform/paperoutcomes.h"
#include "platform/ui/forms.h"
#include "state/saledates.h"
#include "state/serverlists.h"
#include "state/ui/openers.h"
#include "support/recording_printer.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
class VendaTest : public ConsumptionTest {
  protected:
    void SetUp() override {
        ConsumptionTest::SetUp();
        console().setOperatorPanel("JOAO");
        saleDates().venda = today();
        addProduct("AGUA", 3, "BEBIDA");
        addProduct("BATATA", 20, "PORÇOES");
        addProduct("SUCO", 5.5, "BEBIDA");
        addTicket(5, "BRUNO");
        addTicket(12, "ALICE");
        addTicket(120, "CARLA");
        saved = openers().Senharetirada;
    }
    void TearDown() override {
        openers().Senharetirada = saved;
        saleDates().venda = QDate();
        serverLists().reset();
        forms().unloadAll();
        flushDeletes();
        ConsumptionTest::TearDown();
    }
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // Moves the line grid to `row` as the operator does; act answers the reason dialog once it is
    // shown (it is modal: the reversal waits inside it). Returns when act has run.
    static void pickLine(venda &w, int row, const std::function<void(alteracao &)> &act) {
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            if (acted || !forms().isLoaded<alteracao>() || !forms().form<alteracao>().isVisible()) return;
            acted = true;
            act(forms().form<alteracao>());
        });
        poll.start(10);
        w.DBGrid2->setCurrentCell(row, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return acted; }, kMustHappenMs));
        // Lets the form finish the work queued after the dialog closed before the caller checks
        // it.
        processPendingEvents();
    }
    std::function<QString()> saved;
};
}  // namespace

TEST_F(VendaTest, AComandaOpensByTheSearchBoxAndALineIsRecordedByTheKeys) {
    venda &w = forms().form<venda>();
    ASSERT_TRUE(activate(&w));
    EXPECT_TRUE(w.windowTitle().endsWith("Gerenciador de Consumo"));
    EXPECT_EQ(w.DBGrid1->rowCount(), 3);
    // Label14 counts the three tickets.
    EXPECT_EQ(w.Label14->text(), "3");
    EXPECT_FALSE(w.Frame2->isEnabled());
    EXPECT_FALSE(w.cancela_edicao->isEnabled());

    w.Text26->setFocus();
    // The letter is dropped, and the grid moves to comanda 12, which is row 1 of 5, 12, 120.
    QTest::keyClicks(w.Text26, "1a2");
    EXPECT_EQ(w.Text26->text(), "12");
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
    enter(w.Text26);
    ASSERT_EQ(w.model().mode(), ConsumptionManager::Mode::Comanda);
    // The frame colour marks comanda mode, and the list is disabled while a comanda is open.
    EXPECT_EQ(w.Frame2->palette().color(QPalette::Window), QColor(255, 128, 255));
    EXPECT_EQ(w.Text25->text(), "12");
    EXPECT_EQ(w.Text9->text(), "R$ 0,00");
    EXPECT_FALSE(w.DBGrid1->isEnabled());
    EXPECT_FALSE(w.Command4->isEnabled());
    EXPECT_TRUE(w.DBGrid2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.Combo2);

    // The type-ahead completes the product; Enter finds it and the price follows.
    w.Combo2->setEditText(QString());
    QTest::keyClicks(w.Combo2, "su");
    EXPECT_EQ(w.Combo2->currentText(), "SUCO");
    enter(w.Combo2);
    EXPECT_EQ(QApplication::focusWidget(), w.Text7);
    EXPECT_EQ(w.Text8->text(), "5,50");
    // Enter on an empty quantity fills in 1.
    enter(w.Text7);
    EXPECT_EQ(w.Text7->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), w.Text8);
    enter(w.Text8);
    EXPECT_EQ(count("consumo"), 1);
    EXPECT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(w.DBGrid2->item(0, 3)->text(), "R$ 5,50");
    EXPECT_EQ(w.Text9->text(), "R$ 5,50");
    // The total is the subtotal plus 10%: 5.50 × 1.1 = 6.05.
    EXPECT_EQ(w.Text17->text(), "R$ 6,05");
    EXPECT_EQ(w.Combo2->currentText(), "BATATA");
    EXPECT_EQ(QApplication::focusWidget(), w.Combo2);
    // Each recorded line is logged with time, comanda, quantity, product and price.
    EXPECT_EQ(lastLogLine(), "15:30 Lança C-12 1-SUCO 5.5");

    // F1 closes the comanda.
    QTest::keyClick(w.Combo2, Qt::Key_F1);
    EXPECT_EQ(w.model().mode(), ConsumptionManager::Mode::List);
    EXPECT_TRUE(w.DBGrid1->isEnabled());
    EXPECT_TRUE(w.Command4->isEnabled());
    EXPECT_EQ(w.Text9->text(), "R$ 0,00");
    EXPECT_EQ(QApplication::focusWidget(), w.Text26);
}

TEST_F(VendaTest, F5PrintsTheBillAndImprimiPedidoTheWholeOrder) {
    printers = RecordingPrinters::install({"Cozinha"}, "Cozinha");
    SettingsMirror mirror;
    mirror.kitchenPrinter = "0";
    serverLists().setMirror(mirror);
    venda &w = forms().form<venda>();
    ASSERT_TRUE(activate(&w));
    w.Text26->setFocus();
    QTest::keyClicks(w.Text26, "12");
    enter(w.Text26);
    w.Combo2->setEditText("SUCO");
    enter(w.Combo2);
    enter(w.Text7);
    enter(w.Text8);
    ASSERT_EQ(count("consumo"), 1);

    ScriptedDialogs dialogs;
    dialogs.expect("Imprime comanada agora ?", MsgResult::Yes);
    // F5 asks before printing the bill of the open comanda.
    QTest::keyClick(w.Combo2, Qt::Key_F5);
    dialogs.verifyDone();
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents().last().lines().value(0), "         Comanda numero ... : 12  - ALICE");

    QTest::mouseClick(w.ImprimiPedido, Qt::LeftButton);
    ASSERT_EQ(printers->documents().size(), 2);
    EXPECT_TRUE(printers->documents().last().lines().contains("    SUCO - BEBIDA"));
    EXPECT_EQ(w.Label96->text(), "Pedido impresso");

    // A paper that may have printed is not shown as failed: the operator would print it again.
    printers->holdOutcomes(true);
    QTest::mouseClick(w.ImprimiPedido, Qt::LeftButton);
    EXPECT_EQ(w.Label96->text(), "imprimindo.....");
    // Settles the held paper as unconfirmed, which the label must show as such rather than as
    // failed.
    PaperOutcomes::settle(printers->heldPapers().last(), PaperOutcomes::unconfirmed());
    EXPECT_EQ(w.Label96->text(), "Impressão não confirmada");
}

TEST_F(VendaTest, ALineIsReversedThroughThePasswordAndTheReasonDialog) {
    addLine("12", "SUCO", 2, 11.0, 7);
    addLine("12", "AGUA", 1, 3.0);
    openers().Senharetirada = [] { return QStringLiteral("GERENTE"); };
    venda &w = forms().form<venda>();
    ASSERT_TRUE(activate(&w));
    // Moving the list selection opens the comanda without Enter, which is why the next line waits
    // until a comanda is open.
    w.DBGrid1->setCurrentCell(1, 2);  // the operator moves the list to comanda 12
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.model().comanda().isEmpty(); }, kMustHappenMs));
    ASSERT_EQ(w.model().comanda(), "12");
    // 11.00 + 3.00 = 14.00, and the total with 10% is 15.40.
    EXPECT_EQ(w.Text9->text(), "R$ 14,00");
    EXPECT_EQ(w.Text17->text(), "R$ 15,40");

    QString shownOrder;
    pickLine(w, 0, [&](alteracao &d) {
        shownOrder = d.Text1->text();
        d.Option3->click();  // "Perda do produto"
        d.motivo->setPlainText("caiu no mar");
        d.Command1->click();
    });
    // The dialog shows the pedido of the picked line, 7 from addLine.
    EXPECT_EQ(shownOrder, "7");
    EXPECT_EQ(count("retirado"), 1);
    EXPECT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(w.Text9->text(), "R$ 3,00");
    EXPECT_EQ(w.Text17->text(), "R$ 3,30");
    // After the loss only AGUA is left: 3.00, with 3.30 total. The form stays in comanda mode.
    EXPECT_EQ(lastLogLine(), "15:30 Retirado-C12  2-SUCO-GERENTE");
    EXPECT_EQ(w.model().mode(), ConsumptionManager::Mode::Comanda);

    // "Volta" changes nothing.
    pickLine(w, 0, [](alteracao &d) { d.Command2->click(); });
    EXPECT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(count("retirado"), 1);
}

TEST_F(VendaTest, SairClosesAndTheNextOpeningIsOnTheSystemDate) {
    venda &w = forms().form<venda>();
    EXPECT_EQ(w.model().day(), today());
    ASSERT_TRUE(activate(&w));
    w.Command4->click();
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<venda>());
    EXPECT_FALSE(saleDates().venda.isValid());
}

// Quantities and prices typed at the keys: one below zero, beyond its bound, or a line that takes
// the comanda past its bound is said in a box, the focus back on the box to correct, and nothing is
// stored; up to the bounds the line is stored. The rows run in order on one comanda.
TEST_F(VendaTest, QuantitiesAndPricesAreTakenUpToTheirBoundsAndTheComandasOwn) {
    venda &w = forms().form<venda>();
    ASSERT_TRUE(activate(&w));
    w.Text26->setFocus();
    QTest::keyClicks(w.Text26, "12");
    enter(w.Text26);
    // The comanda bound box is shared by every line that would take the total past 9,999,999.99.
    const QString price = "Preço acima do limite (no máximo R$ 99.999,99)";
    const QString comanda = "Total da comanda acima do limite (no máximo R$ 9.999.999,99)";
    const QString twenty(20, '9');
    // The cases run in order on one comanda, so each stored line adds to the subtotal the later
    // cases see. 31.25 + 9,899,999.01 = 9,900,030.26. Adding 99,969.74 would make exactly
    // 10,000,000.00 and is refused, while 99,969.73 reaches 9,999,999.99. From there even 0.01 is
    // refused, but a zero-quantity line adds nothing and is stored.
    const struct {
        QString quantity, price;
        QString box = {};     // empty: stored
        QString stored = {};  // quantidade and valor of the line stored
        QString subtotal = {};
    } cases[] = {
        {"-1", "12,00", "Quantidade não pode ser negativa"},
        {"5001", "1", "Quantidade fora do limite (no máximo 5000 por item)"},
        {twenty, "1", "Quantidade fora do limite (no máximo 5000 por item)"},  // the box keeps 10
        {"1", "-1", "Valor nao pode ser em branco"},
        {"1", "100000", price},
        {"1", QString(14, '9'), price},
        {"1", twenty, price},  // the box keeps 14
        {"0", "5,00", {}, "0 0.0", "R$ 0,00"},
        {"2,5", "12,50", {}, "2.5 31.25", "R$ 31,25"},
        {"99", "99999,99", {}, "99 9899999.01", "R$ 9.900.030,26"},
        {"5000", "99999,99", comanda},
        {"1", "99969,74", comanda},
        {"1", "99969,73", {}, "1 99969.73", "R$ 9.999.999,99"},
        {"1", "0,01", comanda},
        {"0", "99999,99", {}, "0 0.0", "R$ 9.999.999,99"},  // a line of nothing takes nothing further
    };
    for (const auto &c : cases) {
        const std::string what = (c.quantity + " x " + c.price).toStdString();
        w.Combo2->setFocus();
        w.Combo2->setEditText("SUCO");
        enter(w.Combo2);
        ASSERT_EQ(QApplication::focusWidget(), w.Text7) << what;
        // Ctrl+A selects the old text so the typed value replaces it.
        QTest::keyClick(w.Text7, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.Text7, c.quantity);
        enter(w.Text7);
        ASSERT_EQ(QApplication::focusWidget(), w.Text8) << what;
        QTest::keyClick(w.Text8, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.Text8, c.price);
        const int before = count("consumo");
        ScriptedDialogs dialogs;
        if (!c.box.isEmpty()) dialogs.expect(c.box, MsgResult::OK);
        enter(w.Text8);
        dialogs.verifyDone();
        if (!c.box.isEmpty()) {
            EXPECT_EQ(count("consumo"), before) << what;
            // Quantity boxes send the focus back to the quantity field, and all others to the
            // price field.
            const bool quantity = c.box.startsWith("Quantidade");
            EXPECT_EQ(QApplication::focusWidget(), quantity ? w.Text7 : w.Text8) << what;
            continue;
        }
        EXPECT_EQ(count("consumo"), before + 1) << what;
        EXPECT_EQ(
            db().scalar("SELECT quantidade || ' ' || valor FROM consumo ORDER BY codigo DESC").toString(),
            c.stored)
            << what;
        EXPECT_EQ(w.Text9->text(), c.subtotal) << what;
        EXPECT_EQ(QApplication::focusWidget(), w.Combo2) << what;
    }
    // 9,999,999.99 × 1.1 = 10,999,999.989, shown rounded as R$ 10.999.999,99.
    EXPECT_EQ(w.Text17->text(), "R$ 10.999.999,99");
    // A comanda at its bound shows its totals whole, the frame and margins aside.
    for (const QLineEdit *box : {w.Text9, w.Text17})
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 8, box->width())
            << box->objectName().toStdString();
    const QString line = w.DBGrid2->item(2, 3)->text();  // "Preço" of the largest line
    EXPECT_EQ(line, "R$ 9.899.999,01");
    // Row 2 is the 99 × 99,999.99 line, whose value must fit in the width of its column.
    EXPECT_LE(w.DBGrid2->fontMetrics().horizontalAdvance(line) + 8, w.DBGrid2->columnWidth(3));
}
