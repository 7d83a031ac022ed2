/*
 * Drives the settlement screen model against a live database seeded with the fixture's ticket and
 * consumption rows, and checks what it lists, loads and shows. Each test seeds rows, then opens a
 * Settlement through opened(), which applies settings and charged kinds before activate. It then
 * loads a comanda by search or by ticket key and reads the boxes as formatted text, with
 * ScriptedDialogs standing in for the messages the model raises. The amounts table replays
 * operator actions on one ticket per case. The last tests read settings and kinds from their
 * stored fields and group consumption lines with no database at all.
 */
#include <gtest/gtest.h>
#include <functional>

#include "settlement/settlement_fixture.h"
#include "support/scripted_dialogs.h"

namespace {
using Box = Settlement::Box;

// Adds a default configuration and a model factory on top of the database fixture; the day's lists
// are checked right after opened(), so tests seed their tickets before calling it.
class SettlementTest : public SettlementDbTest {
  protected:
    // Service on by default, cover charge and tourist fee off; cover 15 a head, fee 3 a person.
    static SettlementSettings settings() {
        // With these prices one head of cover costs 15,00 and each charged person 3,00 of fee, so
        // four heads give R$ 60,00 and three persons R$ 9,00 in the cases below.
        SettlementSettings s;
        s.service = true;
        s.coverPrice = Money::fromReais(15);
        s.feePerPerson = Money::fromReais(3);
        return s;
    }
    // Settings and charged kinds are set before activate, so the model opens with them; every test
    // gets the same prices unless a case passes its own.
    Settlement opened(const SettlementSettings &s = settings(), const ChargedKinds &k = {}) {
        Settlement model;
        model.setSettings(s);
        model.setChargedKinds(k);
        model.activate(db(), today());
        return model;
    }
};
}  // namespace

// Four tickets: two open for the day, one closed (cartao 1) and one dated the day before. The open
// list comes back sorted 7 then 30, although 30 was written first.
TEST_F(SettlementTest, TheDaysListsAreOpenAndClosedTicketsOfTheSystemDateInComandaOrder) {
    addTicket({.comanda = 30});
    addTicket({.comanda = 7});
    addTicket({.comanda = 12, .closed = true});
    addTicket({.comanda = 5, .date = "08/03/2024"});
    Settlement model = opened();
    ASSERT_EQ(model.openTickets().size(), 2);
    EXPECT_EQ(model.openTickets()[0].comanda, 7);
    EXPECT_EQ(model.openTickets()[1].comanda, 30);
    ASSERT_EQ(model.closedTickets().size(), 1);
    EXPECT_EQ(model.closedTickets()[0].comanda, 12);
    // The cursor starts on row 0 and is clamped at both ends: moveUp from 0 stays at 0, and two
    // moveDown calls on a two-row list stop at 1.
    EXPECT_EQ(model.currentRow(), 0);
    model.moveUp();
    EXPECT_EQ(model.currentRow(), 0);
    model.moveDown();
    model.moveDown();
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_FALSE(model.isLoaded());  // moving loads nothing
    EXPECT_EQ(model.panel(), Settlement::Panel::Initial);
    // Before any load the caption is the initial one, with leading blanks, unlike the 'Total a
    // Receber ' caption a loaded comanda shows.
    EXPECT_EQ(model.balanceCaption(), "   Receber");
}

TEST_F(SettlementTest, SearchFindsOnlyTodaysOpenComandaByItsNumberAsText) {
    addTicket({.comanda = 15});
    addTicket({.comanda = 12, .closed = true});
    addTicket({.comanda = 5, .date = "08/03/2024"});
    Settlement model = opened();
    // Every typed text misses. '015' misses because the number is matched as text, so the leading
    // zero keeps it from matching '15'; '12' is closed, '5' belongs to another day, '99' does not
    // exist, and the empty text matches nothing. Each miss raises exactly one message with an
    // empty title and leaves nothing loaded.
    for (const char *typed : {"015", "12", "5", "99", ""}) {
        ScriptedDialogs dialogs;
        dialogs.expect("Comanda Inexistente", MsgResult::OK);
        EXPECT_FALSE(model.search(db(), typed)) << typed;
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].title, "");
        EXPECT_FALSE(model.isLoaded());
    }
    // Only digits and backspace (character 8) get into the search box; letters, separators, signs
    // and the blank are refused.
    for (QChar c : QString("0123456789")) EXPECT_TRUE(Settlement::searchKeyAccepted(c));
    EXPECT_TRUE(Settlement::searchKeyAccepted(QChar(8)));
    for (QChar c : QString("a,.-+ ")) EXPECT_FALSE(Settlement::searchKeyAccepted(c)) << c.toLatin1();

    // With no dialog scripted, the exact text '15' loads the open comanda and switches the panel
    // to Loaded.
    ScriptedDialogs none;
    EXPECT_TRUE(model.search(db(), "15"));
    EXPECT_EQ(model.comanda(), "15");
    EXPECT_EQ(model.panel(), Settlement::Panel::Loaded);
}

TEST_F(SettlementTest, TheSameNumberTwiceLoadsTheFirstTicketAndTheLoadStaysOnItsRow) {
    // Two open tickets share comanda 40; the search takes the one written first, with passage
    // 10,00, not the later one at 99,00.
    const qint64 first = addTicket({.comanda = 40, .preco = 10});
    addTicket({.comanda = 40, .preco = 99});
    addTicket({.comanda = 41});
    Settlement model = opened();
    ScriptedDialogs none;
    ASSERT_TRUE(model.search(db(), "40"));
    model.setCurrentRow(2);  // a click in the list after the load
    // The loaded ticket stays the one found by the search, so moving the list row afterwards does
    // not reload.
    ASSERT_TRUE(model.loaded());
    EXPECT_EQ(model.loaded()->ticket.key, first);
    EXPECT_EQ(model.text(Box::Passage), "R$ 10,00");
}

TEST_F(SettlementTest, LoadingSplitsLooseItemsGroupsByProductAndStoresMissingValuesAsZero) {
    // AGUA is registered as a loose product, so its lines go to their own box and group list. The
    // partner table gets two names that differ only in case, each with its own commission.
    addLooseProduct("AGUA");
    ASSERT_TRUE(db().exec("INSERT INTO clientes (Nome, comissao) VALUES ('POUSADA SOL', 12.5)"));
    ASSERT_TRUE(db().exec("INSERT INTO clientes (Nome, comissao) VALUES ('Pousada Sol', 7)"));
    const qint64 key = addTicket({.comanda = 20, .preco = 80, .agente = "Pousada Sol", .credito = 25});
    addLine("20", "PEIXE", 2, 60.0);
    addLine("20", "CERVEJA", 1, 12.5);
    const qint64 empty = addLine("20", "PEIXE", 1, QVariant());
    addLine("20", "AGUA", 3, 15.0);
    addLine("20", "agua", 1, 5.0);     // another name: not a loose item
    addLine("21", "PEIXE", 5, 150.0);  // another comanda
    // CERVEJA carries a set bac1 mark before the load and is still counted in consumption below.
    ASSERT_TRUE(db().exec("UPDATE consumo SET bac1 = 1 WHERE produto = 'CERVEJA'"));  // a stale mark

    Settlement model = opened();
    ASSERT_TRUE(model.load(db(), key));
    // Consumption is PEIXE 60 + PEIXE 0 + CERVEJA 12,50 + agua 5 = 77,50, and 10 % service gives
    // 7,75. The total is 77,50 + 7,75 + loose 15 + passage 80 = 180,25, and less credit 25 it
    // leaves 155,25 to receive.
    EXPECT_EQ(model.text(Box::Consumption), "R$ 77,50");
    EXPECT_EQ(model.text(Box::Service), "R$ 7,75");
    EXPECT_EQ(model.text(Box::LooseItems), "R$ 15,00");
    EXPECT_EQ(model.text(Box::Passage), "R$ 80,00");
    EXPECT_EQ(model.text(Box::Credit), "R$ 25,00");
    EXPECT_EQ(model.text(Box::Total), "R$ 180,25");
    EXPECT_EQ(model.text(Box::Balance), "R$ 155,25");
    EXPECT_EQ(model.balanceCaption(), "Total a Receber ");
    EXPECT_DOUBLE_EQ(model.loaded()->commission, 7);  // exact name, not the one that differs in case
    // Groups keep first-line order and add quantities per exact name: PEIXE 2 + 1 gives '03
    // PEIXE', while 'agua' stays in consumption because only 'AGUA' is loose.
    EXPECT_EQ(model.groups().consumption, QStringList({"03 PEIXE", "01 CERVEJA", "01 agua"}));
    EXPECT_EQ(model.groups().looseItems, QStringList({"03 AGUA"}));
    // Five lines belong to comanda 20; the PEIXE line of comanda 21 is left out of both the loaded
    // lines and the grid.
    EXPECT_EQ(model.loaded()->lines.size(), 5);
    EXPECT_EQ(model.gridLines().size(), 5);
    // The line stored without a value now holds 0, not null, and the row count stays at six, so
    // the load writes the value in place and neither adds nor removes a row.
    EXPECT_EQ(db().scalar("SELECT valor FROM consumo WHERE codigo = ?", {empty}).toDouble(), 0.0);
    EXPECT_FALSE(db().scalar("SELECT valor FROM consumo WHERE codigo = ?", {empty}).isNull());
    EXPECT_EQ(count("consumo"), 6);

    // An agent who is no partner has no commission, also right after one who has.
    const qint64 other = addTicket({.comanda = 22, .agente = "AVULSO"});
    // Loading a second ticket over the first resets the commission to 0 and clears the groups and
    // consumption, so nothing of comanda 20 carries into comanda 22.
    ASSERT_TRUE(model.load(db(), other));
    EXPECT_DOUBLE_EQ(model.loaded()->commission, 0);
    EXPECT_TRUE(model.groups().consumption.isEmpty());
    EXPECT_EQ(model.text(Box::Consumption), "R$ 0,00");
}

// An amount the screen cannot have (lines stored before their bounds summing past what an amount
// holds) or one beyond what every box shows is never taken as another: the box says so, and the
// comanda is neither closed nor printed. Each row is a comanda of its own.
TEST_F(SettlementTest, AnAmountBeyondWhatTheBoxesShowRefusesTheClose) {
    // The limit in the message is the largest amount a box shows. %1 takes the caption of the
    // refused box, which in the first two cases is Consumo even though the total is beyond the
    // limit too.
    const QString refused =
        "Valor fora do limite em \"%1\" (no máximo R$ 99.999.999,99). A comanda não "
        "foi fechada; nada foi gravado.";
    const struct {
        QList<double> lines;
        double preco;
        QString typedService;  // typed over the service box; empty: as computed
        QString consumption, total;
        QString refusedAt;  // empty: the close is taken
    } cases[] = {
        {{5e14, 5e14}, 80, {}, "acima do limite", "acima do limite", "Consumo"},
        {{5e13, 5e13}, 80, {}, "R$ 100.000.000.000.000,00", "R$ 110.000.000.000.080,00", "Consumo"},
        {{1}, 1e8, {}, "R$ 1,00", "R$ 100.000.001,10", "Passagem"},
        {{1}, 80, "99999999999999", "R$ 1,00", "R$ 100.000.000.000.080,00", "Comissão"},
        {{9999999.99}, 150, {}, "R$ 9.999.999,99", "R$ 11.000.149,99", {}},
    };
    // Each case writes its own ticket on comanda 101, 102 and so on, so the lines of one case
    // never join another's.
    int comanda = 100;
    // Traced: 5e14 twice sums to 1e15, so both boxes read 'acima do limite'. 5e13 twice shows
    // 100.000.000.000.000,00, and with 10 % service and 80 of passage it totals
    // 110.000.000.000.080,00. A passage of 1e8 gives 1 + 0,10 + 100.000.000 = 100.000.001,10. A
    // typed service of 99.999.999.999.999 is refused under 'Comissão'. Finally, 9.999.999,99 with
    // service 1.000.000,00 and passage 150 totals 11.000.149,99, which is under the limit, so that
    // close is taken.
    for (const auto &c : cases) {
        const qint64 key = addTicket({.comanda = ++comanda, .preco = c.preco});
        for (double valor : c.lines) addLine(QString::number(comanda), "IATE", 1, valor);
        Settlement model = opened();
        ASSERT_TRUE(model.load(db(), key)) << comanda;
        // The typed text replaces the computed service before the boxes are read; the refusal
        // names the service box 'Comissão'.
        if (!c.typedService.isEmpty()) model.editAmount(Box::Service, c.typedService);
        EXPECT_EQ(model.text(Box::Consumption), c.consumption) << comanda;
        EXPECT_EQ(model.text(Box::Total), c.total) << comanda;
        // A refused close and a refused receipt go together: both refusal texts are empty exactly
        // when the case is taken.
        EXPECT_EQ(model.closeRefusal(), c.refusedAt.isEmpty() ? QString() : refused.arg(c.refusedAt))
            << comanda;
        EXPECT_EQ(model.receiptRefusal().isEmpty(), c.refusedAt.isEmpty()) << comanda;
    }
}

TEST_F(SettlementTest, AClosedOrVanishedTicketIsNotLoaded) {
    const qint64 key = addTicket({.comanda = 3});
    Settlement model = opened();
    // The ticket is closed in the database after the model was opened, and the search still
    // refuses it, so the search reads the ticket's state when it runs rather than the list made at
    // activate.
    ASSERT_TRUE(db().exec("UPDATE passagens SET cartao = 1 WHERE codigo = ?", {key}));
    ScriptedDialogs dialogs;
    dialogs.expect("Comanda Inexistente", MsgResult::OK);
    EXPECT_FALSE(model.search(db(), "3"));
    EXPECT_FALSE(model.load(db(), key + 100));
    EXPECT_FALSE(model.isLoaded());
}

TEST_F(SettlementTest, CancelGoesIdleAndKeepsOnlyTheTouristFee) {
    // The passage was paid at the entrance, and two adults are charged for the fee: 2 × 3,00 =
    // 6,00.
    const qint64 key = addTicket({.comanda = 8, .preco = 50, .adultos = 2, .passagens = "pago"});
    addLine("8", "PEIXE", 1, 40.0);
    SettlementSettings s = settings();
    s.touristFee = true;
    ChargedKinds k;
    k.touristFee.adulto = true;
    Settlement model = opened(s, k);
    ASSERT_TRUE(model.load(db(), key));
    EXPECT_EQ(model.text(Box::TouristFee), "R$ 6,00");
    // idle() zeroes every money box except the tourist fee, which keeps the last comanda's 6,00.
    model.idle();
    EXPECT_FALSE(model.isLoaded());
    EXPECT_EQ(model.panel(), Settlement::Panel::Idle);
    for (Box b : {Box::Consumption, Box::Service, Box::LooseItems, Box::Passage, Box::Cover, Box::Total,
                  Box::Credit, Box::Balance})
        EXPECT_EQ(model.text(b), "R$ 0,00") << int(b);
    EXPECT_EQ(model.text(Box::TouristFee), "R$ 6,00");
    EXPECT_TRUE(model.groups().consumption.isEmpty());
    EXPECT_EQ(model.gridLines().size(), 1);  // the grid still shows the last comanda's lines
}

// The amounts: each case loads one ticket with its lines and plays the operator's actions.
TEST_F(SettlementTest, AmountsFollowTheSwitchesHeadCountEditsAndBalanceRules) {
    // One operator scenario: the ticket row, one consumption line of the given value, a hook that
    // changes settings and charged kinds before opening, the actions on the loaded model, and the
    // expected box texts, balance caption and head count.
    struct Case {
        const char *name;
        TicketRow ticket;
        double consumption;  // one line of this value, none when 0
        std::function<void(SettlementSettings &, ChargedKinds &)> configure;
        std::function<void(Settlement &)> act;
        QList<QPair<Box, QString>> boxes;
        QString caption;
        QString heads;
    };
    // The no-op hooks and serviceOff let cases that want no service keep 10 % out of their totals.
    const auto none = [](SettlementSettings &, ChargedKinds &) {};
    const auto nothing = [](Settlement &) {};
    const auto serviceOff = [](SettlementSettings &s, ChargedKinds &) { s.service = false; };
    // Both captions end in a blank; which one shows depends on whether the balance is to be
    // received or paid back.
    const QString receber = "Total a Receber ", pagar = "Total a Pagar ";
    // Balance traces: consumption 50 with 10 % service totals 55, so credit 55 leaves 0,00 to
    // receive and credit 80 leaves 25,00 to pay back. With service off, a paid passage of 100 is
    // left out of the balance, giving 150 − 100 = 50,00 to receive. A credit of 200 against the
    // total 150 leaves 50,00 to pay back, and it does so after an edit too.
    const QList<Case> cases{
        {"service is 10 % of the consumption",
         {.comanda = 1},
         87.5,
         none,
         nothing,
         {{Box::Service, "R$ 8,75"}, {Box::Total, "R$ 96,25"}, {Box::Balance, "R$ 96,25"}},
         receber,
         "0"},
        {"unticking the service drops it from the total",
         {.comanda = 1},
         87.5,
         none,
         [](Settlement &m) { m.setService(false); },
         {{Box::Service, "R$ 0,00"}, {Box::Total, "R$ 87,50"}},
         receber,
         "0"},
        {"cover for 4 heads picked with Couvert ticked",
         {.comanda = 1},
         0,
         serviceOff,
         [](Settlement &m) {
             // Picking 4 from the head-count list with Couvert ticked charges 4 × 15,00 = 60,00;
             // picking 0 afterwards brings it back to 0,00.
             m.setCover(true);
             m.pickHeadCount("4");
         },
         {{Box::Cover, "R$ 60,00"}, {Box::Total, "R$ 60,00"}},
         receber,
         "4"},
        {"picking 0 heads takes the cover off",
         {.comanda = 1},
         0,
         serviceOff,
         [](Settlement &m) {
             m.setCover(true);
             m.pickHeadCount("4");
             m.pickHeadCount("0");
         },
         {{Box::Cover, "R$ 0,00"}, {Box::Total, "R$ 0,00"}},
         receber,
         "0"},
        {"comanda 10001: a typed head count charges nothing",
         {.comanda = 10001},
         10,
         none,
         [](Settlement &m) { m.typeHeadCount("4"); },
         {{Box::Cover, "R$ 0,00"}, {Box::Service, "R$ 0,00"}, {Box::Total, "R$ 10,00"}},
         receber,
         "4"},
        {"comanda 10001: a picked head count charges",
         {.comanda = 10001},
         10,
         none,
         [](Settlement &m) { m.pickHeadCount("4"); },
         {{Box::Cover, "R$ 60,00"}, {Box::Total, "R$ 70,00"}},
         receber,
         "4"},
        {"comanda 10001: ticking Couvert charges the typed heads",
         {.comanda = 10001},
         10,
         none,
         [](Settlement &m) {
             // On comanda 10001, typing 2 heads charges nothing until Couvert is ticked, which
             // then charges 2 × 15,00 = 30,00.
             m.typeHeadCount("2");
             m.setCover(true);
         },
         {{Box::Cover, "R$ 30,00"}},
         receber,
         "2"},
        {"a head count typed with Couvert unticked charges",
         {.comanda = 1},
         0,
         serviceOff,
         [](Settlement &m) {
             // Ticking then unticking Couvert before typing 3 heads still charges 3 × 15,00 =
             // 45,00: on an ordinary comanda a typed head count charges whatever the switch shows.
             m.setCover(true);
             m.setCover(false);
             m.typeHeadCount("3");
         },
         {{Box::Cover, "R$ 45,00"}, {Box::Total, "R$ 45,00"}},
         receber,
         "3"},
        {"a head count that is no number charges nothing",
         {.comanda = 1},
         0,
         serviceOff,
         [](Settlement &m) { m.typeHeadCount("x"); },
         {{Box::Cover, "R$ 0,00"}},
         receber,
         "x"},
        {"tourist fee per charged kind",
         {.comanda = 1, .adultos = 2, .meia = 1, .criancas = 4},
         0,
         [](SettlementSettings &s, ChargedKinds &k) {
             // Adults and half fares are charged and children are not: (2 + 1) × 3,00 = 9,00, with
             // the four children left out.
             s.service = false;
             s.touristFee = true;
             k.touristFee.adulto = k.touristFee.meia = true;
         },
         nothing,
         {{Box::TouristFee, "R$ 9,00"}, {Box::Total, "R$ 9,00"}},
         receber,
         "0"},
        {"tourist fee once per comanda by voucher",
         {.comanda = 1, .adultos = 2, .meia = 1},
         0,
         [](SettlementSettings &s, ChargedKinds &k) {
             // Charged once per comanda, the fee is a single 3,00 however many charged persons the
             // ticket has.
             s.touristFee = true;
             k.touristFee.adulto = k.touristFee.meia = true;
             k.feeOncePerComanda = true;
         },
         nothing,
         {{Box::TouristFee, "R$ 3,00"}},
         receber,
         "0"},
        {"unticking the tourist fee shows it with a leading blank",
         {.comanda = 1, .adultos = 2},
         0,
         [](SettlementSettings &s, ChargedKinds &k) {
             // Unticking the fee drops it from the total, and the box text then carries a leading
             // blank.
             s.touristFee = true;
             k.touristFee.adulto = true;
         },
         [](Settlement &m) { m.setTouristFee(false); },
         {{Box::TouristFee, " R$ 0,00"}, {Box::Total, "R$ 0,00"}},
         receber,
         "0"},
        {"a balance of exactly zero is to receive",
         {.comanda = 1, .credito = 55},
         50,
         none,
         nothing,
         {{Box::Total, "R$ 55,00"}, {Box::Balance, "R$ 0,00"}},
         receber,
         "0"},
        {"more credit than comanda is paid back",
         {.comanda = 1, .credito = 80},
         50,
         none,
         nothing,
         {{Box::Total, "R$ 55,00"}, {Box::Balance, "R$ 25,00"}},
         pagar,
         "0"},
        {"a passage paid at the entrance is not received again",
         {.comanda = 1, .preco = 100, .passagens = "pago"},
         50,
         serviceOff,
         nothing,
         {{Box::Total, "R$ 150,00"}, {Box::Balance, "R$ 50,00"}},
         receber,
         "0"},
        {"paid passage and a larger credit: the difference is paid back",
         {.comanda = 1, .preco = 100, .credito = 200, .passagens = "pago"},
         50,
         serviceOff,
         nothing,
         {{Box::Balance, "R$ 50,00"}},
         pagar,
         "0"},
        {"an edit keeps the balance rule of the full recompute",
         {.comanda = 1, .preco = 100, .credito = 200, .passagens = "pago"},
         50,
         serviceOff,
         [](Settlement &m) { m.editAmount(Box::Service, "0"); },
         {{Box::Balance, "R$ 50,00"}},
         pagar,
         "0"},
        {"a typed service with a decimal comma",
         {.comanda = 1},
         87.5,
         none,
         [](Settlement &m) { m.editAmount(Box::Service, "10,5"); },
         {{Box::Service, "R$ 10,50"}, {Box::Total, "R$ 98,00"}},
         receber,
         "0"},
        {"a typed service with a point is no amount and changes nothing",
         {.comanda = 1},
         87.5,
         none,
         [](Settlement &m) { m.editAmount(Box::Service, "10.5"); },
         {{Box::Service, "R$ 8,75"}, {Box::Total, "R$ 96,25"}},
         receber,
         "0"},
        {"a typed cover charge counts as shown, to the cent",
         {.comanda = 1},
         87.5,
         none,
         [](Settlement &m) { m.editAmount(Box::Cover, "12,345"); },
         {{Box::Cover, "R$ 12,35"}, {Box::Total, "R$ 108,60"}},
         receber,
         "0"},
        {"a service typed while unticked counts until the next full recompute",
         {.comanda = 1},
         40,
         serviceOff,
         [](Settlement &m) { m.editAmount(Box::Service, "5"); },
         {{Box::Service, "R$ 5,00"}, {Box::Total, "R$ 45,00"}},
         receber,
         "0"},
        {"then a click elsewhere drops it from the box and the total alike",
         {.comanda = 1},
         40,
         serviceOff,
         [](Settlement &m) {
             // The typed service of 5,00 counts while nothing else changes (40 + 5 = 45). Ticking
             // the fee recomputes everything, and with the service switch off the box and total
             // fall back to 0,00 and 40,00.
             m.editAmount(Box::Service, "5");
             m.setTouristFee(true);
         },
         {{Box::Service, "R$ 0,00"}, {Box::Total, "R$ 40,00"}},
         receber,
         "0"},
        {"a typed passage counts at once, in the currency form",
         {.comanda = 1, .preco = 10},
         0,
         serviceOff,
         [](Settlement &m) { m.editAmount(Box::Passage, "25"); },
         {{Box::Passage, "R$ 25,00"}, {Box::Total, "R$ 25,00"}},
         receber,
         "0"},
        {"comanda 10000 gets the defaults",
         {.comanda = 10000, .credito = 5},
         20,
         none,
         nothing,
         {{Box::Service, "R$ 2,00"}, {Box::Credit, "R$ 5,00"}, {Box::Balance, "R$ 17,00"}},
         receber,
         "0"},
        {"comanda 10001 gets no service, cover, fee or credit",
         {.comanda = 10001, .preco = 30, .adultos = 2, .credito = 5},
         20,
         [](SettlementSettings &s, ChargedKinds &k) {
             // Comanda 10001 ignores every switch: with cover and fee ticked for adults and a
             // credit of 5, only consumption 20 and passage 30 count, for a total of 50,00.
             s.cover = s.touristFee = true;
             k.cover.adulto = k.touristFee.adulto = true;
         },
         nothing,
         {{Box::Service, "R$ 0,00"},
          {Box::Cover, "R$ 0,00"},
          {Box::TouristFee, "R$ 0,00"},
          {Box::Credit, "R$ 0,00"},
          {Box::Consumption, "R$ 20,00"},
          {Box::Total, "R$ 50,00"}},
         receber,
         "0"},
        {"the cover default counts the kinds that pay",
         {.comanda = 1, .adultos = 3, .meia = 1, .criancas = 2, .cortesia = 1},
         0,
         [](SettlementSettings &s, ChargedKinds &k) {
             // Three adults and one half fare pay, while two children and one courtesy do not: 4
             // heads × 15,00 = 60,00, and the head count shows 4.
             s.cover = true;
             k.cover.adulto = k.cover.meia = true;
         },
         nothing,
         {{Box::Cover, "R$ 60,00"}},
         receber,
         "4"},
        // Each kind counts by its own switch, one ticked alone.
        {"half fares alone pay the cover and the fee",
         {.comanda = 1, .adultos = 3, .meia = 2, .criancas = 5, .cortesia = 7},
         0,
         [](SettlementSettings &s, ChargedKinds &k) {
             // Only the 2 half fares count: cover 2 × 15,00 = 30,00 and fee 2 × 3,00 = 6,00.
             s.cover = s.touristFee = true;
             k.cover.meia = k.touristFee.meia = true;
         },
         nothing,
         {{Box::Cover, "R$ 30,00"}, {Box::TouristFee, "R$ 6,00"}},
         receber,
         "2"},
        {"courtesies alone pay the cover and the fee",
         {.comanda = 1, .adultos = 3, .meia = 2, .criancas = 5, .cortesia = 7},
         0,
         [](SettlementSettings &s, ChargedKinds &k) {
             // Only the 7 courtesies count: cover 7 × 15,00 = 105,00 and fee 7 × 3,00 = 21,00.
             s.cover = s.touristFee = true;
             k.cover.cortesia = k.touristFee.cortesia = true;
         },
         nothing,
         {{Box::Cover, "R$ 105,00"}, {Box::TouristFee, "R$ 21,00"}},
         receber,
         "7"},
        // Leaving the loose-item or the passage box counts it in the total at once.
        {"typed loose items and passage",
         {.comanda = 1, .preco = 10},
         20,
         serviceOff,
         [](Settlement &m) {
             // Service is off, so the total is consumption 20 + loose items 4,50 + passage 12 =
             // 36,50, with the typed 12 replacing the ticket's 10.
             m.editAmount(Box::LooseItems, "4,5");
             m.editAmount(Box::Passage, "12");
         },
         {{Box::LooseItems, "R$ 4,50"}, {Box::Passage, "R$ 12,00"}, {Box::Total, "R$ 36,50"}},
         receber,
         "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Many cases share comanda 1, and the expected amounts assume only this case's ticket and
        // line, so each case starts from a fresh root before writing them.
        freshRoot();
        const qint64 key = addTicket(c.ticket);
        if (c.consumption != 0) addLine(QString::number(c.ticket.comanda), "PRATO", 1, c.consumption);
        SettlementSettings s = settings();
        ChargedKinds k;
        // The hook adjusts the default prices and switches before opening, because opened()
        // applies them before activate.
        c.configure(s, k);
        Settlement model = opened(s, k);
        ASSERT_TRUE(model.load(db(), key));
        c.act(model);
        for (const auto &[box, text] : c.boxes) EXPECT_EQ(model.text(box), text) << int(box);
        EXPECT_EQ(model.balanceCaption(), c.caption);
        EXPECT_EQ(model.headCount(), c.heads);
    }
}

TEST_F(SettlementTest, TheSwitchesAndHeadCountCarryOverUntilTheLoadSetsThem) {
    // Ticket a has 4 adults charged for cover. Ticket b has 2 but is loaded after cover is
    // switched off, so its load sets the switch off and the head count to 0 instead of keeping a's
    // 4.
    const qint64 a = addTicket({.comanda = 1, .adultos = 4});
    const qint64 b = addTicket({.comanda = 2, .adultos = 2});
    SettlementSettings s = settings();
    s.cover = true;
    ChargedKinds k;
    k.cover.adulto = true;
    Settlement model = opened(s, k);
    ASSERT_TRUE(model.load(db(), a));
    EXPECT_EQ(model.headCount(), "4");
    model.idle();
    s.cover = false;
    model.setSettings(s);
    ASSERT_TRUE(model.load(db(), b));
    EXPECT_FALSE(model.coverOn());
    EXPECT_EQ(model.headCount(), "0");
    EXPECT_EQ(model.text(Box::Cover), "R$ 0,00");
}

TEST_F(SettlementTest, SettingsAndKindsAreReadFromTheirRows) {
    using K = PassengerKind;
    // The switches are written both as numbers and as text ('1', '0') and read alike. Prices are
    // read in reais and kept in cents, so 12,5 becomes 1250 and 2,5 becomes 250.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::coverCharge, 12.5},
                                        {Barco::serviceSwitch, 1},
                                        {Barco::coverSwitch, 0},
                                        {Barco::touristFeeSwitch, 1},
                                        {Barco::touristFee, 2.5},
                                        {Barco::coverChargedFor(K::Adulto), 1},
                                        {Barco::coverOptionalLine, 1},
                                        {Barco::coverChargedFor(K::Meia), 0},
                                        {Barco::coverChargedFor(K::Free), "1"},
                                        {Barco::coverChargedFor(K::Cortesia), "0"},
                                        {Barco::touristFeeFor(K::Adulto), 0},
                                        {Barco::touristFeePerVoucher, 1},
                                        {Barco::touristFeeFor(K::Meia), 1},
                                        {Barco::touristFeeFor(K::Free), "0"},
                                        {Barco::touristFeeFor(K::Cortesia), "1"}}));
    const SettlementSettings s = SettlementSettings::read(db());
    EXPECT_TRUE(s.service);
    EXPECT_FALSE(s.cover);
    EXPECT_TRUE(s.touristFee);
    EXPECT_EQ(s.feePerPerson, Money::fromCents(250));
    EXPECT_EQ(s.coverPrice, Money::fromCents(1250));
    const ChargedKinds k = ChargedKinds::read(db());
    EXPECT_TRUE(k.cover.adulto);
    EXPECT_FALSE(k.cover.meia);
    EXPECT_TRUE(k.cover.free);
    EXPECT_FALSE(k.cover.cortesia);
    EXPECT_FALSE(k.touristFee.adulto);
    EXPECT_TRUE(k.touristFee.meia);
    EXPECT_FALSE(k.touristFee.free);
    EXPECT_TRUE(k.touristFee.cortesia);
    EXPECT_TRUE(k.feeOncePerComanda);

    // A switch counts as on only when it reads as the number 1.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::touristFeeSwitch, 2}}));
    EXPECT_FALSE(SettlementSettings::read(db()).touristFee);
}

TEST(ProductGroups, OneEntryPerProductInOrderOfFirstLineWithLooseItemsApart) {
    // Builds a line with only the product and quantity set.
    auto line = [](const QString &produto, double quantidade) {
        ConsumptionLine l;
        l.produto = produto;
        l.quantidade = quantidade;
        return l;
    };
    const QList<ConsumptionLine> lines{line("A", 2), line("B", 1),  line("A", 1),   line("C", 3),
                                       line("c", 1), line("D", 12), line("D", 108), line("E", 2.5)};
    // Groups by exact name in order of first line: A 2 + 1 = 3, and D 12 + 108 = 120 shown with
    // three digits rather than cut to two. E 2,5 shows as 03, and 'c' stays in consumption apart
    // from the loose 'C'. An empty line list gives no groups.
    const ProductGroups g = ProductGroups::of(lines, {"C"});
    EXPECT_EQ(g.consumption, QStringList({"03 A", "01 B", "01 c", "120 D", "03 E"}));
    EXPECT_EQ(g.looseItems, QStringList({"03 C"}));
    EXPECT_TRUE(ProductGroups::of({}, {"C"}).consumption.isEmpty());
}
