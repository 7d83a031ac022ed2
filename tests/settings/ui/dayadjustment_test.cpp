// A day left open and moved to the next day by "Alterar": every screen that dates by the day finds
// its movement there, and what is sold afterwards joins it.
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "consumption/ui/venda.h"
#include "data/businessday.h"
#include "platform/ui/forms.h"
#include "settings/ui/acerto_data.h"
#include "settlement/ui/fechamentonovo.h"
#include "state/saledates.h"
#include "support/ui/windows.h"
#include "tickets/desk_fixture.h"

namespace {
using DayAdjustmentTest = DeskDbTest;
}  // namespace

TEST_F(DayAdjustmentTest, TheOpenDayMovedToTodayIsListedAndWhatIsSoldJoinsIt) {
    const QDate next = today().addDays(1);
    // The 9th left open: comanda 7 open with a line, comanda 9 settled. The next morning's start-up
    // kept the day, a comanda being open, and the sale screens date by it.
    ASSERT_TRUE(BusinessDay::store(db(), today()));
    addTicket({.comanda = 7, .ticket = 100});
    addTicket({.comanda = 9, .ticket = 101, .closed = true});
    ASSERT_TRUE(
        db().exec("INSERT INTO consumo (ticketconsumo, ticketpas, produto, quantidade, valor, data) "
                  "VALUES ('7', 100, 'COCA', 1, 5, '2024-03-09')"));
    clock.set(QDateTime(next, QTime(8, 0)));
    saleDates().opened = next;
    saleDates().venda = saleDates().venda1 = today();

    QWidget consoleWindow;
    consoleWindow.show();
    showFromMenu(&consoleWindow, &forms().form<acerto_data>());
    QTest::mouseClick(forms().form<acerto_data>().Command1, Qt::LeftButton);
    ASSERT_FALSE(forms().isLoaded<acerto_data>());
    EXPECT_EQ(BusinessDay::stored(db()), next);

    venda &manager = forms().form<venda>();
    ASSERT_TRUE(activate(&manager));
    EXPECT_EQ(manager.Label14->text(), "1");  // "Total de Comandas"
    forms().unload<venda>();

    fechamentonovo &settlement = forms().form<fechamentonovo>();
    ASSERT_TRUE(activate(&settlement));
    ASSERT_EQ(settlement.DBGrid1->rowCount(), 1);
    EXPECT_EQ(settlement.DBGrid1->item(0, 0)->text(), "7");
    EXPECT_EQ(settlement.DBGrid3->rowCount(), 1);
    forms().unload<fechamentonovo>();

    // A ticket sold at the desk now is of the moved day, beside the two.
    openDesk();
    ScriptedDialogs dialogs;
    dialogs.expectInput("Comanda", "21");
    desk.openTicket();
    typeTicket("JOAO", "345", "AVULSO", "1", "0", "0", "0");
    desk.selectMode(TicketDesk::Mode::Total);
    desk.save();
    dialogs.verifyDone();
    EXPECT_EQ(db().scalar("SELECT DataDoticket || ' ' || data FROM passagens WHERE comanda = 21").toString(),
              "10/03/2024 2024-03-10");
    EXPECT_EQ(desk.list().size(), 3);
}
