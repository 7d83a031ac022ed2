/*
 * Checks ClosingSummary::print, the short closing slip, on a day seeded in SetUp: a full
 * transcript, the alignment of amounts and counts, and which printer takes the paper. summary()
 * prints onto a cleared recording printer and turns each bracketed x position into "|" so lines
 * compare as text. `day` is loaded in SetUp from the seeded rows and loaded again where a test
 * adds more.
 */
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <cmath>
#include <set>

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
        QStringList lines = lastLines();
        for (QString &l : lines) l.replace(QRegularExpression("\\[\\d+\\]"), "|");
        return lines;
    }
    EndOfDay day;
};
}  // namespace

TEST_F(ClosingSummaryTest, OneTranscript) {
    day.toggle(2);  // the expense "CAFE" unticked: neither printed nor counted in "Valor:"
    // Worked figures: Total 100 + 50 + 5 + 1234,56 + 3 = 1392,56; Cartão 5 + 1234,56 + 3 =
    // 1242,56; Valor 150 - (180 + 3 + 12,50 + 0 + 30) = -75,50, which netCash holds as -7550
    // cents. Consumo 180 plus Tripulação 20 make up the taxaserv of 200, and Couver 30 plus 10%
    // Couver 10 make up the courver of 40; the payout description is cut to 15 characters.
    EXPECT_EQ(summary(), QStringList({"    RELATÓRIO DE FECHAMENTO",
                                      "         ESCUNA SUL",
                                      "============================================ ",
                                      " Movimento do dia :09/03/2024",
                                      " ABERTURA   :09/03/2024 08:00",
                                      "============================================ ",
                                      "  Total (Dn/Cr/Pix).. :|R$ 1.392,56",
                                      QString(60, ' '),
                                      "  Consumo (10%)... :|R$ 180,00",
                                      QString(60, ' '),
                                      "  CERVEJA|3|R$ 3,00",
                                      QString(60, ' '),
                                      "  GELO E CARVAO D|R$ 12,50",
                                      QString(60, ' '),
                                      "  Tickets|0|R$ 0,00",
                                      QString(60, ' '),
                                      "  Couver |R$ 30,00",
                                      "============================================ ",
                                      "                            Valor: |-R$ 75,50",
                                      "============================================ ",
                                      QString(60, ' '),
                                      " ",
                                      " Cartão (cr+db+pix).... :|R$ 1.242,56",
                                      " Dinheiro...... :|R$ 50,00",
                                      " 10% Couver ....:|R$ 10,00",
                                      " 10% Tripulação.... :|R$ 20,00",
                                      QString(60, ' ')}));
    EXPECT_EQ(day.netCash(), Money::fromCents(-7550));
}

TEST_F(ClosingSummaryTest, AmountsEndOnOneEdgeAndQuantitiesOnAnother) {
    // Amounts of every width, a negative one among them, and a payout row with a quantity.
    caixa({.cedito = 98765.43});
    expense("ZE", "X", 0.5, kDay);
    day.load(db(), kDay, "10", "25");
    summary();
    std::set<long long> amountEdges, countEdges;
    const QList<PrintItem> t = printers->documents().last().texts();
    int amounts = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        EXPECT_FALSE(t[i].text.contains('\t')) << t[i].text.toStdString();
        if (t[i].placement != PrintPlacement::CurrentX) continue;
        const bool amount = t[i].text.contains("R$");
        amounts += amount;
        (amount ? amountEdges : countEdges).insert(std::llround(t[i].to.x() * 1000));
        // Nothing touches a figure: at least a blank of its own font before it.
        Printer &p = printer();
        // printer() takes each item's size and weight so that textWidth(" ") measures a blank in
        // that item's font.
        p.setFontSize(t[i].font.pointSizeF());
        p.setFontBold(t[i].font.bold());
        ASSERT_GT(i, 0);
        EXPECT_GE(t[i].at.x() - t[i - 1].to.x(), p.textWidth(" ") - 1e-6) << t[i].text.toStdString();
    }
    EXPECT_EQ(amounts, 13);
    EXPECT_EQ(amountEdges.size(), 1u);
    EXPECT_EQ(countEdges.size(), 1u);
    EXPECT_LT(*countEdges.begin(), *amountEdges.begin());
}

TEST_F(ClosingSummaryTest, TheKitchenPrinterByItsStoredNameStaysCurrentAndNoOtherTakesItsPaper) {
    // The stored name has blanks around it and still selects "Cozinha", which remains the current
    // printer after the slip.
    printers = RecordingPrinters::install({"Bar", "Cozinha"}, "Bar");
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).deviceName, " Cozinha "}}));
    summary();
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents().first().printerName, "Cozinha");
    EXPECT_EQ(printer().deviceName(), "Cozinha");

    // A name no printer carries (case counts) prints on no other printer.
    ASSERT_TRUE(printer().select(0));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).deviceName, "cozinha"}}));
    EXPECT_FALSE(ClosingSummary::print(db(), day, "ESCUNA SUL"));
    EXPECT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printer().deviceName(), "Bar");
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).deviceName, "Cozinha"}}));

    printers->setFailure("sem papel");
    EXPECT_FALSE(ClosingSummary::print(db(), day, "ESCUNA SUL"));
}
