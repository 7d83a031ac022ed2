/*
 * Drives the day-end summary window, opened by the console's F7 key or directly, over a day seeded
 * in SetUp: 400 opening cash, a comanda paying 200 service and 50 cash, seven passengers and one
 * 10-real expense, with a 10 percent service discount. Each test reads labels, clicks marks and
 * buttons, and then checks the console's handover, the recording printers or the scripted dialogs.
 * TearDown unloads every form and flushes deferred deletes before the fixture's teardown, so no
 * window outlives its test.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/ui/start.h"
#include "dayend/dayend_fixture.h"
#include "dayend/ui/finaliza.h"
#include "platform/inisettings.h"
#include "platform/outsideprogram.h"
#include "platform/ui/forms.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
class FinalizaTest : public DayEndTest {
  protected:
    void SetUp() override {
        DayEndTest::SetUp();
        anyFreeTcpPorts();
        openingCash("400");
        // The 200 of service less the 10 percent discount set below is the 180 shown as service,
        // and these 50 of cash plus the 400 opening make the 450 total.
        caixa({.taxaserv = 200, .dinheiro = 50});
        ticket({.comanda = 12, .inteira = 3, .criancas = 1, .meia = 2, .cortesia = 1});
        expense("LOJA", "GELO", 10, kDay);
        console().setServiceDiscount("10");
    }
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        DayEndTest::TearDown();
    }
    // Clicks the centre of column 1 of the row, the column the tests use to toggle a row's mark,
    // through the viewport so the grid gets a real mouse press.
    static void clickMark(finaliza &w, int row) {
        QTableWidget *g = w.grid;
        const QRect cell = g->visualRect(g->model()->index(row, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
};
}  // namespace

TEST_F(FinalizaTest, F7ShowsTheDayAndLeavingHandsItOver) {
    clock->set(QDateTime(kDay.addDays(1), QTime(0, 40)));  // past midnight: still the business day's
    ::start *console_ = &forms().form<start>();
    ASSERT_TRUE(activate(console_));
    QStringList seen;
    // Queued before F7 so it runs once events turn after the key, with the window already loaded;
    // reads go into seen and are compared afterwards, since an ASSERT in here only returns from
    // the lambda.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(forms().isLoaded<finaliza>());
        finaliza &w = forms().form<finaliza>();
        seen << w.cxini->text() << w.Label9->text() << w.todez->text() << w.Label13->text()
             << w.Label18->text() << w.toint->text() << w.tocri->text() << w.tomei->text() << w.tocor->text()
             << w.topas->text() << w.tocom->text() << w.Command1->text()
             << QString::number(w.grid->rowCount());
        EXPECT_FALSE(w.Label12->isVisible());
        clickMark(w, 0);  // the expense unticked
        seen << w.Label13->text() << w.Label18->text();
        w.grid->setFocus();
        w.grid->setCurrentCell(0, 3);
        QTest::keyClick(w.grid, Qt::Key_Space);  // and ticked again
        seen << w.Label13->text() << w.Label18->text();
        QTest::mouseClick(w.Check1, Qt::LeftButton);  // service not paid out
        seen << w.Label18->text();
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    });
    QTest::keyClick(console_->Command3, Qt::Key_F7);
    processPendingEvents();
    // Net cash traced: 450 less 180 service less 10 expense is 260; unticking the expense gives
    // 270 and ticking it back 260; keeping the service unpaid makes 260 plus 180, the 440 handed
    // over as netCash.
    EXPECT_EQ(seen, QStringList({"R$ 400,00", "R$ 450,00", "R$ 180,00", "R$ 10,00", "R$ 260,00", "003", "001",
                                 "002", "001", "007", "001", "Continuar", "2", "R$ 0,00", "R$ 270,00",
                                 "R$ 10,00", "R$ 260,00", "R$ 440,00"}));
    EXPECT_FALSE(forms().isLoaded<finaliza>());
    EXPECT_TRUE(console().handover().valid);
    EXPECT_EQ(console().handover().service, (PaidAmount{reais(180), false}));
    EXPECT_EQ(console().handover().netCash, reais(440));
    // With no comanda left open this is 0; the next test leaves one open and gets 1.
    EXPECT_EQ(console().dayUnfinished(), 0);
}

TEST_F(FinalizaTest, AnOpenComandaBlinksAndTheCloseBoxOrEscapeHandsOverAsSair) {
    // An open comanda puts the window in its warning state: the button reads Sair and Label12
    // blinks under Timer1.
    ticket({.comanda = 300, .closed = false});
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        // Resets the console each round so the second round's handover is not left over from the
        // first.
        console().reset();
        finaliza &w = forms().form<finaliza>();
        ASSERT_TRUE(activate(&w));
        EXPECT_EQ(w.Command1->text(), "Sair");
        EXPECT_TRUE(w.Label12->isVisible());
        EXPECT_TRUE(w.Timer1->isActive());
        const QColor before = w.Label12->palette().color(QPalette::Window);
        EXPECT_EQ(before, QColor(0, 0, 255));
        // Waits until the timer has changed Label12's background at least once, so it blinks
        // rather than only starting blue.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.Label12->palette().color(QPalette::Window) != before; },
                                    kMustHappenMs));
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        processPendingEvents();
        EXPECT_FALSE(forms().isLoaded<finaliza>());
        EXPECT_EQ(console().dayUnfinished(), 1);
        EXPECT_TRUE(console().handover().valid);
        // Leaving through Sair still hands over the seeded figures, such as the ticket's 3 full
        // fares, while the day stays unfinished.
        EXPECT_EQ(console().handover().fullFare, 3);
    }
}

TEST_F(FinalizaTest, TheSummaryPrintsAsOftenAsAskedAndSaysWhenThePrinterFails) {
    console().setPointOfSale("ESCUNA SUL");
    finaliza &w = forms().form<finaliza>();
    ASSERT_TRUE(activate(&w));
    // Unticking first shows that the printout follows the marks: GELO is that expense's item.
    clickMark(w, 0);  // the unticked expense is left out
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    ASSERT_EQ(printers->documents().size(), 2);
    const QStringList lines = printers->documents().last().lines();
    EXPECT_EQ(lines.at(1), "         ESCUNA SUL");
    EXPECT_FALSE(lines.join("|").contains("GELO"));
    // "Valor:" with the window's net cash, placed on the summary's right edge.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &l) {
        return l.startsWith("                            Valor: [") && l.endsWith("]" + w.Label18->text());
    })) << lines.join('|').toStdString();
    // With the printer failing, the window warns through the dialog and stays open.
    printers->setFailure("sem papel");
    ScriptedDialogs dialogs;
    dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    dialogs.verifyDone();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(FinalizaTest, ACalculatorThatCannotStartSaysWhy) {
    // Points the calculator setting at a program that does not exist, so starting it fails.
    IniSettings::setValue(OutsideProgram::calculatorKey(), QStringList{"/nonexistent/calculadora"});
    finaliza &w = forms().form<finaliza>();
    ASSERT_TRUE(activate(&w));
    clickMark(w, 0);
    ScriptedDialogs dialogs;
    dialogs.expectContaining("Não foi possível abrir a calculadora: ", MsgResult::OK);
    QTest::mouseClick(w.Command6, Qt::LeftButton);
    dialogs.verifyDone();
    // Back from the calculator the marks stay as they were.
    w.activateWindow();
    processPendingEvents();
    // Still R$ 0,00 once the window is active again, so returning to it did not tick the expense
    // back.
    EXPECT_EQ(w.Label13->text(), "R$ 0,00");
}
