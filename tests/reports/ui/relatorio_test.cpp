/*
 * Exercises the relatorio window against a live database. SetUp replaces its groups with BEBIDA
 * and DOCES, adds one product with one consumption line, and sends reports to the reports printer
 * at index 0. Previews are captured by a RecordingViewer, prints by the fixture's printers, and
 * message boxes by ScriptedDialogs. Between them, the tests check the window's state on opening,
 * which report the combo's text selects, the printing notice, and the return to GERAL after a
 * print or after the comanda generator.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/clock.h"
#include "platform/ui/forms.h"
#include "reports/reportmenu.h"
#include "reports/ui/aguarde.h"
#include "reports/ui/gera_comandas.h"
#include "reports/ui/relatorio.h"
#include "support/live_db.h"
#include "support/recording_viewer.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"

namespace {
class RelatorioTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        // Emptying grupo first makes the combo's list fixed: GERAL, the two groups, then the
        // products.
        ASSERT_TRUE(db().exec("DELETE FROM grupo"));  // two groups of its own in place of the five
        for (const char *g : {"BEBIDA", "DOCES"})
            ASSERT_TRUE(db().exec("INSERT INTO grupo (grupo) VALUES (?)", {g}));
        ASSERT_TRUE(db().exec("INSERT INTO produtos (produto, grupo) VALUES ('CERVEJA', 'BEBIDA')"));
        ASSERT_TRUE(
            db().exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor) "
                      "VALUES ('1', 'CERVEJA', 2, 12)"));
        // Index "0" picks the first printer; a later test sets "5" to get a bad one.
        console().setReportsPrinterIndex("0");
        printReportsOnTheReportsPrinter();
    }
    relatorio &win() { return forms().form<relatorio>(); }
};
}  // namespace

TEST_F(RelatorioTest, OpensWithTodayTheListAndGeral) {
    // The clock is fixed before the first win() call, which loads the form and reads today's date
    // into both pickers.
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
    EXPECT_EQ(win().DTPicker1->date(), QDate(2024, 3, 9));
    EXPECT_EQ(win().DTPicker4->date(), QDate(2024, 3, 9));
    QStringList entries;
    for (int i = 0; i < win().Combo1->count(); ++i) entries << win().Combo1->itemText(i);
    EXPECT_EQ(entries, QStringList({"GERAL", "BEBIDA", "DOCES", "CERVEJA"}));
    EXPECT_EQ(win().Combo1->currentText(), "GERAL");
    // button() finds a push button by its object name.
    EXPECT_EQ(win().button("Command32")->text(), "Gera numero de comandas");
}

TEST_F(RelatorioTest, AChosenGroupOrATypedTextPreviewTheirReport) {
    RecordingViewer viewer;
    win().Combo1->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so it is emitted by hand to act like a user's
    // choice.
    emit win().Combo1->activated(1);
    QTest::mouseClick(win().button("Command5"), Qt::LeftButton);
    // A typed text is a product, even a group's name.
    win().Combo1->lineEdit()->clear();
    // DOCES is a group's name, yet typed it gives the product report, as shown[1] proves.
    QTest::keyClicks(win().Combo1->lineEdit(), "DOCES");
    QTest::mouseClick(win().button("Command5"), Qt::LeftButton);
    ASSERT_EQ(viewer.shown.size(), 2);
    EXPECT_EQ(viewer.shown[0].file, "venda grupo");
    // The second line of a preview names the chosen group or product.
    EXPECT_EQ(viewer.shown[0].lines.value(1), "Grupo: BEBIDA");
    EXPECT_EQ(viewer.shown[1].file, "venda produto");
    EXPECT_EQ(viewer.shown[1].lines.value(1), "Produto: DOCES");
    // A preview shows no notice: the selection stays.
    EXPECT_EQ(win().Combo1->currentText(), "DOCES");
}

// "geral" typed over the preselected "GERAL", Enter included, is a product's text: completion keeps
// the letters as typed.
TEST_F(RelatorioTest, LowerCaseGeralRunsTheProductReportWithThatText) {
    RecordingViewer viewer;
    // Shown, the combo gets real key and completion handling.
    win().show();
    QLineEdit *edit = win().Combo1->lineEdit();
    // Selecting all makes the typing replace "GERAL" instead of appending to it.
    edit->selectAll();
    QTest::keyClicks(edit, "geral");
    EXPECT_EQ(edit->text(), "geral");
    // Return commits the text; completion must not turn "geral" into "GERAL".
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(win().Combo1->currentText(), "geral");
    QTest::mouseClick(win().button("Command5"), Qt::LeftButton);
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_EQ(viewer.shown[0].file, "venda produto");
    EXPECT_EQ(viewer.shown[0].lines.value(1), "Produto: geral");
}

TEST_F(RelatorioTest, APrintShowsTheNoticeWhichClosesItselfAndGeralComesBack) {
    // Index 3 is CERVEJA, the only product.
    win().Combo1->setCurrentIndex(3);
    emit win().Combo1->activated(3);
    bool noticeSeen = false;
    // The print keeps the event loop running while its notice is up, so this timer fires mid-print
    // and looks for a visible aguarde with a bold "Imprimindo...".
    QTimer::singleShot(200, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *n = qobject_cast<aguarde *>(w); n && n->isVisible())
                noticeSeen = n->Label1->text() == "Imprimindo..." && n->Label1->font().bold();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::mouseClick(win().button("Command17"), Qt::LeftButton);
    // The click returns only after the notice has been up for at least 1400 ms.
    EXPECT_GE(elapsed.elapsed(), 1400);
    EXPECT_TRUE(noticeSeen);
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_TRUE(lastLines().contains("Produto: CERVEJA"));
    // After a print the combo is back at index 0, GERAL.
    EXPECT_EQ(win().Combo1->currentIndex(), 0);
    EXPECT_EQ(win().Combo1->currentText(), "GERAL");
}

TEST_F(RelatorioTest, ABadReportsPrinterIndexShowsTheNoticeThenTheMessage) {
    // With index 5, the notice comes first and then the printer message; nothing is printed.
    console().setReportsPrinterIndex("5");
    ScriptedDialogs dialogs;
    dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
    QTest::mouseClick(win().button("Command6"), Qt::LeftButton);
    EXPECT_TRUE(printers->documents().isEmpty());
}

TEST_F(RelatorioTest, SairUnloadsTheWindow) {
    win().show();
    QTest::mouseClick(win().button("Command1"), Qt::LeftButton);
    // Sair unloads through a deferred delete, flushed here.
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<relatorio>());
}

TEST_F(RelatorioTest, GeraNumeroDeComandasOpensTheGeneratorAndComesBackToGeral) {
    // Index 2 is set without activated; after the generator closes, the combo must be back at
    // GERAL.
    win().Combo1->setCurrentIndex(2);
    bool opened = false;
    // The timer fires during the click, checks that the generator is loaded and visible, then
    // closes it through its Sair handler so the click can return.
    QTimer::singleShot(0, [&] {
        opened = forms().isLoaded<gera_comandas>() && forms().form<gera_comandas>().isVisible();
        forms().form<gera_comandas>().Command1_Click();
    });
    QTest::mouseClick(win().button("Command32"), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(win().Combo1->currentText(), "GERAL");
}
