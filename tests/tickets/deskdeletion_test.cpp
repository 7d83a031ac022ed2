/*
 * Tests deleting a ticket from the desk's edit step. The fixture stores comandas 7 and 8, gives
 * comanda 8 a consumption line, opens the desk and edits the first row. One test checks that an
 * accepted deletion removes the row, keeps the other list rows, leaves the desk idle and writes a
 * day-log entry. Another checks that a wrong password shows no box at all, and that a cancel
 * resets the desk without removing anything. A third checks that a consumption line added after
 * the edit step still blocks the deletion.
 */
#include <gtest/gtest.h>

#include "state/consolestate.h"
#include "tickets/desk_fixture.h"

namespace {
const QString kQuestion = "DESEJA REALMENTE EXCLUIR ESTE TICKET ?";

class DeskDeletionTest : public DeskDbTest {
  protected:
    // The desk in the edit step of the ticket of comanda 7 (the list's first row).
    void editingComanda7() {
        addTicket({.comanda = 7, .ticket = 71});
        addTicket({.comanda = 8, .ticket = 81});
        // The neighbouring comanda 8 has consumption and comanda 7 has none, so a deletion of 7
        // must not be blocked by another comanda's line.
        ASSERT_TRUE(db().exec("INSERT INTO consumo (ticketconsumo, produto) VALUES ('8', 'SUCO')"));
        // The lambda reads `password` each time it is called, so a test can change it after setup.
        hooks.deletionPassword = [this] { return password; };
        openDesk();
        ASSERT_EQ(desk.list().size(), 2);
        desk.select(0);
        desk.edit();
        ASSERT_EQ(desk.storedComanda(), "7");
        ASSERT_TRUE(desk.face().deleteEnabled);
    }
    QString password = "GERENTE";
};
}  // namespace

TEST_F(DeskDeletionTest, AnAcceptedDeletionRemovesTheTicketAndLeavesTheDeskIdle) {
    editingComanda7();
    ScriptedDialogs dialogs;
    dialogs.expect(kQuestion, MsgResult::OK);
    desk.deleteTicket();
    EXPECT_EQ(count("passagens"), 1);
    ASSERT_EQ(desk.list().size(), 1);  // the list keeps its other rows
    EXPECT_EQ(desk.list()[0].comandaNumber(), 8);
    EXPECT_EQ(desk.storedComanda(), "");
    EXPECT_FALSE(desk.face().deleteEnabled);
    EXPECT_FALSE(desk.face().fieldsEnabled);
    EXPECT_FALSE(desk.face().frameEnabled);
    EXPECT_FALSE(desk.ticketOpen());
    EXPECT_EQ(desk.fields().ticketNumber, "");
    // The entry is the clock's hour and minute, then T- and the ticket number, C- and the comanda,
    // then the password the hook returned.
    EXPECT_EQ(console().dayLog(), QStringList("14:05 Apaga Ticket T-71 C-7 GERENTE"));
}

TEST_F(DeskDeletionTest, CancelResetsTheDeskARefusedPasswordChangesNothing) {
    editingComanda7();
    password = "nao";
    desk.deleteTicket();  // no box at all
    EXPECT_EQ(desk.storedComanda(), "7");
    EXPECT_TRUE(desk.face().deleteEnabled);

    password = "GERENTE";
    {
        ScriptedDialogs dialogs;
        dialogs.expect(kQuestion, MsgResult::Cancel);
        desk.deleteTicket();
    }
    EXPECT_EQ(count("passagens"), 2);
    EXPECT_EQ(desk.storedComanda(), "");
    EXPECT_FALSE(desk.face().deleteEnabled);
    EXPECT_EQ(desk.list().size(), 2);
}

TEST_F(DeskDeletionTest, ALineThatArrivedAfterTheEditStepRefusesTheDeletion) {
    editingComanda7();
    // The line arrives after edit() has shown the ticket, so the consumption check must run again
    // when the deletion is confirmed.
    ASSERT_TRUE(db().exec("INSERT INTO consumo (ticketconsumo, produto) VALUES ('7', 'CAFE')"));
    ScriptedDialogs dialogs;
    dialogs.expect(kQuestion, MsgResult::OK);
    dialogs.expect("Existe consumo nesta comanda. Impossível excluir o ticket.", MsgResult::OK);
    desk.deleteTicket();
    EXPECT_EQ(count("passagens"), 2);
    EXPECT_EQ(desk.storedComanda(), "7");  // the ticket stays on display
    EXPECT_TRUE(desk.face().deleteEnabled);
}
