/*
 * Tests how the servidor window mirrors database settings, the shared server lists, terminal
 * states and echoes, and the terminal log files. Each test builds or shows the window and then
 * changes shared state through the serverLists, terminalStates, terminalEchoes or OrderIntake
 * singletons. Most changes reach the widgets through the event queue, so processPendingEvents runs
 * before the widgets are read. The fixture resets only serverLists, so tests that touch terminal
 * states or echoes reset those themselves at the end.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "orders/orderintake.h"
#include "platform/dataroot.h"
#include "platform/textfile.h"
#include "platform/ui/forms.h"
#include "platform/ui/lineviews.h"
#include "server/terminalechoes.h"
#include "server/terminalserver.h"
#include "server/ui/servidor.h"
#include "state/serverlists.h"
#include "state/terminalstates.h"
#include "support/live_db.h"
#include "support/ui/windows.h"

namespace {
class ServidorStateTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        QApplication::setQuitOnLastWindowClosed(false);
        serverLists().reset();
        anyFreeTcpPorts();
    }
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        serverLists().reset();
        LiveDbTest::TearDown();
    }
};
}  // namespace

TEST_F(ServidorStateTest, ShowingTheWindowRebuildsTheMirrorAndTheLists) {
    // The kitchen printer is enabled with index 1, only the Meia cover charge is on, and the
    // ticket price is 60. The expectations below read these back from Text14, impcoz, the two
    // check boxes, Label15 and the Text4 list.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).enabled, 1},
                                        {Barco::role(PrinterRole::Kitchen).index, "1"},
                                        {Barco::coverChargedFor(PassengerKind::Meia), 1},
                                        {Barco::ticketPrice, 60}}));
    ASSERT_TRUE(db().exec("INSERT INTO locais (local) VALUES ('PROA')"));
    servidor &w = forms().form<servidor>();
    w.show();
    processPendingEvents();
    EXPECT_EQ(w.Text14->text(), "1");
    EXPECT_EQ(w.impcoz->text(), "1");
    EXPECT_TRUE(w.Check11->isChecked());
    EXPECT_FALSE(w.Check10->isChecked());
    EXPECT_EQ(w.Label15->text(), "60");
    // The single locais row PROA becomes the pattern "%,PROA%".
    EXPECT_EQ(w.Text25->text(), "%,PROA%");
    EXPECT_EQ(w.Text4->text(), "*Em branco;0;passagem;60;*");

    // A change saved later reaches the window when it is shown again.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).enabled, 0}}));
    w.sair->click();
    EXPECT_FALSE(w.isVisible());
    // After hiding, the mirror still holds the value it was built from ("1"), even though the
    // database now says 0. Only showing the window again rebuilds it.
    EXPECT_EQ(serverLists().mirror().kitchenPrinting, "1");
    w.show();
    processPendingEvents();
    EXPECT_EQ(w.Text14->text(), "0");
}

// With order 4 stored, Command11 offers 4 + 1 = 5. Command12 stores order 5, with the comanda from
// Text21 and the seller from Text22.
TEST_F(ServidorStateTest, TheTwoOrderButtonsNumberAndStoreFromTheBoxes) {
    ASSERT_TRUE(db().exec("INSERT INTO pedidos (pedido_numero) VALUES (4)"));
    servidor &w = forms().form<servidor>();
    w.show();
    w.Command11->click();
    processPendingEvents();
    EXPECT_EQ(w.Text20->text(), "5");
    w.Command11->click();  // nothing is reserved: the same number again
    processPendingEvents();
    EXPECT_EQ(w.Text20->text(), "5");
    QTest::keyClicks(w.Text21, "101");
    QTest::keyClicks(w.Text22, "ANA");
    w.Command12->click();
    EXPECT_EQ(
        db().scalar("SELECT vendedor FROM pedidos WHERE pedido_numero = 5 AND comanda = 101").toString(),
        "ANA");
}

// An order handed to OrderIntake from outside the window still shows there. In an empty pedidos
// the order is number 1, which appears both in Text8 after the comanda and in Text20.
TEST_F(ServidorStateTest, TheWindowShowsTheOrderLastHandedOver) {
    servidor &w = forms().form<servidor>();
    w.show();
    IncomingOrder o;
    o.comanda = "3";
    o.name = "MARIA";
    o.seller = "JOAO";
    o.deck = "bor";
    ASSERT_TRUE(OrderIntake::take(db(), o).stored);
    processPendingEvents();
    EXPECT_EQ(w.Text8->text(), "3   Pedido num.:> 1");
    EXPECT_EQ(w.Text11->text(), "MARIA");
    EXPECT_EQ(w.Label7->text(), "JOAO");
    EXPECT_EQ(w.Text20->text(), "1");
}

TEST_F(ServidorStateTest, TheTerminalPanelShowsStatesEchoesAndTheReceipt) {
    ASSERT_TRUE(TextFile::appendLine(DataRoot::file("recibo.txt"), "OBRIGADO"));
    servidor &w = forms().form<servidor>();
    // The receipt file is loaded when the window is built, even before it is shown.
    EXPECT_EQ(w.recibo->toPlainText(), "\nOBRIGADO\n");
    EXPECT_TRUE(w.terminals().isSupervising());
    EXPECT_EQ(w.terminals().socket(1).state(), PortSocket::Listening);

    // A terminal state change shows on its label at once, with no event processing.
    terminalStates().show(2, true);
    EXPECT_EQ(w.Label2->text(), "Conectado");
    terminalEchoes().setReceived(1, "S;***");
    // Fields of the Orders1And3 list fill List5, one row for each field.
    terminalEchoes().addFields(FieldList::Orders1And3, {"P", "a"});
    processPendingEvents();
    EXPECT_EQ(w.txtReceber->text(), "S;***");
    EXPECT_EQ(w.List5->count(), 2);

    w.Command1->click();  // listening again at once
    EXPECT_EQ(w.Label1->text(), "desconectado");
    EXPECT_EQ(w.terminals().socket(1).state(), PortSocket::Listening);
    // The fixture does not reset these, so the test clears them itself.
    terminalStates().reset();
    terminalEchoes().reset();
}

TEST_F(ServidorStateTest, TerminalsThreeToFiveHaveTheirBoxesAndResetButtons) {
    servidor &w = forms().form<servidor>();
    terminalStates().show(2, true);
    terminalEchoes().setReceived(4, "X;12");
    terminalEchoes().setSent(3, "ok");
    terminalEchoes().setReceived(5, "pedidos");
    // Fields of the Terminal4 list go to List4, so three fields give three rows.
    terminalEchoes().addFields(FieldList::Terminal4, {"T", "a", "b"});
    processPendingEvents();
    EXPECT_EQ(w.txtReceber4->text(), "X;12");
    EXPECT_EQ(w.txtEnviar3->text(), "ok");
    EXPECT_EQ(w.txtReceber5->text(), "pedidos");
    EXPECT_EQ(w.List4->count(), 3);
    // Besides the numbered terminal sockets, the reset and count service sockets are also
    // listening.
    EXPECT_EQ(w.terminals().services().resetSocket().state(), PortSocket::Listening);
    EXPECT_EQ(w.terminals().services().countSocket().state(), PortSocket::Listening);

    // Resets terminals 3, 4 and 5. Each reset marks its label desconectado and listens again.
    for (QPushButton *b : {w.Command3, w.Command4, w.Command5}) b->click();
    EXPECT_EQ(w.Label3->text(), "desconectado");
    EXPECT_EQ(w.Label5->text(), "desconectado");
    EXPECT_EQ(w.Label2->text(), "Conectado");  // only the pressed terminals change
    EXPECT_EQ(w.terminals().socket(4).state(), PortSocket::Listening);
    terminalStates().reset();
    terminalEchoes().reset();
}

TEST_F(ServidorStateTest, TheTerminalListsShowTheirFilesLineForLine) {
    // Reads back every line a list widget currently shows.
    const auto shown = [](const LineList *l) { return l->lines().lines(); };
    const QString file2 = DataRoot::file("terminal2.txt");
    // terminal2.txt already holds one header line, so two logged lines make the list three lines
    // long.
    ASSERT_TRUE(TextFile::writeLines(file2, {"07:00 - Inicio do log  :09/03/2024"}));
    servidor &w = forms().form<servidor>();
    ASSERT_TRUE(serverLists().logLine(2, "07:01:00;conecta"));
    ASSERT_TRUE(serverLists().logLine(2, "07:01:05;comandas"));
    processPendingEvents();
    // List9 shows terminal 2's file line for line.
    EXPECT_EQ(shown(w.List9), TextFile::readLines(file2));
    EXPECT_EQ(w.List9->count(), 3);

    // A new file starts with an empty line, which the next line takes away again.
    ASSERT_TRUE(serverLists().logLine(1, "07:02:00;oi"));
    processPendingEvents();
    EXPECT_EQ(shown(w.List8), QStringList({"", "07:02:00;oi"}));
    ASSERT_TRUE(serverLists().logLine(1, "07:02:30;oi"));
    processPendingEvents();
    EXPECT_EQ(shown(w.List8), QStringList({"07:02:00;oi", "07:02:30;oi"}));

    // Cleared and its file restarted: the next line shows the restarted file.
    serverLists().clear(2);
    processPendingEvents();
    EXPECT_TRUE(shown(w.List9).isEmpty());
    ASSERT_TRUE(TextFile::writeLines(file2, {"08:00 - Inicio do log  :10/03/2024"}));
    ASSERT_TRUE(serverLists().logLine(2, "08:00:01;conecta"));
    processPendingEvents();
    EXPECT_EQ(shown(w.List9), QStringList({"08:00 - Inicio do log  :10/03/2024", "08:00:01;conecta"}));
}
