/*
 * Tests TicketDeletion::run, which deletes a comanda's open tickets from the Desk or the Manager
 * station after a password and a confirmation box. It removes the open passagens rows, the
 * comanda's caixa rows, and the credito and debito rows that match a removed ticket's number and
 * agent. The Manager also removes the comanda's consumption lines. Refusals are a wrong password,
 * a cancel, consumption at the Desk and a closed comanda at the Manager, and none of them removes
 * anything. A database failure rolls everything back. Every deletion writes a day-log entry
 * stamped 14:25 and refreshes the terminals' comanda lists.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "state/consolestate.h"
#include "state/serverstate.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"
#include "tickets/ticketdeletion.h"

namespace {
using TicketDeletion::Outcome;
using TicketDeletion::Station;

const QString kDeleteQuestion = "DESEJA REALMENTE EXCLUIR ESTE TICKET ?";

class TicketDeletionTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 9), QTime(14, 25)));
    }
    // closed sets cartao to 1, marking the ticket as settled.
    static void ticket(int numero, int comanda, const QString &agente, bool closed = false) {
        ASSERT_TRUE(
            db().exec("INSERT INTO passagens (numerodoticket, comanda, agente, cartao) VALUES (?, ?, ?, ?)",
                      {numero, comanda, agente, closed ? 1 : 0}));
    }
    // Ledger rows are keyed by the ticket number in ticketpas plus the agent. ticketbar is always
    // 0 here.
    static void ledger(const char *table, int ticketpas, const QString &agente) {
        ASSERT_TRUE(db().exec(
            QStringLiteral("INSERT INTO %1 (ticketpas, ticketbar, agente) VALUES (?, 0, ?)").arg(table),
            {ticketpas, agente}));
    }
    // The comanda goes in as text, matching how ticketconsumo stores it.
    static void line(const QString &comanda) {
        ASSERT_TRUE(db().exec("INSERT INTO consumo (ticketconsumo, produto) VALUES (?, 'SUCO')", {comanda}));
    }
    static void payment(int comanda) {
        ASSERT_TRUE(db().exec("INSERT INTO caixa (comanda) VALUES (?)", {comanda}));
    }
    // The table and the condition are spliced into the SQL, while `values` are bound to its
    // placeholders.
    static int rows(const QString &table, const QString &where, const QVariantList &values = {}) {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), values)
            .toInt();
    }
    // Comanda 7 holds two tickets (11 and 12); comanda 8 and 70 are their neighbours.
    static void dayWithNeighbours() {
        ticket(11, 7, "ANA");
        ticket(12, 7, "ANA");
        ticket(13, 8, "ANA");
        ticket(14, 70, "BIA");
        for (int c : {7, 8, 70}) payment(c);
        ledger("credito", 11, "ANA");
        ledger("debito", 12, "ANA");
        ledger("credito", 13, "ANA");
        ledger("debito", 11, "BIA");  // another agent's row under the same number
        line("8");
        line("70");
    }
    // The password the deletion accepts, and the one the day log records. "nao" is refused.
    static QString accept() { return "GERENTE"; }
    std::unique_ptr<FixedClock> clock;
};
}  // namespace

TEST_F(TicketDeletionTest, TheDeskRemovesTheComandasRowsFromEveryTableAndLogsTheDeletion) {
    dayWithNeighbours();
    ScriptedDialogs dialogs;
    dialogs.expect(kDeleteQuestion, MsgResult::OK);
    // Comanda 7's two tickets go, with credito 11 and debito 12 and comanda 7's payment. Ticket
    // 13, BIA's debito 11 and every consumption line stay.
    EXPECT_EQ(TicketDeletion::run(db(), Station::Desk, "7", accept), Outcome::Deleted);
    // The desk's question box carries an empty title.
    EXPECT_EQ(dialogs.messages().value(0).title, "");
    EXPECT_EQ(rows("passagens", "comanda = 7"), 0);
    EXPECT_EQ(rows("passagens", "1"), 2);
    EXPECT_EQ(rows("caixa", "comanda = 7"), 0);
    EXPECT_EQ(rows("caixa", "1"), 2);
    EXPECT_EQ(rows("credito", "ticketpas = 11"), 0);
    EXPECT_EQ(rows("debito", "ticketpas = 12"), 0);
    EXPECT_EQ(rows("credito", "ticketpas = 13"), 1);
    EXPECT_EQ(rows("debito", "ticketpas = 11 AND agente = 'BIA'"), 1);
    EXPECT_EQ(rows("consumo", "1"), 2);
    // Both ticket numbers of the comanda are joined by a comma in one entry.
    EXPECT_EQ(console().dayLog(), QStringList("14:25 Apaga Ticket T-11,12 C-7 GERENTE"));
}

// A settled ticket of the same number, its payment record and its ledger rows stay.
TEST_F(TicketDeletionTest, TheDeskDeletesOnlyTheOpenTicketOfTheNumber) {
    ticket(21, 7, "ANA", true);
    payment(7);
    ledger("credito", 21, "ANA");
    ticket(22, 7, "ANA");
    ledger("credito", 22, "ANA");
    ScriptedDialogs dialogs;
    dialogs.expect(kDeleteQuestion, MsgResult::OK);
    // Only the open ticket 22 goes. The settled ticket 21, the payment and credito 21 all stay,
    // and the log names T-22 alone.
    EXPECT_EQ(TicketDeletion::run(db(), Station::Desk, "7", accept), Outcome::Deleted);
    EXPECT_EQ(rows("passagens", "comanda = 7"), 1);
    EXPECT_EQ(rows("passagens", "numerodoticket = 21 AND cartao <> 0"), 1);
    EXPECT_EQ(rows("caixa", "comanda = 7"), 1);
    EXPECT_EQ(rows("credito", "ticketpas = 21"), 1);
    EXPECT_EQ(rows("credito", "ticketpas = 22"), 0);
    EXPECT_EQ(console().dayLog(), QStringList("14:25 Apaga Ticket T-22 C-7 GERENTE"));
}

// A number sold again means its open ticket at either station: the desk sees only that ticket's
// lines, the manager deletes it with its lines, and the settled ticket's paid lines stay.
TEST_F(TicketDeletionTest, AReusedNumberMeansItsOpenTicketAtBothStations) {
    for (Station station : {Station::Desk, Station::Manager}) {
        freshRoot();
        const ReusedComanda r = reusedComanda();
        ScriptedDialogs dialogs;
        if (station == Station::Desk) {
            dialogs.expect(kDeleteQuestion, MsgResult::OK);
            dialogs.expect("Existe consumo nesta comanda. Impossível excluir o ticket.", MsgResult::OK);
            // The Desk refuses because of the open ticket's line. Removing just that line lets the
            // next run go through.
            EXPECT_EQ(TicketDeletion::run(db(), station, "12", accept), Outcome::HasConsumption);
            ASSERT_TRUE(db().exec("DELETE FROM consumo WHERE codigo = ?", {r.openLine}));
        }
        dialogs.expect(kDeleteQuestion, MsgResult::OK);
        EXPECT_EQ(TicketDeletion::run(db(), station, "12", accept), Outcome::Deleted);
        dialogs.verifyDone();
        // One row of comanda 12 remains, and it is the settled ticket.
        EXPECT_EQ(rows("passagens", "comanda = 12"), 1);
        EXPECT_EQ(rows("passagens", "codigo = ?", {r.settledTicket}), 1);
        EXPECT_EQ(rows("consumo", "ticketconsumo = '12' AND ticketpas = 100"), 2);
        EXPECT_EQ(rows("consumo", "codigo = ?", {r.openLine}), 0);
    }
}

TEST_F(TicketDeletionTest, RefusalsAndCancelRemoveNothing) {
    struct Case {
        const char *what;
        Station station;
        QString comanda;
        std::function<QString()> password;
        QList<QPair<QString, MsgResult>> boxes;
        Outcome outcome;
    };
    // Each case starts from the same data. "desk with lines" still yields HasConsumption when its
    // notice is answered with Cancel. Comanda 9 holds only the settled ticket 15, so the Manager
    // sees it as closed. "manager cancel" targets comanda 8, which has a line.
    const QList<Case> cases{
        {"password refused", Station::Desk, "7", [] { return QString("nao"); }, {}, Outcome::Refused},
        {"cancel", Station::Desk, "7", accept, {{kDeleteQuestion, MsgResult::Cancel}}, Outcome::Cancelled},
        {"desk with lines",
         Station::Desk,
         "8",
         accept,
         {{kDeleteQuestion, MsgResult::OK},
          {"Existe consumo nesta comanda. Impossível excluir o ticket.", MsgResult::Cancel}},
         Outcome::HasConsumption},
        {"manager on a closed comanda",
         Station::Manager,
         "9",
         accept,
         {{kDeleteQuestion, MsgResult::OK}, {"Comanda fechada. Impossível excluir o ticket.", MsgResult::OK}},
         Outcome::Closed},
        {"manager cancel",
         Station::Manager,
         "8",
         accept,
         {{kDeleteQuestion, MsgResult::Cancel}},
         Outcome::Cancelled},
    };
    dayWithNeighbours();
    ticket(15, 9, "ANA", true);
    payment(9);
    // Row counts of the five tables the deletion touches. An unchanged snapshot after a case shows
    // it removed nothing.
    const auto snapshot = [] {
        QList<int> n;
        for (const char *t : {"passagens", "caixa", "credito", "debito", "consumo"}) n.append(count(t));
        return n;
    };
    const QList<int> before = snapshot();
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        for (const auto &[text, answer] : c.boxes) dialogs.expect(text, answer);
        EXPECT_EQ(TicketDeletion::run(db(), c.station, c.comanda, c.password), c.outcome) << c.what;
        dialogs.verifyDone();
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    // No refusal writes to the day log.
    EXPECT_TRUE(console().dayLog().isEmpty());
}

TEST_F(TicketDeletionTest, TheManagerRemovesTheLinesOfItsComandaOnly) {
    dayWithNeighbours();
    // A second line on comanda 8: the Manager removes both, while comanda 70's line stays.
    line("8");
    ScriptedDialogs dialogs;
    dialogs.expect(kDeleteQuestion, MsgResult::OK);
    EXPECT_EQ(TicketDeletion::run(db(), Station::Manager, "8", accept), Outcome::Deleted);
    EXPECT_EQ(rows("consumo", "ticketconsumo = '8'"), 0);
    EXPECT_EQ(rows("consumo", "ticketconsumo = '70'"), 1);
    // Only ticket 13 leaves passagens, along with its credito row. Comanda 7's credito 11 stays.
    EXPECT_EQ(rows("passagens", "1"), 3);
    EXPECT_EQ(rows("credito", "ticketpas = 13"), 0);
    EXPECT_EQ(rows("credito", "ticketpas = 11"), 1);
    EXPECT_EQ(console().dayLog(), QStringList("14:25 Apaga Ticket T-13 C-8 GERENTE"));
}

TEST_F(TicketDeletionTest, ATicketNumberThatAnotherComandaCarriesKeepsItsLedgerRows) {
    ticket(21, 30, "ANA");
    ticket(21, 31, "ANA");
    // Ticket number 21 sits in both comandas 30 and 31. Its credito row stays after 30 is deleted
    // because comanda 31 still carries that number.
    ledger("credito", 21, "ANA");
    ScriptedDialogs dialogs;
    dialogs.expect(kDeleteQuestion, MsgResult::OK);
    EXPECT_EQ(TicketDeletion::run(db(), Station::Desk, "30", accept), Outcome::Deleted);
    EXPECT_EQ(rows("credito", "1"), 1);
    EXPECT_EQ(rows("passagens", "comanda = 31"), 1);
}

TEST_F(TicketDeletionTest, AFailurePartWayRemovesNothing) {
    dayWithNeighbours();
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER refuse BEFORE DELETE ON passagens BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ScriptedDialogs dialogs;
    dialogs.expect(kDeleteQuestion, MsgResult::OK);
    dialogs.expect("Erro ao excluir o ticket, nada foi apagado.", MsgResult::OK);
    EXPECT_EQ(TicketDeletion::run(db(), Station::Desk, "7", accept), Outcome::Failed);
    EXPECT_EQ(rows("caixa", "comanda = 7"), 1);
    EXPECT_EQ(rows("credito", "ticketpas = 11"), 1);
    EXPECT_TRUE(console().dayLog().isEmpty());
}

TEST_F(TicketDeletionTest, ADeletedComandaLeavesTheTerminalsComandaListsAtOnce) {
    dayWithNeighbours();
    // Fills the cached lists first, so the check after the deletion shows they were rebuilt.
    ServerState::rebuild(db());
    ASSERT_TRUE(serverLists().replies().comandaList.contains(" 7;"));
    ScriptedDialogs dialogs;
    dialogs.expect(kDeleteQuestion, MsgResult::OK);
    ASSERT_EQ(TicketDeletion::run(db(), Station::Desk, "7", accept), Outcome::Deleted);
    // The freshly computed lists must equal the cached ones, and comanda 7 must be gone from them.
    const auto [text6, text27] = ServerState::comandaLists(db());
    EXPECT_FALSE(text6.contains(" 7;")) << text6.toStdString();
    EXPECT_EQ(serverLists().replies().comandaList, text6);
    EXPECT_EQ(serverLists().replies().comandaNameList, text27);
}
