#include <gtest/gtest.h>

#include "dayend/closingsummary.h"
#include "dayend/dayend_fixture.h"
#include "dayend/endofday.h"
#include "platform/printer.h"

namespace {
class ClosingSummaryTest : public DayEndTest {
  protected:
    void SetUp() override {
        DayEndTest::SetUp();
        openingCash("100");
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::lastLoginTime, "09/03/2024 08:00"}}));
        // The voucher is in neither "Total (Dn/Cr/Pix)" nor "Cartão (cr+db+pix)".
        caixa({.taxaserv = 200,
               .courver = 40,
               .dinheiro = 50,
               .cartao = 5,
               .cedito = 1234.56,
               .pix = 3,
               .vale = 77});
        product("CERVEJA", 10, 10);
        line("CERVEJA", 3);
        expense("LOJA DO PORTO", "GELO E CARVAO DO DIA", 12.5, kDay);
        expense("ZE", "CAFE", 4, kDay);
        day.load(db(), kDay, "10", "25");
    }
    QStringList summary() {
        printers->clear();
        EXPECT_TRUE(ClosingSummary::print(db(), day, "ESCUNA SUL"));
        return lastLines();
    }
    EndOfDay day;
};
}  // namespace

TEST_F(ClosingSummaryTest, OneTranscript) {
    day.toggle(2);  // the expense "CAFE" unticked: neither printed nor counted in "Valor:"
    EXPECT_EQ(summary(), QStringList({"    RELATÓRIO DE FECHAMENTO",
                                      "         ESCUNA SUL",
                                      "============================================ ",
                                      " ABERTURA   :09/03/2024 08:00",
                                      "============================================ ",
                                      "  Total (Dn/Cr/Pix).. :\t\t  R$ 1.392,56",
                                      QString(60, ' '),
                                      "  Consumo (10%)... :\t\t     R$ 180,00",
                                      QString(60, ' '),
                                      "  CERVEJA\t\t3\t          R$ 3,00",
                                      QString(60, ' '),
                                      "  GELO E CARVAO D\t\t       R$ 12,50",
                                      QString(60, ' '),
                                      "  Tickets\t\t0\t          R$ 0,00",
                                      QString(60, ' '),
                                      "  Couver \t\t\t       R$ 30,00",
                                      "============================================ ",
                                      "                            Valor: \t-R$ 75,50",
                                      "============================================ ",
                                      QString(60, ' '),
                                      " ",
                                      " Cartão (cr+db+pix).... :\t   R$ 1.242,56",
                                      " Dinheiro...... :\t\t       R$ 50,00",
                                      " 10% Couver ....:\t\t       R$ 10,00",
                                      " 10% Tripulação.... :\t       R$ 20,00",
                                      QString(60, ' ')}));
    EXPECT_EQ(day.netCash(), Money::fromCents(-7550));
}

TEST_F(ClosingSummaryTest, SpacingByTheAmountsBand) {
    using S = ClosingSummary::Spacing;
    struct Case {
        double amount;
        int total, service, standard;
    };
    for (const Case &c :
         {Case{-5, 6, 10, 10}, Case{9.99, 6, 10, 10}, Case{10, 5, 8, 7}, Case{999.99, 4, 5, 5},
          Case{1234.56, 2, 3, 3}, Case{99999.99, 1, 1, 1}, Case{100000, 0, 0, 0}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(ClosingSummary::blanksBefore(c.amount, S::Total), c.total);
        EXPECT_EQ(ClosingSummary::blanksBefore(c.amount, S::Service), c.service);
        EXPECT_EQ(ClosingSummary::blanksBefore(c.amount, S::Standard), c.standard);
    }
}

TEST_F(ClosingSummaryTest, TheKitchenPrinterFoundByItsStoredNameStaysCurrent) {
    printers = RecordingPrinters::install({"Bar", "Cozinha"}, "Bar");
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).deviceName, " Cozinha "}}));
    summary();
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents().first().printerName, "Cozinha");
    EXPECT_EQ(printer().deviceName(), "Cozinha");

    ASSERT_TRUE(printer().select(0));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).deviceName, "cozinha"}}));
    summary();
    EXPECT_EQ(printers->documents().last().printerName, "Bar");
    EXPECT_EQ(printer().deviceName(), "Bar");

    printers->setFailure("sem papel");
    EXPECT_FALSE(ClosingSummary::print(db(), day, "ESCUNA SUL"));
}
