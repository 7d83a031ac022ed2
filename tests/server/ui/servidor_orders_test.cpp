/*
 * Tests how the servidor window takes in orders and prints bills, against a live database with the
 * printers replaced by a recorder. SetUp adds one product, COCA, and one passage named ANA on
 * comanda 12, so that orders and bills have rows to find. TearDown unloads the forms and resets
 * the shared server lists and terminal echoes, so that no window or echo carries over into the
 * next test.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/recordingprinters.h"
#include "platform/ui/forms.h"
#include "server/terminalechoes.h"
#include "server/ui/servidor.h"
#include "state/serverlists.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"

namespace {
class ServidorOrdersTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        // Tests hide and unload windows, and this keeps the application from quitting when the
        // last one closes.
        QApplication::setQuitOnLastWindowClosed(false);
        serverLists().reset();
        terminalEchoes().reset();
        anyFreeTcpPorts();
        // Every document printed during a test is recorded in printers, which the bill test reads
        // back.
        printers = RecordingPrinters::install({QStringLiteral("Geral")}, QStringLiteral("Geral"));
        ASSERT_TRUE(
            db().exec("INSERT INTO produtos (produto, \"valor venda\", grupo) VALUES ('COCA', 5, 'BEBIDA')"));
        ASSERT_TRUE(db().exec(
            "INSERT INTO passagens (numerodoticket, nome, comanda, \"Preço\") VALUES (500, 'ANA', 12, 0)"));
    }
    void TearDown() override {
        // Forms are unloaded and their deletions flushed before the shared state is reset and the
        // database is torn down.
        forms().unloadAll();
        flushDeletes();
        serverLists().reset();
        terminalEchoes().reset();
        LiveDbTest::TearDown();
    }
    // Counts the rows of pedidos, one for each order taken in.
    static int orders() { return count(QStringLiteral("pedidos")); }

    RecordingPrinters *printers = nullptr;
};
}  // namespace

TEST_F(ServidorOrdersTest, TheExternalTextIsTakenInOnceWhenComplete) {
    servidor &w = forms().form<servidor>();
    w.show();
    const QString text = "P;x;y;12;1;COCA;bor;JOAO;";
    QTest::keyClicks(w.textoexterno, text);
    EXPECT_EQ(orders(), 0);  // typing alone takes nothing in
    QTest::keyClick(w.textoexterno, Qt::Key_Return);
    EXPECT_EQ(orders(), 1);
    EXPECT_EQ(w.textoexterno->text(), "");
    // The received text reaches txtReceber only through the event queue, so events must be
    // processed before it is read.
    processPendingEvents();
    EXPECT_EQ(w.txtReceber->text(), text);
    QTest::keyClick(w.textoexterno, Qt::Key_Return);  // an empty box: nothing
    EXPECT_EQ(orders(), 1);

    QApplication::clipboard()->setText(text);
    // The partial "ab" is selected and replaced by the paste, so the box holds only the full line,
    // and it is taken in without Return.
    QTest::keyClicks(w.textoexterno, "ab");
    w.textoexterno->selectAll();
    QTest::keySequence(w.textoexterno, QKeySequence::Paste);  // a pasted text arrives whole
    EXPECT_EQ(orders(), 2);
    EXPECT_EQ(w.textoexterno->text(), "");
    // Both intakes wrote a consumo row for COCA.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM consumo WHERE produto = 'COCA'").toInt(), 2);
}

// Command8 prints the bill for the comanda in terminal 4's last received text, after asking first.
// No prints nothing. Yes prints one document that carries the name ANA, seeded for comanda 12.
TEST_F(ServidorOrdersTest, TheBillIsForTerminalFoursLastComanda) {
    ScriptedDialogs dialogs;
    servidor &w = forms().form<servidor>();
    w.show();
    terminalEchoes().setReceived(4, "c;12;x");
    dialogs.expect("Imprime comanda agora ?", MsgResult::No);
    w.Command8->click();
    EXPECT_TRUE(printers->documents().isEmpty());
    dialogs.expect("Imprime comanda agora ?", MsgResult::Yes);
    w.Command8->click();
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_TRUE(printers->documents().first().lines().contains("      Nome ......... :ANA"))
        << printers->documents().first().lines().join('\n').toStdString();
    // Fails if either expected dialog was never shown.
    dialogs.verifyDone();
}
