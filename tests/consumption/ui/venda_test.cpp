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
    EXPECT_EQ(w.Label14->text(), "3");
    EXPECT_FALSE(w.Frame2->isEnabled());
    EXPECT_FALSE(w.cancela_edicao->isEnabled());

    w.Text26->setFocus();
    QTest::keyClicks(w.Text26, "1a2");
    EXPECT_EQ(w.Text26->text(), "12");
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
    enter(w.Text26);
    ASSERT_EQ(w.model().mode(), ConsumptionManager::Mode::Comanda);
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
    enter(w.Text7);
    EXPECT_EQ(w.Text7->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), w.Text8);
    enter(w.Text8);
    EXPECT_EQ(count("consumo"), 1);
    EXPECT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(w.DBGrid2->item(0, 3)->text(), "R$ 5,50");
    EXPECT_EQ(w.Text9->text(), "R$ 5,50");
    EXPECT_EQ(w.Text17->text(), "R$ 6,05");
    EXPECT_EQ(w.Combo2->currentText(), "BATATA");
    EXPECT_EQ(QApplication::focusWidget(), w.Combo2);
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
    QTest::keyClick(w.Combo2, Qt::Key_F5);
    dialogs.verifyDone();
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents().last().lines().value(0), "         Comanda numero ... : 12  - ALICE");

    QTest::mouseClick(w.ImprimiPedido, Qt::LeftButton);
    ASSERT_EQ(printers->documents().size(), 2);
    EXPECT_TRUE(printers->documents().last().lines().contains("    SUCO - BEBIDA"));
    EXPECT_EQ(w.Label96->text(), "Pedido impresso");
}

TEST_F(VendaTest, ALineIsReversedThroughThePasswordAndTheReasonDialog) {
    addLine("12", "SUCO", 2, 11.0, 7);
    addLine("12", "AGUA", 1, 3.0);
    openers().Senharetirada = [] { return QStringLiteral("GERENTE"); };
    venda &w = forms().form<venda>();
    ASSERT_TRUE(activate(&w));
    w.DBGrid1->setCurrentCell(1, 2);  // the operator moves the list to comanda 12
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.model().comanda().isEmpty(); }, kMustHappenMs));
    ASSERT_EQ(w.model().comanda(), "12");
    EXPECT_EQ(w.Text9->text(), "R$ 14,00");
    EXPECT_EQ(w.Text17->text(), "R$ 15,40");

    QString shownOrder;
    pickLine(w, 0, [&](alteracao &d) {
        shownOrder = d.Text1->text();
        d.Option3->click();  // "Perda do produto"
        d.motivo->setPlainText("caiu no mar");
        d.Command1->click();
    });
    EXPECT_EQ(shownOrder, "7");
    EXPECT_EQ(count("retirado"), 1);
    EXPECT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(w.Text9->text(), "R$ 3,00");
    EXPECT_EQ(w.Text17->text(), "R$ 3,30");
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

// A quantity beyond the bound is said in a box, the focus back on it, and nothing is stored.
TEST_F(VendaTest, AnAbsurdQuantityIsRefusedInABoxAndNothingIsStored) {
    venda &w = forms().form<venda>();
    ASSERT_TRUE(activate(&w));
    w.Text26->setFocus();
    QTest::keyClicks(w.Text26, "12");
    enter(w.Text26);
    w.Combo2->setEditText("SUCO");
    enter(w.Combo2);
    ASSERT_EQ(QApplication::focusWidget(), w.Text7);
    QTest::keyClicks(w.Text7, "9999999999");
    enter(w.Text7);
    ScriptedDialogs dialogs;
    dialogs.expect("Quantidade fora do limite (no máximo 5000 por item)", MsgResult::OK);
    enter(w.Text8);
    dialogs.verifyDone();
    EXPECT_EQ(count("consumo"), 0);
    EXPECT_EQ(w.DBGrid2->rowCount(), 0);
    EXPECT_EQ(w.Text9->text(), "R$ 0,00");
    EXPECT_EQ(QApplication::focusWidget(), w.Text7);
}
