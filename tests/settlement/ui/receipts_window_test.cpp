/*
 * Checks how the settlement screen prints comanda receipts: its two buttons and its closed list
 * send documents to recording printers, which the tests read back line by line. SetUp installs a
 * single recording printer and points the reports role at index "0", so printing works until a
 * test changes that index. comandaOf pulls the comanda number out of a recorded document, which
 * lets each test check which comandas were printed and in what order. A second test checks that
 * the open list loads a comanda only on a double-click or Enter.
 */
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include "platform/ui/forms.h"
#include "settlement/settlement_fixture.h"
#include "settlement/ui/fechamentonovo.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"

namespace {
class ReceiptsWindowTest : public CloseDbTest {
  protected:
    void SetUp() override {
        CloseDbTest::SetUp();
        // Only one printer, Caixa, is installed; the index "0" written next is what lets the
        // reports printing reach it.
        printers = RecordingPrinters::install({QStringLiteral("Caixa")}, QStringLiteral("PDF"));
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, QStringLiteral("0")}}));
    }
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        CloseDbTest::TearDown();
    }
    // Takes the first line that begins with the receipt's comanda label and returns its text from
    // column 19 on, trimmed; it returns an empty string when no line has the label.
    static QString comandaOf(const RecordedDocument &doc) {
        for (const QString &l : doc.lines())
            if (l.startsWith("      Comanda ... :")) return l.mid(19).trimmed();
        return {};
    }
};
}  // namespace

// Comandas 7 and 8 are open, and 9 is closed with a caixa row whose total is 50. Command2 prints
// the loaded comanda, so it is disabled while nothing is loaded.
TEST_F(ReceiptsWindowTest, TheButtonsAndTheClosedListPrintTheirComandas) {
    addTicket({.comanda = 7, .preco = 10});
    addTicket({.comanda = 8, .preco = 20});
    addTicket({.comanda = 9, .preco = 30, .closed = true});
    addLine("8", "PEIXE", 1, 60.0);
    addLine("9", "CERVEJA", 2, 20.0);
    ASSERT_TRUE(db().exec("INSERT INTO caixa (comanda, consumo, total) VALUES (9, 20, 50)"));
    fechamentonovo &w = forms().form<fechamentonovo>();
    ASSERT_TRUE(activate(&w));
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_FALSE(w.Command2->isEnabled());

    // Every open comanda in turn, then the idle screen.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    // Command1 prints only the open comandas, 7 then 8; the closed 9 is not among them.
    ASSERT_EQ(printers->documents().size(), 2);
    EXPECT_EQ(comandaOf(printers->documents()[0]), "7");
    EXPECT_EQ(comandaOf(printers->documents()[1]), "8");
    EXPECT_FALSE(w.model().isLoaded());

    // The loaded comanda, whatever row the open list shows.
    QTest::keyClicks(w.Text26, "8");
    QTest::keyClick(w.Text26, Qt::Key_Return);
    // Moving the open list to row 0, comanda 7, does not change what Command2 prints: it still
    // prints the loaded 8.
    w.DBGrid1->setCurrentCell(0, 0);
    EXPECT_TRUE(w.Command2->isEnabled());
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    ASSERT_EQ(printers->documents().size(), 3);
    EXPECT_EQ(comandaOf(printers->documents()[2]), "8");

    // A closed comanda from its payment record, at a double-click (a click only selects) and at
    // Enter; the loaded one stays on the screen.
    const QPoint closedRow = w.DBGrid3->visualItemRect(w.DBGrid3->item(0, 0)).center();
    QTest::mouseClick(w.DBGrid3->viewport(), Qt::LeftButton, {}, closedRow);
    EXPECT_EQ(printers->documents().size(), 3);
    QTest::mouseDClick(w.DBGrid3->viewport(), Qt::LeftButton, {}, closedRow);
    ASSERT_EQ(printers->documents().size(), 4);
    EXPECT_EQ(comandaOf(printers->documents()[3]), "9");
    // The closed receipt takes its total from the caixa row, 50, rather than from the ticket.
    EXPECT_TRUE(printers->documents()[3]
                    .lines()
                    .filter(QRegularExpression("^      Total \\.+\\[\\d+\\]R\\$ 50,00$"))
                    .size() == 1);
    // Enter on the closed list prints once more, the fifth document, and comanda 8 stays loaded
    // with its 60 of consumption.
    QTest::keyClick(w.DBGrid3, Qt::Key_Return);
    ASSERT_EQ(printers->documents().size(), 5);
    printers->clear();
    EXPECT_EQ(w.model().comanda(), "8");
    EXPECT_EQ(w.Text15->text(), "R$ 60,00");

    // No payment record, or no printer: told, nothing printed.
    ASSERT_TRUE(db().exec("DELETE FROM caixa"));
    {
        ScriptedDialogs dialogs;
        // With the caixa rows deleted, the closed comanda has no payment record to print from, so
        // only the message appears.
        dialogs.expect("Comanda Fechada não localizado", MsgResult::OK);
        QTest::mouseClick(w.DBGrid3->viewport(), Qt::LeftButton, {},
                          w.DBGrid3->visualItemRect(w.DBGrid3->item(0, 1)).center());
        QTest::keyClick(w.DBGrid3, Qt::Key_Return);
    }
    // With the reports index set to "5", Command2 shows the printer message and prints nothing.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, QStringLiteral("5")}}));
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
        QTest::mouseClick(w.Command2, Qt::LeftButton);
    }
    EXPECT_TRUE(printers->documents().isEmpty());
}

// A double-click or Enter on an open comanda loads it onto an idle screen; a click does not.
TEST_F(ReceiptsWindowTest, TheOpenListLoadsAComandaAtDoubleClickOrEnter) {
    addTicket({.comanda = 7, .preco = 10});
    addTicket({.comanda = 8, .preco = 20});
    addLine("8", "PEIXE", 1, 60.0);
    fechamentonovo &w = forms().form<fechamentonovo>();
    ASSERT_TRUE(activate(&w));
    const QPoint second = w.DBGrid1->visualItemRect(w.DBGrid1->item(1, 0)).center();
    // A single click only selects row 1, comanda 8; nothing is loaded until the double-click.
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, second);
    EXPECT_FALSE(w.model().isLoaded());
    QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, second);
    ASSERT_TRUE(w.model().isLoaded());
    EXPECT_EQ(w.model().comanda(), "8");
    EXPECT_EQ(w.Text15->text(), "R$ 60,00");

    // A loaded comanda stays until it is left.
    w.DBGrid1->setCurrentCell(0, 0);
    // While 8 is loaded, Enter on row 0 does not replace it. After limpavalores_Click empties the
    // screen, the same Enter loads 7.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w.model().comanda(), "8");
    w.limpavalores_Click();
    w.DBGrid1->setCurrentCell(0, 0);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w.model().comanda(), "7");
}
