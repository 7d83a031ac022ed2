/*
 * Table-driven checks of the end-of-day figures. DayEndTest fixtures fill the day tables, and
 * DayTotals::read, Payouts::read and the EndOfDay model read them back. Each case starts with
 * freshRoot, so its expected values come from its own fixture alone. The last two tests drive
 * EndOfDay as the close does: load, untick boxes or toggle payout rows, then handOver, whose
 * result is read from console().
 */
#include <gtest/gtest.h>

#include <functional>

#include "dayend/daytotals.h"
#include "dayend/endofday.h"
#include "dayend/payouts.h"
#include "dayend_fixture.h"
#include "platform/formats.h"

namespace {
class EndOfDayTest : public DayEndTest {};

// The counts compared per case, gathered so std::tie can check them in one expectation.
struct Figures {
    int full, children, half, courtesy, passengers, tickets;
    bool open;
};

Figures figuresOf(const DayTotals &t) {
    return {t.fullFare, t.children, t.halfFare, t.courtesy, t.passengers(), t.tickets, t.openComanda};
}
}  // namespace

TEST_F(EndOfDayTest, DayFixturesToFigures) {
    struct Case {
        const char *what;
        std::function<void()> fixture;
        Figures counts;
    };
    const QList<Case> cases{
        {"empty tables", [] {}, {0, 0, 0, 0, 0, 0, false}},
        {"comandas 199, 200, 300 and none: only 199 counts passengers, all count as comandas",
         [] {
             // Four tickets of one full fare each: only comanda 199 adds a passenger, while all
             // four count as comandas.
             for (const QVariant &comanda : {QVariant(199), QVariant(200), QVariant(300), QVariant()})
                 ticket({.comanda = comanda, .inteira = 1});
         },
         {1, 0, 0, 0, 1, 4, false}},
        {"3/1/2/1 passengers",
         [] { ticket({.comanda = 12, .inteira = 3, .criancas = 1, .meia = 2, .cortesia = 1}); },
         {3, 1, 2, 1, 7, 1, false}},
        {"an open comanda of any number",
         [] {
             ticket({.comanda = 5});
             // closed = false stores cartao 0, so openComanda turns true whatever the comanda's
             // number.
             ticket({.comanda = 250, .closed = false});
         },
         {0, 0, 0, 0, 0, 2, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshRoot();
        c.fixture();
        const Figures f = figuresOf(DayTotals::read(db(), "10", "0"));
        EXPECT_EQ(std::tie(f.full, f.children, f.half, f.courtesy, f.passengers, f.tickets, f.open),
                  std::tie(c.counts.full, c.counts.children, c.counts.half, c.counts.courtesy,
                           c.counts.passengers, c.counts.tickets, c.counts.open));
    }
}

TEST_F(EndOfDayTest, TakingsDiscountsAndOpeningCash) {
    struct Case {
        const char *what;
        QString servico;
        QString opening;
        QList<Caixa> rows;
        QString serviceNet, cashInDrawer, cash, opened;
    };
    // Worked: service 200,00 less 10 % is 180,00. Cash in drawer is opening plus cash, 100 + 50 =
    // 150,00, and with a −20 refund it is 130,00.
    const QList<Case> cases{
        {"service 200,00 less 10 %",
         "10",
         "0",
         {{.taxaserv = 200}},
         "R$ 180,00",
         "R$ 0,00",
         "R$ 0,00",
         "R$ 0,00"},
        {"no discount", "0", "0", {{.taxaserv = 200}}, "R$ 200,00", "R$ 0,00", "R$ 0,00", "R$ 0,00"},
        {"opening 100 with cash 50,00",
         "10",
         "100",
         {{.dinheiro = 50}},
         "R$ 0,00",
         "R$ 150,00",
         "R$ 50,00",
         "R$ 100,00"},
        {"a refund lowers the cash",
         "10",
         "100",
         {{.dinheiro = 50}, {.dinheiro = -20}},
         "R$ 0,00",
         "R$ 130,00",
         "R$ 30,00",
         "R$ 100,00"},
        {"empty discount and opening cash count 0",
         "",
         "",
         {{.taxaserv = 10}},
         "R$ 10,00",
         "R$ 0,00",
         "R$ 0,00",
         "R$ 0,00"},
        {"a discount that is no number counts 0",
         "abc",
         "x",
         {{.taxaserv = 10}},
         "R$ 10,00",
         "R$ 0,00",
         "R$ 0,00",
         "R$ 0,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshRoot();
        openingCash(c.opening);
        for (const Caixa &row : c.rows) caixa(row);
        // First argument is the service discount, second the cover discount, both percentages as
        // typed text.
        const DayTotals t = DayTotals::read(db(), c.servico, "0");
        EXPECT_EQ(Format::currency(t.serviceNet()), c.serviceNet);
        EXPECT_EQ(Format::currency(t.cashInDrawer()), c.cashInDrawer);
        EXPECT_EQ(Format::currency(t.cash), c.cash);
        EXPECT_EQ(Format::currency(t.openingCash), c.opened);
    }
    freshRoot();
    caixa({.courver = 30, .cartao = 1.5, .bak1 = 2.5, .cedito = 4, .pix = 5, .vale = 6});
    caixa({.courver = 10, .cartao = 1, .bak1 = 2.5});
    // "12,5" takes a decimal comma: cover 30 + 10 = 40, less 12,5 %, is 35. debit sums cartao (1,5
    // + 1), touristFee sums bak1 (2,5 + 2,5), credit is cedito.
    const DayTotals t = DayTotals::read(db(), "0", "12,5");
    EXPECT_EQ(t.coverNet(), reais(35));
    EXPECT_EQ(QList<Money>({t.debit, t.touristFee, t.credit, t.pix, t.voucher}),
              QList<Money>({reais(2.5), reais(5), reais(4), reais(5), reais(6)}));
}

TEST_F(EndOfDayTest, PayoutFixturesToRows) {
    using K = PayoutRow::Kind;
    // The partners' Tickets row, present with zero amount when no partner ticket counts.
    const PayoutRow noPartner{K::Partners, "0", "Tickets", Money(), ""};
    struct Case {
        const char *what;
        std::function<void()> fixture;
        QList<PayoutRow> rows;
    };
    const QList<Case> cases{
        {"nothing: the partner row alone", [] {}, {noPartner}},
        {"10 % of 5,00 over three lines",
         [] {
             // 3 lines × 5,00 × 10 % = 1,50; the last field, 90, matches 100 minus the percentage.
             product("SUCO", 5, 10);
             for (int i = 0; i < 3; ++i) line("SUCO", 1);
         },
         {{K::Product, "3", "SUCO", Money::fromCents(150), "90"}, noPartner}},
        {"no sale, 0 and empty percentages give no row; a line worth 0 counts; case counts",
         [] {
             // AGUA has no sale, COCA a 0 percentage and CAFE a null one: none gives a row.
             product("AGUA", 4, 10);
             product("COCA", 6, 0);
             line("COCA", 2);
             product("CAFE", 3);
             line("CAFE", 2);
             // "12,5" is expected to act as 12: 2 × 10,00 × 12 % = 2,40 with 88. The valor-0 line
             // supplies the 2 units, and the lower-case "cerveja" line is not matched.
             product("CERVEJA", 10, "12,5");
             line("CERVEJA", 2, 0);
             line("cerveja", 5);
         },
         {{K::Product, "2", "CERVEJA", Money::fromCents(240), "88"}, noPartner}},
        {"a crew percentage of 100 or more keeps 00",
         [] {
             // At 100 % the whole 10,00 is paid out and the last field is 00.
             product("PEIXE", 10, 100);
             line("PEIXE", 1);
         },
         {{K::Product, "1", "PEIXE", reais(10), "00"}, noPartner}},
        {"today's expense with its supplier under Quant, yesterday's absent",
         [] {
             // Dated the day before kDay, so it is left out. Today's row carries its supplier in
             // the quantity field and an empty last field.
             expense("JOAO", "TINTA", 30, kDay.addDays(-1));
             expense("MARIA", "CORDA", 12.5, kDay);
         },
         {{K::Expense, "MARIA", "CORDA", reais(12.5), ""}, noPartner}},
        {"partners paid on board with 2 and 3 tickets, and one not paid on board",
         [] {
             // 2 × 100 × 10 % = 20, plus 3 × 50 × 20 % = 30, gives 50 over 5 tickets. Names match
             // with blanks trimmed but case kept, so "pousada" and the unpaid AGENCIA are left
             // out. No zero Tickets row is added.
             partner("POUSADA", 10, true);
             partner(" HOTEL ", 20, true);
             partner("AGENCIA", 50, false);
             for (int i = 0; i < 2; ++i) ticket({.agente = "POUSADA ", .preco = 100});
             for (int i = 0; i < 3; ++i) ticket({.agente = "HOTEL", .preco = 50});
             ticket({.agente = "AGENCIA", .preco = 100});
             ticket({.agente = "pousada", .preco = 100});
         },
         {{K::Partners, "5", "Tickets", reais(50), "20"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshRoot();
        c.fixture();
        EXPECT_EQ(Payouts::read(db(), kDay), c.rows);
    }
}

TEST_F(EndOfDayTest, NetCashFollowsTheBoxesAndTheMarks) {
    openingCash("400");
    expense("A", "X", 10, kDay);
    expense("B", "Y", 15, kDay);
    EndOfDay m;
    m.load(db(), kDay, "0", "0");
    // The two expenses (10 then 15) and the Tickets row, all marked at load: 400 − 25 = 375.
    ASSERT_EQ(m.rows().size(), 3);
    EXPECT_EQ(m.payoutsTotal(), reais(25));
    EXPECT_EQ(m.netCash(), reais(375));

    // Row 0 is the 10,00 expense: unmarked, the total is 15 and net 385; a second toggle marks it
    // again.
    m.toggle(0);
    EXPECT_EQ(std::pair(m.payoutsTotal(), m.netCash()), std::pair(reais(15), reais(385)));
    m.toggle(0);
    EXPECT_EQ(std::pair(m.payoutsTotal(), m.netCash()), std::pair(reais(25), reais(375)));

    // With the payouts' "Pago" unticked a mark moves the total, never net cash.
    m.setPaid(EndOfDay::Box::Payouts, false);
    EXPECT_EQ(m.netCash(), reais(400));
    m.toggle(1);
    EXPECT_EQ(std::pair(m.payoutsTotal(), m.netCash()), std::pair(reais(10), reais(400)));
    // Ticking Pago again subtracts the 10,00 still marked: 400 − 10 = 390.
    m.setPaid(EndOfDay::Box::Payouts, true);
    EXPECT_EQ(m.netCash(), reais(390));
}

TEST_F(EndOfDayTest, HandOverAfterContinuarAndSair) {
    openingCash("100");
    caixa({.taxaserv = 200,
           .courver = 40,
           .dinheiro = 50,
           .cartao = 7,
           .bak1 = 2.5,
           .cedito = 8,
           .pix = 9,
           .vale = 3});
    ticket({.comanda = 12, .inteira = 3, .criancas = 1, .meia = 2, .cortesia = 1});
    expense("LOJA", "AGUA/GELO", 10, kDay);
    expense("LOJA", "SABAO", 5, kDay);
    ASSERT_TRUE(
        Barco::setFields(db(), {{Barco::lastLoginUser, "BIA"}, {Barco::lastLoginTime, "09/03/2024 08:00"}}));
    EndOfDay m;
    m.load(db(), kDay, "10", "0");
    // Cover unticked and the 5,00 SABAO row unmarked before the hand-over; only marked rows reach
    // payoutRows.
    m.setPaid(EndOfDay::Box::Cover, false);
    m.toggle(1);
    m.handOver();
    EXPECT_EQ(console().dayUnfinished(), 0);
    const EndOfDayHandover h = console().handover();
    EXPECT_TRUE(h.valid);
    EXPECT_EQ(QList<Money>({h.openingCash, h.cash, h.debit, h.credit, h.pix, h.voucher, h.touristFee}),
              QList<Money>({reais(100), reais(50), reais(7), reais(8), reais(9), reais(3), reais(2.5)}));
    EXPECT_EQ(QStringList({h.openingOperator, h.openingTime}), QStringList({"BIA", "09/03/2024 08:00"}));
    EXPECT_EQ(QList<int>({h.fullFare, h.halfFare, h.children, h.courtesy}), QList<int>({3, 2, 1, 1}));
    EXPECT_EQ(h.service, (PaidAmount{reais(180), true}));
    EXPECT_EQ(h.cover, (PaidAmount{reais(40), false}));
    EXPECT_EQ(h.payouts, (PaidAmount{reais(10), true}));
    // Cash in drawer 100 + 50 = 150, less service 180 and marked payouts 10; the unticked cover 40
    // is not subtracted.
    EXPECT_EQ(h.netCash, reais(150 - 180 - 10));
    // The description keeps its "/": rows are handed over as rows.
    EXPECT_EQ(h.payoutRows,
              (QList<HandedPayout>{{"LOJA", "AGUA/GELO", reais(10)}, {"0", "Tickets", Money()}}));

    // An open comanda: "Sair" hands over the same figures with Check1 = 1.
    ticket({.comanda = 13, .closed = false});
    // The reload sees open comanda 13, whose ticket has no passengers, so the figures stay as
    // before.
    m.load(db(), kDay, "10", "0");
    EXPECT_EQ(m.buttonCaption(), "Sair");
    m.handOver();
    EXPECT_EQ(console().dayUnfinished(), 1);
    EXPECT_EQ(console().handover().fullFare, 3);
}
