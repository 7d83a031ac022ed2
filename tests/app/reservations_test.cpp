/*
 * Tests the reservations board. It has an internet switch that starts an outside synchronising
 * program, a board timer whose ticks refresh the rows from reservas on every sixth tick, and a
 * day-log timer that steps the console's day-log cursor. The fixture opens the live database, sets
 * the sync program to "sleep 30" so a real process stays running, and resets the console on both
 * setup and teardown. Counters are read as text.
 */
#include <gtest/gtest.h>

#include "app/reservations.h"
#include "data/pdvdb.h"
#include "platform/clock.h"
#include "platform/inisettings.h"
#include "state/consolestate.h"
#include "support/scripted_dialogs.h"
#include "support/temp_root.h"

namespace {
class BoardTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ASSERT_TRUE(PdvDb::openLive().ok());
        IniSettings::setValue(OutsideProgram::syncKey(), QStringList{"sleep", "30"});
        console().reset();
    }
    void TearDown() override {
        PdvDb::closeLive();
        console().reset();
    }
    // Every row has 2 adults, 1 meia, 0 free, agency AG1, phone 555 and status S, as the row check
    // below expects.
    void addReservation(int code, const QString &name) {
        ASSERT_TRUE(PdvDb::live().exec(
            "INSERT INTO reservas (tic_cod, nome, adulto, meia, free, cod_age, telefone, status) "
            "VALUES (?, ?, 2, 1, 0, 'AG1', '555', 'S')",
            {code, name}));
    }
    // Calls boardTick directly, so tests never wait on the 15-second timer.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) board.boardTick();
    }
    QStringList names() const {
        QStringList out;
        // Column 2 of each board row holds the name, after an empty first column and the code.
        for (const QStringList &row : board.rows()) out << row.at(2);
        return out;
    }

    // lastRefreshTime shows this fixed time, 14:05:07.
    FixedClock clock{QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7))};
    ReservationsBoard board;
};
}  // namespace

TEST_F(BoardTest, SwitchStartsSynchronisationAndRefreshesOnEverySixthTick) {
    addReservation(7, "ANA");
    addReservation(12, "BRUNO");

    board.setInternet(true);
    EXPECT_TRUE(board.synchronising());
    EXPECT_TRUE(board.boardTimer.isActive());
    // Switching on sets a 1 ms interval so the first tick comes at once; ticking then sets 15000.
    EXPECT_EQ(board.boardTimer.interval(), 1);

    // Five ticks only count: no rows load and the day-log timer has not started.
    ticks(5);
    EXPECT_EQ(board.boardTimer.interval(), 15000);
    EXPECT_EQ(board.tickCount, "5");
    EXPECT_TRUE(board.rows().isEmpty());
    EXPECT_EQ(board.refreshCount, "0");
    EXPECT_FALSE(board.refreshCountGreen);
    EXPECT_FALSE(board.dayLogTimer.isActive());

    // The sixth tick wraps the counter to 0, loads both rows, turns the refresh count green and
    // starts the day-log timer.
    ticks(1);
    EXPECT_EQ(board.tickCount, "0");
    EXPECT_EQ(board.refreshCount, "1");
    EXPECT_EQ(board.reservationsFound, "2");
    EXPECT_EQ(board.lastRefreshTime, "14:05:07");
    EXPECT_EQ(board.spareCountA, "");
    EXPECT_TRUE(board.refreshCountGreen);
    EXPECT_TRUE(board.ticketsLabelBlack);
    EXPECT_TRUE(board.dayLogTimer.isActive());
    ASSERT_EQ(board.rows().size(), 2);
    EXPECT_EQ(board.rows().at(0), (QStringList{"", "7", "ANA", "2", "1", "0", "AG1", "555", "S"}));
    EXPECT_EQ(names(), (QStringList{"ANA", "BRUNO"}));

    // The table shrinks: the board shows exactly what is left, then nothing.
    ASSERT_TRUE(PdvDb::live().exec("DELETE FROM reservas WHERE tic_cod = 7"));
    // 14:05:07 plus 90 seconds gives the 14:06:37 checked after the next refresh.
    clock.advance(90);
    // The deleted row stays shown until the sixth tick refreshes.
    ticks(5);
    EXPECT_EQ(board.rows().size(), 2);
    ticks(1);
    EXPECT_EQ(names(), QStringList{"BRUNO"});
    EXPECT_EQ(board.refreshCount, "2");
    EXPECT_EQ(board.lastRefreshTime, "14:06:37");

    ASSERT_TRUE(PdvDb::live().exec("DELETE FROM reservas"));
    ticks(6);
    EXPECT_TRUE(board.rows().isEmpty());
    EXPECT_EQ(board.reservationsFound, "0");
    EXPECT_EQ(board.refreshCount, "3");
}

TEST_F(BoardTest, SwitchingOffStopsProgramAndTimerAndKeepsTheCounter) {
    board.setInternet(true);
    ticks(2);
    // Switching off keeps tickCount at 2, so after switching on, 3 ticks reach 5 and one more
    // reaches the sixth, which refreshes.
    board.setInternet(false);
    EXPECT_FALSE(board.synchronising());
    EXPECT_FALSE(board.boardTimer.isActive());
    EXPECT_EQ(board.tickCount, "2");

    board.setInternet(true);
    EXPECT_TRUE(board.synchronising());
    ticks(3);
    EXPECT_EQ(board.refreshCount, "0");
    ticks(1);
    EXPECT_EQ(board.refreshCount, "1");
}

TEST_F(BoardTest, DeactivationStopsTimersActivationUnticks) {
    board.setInternet(true);
    ticks(6);
    ASSERT_TRUE(board.dayLogTimer.isActive());

    // Deactivation stops both timers but leaves the switch and the program running.
    board.consoleDeactivated();
    EXPECT_FALSE(board.boardTimer.isActive());
    EXPECT_FALSE(board.dayLogTimer.isActive());
    EXPECT_TRUE(board.internet());
    EXPECT_TRUE(board.synchronising());

    // Activation turns the switch off and stops the program.
    board.consoleActivated();
    EXPECT_FALSE(board.internet());
    EXPECT_FALSE(board.synchronising());
}

TEST_F(BoardTest, FailedRefreshSaysSoAndSwitchesOff) {
    addReservation(7, "ANA");
    board.setInternet(true);
    ticks(6);
    ASSERT_EQ(board.rows().size(), 1);

    // With the table gone the next refresh fails, and the scripted dialog must see exactly this
    // message.
    ASSERT_TRUE(PdvDb::live().exec("DROP TABLE reservas"));
    ScriptedDialogs dialogs;
    dialogs.expect("Verifique a conexao com a internet !!", MsgResult::OK);
    // Cleared so the test can show that the failure sets it back.
    board.ticketsLabelBlack = false;
    ticks(6);
    dialogs.verifyDone();

    EXPECT_FALSE(board.internet());
    EXPECT_FALSE(board.synchronising());
    EXPECT_FALSE(board.boardTimer.isActive());
    // The failure stops the board timer but leaves the day-log timer running.
    EXPECT_TRUE(board.dayLogTimer.isActive());
    EXPECT_TRUE(board.ticketsLabelBlack);
    EXPECT_EQ(board.refreshCount, "1");
    // The failed refresh is not counted, but the tick counter still wraps to 0.
    EXPECT_EQ(board.tickCount, "0");
}

TEST_F(BoardTest, SwitchReadsOffWhenTheProgramCannotStart) {
    // A path that cannot start makes setInternet leave the switch off.
    IniSettings::setValue(OutsideProgram::syncKey(), QStringList{"/nonexistent/sincronizador"});
    board.setInternet(true);
    EXPECT_FALSE(board.internet());
    EXPECT_FALSE(board.boardTimer.isActive());
}

TEST_F(BoardTest, FiveSecondTickStepsTheDayLogOnlyWhileOn) {
    // Entries 0 to 18 with the cursor on 16.
    for (int i = 0; i < 19; ++i) console().addDayLogLine(QString::number(i));
    console().setDayLogCursor("16");
    QList<int> selected;
    QObject::connect(&board, &ReservationsBoard::dayLogSelected, [&](int row) { selected << row; });

    board.stepDayLog();  // switch off: nothing
    EXPECT_EQ(console().dayLogCursor(), "16");

    board.setInternet(true);
    // Steps from 16 select 17 and then 18. The third step finds the cursor on the last entry and
    // selects nothing.
    for (int i = 0; i < 3; ++i) board.stepDayLog();
    EXPECT_EQ(console().dayLogCursor(), "18");
    EXPECT_EQ(selected, (QList<int>{17, 18}));

    // The design text is no number: the walk starts at the first entry.
    console().setDayLogCursor("Text3");
    board.stepDayLog();
    EXPECT_EQ(console().dayLogCursor(), "0");
    EXPECT_EQ(selected.last(), 0);
}
