/*
 * Tests for TicketDesk, each running on a DeskDbTest fixture. They drive the desk the way a user
 * would: typed text, key presses, leaving and focusing boxes, and dialogs scripted with
 * ScriptedDialogs. They then check the desk's fields, the focus it asks for, its face flags, the
 * rows of the passagens table, the console day log and the notices. Many cases insert rows first
 * with addTicket and read them back by key with row, whose seventeen columns the checks index by
 * position. A ticket is opened with open or openTicket before it is typed and saved, and a loaded
 * ticket needs edit before its save is enabled.
 */
#include <gtest/gtest.h>

#include "daylog/operatorlog.h"
#include "state/consolestate.h"
#include "state/serverstate.h"
#include "tickets/desk_fixture.h"

using C = TicketDesk::Control;
using K = TicketDesk::Key;
using M = TicketDesk::Mode;

namespace {
// Adds nothing to DeskDbTest; the TEST_F cases below use this name as their suite and reach the
// fixture's desk, db, notices and hooks through it.
class TicketDeskTest : public DeskDbTest {};

// Builds a Fields with only the four fare counts set, each as typed text, for the static fare and
// log-line checks that need no open desk.
TicketDesk::Fields fields(const QString &full, const QString &half, const QString &free,
                          const QString &courtesy) {
    TicketDesk::Fields f;
    f.fullFares = full;
    f.halfFares = half;
    f.freeFares = free;
    f.courtesyFares = courtesy;
    return f;
}
}  // namespace

TEST_F(TicketDeskTest, TheOpenStepReadsTheComandaAnswer) {
    // Each row pairs an answer with the comanda it should become. Examples: "12.6" rounds to 13,
    // "12,6" stops at the comma and gives 12, and "12abc" keeps its leading digits. Zero,
    // negatives, "0.4", text and 40000 (above 32767) are refused with the message. An empty answer
    // neither opens nor warns.
    struct Case {
        const char *answer;
        const char *coman;  // nullptr: not opened
        bool message;
    } cases[] = {
        {"12abc", "12", false},    {"12.6", "13", false},  {"12,6", "12", false},  {"12.5", "12", false},
        {"0", nullptr, true},      {"-3", nullptr, true},  {"0.4", nullptr, true}, {"40000", nullptr, true},
        {"32767", "32767", false}, {"abc", nullptr, true}, {"", nullptr, false},
    };
    for (const auto &c : cases) {
        // Opened again for every row, so each answer starts from an idle desk.
        openDesk();
        ScriptedDialogs dialogs;
        if (c.message) dialogs.expect("Valor da comanda incorreto", MsgResult::OK);
        desk.open(c.answer);
        dialogs.verifyDone();
        // An accepted answer opens the frame and sends the focus to the name box.
        if (c.coman) {
            EXPECT_EQ(desk.fields().comanda, c.coman) << c.answer;
            EXPECT_TRUE(desk.ticketOpen()) << c.answer;
            EXPECT_TRUE(desk.face().frameOpen) << c.answer;
            EXPECT_EQ(desk.takeFocus(), C::Name) << c.answer;
        } else {
            // A refused or empty answer leaves the comanda blank and the open button usable.
            EXPECT_EQ(desk.fields().comanda, "") << c.answer;
            EXPECT_FALSE(desk.ticketOpen()) << c.answer;
            EXPECT_TRUE(desk.face().openEnabled) << c.answer;
        }
    }
}

// Walks one sale from the comanda prompt to the save. A full fare here is 45, so 2 full and 1 half
// make 90 + 22,50 = 112,50. The person count of 4 adds every typed count, including the free one.
TEST_F(TicketDeskTest, ANewTicketIsOneRowAndTwoLogLines) {
    openDesk();
    ScriptedDialogs dialogs;
    // Answers the prompt that openTicket raises with comanda 12.
    dialogs.expectInput("Comanda", "12");
    desk.openTicket();
    typeTicket("JOAO", "345", "AVULSO", "2", "1", "1", "0");
    EXPECT_EQ(desk.fields().persons, "4");
    EXPECT_EQ(desk.fields().totalToPay, "112,50");
    EXPECT_EQ(desk.takeFocus(), C::TotalOption);
    EXPECT_EQ(desk.fields().commission, "10");
    desk.key(C::TotalOption, K::P);  // Parcial: the fare less 10 %
    EXPECT_EQ(desk.fields().onBoard, "101,25");
    // The amount paid at the inn is typed here, and F2 in that box saves the ticket.
    desk.type(C::AtInn, "12,50");
    desk.setPassagePaid(true);
    desk.key(C::AtInn, K::F2);

    ASSERT_EQ(count("passagens"), 1);
    const qint64 key = lastKey();
    // Amounts are stored with a point and no trailing zeros (101.25, 12.5), while the desk shows
    // them with a comma. Column 4 is the on-board amount, 8 the payment word, 13 the comanda, 14
    // the inn amount, 15 the credit and 16 the passage flag.
    EXPECT_EQ(row(key),
              QStringList({QString::number(key), "345", "AVULSO", "09/03/2024", "101.25", "2", "1", "JOAO",
                           "PARCIAL", "1", "2024-03-09", "0", "0", "12", "12.5", "0", "pago"}));
    // One opening line carries the counts and both amounts. One credit line carries the credit as
    // the desk shows it, here 0,00.
    EXPECT_EQ(console().dayLog(),
              QStringList({"14:05 Ab12 345 JOAO AVULSO-2-1-1-0  101.25  12.5", "14:05 cred12 0,00"}));
    // Idle again, the agent kept, the day list by comanda.
    EXPECT_FALSE(desk.ticketOpen());
    // After the save the frame and boxes are disabled and the comanda and mode are cleared. The
    // agent stays for the next sale, the list shows the day by comanda, and the focus goes to the
    // exit button.
    EXPECT_FALSE(desk.face().frameEnabled);
    EXPECT_FALSE(desk.face().fieldsEnabled);
    EXPECT_EQ(desk.fields().agent, "AVULSO");
    EXPECT_EQ(desk.fields().comanda, "");
    EXPECT_EQ(desk.fields().mode, M::None);
    EXPECT_EQ(desk.storedComanda(), "");
    EXPECT_EQ(desk.listQuery().kind, DeskListQuery::Kind::DayByComanda);
    ASSERT_EQ(desk.list().size(), 1);
    EXPECT_EQ(desk.takeFocus(), C::ExitButton);
}

// Pure formatting of the two log lines from a Fields value.
TEST_F(TicketDeskTest, TheLogLinesOfTheExample) {
    TicketDesk::Fields f = fields("2", "0", "1", "0");
    f.comanda = "12";
    f.ticketNumber = "345";
    f.name = "JOAO";
    f.agent = "AVULSO";
    f.onBoard = "50,00";
    f.atInn = "0,00";
    // Seconds are dropped (14:05:59 gives 14:05), and 50,00 and 0,00 shrink to 50 and 0. With 2
    // full and 1 free set through fields, the counts read 2-1-0-0, so the free count follows the
    // full one.
    EXPECT_EQ(TicketDesk::abLine(QTime(14, 5, 59), f), "14:05 Ab12 345 JOAO AVULSO-2-1-0-0  50  0");
    EXPECT_EQ(TicketDesk::credLine(QTime(14, 5), f), "14:05 cred12 0,00");
}

// Two rows share comanda 7. The closed one is from another day and must come through the save
// untouched.
TEST_F(TicketDeskTest, AChangedTicketIsWrittenToTheRowItWasLoadedFrom) {
    const qint64 closed = addTicket({.comanda = 7, .ticket = 100, .date = "08/03/2024", .closed = true});
    const qint64 open = addTicket({.comanda = 7,
                                   .ticket = 200,
                                   .agente = "MARINA TUR",
                                   .preco = 80,
                                   .adultos = 1,
                                   .meia = 2,
                                   .pago = "DEBITAR",
                                   .back1 = 15.5,
                                   .back2 = 25.0,
                                   .passagens = "pago"});
    // Taken before any desk action, so the later comparison proves the save wrote only the loaded
    // row.
    const QStringList closedBefore = row(closed);
    openDesk();
    // The list holds both rows, and select(1) picks the open ticket.
    ASSERT_EQ(desk.list().size(), 2);  // every ticket, by comanda
    desk.select(1);
    EXPECT_EQ(desk.loadedKey(), open);
    EXPECT_EQ(desk.storedComanda(), "7");
    // A loaded ticket shows the stored amounts, not a fresh fare. The total is 80 on board plus
    // 15,50 at the inn, giving 95,50. The back2 value of 25 shows as the credit. Persons are 1
    // full plus 2 half, giving 3.
    EXPECT_EQ(desk.fields().totalToPay, "95,50");
    EXPECT_EQ(desk.fields().onBoard, "80,00");
    EXPECT_EQ(desk.fields().atInn, "15,50");
    EXPECT_EQ(desk.fields().credit, "25");
    EXPECT_EQ(desk.fields().persons, "3");
    EXPECT_EQ(desk.fields().mode, M::Debitar);
    EXPECT_TRUE(desk.fields().passagePaid);
    EXPECT_FALSE(desk.face().listEnabled);
    EXPECT_FALSE(desk.face().saveEnabled);
    EXPECT_TRUE(desk.face().editEnabled);
    EXPECT_TRUE(desk.face().deleteEnabled);  // no consumption yet
    EXPECT_EQ(desk.day(), today());

    // edit unlocks the save. F2 then writes the changed name back to the same key.
    desk.edit();
    EXPECT_TRUE(desk.face().saveEnabled);
    desk.type(C::Name, "ANA MARIA");
    // The duplicate-number check skips the ticket's own row, so no notice comes up.
    desk.key(C::AtInn, K::F2);  // no notice: the ticket's own number is no duplicate
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(count("passagens"), 2);
    EXPECT_EQ(row(closed), closedBefore);
    // Column 9 keeps the 2 half fares, and the payment word DEBITAR and the inn amount 15.5 are
    // unchanged.
    EXPECT_EQ(row(open),
              QStringList({QString::number(open), "200", "MARINA TUR", "09/03/2024", "80", "1", "0",
                           "ANA MARIA", "DEBITAR", "2", "2024-03-09", "0", "0", "7", "15.5", "25", "pago"}));
}

// Opening a comanda that already has an open row loads that row, even from another day, and moves
// the desk's day to its date.
TEST_F(TicketDeskTest, AnOpenComandaOfAnyDayIsLoadedNeverDoubled) {
    const qint64 key = addTicket({.comanda = 30, .ticket = 77, .date = "01/03/2024"});
    openDesk();
    // With only incomplete tickets shown, this row is not in the list, so open must find it by its
    // number alone.
    desk.showIncomplete(true);  // the list shows none of them
    ScriptedDialogs dialogs;
    desk.open("30");
    EXPECT_EQ(desk.loadedKey(), key);
    EXPECT_EQ(desk.day(), QDate(2024, 3, 1));
    EXPECT_EQ(desk.fields().ticketNumber, "77");
    EXPECT_EQ(desk.fields().mode, M::Total);

    // A terminal opens comanda 31 while the desk sells it as new.
    desk.cancel();
    desk.open("31");
    EXPECT_FALSE(desk.loadedKey());
    typeTicket("BIA", "78", "0", "1", "0", "0", "0");
    // Another writer inserts comanda 31 between the open and the save. The save then refuses with
    // the message, keeps the count at one row and leaves the ticket open.
    addTicket({.comanda = 31, .ticket = 90});
    dialogs.expect("A comanda 31 já tem um ticket aberto.", MsgResult::OK);
    desk.save();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM passagens WHERE comanda = 31").toInt(), 1);
    EXPECT_TRUE(desk.ticketOpen());  // still open, to be cancelled
}

// The ticket number 345 already exists on 2 March. The save shows a notice carrying that row's
// number, date, agent and value, writes nothing, clears the ticket box and puts the focus back on
// it.
TEST_F(TicketDeskTest, ADuplicateTicketNumberOfAnotherDayShowsTheNotice) {
    addTicket({.comanda = 3, .ticket = 345, .agente = "AVULSO", .date = "02/03/2024", .preco = 45});
    openDesk();
    desk.open("12");
    typeTicket("JOAO", "345", "AVULSO", "1", "0", "0", "0");
    desk.selectMode(M::Total);
    desk.save();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].ticket, "345");
    EXPECT_EQ(notices[0].date, "02/03/2024");
    EXPECT_EQ(notices[0].agent, "AVULSO");
    EXPECT_EQ(notices[0].value, "45");
    EXPECT_EQ(count("passagens"), 1);
    EXPECT_EQ(desk.fields().ticketNumber, "");
    EXPECT_EQ(desk.takeFocus(), C::TicketNumber);
    EXPECT_TRUE(desk.ticketOpen());

    // Enter in the ticket box: the notice, then a new comanda is asked for.
    desk.type(C::TicketNumber, "345");
    ScriptedDialogs dialogs;
    dialogs.expectInput("Comanda", "");
    desk.key(C::TicketNumber, K::Enter);
    EXPECT_EQ(notices.size(), 2);
}

// The save checks run in order. A person count below 1 sends the focus to the full-fare box, and a
// blank ticket number sends it to the ticket box. Enter in the empty ticket box shows its own
// message with an empty title. No row is written at any step.
TEST_F(TicketDeskTest, TheSaveChecks) {
    openDesk();
    desk.open("5");
    ScriptedDialogs dialogs;
    dialogs.expect("Total de passageiros esta menor que 1.", MsgResult::OK);
    desk.save();
    EXPECT_EQ(desk.takeFocus(), C::FullFares);
    typeTicket("A", "", "0", "1", "0", "0", "0");
    dialogs.expect("Numero deo ticket em branco.", MsgResult::OK);
    desk.save();
    EXPECT_EQ(desk.takeFocus(), C::TicketNumber);
    dialogs.expect(" Ticket não pode ser vazio ! ", MsgResult::OK);
    desk.key(C::TicketNumber, K::Enter);
    dialogs.verifyDone();
    EXPECT_EQ(dialogs.messages()[0].title, "");
    EXPECT_EQ(count("passagens"), 0);
}

TEST_F(TicketDeskTest, FareAndPaymentModes) {
    // 45 a full fare: 2 full and 1 half.
    QString total;
    // Two full at 45 plus one half at 22,50 give 112,50, and the total out-parameter gets the
    // person count 3.
    EXPECT_EQ(TicketDesk::fare(fields("2", "1", "0", "0"), Money::fromReais(45), &total), "112,50");
    EXPECT_EQ(total, "3");
    // Free and courtesy passengers raise the person count to 6 but add nothing to the fare.
    EXPECT_EQ(TicketDesk::fare(fields("2", "1", "1", "2"), Money::fromReais(45), &total), "112,50");
    EXPECT_EQ(total, "6");
    // A fare of nothing but free passengers comes back as ",00".
    EXPECT_EQ(TicketDesk::fare(fields("0", "0", "1", "0"), Money::fromReais(45), &total), ",00");

    struct Case {
        M mode;
        const char *commission;
        const char *bor;
        const char *pou;
        C focus;
    } cases[] = {
        {M::Total, "10", "112,50", "0,00", C::OnBoard},    {M::Parcial, "10", "101,25", "0,00", C::OnBoard},
        {M::Debitar, "10", "0,00", "101,25", C::AtInn},    {M::Total, "", "112,50", "0,00", C::OnBoard},
        {M::Parcial, "", "112,50", "0,00", C::OnBoard},    {M::Debitar, "", "0,00", "112,50", C::AtInn},
        {M::Parcial, "12,5", "98,44", "0,00", C::OnBoard},
    };
    for (const auto &c : cases) {
        openDesk();
        desk.open("8");
        typeTicket("A", "1", c.commission[0] ? "AVULSO" : "MARINA TUR", "2", "1", "0", "0");
        // The commission is changed after the agent is typed but before agentLeft, so the lookup
        // on leaving reads 12,5.
        if (QByteArray(c.commission) == "12,5") {
            ASSERT_TRUE(db().exec("UPDATE clientes SET comissao = 12.5"));
        }
        desk.agentLeft();
        desk.takeFocus();
        desk.selectMode(c.mode);
        EXPECT_EQ(desk.fields().onBoard, c.bor) << int(c.mode) << c.commission;
        EXPECT_EQ(desk.fields().atInn, c.pou) << int(c.mode) << c.commission;
        EXPECT_EQ(desk.takeFocus(), c.focus);
        // Puts AVULSO back at 10. The CASE has no ELSE, so every other client gets NULL, for the
        // next row.
        ASSERT_TRUE(db().exec("UPDATE clientes SET comissao = CASE Nome WHEN 'AVULSO' THEN 10 END"));
    }
    openDesk();
    desk.open("8");
    typeTicket("A", "1", "MARINA TUR", "2", "1", "0", "0");
    desk.selectMode(M::Parcial);
    // Parcial leaves a missing commission blank, while Debitar fills in 0.
    EXPECT_EQ(desk.fields().commission, "") << "an empty commission stays empty under Parcial";
    desk.selectMode(M::Debitar);
    EXPECT_EQ(desk.fields().commission, "0");

    // The option keys of the amount boxes.
    desk.key(C::OnBoard, K::F5);
    EXPECT_EQ(desk.fields().mode, M::Total);
    EXPECT_EQ(desk.fields().onBoard, "112,50");
    desk.key(C::OnBoard, K::F7);
    EXPECT_EQ(desk.fields().onBoard, "0,00");
    EXPECT_EQ(desk.fields().atInn, "112,50");
}

// Whatever the order of counts, agent and mode, the saved amounts must match the fare shown at the
// save. The only exception is an amount typed after the last change, which is kept. 3 full and 1
// half give 135 + 22,50 = 157,50, and with 10 % off that is 141,75.
TEST_F(TicketDeskTest, TheAmountsFollowTheFareShownUnderTheChosenMode) {
    enum class Order {
        CountsThenMode,
        ModeThenCounts,
        CountChangedAfterMode,
        AgentChangedAfterMode,
        TypedThenCountChanged,
        TypedAfterTheLastChange,
        CountChangedThenSavedAtOnce,  // no Enter, no box left: the save straight after the typing
        CountsNeverWalked,            // two counts typed, the others never visited, no total box
        TypedPastTheBound,            // 14 nines: refused at the save, then an amount typed anew
    };
    // Every order ends at 3 full and 1 half fare (157,50) with AVULSO's 10 %.
    struct Case {
        Order order;
        M mode;
        const char *preco, *back1;
    } cases[] = {
        {Order::CountsThenMode, M::Total, "157.5", "0"},
        {Order::CountsThenMode, M::Parcial, "141.75", "0"},
        {Order::CountsThenMode, M::Debitar, "0", "141.75"},
        {Order::ModeThenCounts, M::Total, "157.5", "0"},
        {Order::ModeThenCounts, M::Parcial, "141.75", "0"},
        {Order::ModeThenCounts, M::Debitar, "0", "141.75"},
        {Order::CountChangedAfterMode, M::Total, "157.5", "0"},
        {Order::CountChangedAfterMode, M::Parcial, "141.75", "0"},
        {Order::CountChangedAfterMode, M::Debitar, "0", "141.75"},
        {Order::AgentChangedAfterMode, M::Total, "157.5", "0"},
        {Order::AgentChangedAfterMode, M::Parcial, "141.75", "0"},
        {Order::AgentChangedAfterMode, M::Debitar, "0", "141.75"},
        {Order::TypedThenCountChanged, M::Parcial, "141.75", "0"},
        {Order::TypedThenCountChanged, M::Debitar, "0", "141.75"},
        {Order::TypedAfterTheLastChange, M::Total, "50", "0"},
        {Order::TypedAfterTheLastChange, M::Parcial, "50", "0"},
        {Order::TypedAfterTheLastChange, M::Debitar, "0", "50"},
        {Order::CountChangedThenSavedAtOnce, M::Total, "157.5", "0"},
        {Order::CountChangedThenSavedAtOnce, M::Parcial, "141.75", "0"},
        {Order::CountChangedThenSavedAtOnce, M::Debitar, "0", "141.75"},
        {Order::CountsNeverWalked, M::Total, "157.5", "0"},
        {Order::CountsNeverWalked, M::Debitar, "0", "141.75"},
        {Order::TypedPastTheBound, M::Total, "50", "0"},
        {Order::TypedPastTheBound, M::Debitar, "0", "50"},
    };
    // The commission is looked up when the agent box is left, so typing alone is not enough.
    auto agent = [&](const QString &name) {
        desk.type(C::Agent, name);
        desk.agentLeft();
    };
    auto counts = [&](const QString &full) {  // typed, then Enter to the total
        desk.type(C::FullFares, full);
        desk.type(C::HalfFares, "1");
        desk.type(C::FreeFares, "0");
        desk.type(C::CourtesyFares, "0");
        desk.key(C::CourtesyFares, K::Enter);
    };
    // Types 50,00 into the box that the chosen mode fills: the inn box for Debitar, the on-board
    // box otherwise.
    auto typeAmount = [&](M mode) { desk.type(mode == M::Debitar ? C::AtInn : C::OnBoard, "50,00"); };
    int comanda = 1;
    for (const auto &c : cases) {
        const QString label = QString("order %1 mode %2").arg(int(c.order)).arg(int(c.mode));
        openDesk();
        desk.open(QString::number(comanda++));
        desk.type(C::Name, "A");
        // The ticket number is the comanda counter after its increment, so it differs from case to
        // case and no duplicate notice can fire.
        desk.type(C::TicketNumber, QString::number(comanda));
        switch (c.order) {
            case Order::CountsThenMode:
                agent("AVULSO");
                counts("3");
                desk.selectMode(c.mode);
                break;
            case Order::ModeThenCounts:
                agent("AVULSO");
                desk.selectMode(c.mode);
                counts("3");
                break;
            case Order::CountChangedAfterMode:
                agent("AVULSO");
                counts("2");
                desk.selectMode(c.mode);
                counts("3");
                break;
            case Order::AgentChangedAfterMode:
                agent("MARINA TUR");
                counts("3");
                desk.selectMode(c.mode);
                agent("AVULSO");
                break;
            case Order::TypedThenCountChanged:
                agent("AVULSO");
                counts("2");
                desk.selectMode(c.mode);
                typeAmount(c.mode);
                counts("3");
                break;
            case Order::TypedAfterTheLastChange:
                agent("AVULSO");
                counts("2");
                desk.selectMode(c.mode);
                counts("3");
                typeAmount(c.mode);
                // Walking the counts and the agent again with the same values must not overwrite
                // the typed 50,00.
                counts("3");  // walked again, nothing changed
                agent("AVULSO");
                break;
            case Order::CountChangedThenSavedAtOnce:
                agent("AVULSO");
                counts("2");
                desk.selectMode(c.mode);
                desk.type(C::FullFares, "3");
                break;
            case Order::CountsNeverWalked:
                agent("AVULSO");
                desk.selectMode(c.mode);
                desk.type(C::FullFares, "3");
                desk.type(C::HalfFares, "1");
                break;
            case Order::TypedPastTheBound: {
                agent("AVULSO");
                counts("3");
                desk.selectMode(c.mode);
                const C box = c.mode == M::Debitar ? C::AtInn : C::OnBoard;
                // Fourteen nines go beyond the R$ 9.999.999,99 limit named in the refusal.
                desk.type(box, "99999999999999");
                const int stored = count("passagens");
                ScriptedDialogs dialogs;
                dialogs.expect(QString("%1 acima do limite (no máximo R$ 9.999.999,99); nada foi gravado.")
                                   .arg(box == C::AtInn ? "Pago na Pousada" : "Pagar a Bordo"),
                               MsgResult::OK);
                // Drains any focus request first, so the check after the save reads only the box
                // the refusal chose.
                desk.takeFocus();
                desk.save();
                dialogs.verifyDone();
                EXPECT_EQ(desk.takeFocus(), box) << qPrintable(label);
                // The refusal writes nothing and keeps the ticket open. A valid amount is then
                // typed, and the common save below proceeds.
                EXPECT_EQ(count("passagens"), stored) << qPrintable(label);
                EXPECT_TRUE(desk.ticketOpen()) << qPrintable(label);
                typeAmount(c.mode);
                break;
            }
        }
        EXPECT_EQ(desk.fields().totalToPay, "157,50") << qPrintable(label);
        desk.takeFocus();
        desk.save();
        EXPECT_EQ(desk.takeFocus(), C::ExitButton) << qPrintable(label);
        // Column 8 is the payment word, 4 the on-board amount and 14 the inn amount.
        const QStringList stored = row(lastKey());
        ASSERT_EQ(stored.size(), 17) << qPrintable(label);
        EXPECT_EQ(stored[8], TicketDesk::modeWord(c.mode)) << qPrintable(label);
        EXPECT_EQ(stored[4], c.preco) << qPrintable(label);
        EXPECT_EQ(stored[14], c.back1) << qPrintable(label);
    }
}

// 2 full give 90,00, and adding 1 half gives 112,50. Emptying the half count and focusing the
// total recomputes to 90,00, with the focus going to the payment option.
TEST_F(TicketDeskTest, ACountLeftEmptyCountsNone) {
    openDesk();
    desk.open("8");
    desk.type(C::FullFares, "2");
    EXPECT_EQ(desk.fields().totalToPay, "90,00");
    EXPECT_EQ(desk.fields().persons, "2");
    desk.type(C::HalfFares, "1");
    EXPECT_EQ(desk.fields().totalToPay, "112,50");
    desk.type(C::HalfFares, "");
    desk.totalToPayFocused();
    EXPECT_EQ(desk.fields().totalToPay, "90,00");
    EXPECT_EQ(desk.takeFocus(), C::TotalOption);
    // Leaving an empty count writes 0 into it, and leaving an empty name writes "Anônimo".
    desk.leave(C::HalfFares);
    desk.leave(C::Name);
    EXPECT_EQ(desk.fields().halfFares, "0");
    EXPECT_EQ(desk.fields().name, "Anônimo");
    // A decimal comma ends a count for the fare, and the stored count is the one the fare read.
    desk.type(C::FullFares, "2,6");
    desk.type(C::TicketNumber, "81");
    desk.selectMode(M::Total);
    desk.save();
    const QStringList stored = row(lastKey());
    ASSERT_EQ(stored.size(), 17);
    EXPECT_EQ(stored[5], "2");
    EXPECT_EQ(stored[4], "90");
}

// The stored 100 differs from the 112,50 the counts give, so each case shows whether the save
// recomputed. A changed free count or a new agent recomputes under the stored mode. The agent
// BAHIA TUR recomputes too, even with the same 10 % (101,25). MARINA TUR, without a commission,
// gives the full 112,5, and a Debitar row moves it to back1. Selecting Total on a COBRAR row also
// gives 112,5.
TEST_F(TicketDeskTest, ALoadedTicketKeepsItsAmountsUntilACountTheAgentOrTheModeChanges) {
    enum class Change { None, WalkedAgain, FreeCount, Agent, Mode, AgentOfTheSameCommission };
    // Stored with amounts its counts do not give: 2 full and 1 half come to 112,50.
    struct Case {
        Change change;
        const char *pago, *preco, *back1;
    } cases[] = {
        {Change::None, "PARCIAL", "100", "0"},
        {Change::WalkedAgain, "PARCIAL", "100", "0"},
        {Change::FreeCount, "PARCIAL", "101.25", "0"},
        {Change::Agent, "PARCIAL", "112.5", "0"},
        {Change::Mode, "COBRAR", "112.5", "0"},
        {Change::Agent, "DEBITAR", "0", "112.5"},
        {Change::FreeCount, "COBRAR", "112.5", "0"},
        {Change::AgentOfTheSameCommission, "PARCIAL", "101.25", "0"},
    };
    addPartner("BAHIA TUR", 10);  // AVULSO's commission
    for (const auto &c : cases) {
        const QString label = QString("change %1 %2").arg(int(c.change)).arg(c.pago);
        // Cleared each round, so comanda 9 loads only this case's row.
        ASSERT_TRUE(db().exec("DELETE FROM passagens"));
        const qint64 key = addTicket({.comanda = 9,
                                      .ticket = 9,
                                      .preco = 100,
                                      .adultos = 2,
                                      .meia = 1,
                                      .pago = c.pago,
                                      .back1 = QVariant()});
        openDesk();
        desk.open("9");
        switch (c.change) {
            case Change::None:
                break;
            case Change::WalkedAgain:
                desk.agentLeft();
                desk.totalToPayFocused();
                break;
            case Change::FreeCount:
                desk.type(C::FreeFares, "1");
                break;
            case Change::Agent:
                desk.type(C::Agent, "MARINA TUR");
                desk.agentLeft();
                break;
            case Change::Mode:
                desk.selectMode(M::Total);
                break;
            case Change::AgentOfTheSameCommission:
                desk.type(C::Agent, "BAHIA TUR");
                desk.agentLeft();
                break;
        }
        desk.save();
        const QStringList stored = row(key);
        ASSERT_EQ(stored.size(), 17) << qPrintable(label);
        // Column 4 is the on-board amount and 14 the inn amount; back1 starts as NULL and is read
        // back here as 0.
        EXPECT_EQ(stored[4], c.preco) << qPrintable(label);
        EXPECT_EQ(stored[14], c.back1) << qPrintable(label);
    }
}

// 2 full at 45 less AVULSO's 10 % give 81,00 at the inn under Debitar.
TEST_F(TicketDeskTest, NoAgentMeansNoCommissionAndNoDebit) {
    openDesk();
    desk.open("5");
    typeTicket("A", "51", "AVULSO", "2", "0", "0", "0");  // 90,00 less 10 %
    desk.selectMode(M::Debitar);
    EXPECT_EQ(desk.fields().atInn, "81,00");
    // The agent box emptied and left: no commission, the chosen mode's rule again.
    desk.type(C::Agent, "");
    desk.agentLeft();
    EXPECT_EQ(desk.fields().atInn, "90,00");
    EXPECT_EQ(desk.fields().onBoard, "0,00");
    const QString refused = "Para debitar, informe o agente do ticket; nada foi gravado.";
    ScriptedDialogs dialogs;
    dialogs.expect(refused, MsgResult::OK).expect(refused, MsgResult::OK);
    desk.takeFocus();
    // F2 saves, but Debitar without an agent is refused and the focus moves to the agent box. An
    // agent of "0" counts as none and is refused the same way.
    desk.key(C::AtInn, K::F2);
    EXPECT_EQ(desk.takeFocus(), C::Agent);
    desk.type(C::Agent, "0");  // no partner either
    desk.save();
    EXPECT_EQ(desk.takeFocus(), C::Agent);
    dialogs.verifyDone();
    EXPECT_EQ(count("passagens"), 0);

    // Parcial: the commission comes off only while there is a partner, also for an agent box
    // emptied and never left before the save.
    desk.type(C::Agent, "AVULSO");
    desk.agentLeft();
    desk.selectMode(M::Parcial);
    EXPECT_EQ(desk.fields().onBoard, "81,00");
    // The agent box is emptied but not left before the save. The save still drops the commission,
    // storing an empty agent, PARCIAL and 90 on board.
    desk.type(C::Agent, "");
    desk.save();
    const QStringList stored = row(lastKey());
    ASSERT_EQ(stored.size(), 17);
    EXPECT_EQ(stored[2], "");
    EXPECT_EQ(stored[8], "PARCIAL");
    EXPECT_EQ(stored[4], "90");
    EXPECT_EQ(stored[14], "0");
}

TEST_F(TicketDeskTest, AnUnknownAgentGoesToTheQuickRegister) {
    QStringList asked;
    // The quick register hook records every name it is asked about. It registers only NOVA, with a
    // commission of 15.
    hooks.registerPartner = [&](const QString &typed) -> std::optional<TicketDesk::RegisteredPartner> {
        asked.append(typed);
        if (typed == "NOVA") return TicketDesk::RegisteredPartner{"NOVA", "15"};
        return std::nullopt;
    };
    openDesk();
    desk.open("4");
    ScriptedDialogs dialogs;
    const QString message = "  Cliente nao encontrado. Cadastre primeiro o parceiro ! ";
    // One message for each unknown name left, NOVA and avulso.
    dialogs.expect(message, MsgResult::OK).expect(message, MsgResult::OK);
    desk.type(C::Agent, "NOVA");
    desk.agentLeft();
    // A registered partner fills the agent and its commission and joins the agent list, while the
    // focus stays on the agent box.
    EXPECT_EQ(desk.fields().agent, "NOVA");
    EXPECT_EQ(desk.fields().commission, "15");
    EXPECT_TRUE(desk.agents().contains("NOVA"));
    EXPECT_EQ(desk.takeFocus(), C::Agent);
    // Lowercase "avulso" does not match AVULSO, so the hook is asked, returns nothing, and the
    // agent box is cleared.
    desk.type(C::Agent, "avulso");  // names match exactly
    desk.agentLeft();
    EXPECT_EQ(desk.fields().agent, "");
    EXPECT_EQ(asked, QStringList({"NOVA", "avulso"}));
    desk.type(C::Agent, "0");
    desk.agentLeft();  // no lookup, no message
}

// The stored 100 for 3 full fares (which would give 135) must survive loading and re-walking. An
// empty passagens value loads as not paid.
TEST_F(TicketDeskTest, LoadingNeverRecomputesAndPaidAtTheEntranceOnlyWhenStored) {
    const qint64 key = addTicket({.comanda = 9,
                                  .ticket = 9,
                                  .preco = 100,
                                  .adultos = 3,
                                  .pago = "PARCIAL",
                                  .back1 = QVariant(),
                                  .passagens = ""});
    openDesk();
    desk.open("9");            // open, then cancel: the cancel ends the ticket-open flag
    // Same counts as stored, so the on-board 100,00 is kept.
    desk.totalToPayFocused();  // the fare of the same counts: the stored amounts stay
    EXPECT_EQ(desk.fields().onBoard, "100,00");
    desk.cancel();
    EXPECT_FALSE(desk.ticketOpen());
    // Loads the same row again from the list, after the cancel.
    desk.select(0);
    EXPECT_EQ(desk.fields().onBoard, "100,00");
    EXPECT_EQ(desk.fields().atInn, "0,00");
    EXPECT_EQ(desk.fields().mode, M::Parcial);
    EXPECT_FALSE(desk.fields().passagePaid);
    desk.edit();
    // Walking the agent and the total again changes neither the fare nor the commission.
    desk.agentLeft();
    desk.totalToPayFocused();
    // F2 in the passage-paid box saves. The row keeps 100 and stores the unpaid flag as "naopago".
    desk.key(C::PassagePaid, K::F2);
    EXPECT_EQ(row(key)[4], "100");
    EXPECT_EQ(row(key)[16], "naopago");
}

TEST_F(TicketDeskTest, DayListIncompleteAndClosedTickets) {
    addTicket({.comanda = 20, .ticket = 2, .date = "08/03/2024", .adultos = 1, .pago = "0"});
    addTicket({.comanda = 10, .ticket = 3, .adultos = 2, .criancas = 1, .cortesia = 1});
    addTicket({.comanda = 15, .ticket = 1, .closed = true});
    openDesk();
    // The person total sums the listed tickets.
    EXPECT_EQ(desk.personsTotal(), "7");
    // By default the list holds all three rows, including the one from 8 March, ordered by
    // comanda, so comanda 10 comes first.
    ASSERT_EQ(desk.list().size(), 3);
    EXPECT_EQ(desk.list()[0].comandaNumber(), 10);
    // Incomplete means only the row whose payment is "0", comanda 20.
    desk.showIncomplete(true);
    ASSERT_EQ(desk.list().size(), 1);
    EXPECT_EQ(desk.list()[0].comandaNumber(), 20);
    // Setting another day and then today shows only today's two rows, ordered by ticket number.
    desk.setDay(QDate(2024, 3, 1));
    desk.setDay(today());
    ASSERT_EQ(desk.list().size(), 2);
    EXPECT_EQ(desk.list()[0].numerodoticket.toInt(), 1);  // the day by ticket number
    ScriptedDialogs dialogs;
    // Selecting the closed ticket only warns. Nothing is loaded and the list stays usable.
    dialogs.expect("Esta comanda já esta fechada", MsgResult::OK);
    desk.select(0);
    EXPECT_TRUE(desk.face().listEnabled);
    EXPECT_FALSE(desk.loadedKey());

    // A ticket of another day moves the day; its values stay.
    desk.showIncomplete(true);
    desk.select(0);
    EXPECT_EQ(desk.day(), QDate(2024, 3, 8));
    EXPECT_EQ(saleDates().venda1, QDate(2024, 3, 8));
    EXPECT_EQ(desk.fields().comanda, "20");
    EXPECT_EQ(desk.fields().ticketNumber, "2");
}

TEST_F(TicketDeskTest, AFailedSaveWritesNoLogLine) {
    // The SQLite trigger aborts every insert into passagens, so the save fails.
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER refuse BEFORE INSERT ON passagens BEGIN SELECT RAISE(ABORT, 'no'); END"));
    openDesk();
    desk.open("6");
    typeTicket("A", "61", "0", "1", "0", "0", "0");
    ScriptedDialogs dialogs;
    // A failed insert shows the error, writes no day-log line and keeps the ticket open for
    // another try.
    dialogs.expect("Erro ao gravar o ticket; nada foi gravado.", MsgResult::OK);
    desk.save();
    EXPECT_EQ(count("passagens"), 0);
    EXPECT_TRUE(console().dayLog().isEmpty());
    EXPECT_TRUE(desk.ticketOpen());
}

TEST_F(TicketDeskTest, CreditNeedsTheFieldsFilled) {
    // The credit hook gets the current credit as shown, 0,00, and answers 25.
    hooks.credit = [](const QString &current) -> std::optional<QString> {
        EXPECT_EQ(current, "0,00");
        return QString("25");
    };
    openDesk();
    desk.open("3");
    ScriptedDialogs dialogs;
    // The first addCredit comes before the ticket is typed and only shows this message. The second
    // one takes 25, shows it as R$ 25,00, moves the focus to the on-board box and shows the cancel
    // button.
    dialogs.expect("Para incluir crédito, todos os campos devem ser preenchidos", MsgResult::OK);
    desk.addCredit();
    typeTicket("A", "31", "0", "1", "0", "0", "0");
    desk.addCredit();
    EXPECT_EQ(desk.fields().credit, "R$ 25,00");
    EXPECT_EQ(desk.takeFocus(), C::OnBoard);
    EXPECT_TRUE(desk.face().cancelShown);
}

// The credit is one amount wherever it shows: the desk's box, the day log and back2. A text the
// desk would store as another amount is refused in the dialog and changes nothing.
TEST_F(TicketDeskTest, TheCreditTypedIsStoredAsShown) {
    const QString invalid = "Valor inválido em \"Valor do Crédito\"";
    const QString beyond = "Valor do Crédito acima do limite (no máximo R$ 9.999.999,99)";
    struct Case {
        const char *typed;
        QString refusal;  // empty: taken
        const char *shown, *back2;
    } cases[] = {
        {"50.00", invalid, "0,00", "0"},
        {"50 reais", invalid, "0,00", "0"},
        {"50,5,0", invalid, "0,00", "0"},
        {"-5", invalid, "0,00", "0"},
        {"99999999999999", beyond, "0,00", "0"},
        {"10000000", beyond, "0,00", "0"},
        {"9999999,995", beyond, "0,00", "0"},
        {"1.000", {}, "R$ 1.000,00", "1000"},
        {"R$ 25,50", {}, "R$ 25,50", "25.5"},
        {"9999999,99", {}, "R$ 9.999.999,99", "9999999.99"},
        {"", {}, "", "0"},
    };
    int comanda = 20;
    for (const auto &c : cases) {
        // The lambda captures c by reference and is replaced on every round, so it always answers
        // the current row's text.
        hooks.credit = [&](const QString &) -> std::optional<QString> { return QString(c.typed); };
        openDesk();
        desk.open(QString::number(++comanda));
        typeTicket("A", QString::number(comanda), "0", "2", "0", "0", "0");
        desk.selectMode(M::Total);
        desk.takeFocus();
        ScriptedDialogs dialogs;
        if (!c.refusal.isEmpty()) dialogs.expect(c.refusal, MsgResult::OK);
        desk.addCredit();
        dialogs.verifyDone();
        EXPECT_EQ(desk.fields().credit, c.shown) << c.typed;
        EXPECT_EQ(desk.takeFocus(), c.refusal.isEmpty() ? C::OnBoard : C::CreditButton) << c.typed;
        // The log is emptied before the save, so the check below sees only this save's lines.
        console().setDayLog({});
        desk.save();
        const QStringList stored = row(lastKey());
        ASSERT_EQ(stored.size(), 17) << c.typed;
        EXPECT_EQ(stored[13], QString::number(comanda)) << c.typed;
        EXPECT_EQ(stored[15], c.back2) << c.typed;
        const QString cred = QString("14:05 cred%1 %2").arg(comanda).arg(c.shown);
        // A credit line is expected only when the desk shows a credit; a blank credit writes none.
        EXPECT_EQ(console().dayLog().contains(cred), c.shown[0] != '\0') << c.typed;
    }
}

// A credit stored beyond what the dialog takes (before it refused such a text) is not saved again:
// the save names the credit and gives its button the focus.
TEST_F(TicketDeskTest, TheSaveRefusesACreditItWouldStoreAsAnother) {
    struct Case {
        QVariant back2;
        const char *refusal;
    } cases[] = {
        {99999999999999.0, "Valor do Crédito acima do limite (no máximo R$ 9.999.999,99); nada foi gravado."},
        {-5.0, "Valor inválido em \"Valor do Crédito\"; nada foi gravado."},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM passagens"));
        const qint64 key = addTicket({.comanda = 9, .ticket = 9, .back2 = c.back2});
        const QStringList before = row(key);
        openDesk();
        desk.open("9");
        desk.takeFocus();
        ScriptedDialogs dialogs;
        dialogs.expect(c.refusal, MsgResult::OK);
        desk.save();
        dialogs.verifyDone();
        EXPECT_EQ(desk.takeFocus(), C::CreditButton) << c.refusal;
        EXPECT_TRUE(desk.ticketOpen()) << c.refusal;
        EXPECT_EQ(row(key), before) << c.refusal;
    }
}

// A settled comanda is reached only by its own row: its number never loads it for a new sale.
TEST_F(TicketDeskTest, ASettledComandaIsNeverOpenedAgain) {
    // Opening a closed comanda by number only warns. Nothing is loaded, the open button stays
    // usable and the row is unchanged.
    const qint64 settled = addTicket({.comanda = 40, .ticket = 400, .closed = true});
    const QStringList before = row(settled);
    openDesk();
    ScriptedDialogs dialogs;
    dialogs.expect("Esta comanda já esta fechada", MsgResult::OK);
    desk.open("40");
    dialogs.verifyDone();
    EXPECT_FALSE(desk.loadedKey());
    EXPECT_FALSE(desk.ticketOpen());
    EXPECT_TRUE(desk.face().openEnabled);
    EXPECT_EQ(row(settled), before);

    // Whatever the list shows: the incomplete tickets leave the settled one out.
    desk.showIncomplete(true);
    dialogs.expect("Esta comanda já esta fechada", MsgResult::OK);
    desk.open("40");
    dialogs.verifyDone();
    EXPECT_FALSE(desk.ticketOpen());
    EXPECT_TRUE(desk.face().openEnabled);
}

// The save writes the ticket it loaded, or says why it wrote nothing; a new ticket starts without an
// agent, and one saved without a payment option stores "0".
TEST_F(TicketDeskTest, TheSaveWritesItsOwnRowOrNothing) {
    addTicket({.comanda = 9, .ticket = 900, .agente = "MARINA TUR"});
    openDesk();
    desk.select(0);
    EXPECT_EQ(desk.fields().agent, "MARINA TUR");
    desk.edit();
    // The loaded row is deleted while it is being edited. The save then warns, inserts nothing in
    // its place and writes no log line.
    ASSERT_TRUE(db().exec("DELETE FROM passagens"));
    ScriptedDialogs dialogs;
    dialogs.expect("Este ticket foi apagado; nada foi gravado.", MsgResult::OK);
    desk.save();
    dialogs.verifyDone();
    EXPECT_EQ(count("passagens"), 0);
    EXPECT_TRUE(console().dayLog().isEmpty());

    desk.cancel();
    // A fresh ticket starts with no agent and no commission, even after a loaded one had an agent.
    desk.open("12");
    EXPECT_EQ(desk.fields().agent, "");
    EXPECT_EQ(desk.fields().commission, "");
    typeTicket("JOAO", "345", "AVULSO", "1", "0", "0", "0");
    // With no payment mode chosen, column 8 stores "0".
    desk.selectMode(M::None);
    desk.save();
    ASSERT_EQ(count("passagens"), 1);
    EXPECT_EQ(row(lastKey())[8], "0");
}

TEST_F(TicketDeskTest, ASavedTicketIsInTheTerminalsComandaListsAtOnce) {
    openDesk();
    ScriptedDialogs dialogs;
    dialogs.expectInput("Comanda", "12");
    desk.openTicket();
    typeTicket("JOAO", "345", "AVULSO", "2", "0", "0", "0");
    desk.key(C::TotalOption, K::P);
    // Cleared before the save, so the replies checked below can only come from this save.
    serverLists().reset();
    desk.key(C::AtInn, K::F2);
    ASSERT_EQ(count("passagens"), 1);
    // Rebuilds both comanda texts from the database. The replies held by serverLists must already
    // equal them, with the new ticket as "12 - JOAO".
    const auto [text6, text27] = ServerState::comandaLists(db());
    EXPECT_TRUE(text27.contains("12 - JOAO")) << text27.toStdString();
    EXPECT_EQ(serverLists().replies().comandaList, text6);
    EXPECT_EQ(serverLists().replies().comandaNameList, text27);
}
