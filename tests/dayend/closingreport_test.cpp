/*
 * Checks the printed closing report of a business day against transcripts of its lines, against
 * the positions and fonts of its items, against the printer it goes to, and against how a section
 * that cannot be read shows on paper. Each case seeds the fixture's tables, then report() loads an
 * EndOfDay for kDay, may untick one "Pago" box, hands the day over, and prints the live source
 * onto a cleared recording printer. Transcripts compare normalized lines, where the raw bracketed
 * x positions read as "|". The layout checks read the raw lines or the PrintItem list of the last
 * document.
 */
#include <gtest/gtest.h>
#include <QRegularExpression>

#include "dayend/closingreport.h"
#include "dayend/dayend_fixture.h"
#include "dayend/endofday.h"
#include "platform/formats.h"
#include "platform/printer.h"

namespace {
class ClosingReportTest : public DayEndTest {
  protected:
    void SetUp() override {
        DayEndTest::SetUp();
        // Every transcript depends on these three fields: "ESCUNA TESTE" as the heading, "Operador
        // abertura :ANA" and "ABERTURA :09/03/2024 08:00"; BIA is set as the closing operator on
        // the next line.
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::reportHeader, "ESCUNA TESTE"},
                                            {Barco::lastLoginUser, "ANA"},
                                            {Barco::lastLoginTime, "09/03/2024 08:00"}}));
        console().setClosingOperator("BIA");
        // With the group table emptied, a product only prints under its own group when the test
        // calls group() for it; otherwise it falls under "SEM GRUPO", as
        // ConsumptionByGroupAtTodaysPrices shows.
        ASSERT_TRUE(db().exec("DELETE FROM grupo"));  // each test names its groups
    }
    // The live report of the day as the console holds it once the end-of-day window was left.
    // `unpaid`: a "Pago" box unticked in the window.
    QStringList report(std::optional<EndOfDay::Box> unpaid = {}) {
        EndOfDay day;
        day.load(db(), kDay, "10", "0");
        // The box is unticked before handOver, so the printed amounts follow the ticks as they
        // stood when the day was handed over.
        if (unpaid) day.setPaid(*unpaid, false);
        day.handOver();
        // Clearing first makes this report the only recorded document, which lastLines() and
        // items() then read.
        printers->clear();
        printers->setPageSize({11906, 200000});  // one page: the transcripts hold no page break
        EXPECT_TRUE(relatoriofechamento(printer(), ClosingReportSource::live(Clock::now())));
        EXPECT_TRUE(printer().endDoc());
        return normalized(lastLines());
    }
    // The lines from the first that equals `from` up to the one before `to`.
    static QStringList between(const QStringList &lines, const QString &from, const QString &to) {
        const qsizetype a = lines.indexOf(from);
        const qsizetype b = lines.indexOf(to, a + 1);
        EXPECT_GE(a, 0) << from.toStdString();
        return lines.mid(a, b < 0 ? -1 : b - a);
    }
    // The items of the most recent document in print order, each with its text, font, page and
    // start and end points.
    QList<PrintItem> items() const { return printers->documents().last().texts(); }
    static void group(const QString &name) {
        ASSERT_TRUE(db().exec("INSERT INTO grupo (grupo) VALUES (?)", {name}));
    }
};
}  // namespace

// Worked figures: cash 100 + 50 = 150; Total 150 + 5 + 2500 + 3 + 1 = 2659; outs 180 + 0 + 10 + 0
// = 190; Dinheiro Liquido 150 - 190 = -40; bak1 7,50 shows apart as Sustentabilidade; passengers
// 23 + 4 + 6 + 2 = 35, each count padded to three digits.
TEST_F(ClosingReportTest, HeadingCashPayoutsCrewAndPassengersOfOneDay) {
    openingCash("100");
    caixa({.taxaserv = 200, .dinheiro = 50, .cartao = 5, .bak1 = 7.5, .cedito = 2500, .pix = 3, .vale = 1});
    ticket({.comanda = 12, .inteira = 23, .criancas = 4, .meia = 6, .cortesia = 2});
    // The CR LF inside the description prints as a single blank, "GELO E SAL".
    expense("LOJA", "GELO\r\nE SAL", 10, kDay);
    console().setCrew({"ANA", "BIA"});
    const QStringList lines = report();
    EXPECT_EQ(between(lines, "    RELATÓRIO DE FECHAMENTO", "                 EQUIPE"),
              QStringList({"    RELATÓRIO DE FECHAMENTO",
                           "============================================ ",
                           "         ESCUNA TESTE",
                           "============================================ ",
                           "",
                           " Movimento do dia :09/03/2024",
                           " ABERTURA   :09/03/2024 08:00",
                           " Operador abertura :ANA",
                           "",
                           " Fechamento :09/03/2024-23:30:00",
                           " Operador fechamento:BIA",
                           "",
                           "============================================ ",
                           "",
                           "                 Entradas",
                           "============================================ ",
                           "",
                           " Caixa inicial .................. :|R$ 100,00",
                           " Dinheiro Recebido ..... :|R$ 50,00",
                           "|-------------------",
                           " Total Dinheiro.............. :|R$ 150,00",
                           " Débito Recebido ........ :|R$ 5,00",
                           " Crédito Recebido ........ :|R$ 2.500,00",
                           " Pix Recebido ............. :|R$ 3,00",
                           " Vale Recebido ............ :|R$ 1,00",
                           " Total ...................... :|R$ 2.659,00",
                           "                 Saidas",
                           "============================================ ",
                           " Taxa de Serviço .......... :|R$ 180,00",
                           " Couver Artistico ........ :|R$ 0,00",
                           " Pagamentos Diversos ........ :|R$ 10,00",
                           " ",
                           "|LOJA|GELO E SAL|R$ 10,00",
                           "|0|Tickets|R$ 0,00",
                           "|-------------------",
                           " Saida total ........ :|R$ 190,00",
                           "|-------------------",
                           " Dinheiro Liquido ........ :|-R$ 40,00",
                           "|-------------------",
                           " Sustentabilidade Recebido ........ :|R$ 7,50",
                           ""}));
    EXPECT_EQ(
        between(lines, "                 EQUIPE", "             CONSUMO A BORDO"),
        QStringList(
            {"                 EQUIPE",
             "============================================ ", " 1 ............ :ANA", " 2 ............ :BIA",
             "                 PASSAGEIROS", "============================================ ", "",
             " Inteiras .............................. :|023", " Crianças ........................... :|004",
             " Meias ................................ :|006", " Cortesias .......................... :|002",
             "-------------------------------------------------------------- ",
             " Total ................................. :|035", ""}));

    // Quantity at 20, description at 500, unless the quantity reaches past it.
    const QStringList raw = lastLines();
    // The raw lines keep each bracketed x position: the Tickets row's quantity "0" is narrow, so
    // its description starts at exactly 500, while "LOJA" pushes "GELO E SAL" to a position from
    // 500 to 509.
    EXPECT_TRUE(raw.contains(QRegularExpression("^\\[20\\]0\\[500\\]Tickets\\[\\d+\\]R\\$ 0,00$")));
    EXPECT_TRUE(raw.contains(QRegularExpression("^\\[20\\]LOJA\\[50\\d\\]GELO E SAL\\[\\d+\\]R\\$ 10,00$")));

    // Fonts as the sections set them: the title bold at 11, the payout rows at 8, the closing totals bold.
    const QList<PrintItem> t = items();
    EXPECT_TRUE(t.first().font.bold());
    EXPECT_EQ(t.first().font.pointSizeF(), 11);
    for (const PrintItem &i : t) {
        if (i.text == "Tickets") {
            EXPECT_EQ(i.font.pointSizeF(), 8);
        }
        if (i.text.startsWith(" Dinheiro Liquido")) {
            EXPECT_TRUE(i.font.bold());
        }
        if (i.text.startsWith(" Caixa inicial")) {
            EXPECT_FALSE(i.font.bold());
        }
    }
}

// The figures fit a drawer of 500: all ticked, out is 180 + 30 + 10 = 220 and net is 500 - 220 =
// 280. Unticking a box zeroes its row and drops it from Saida total, so the net rises by that
// amount, e.g. Service gives out 40 and net 460.
TEST_F(ClosingReportTest, AnUntickedPagoBoxLeavesItsAmountInTheDrawer) {
    caixa({.taxaserv = 200, .courver = 30, .dinheiro = 500});
    expense("LOJA", "GELO", 10, kDay);
    using Box = EndOfDay::Box;
    struct Case {
        std::optional<Box> unpaid;
        QString service, cover, payouts, out, net;
    } cases[] = {
        {{}, "R$ 180,00", "R$ 30,00", "R$ 10,00", "R$ 220,00", "R$ 280,00"},
        {Box::Service, "R$ 0,00", "R$ 30,00", "R$ 10,00", "R$ 40,00", "R$ 460,00"},
        {Box::Cover, "R$ 180,00", "R$ 0,00", "R$ 10,00", "R$ 190,00", "R$ 310,00"},
        {Box::Payouts, "R$ 180,00", "R$ 30,00", "R$ 0,00", "R$ 210,00", "R$ 290,00"},
    };
    for (const Case &c : cases) {
        // The trace names the Box value, or -1 for the all-ticked case, so a failing check shows
        // which case it came from.
        SCOPED_TRACE(c.unpaid ? int(*c.unpaid) : -1);
        const QStringList lines = report(c.unpaid);
        // Each expected row is searched for anywhere in the report, so the check does not depend
        // on which line it sits on.
        for (const QString &expected :
             {" Taxa de Serviço .......... :|" + c.service, " Couver Artistico ........ :|" + c.cover,
              " Pagamentos Diversos ........ :|" + c.payouts, " Saida total ........ :|" + c.out,
              " Dinheiro Liquido ........ :|" + c.net})
            EXPECT_TRUE(lines.contains(expected)) << expected.toStdString();
    }
}

// Every amount of the cash sections ends on one edge, whatever its band or sign, and nothing on any
// line of the report starts before the item before it has ended.
TEST_F(ClosingReportTest, AmountsOfEveryBandEndOnOneEdgeAndNeverOverALabel) {
    // Integer parts of one to six digits and a 100000 payout give amounts of every width; Dinheiro
    // Liquido comes to 9,99 + 0,01 - 900 - 100000 = -100.890,00, the one negative amount.
    openingCash("9,99");
    caixa({.taxaserv = 1000,
           .dinheiro = 0.01,
           .cartao = 999.99,
           .cedito = 9999.99,
           .pix = 99999.99,
           .vale = 99.99});
    expense("FORNECEDOR COM UM NOME BEM COMPRIDO", "DESCRICAO TAMBEM BEM COMPRIDA DEMAIS", 100000, kDay);
    // A long product name in a listed group puts a wide item on a consumption line for the overlap
    // check at the end.
    product("PRODUTO DE NOME MUITO COMPRIDO PARA A COLUNA", 100000, QVariant(), "BEBIDA");
    group("BEBIDA");
    line("PRODUTO DE NOME MUITO COMPRIDO PARA A COLUNA", 1);
    report();
    const QList<PrintItem> t = items();
    // The amounts and sum rules of the cash sections, from "Entradas" to "PASSAGEIROS".
    double top = -1, bottom = -1;
    // top and bottom hold the y of the two headings; only items strictly between them are
    // gathered.
    for (const PrintItem &i : t) {
        if (i.text.endsWith("Entradas")) top = i.at.y();
        if (i.text.endsWith("PASSAGEIROS")) bottom = i.at.y();
    }
    QList<double> edges;
    for (const PrintItem &i : t)
        if (i.at.y() > top && i.at.y() < bottom && (i.text.contains("R$") || i.text.startsWith("---")))
            edges.append(i.to.x());
    ASSERT_EQ(edges.size(), 11 + 3 + 4 + 2);  // amounts, closing totals, sum rules, the payout rows
    // Every right edge must match the first one within 1e-6.
    for (double e : edges) EXPECT_NEAR(e, edges.first(), 1e-6);
    const QStringList lines = lastLines();
    EXPECT_TRUE(lines.contains(QRegularExpression("^ Dinheiro Liquido \\.+ :\\[\\d+\\]-R\\$ 100\\.890,00$")));
    // Items follow print order, so neighbours on one page at one y share a line; the later one
    // must start at or right of the earlier one's end.
    for (int a = 0; a + 1 < t.size(); ++a) {
        const PrintItem &x = t.at(a);
        const PrintItem &y = t.at(a + 1);
        if (x.page == y.page && qAbs(x.at.y() - y.at.y()) < 1e-6) {
            EXPECT_GE(y.at.x(), x.to.x() - 1e-6) << x.text.toStdString() << " / " << y.text.toStdString();
        }
    }
}

// Ten names check that two-digit numbering keeps the same dotted label; an empty crew drops the
// EQUIPE heading and leaves an empty line right before PASSAGEIROS.
TEST_F(ClosingReportTest, CrewOfTenAndNoCrew) {
    QStringList ten;
    for (int i = 1; i <= 10; ++i) ten << QStringLiteral("U%1").arg(i);
    console().setCrew(ten);
    QStringList lines = report();
    EXPECT_TRUE(lines.contains(" 9 ............ :U9"));
    EXPECT_TRUE(lines.contains(" 10 ............ :U10"));
    console().setCrew({});
    lines = report();
    EXPECT_FALSE(lines.contains("                 EQUIPE"));
    EXPECT_EQ(lines.at(lines.indexOf("                 PASSAGEIROS") - 1), "");
}

// Worked figures: CERVEJA 1 + 2 = 003 at today's 6,00 makes 18,00, whatever was charged; AGUA's
// line of 2 with amount 0 is not listed; BOLO 1250 x 4 = 5.000,00 widens its count past three
// digits; CAMISA's group is not in grupo and BONE has none, so both print under SEM GRUPO, 9 + 3 x
// 2 = 15; VAZIO prints with a zero subtotal; the total is 18 + 5000 + 15 = 5.033,00.
TEST_F(ClosingReportTest, ConsumptionByGroupAtTodaysPrices) {
    group("BEBIDA");
    group("DOCES");
    group("VAZIO");
    product("CERVEJA", 6, QVariant(), "BEBIDA");
    product("AGUA", 3, QVariant(), "BEBIDA");
    product("BOLO", 4, QVariant(), "DOCES");
    product("CAMISA", 9, QVariant(), "OUTRO");  // a group the table does not hold
    product("BONE", 2, QVariant(), "");
    line("CERVEJA", 1, 5);  // sold at 5,00: priced at today's 6,00
    line("CERVEJA", 2, 10);
    line("AGUA", 2, 0);  // courtesy only
    line("BOLO", 1250, 5000);
    line("CAMISA", 1, 9);
    line("BONE", 3, 6);
    line("PRODUTO APAGADO", 1, 9);  // no product of that name: not counted
    const QStringList lines = report();
    EXPECT_EQ(between(lines, "             CONSUMO A BORDO", "                  Estoque"),
              QStringList({"             CONSUMO A BORDO",
                           "============================================ ",
                           "",
                           "BEBIDA",
                           "003 - CERVEJA - |R$ 18,00",
                           "Sub Totoal :003|R$ 18,00",
                           "",
                           "DOCES",
                           "1250 - BOLO - |R$ 5.000,00",
                           "Sub Totoal :1250|R$ 5.000,00",
                           "",
                           "VAZIO",
                           "Sub Totoal :000|R$ 0,00",
                           "",
                           "SEM GRUPO",
                           "001 - CAMISA - |R$ 9,00",
                           "003 - BONE - |R$ 6,00",
                           "Sub Totoal :004|R$ 15,00",
                           "",
                           "-----------------------------------------",
                           "                     total ....R$ 5.033,00",
                           "",
                           ""}));
    // Group names print bold and underlined at 8 points, subtotals bold, and product rows plain.
    for (const PrintItem &i : items()) {
        if (i.text == "BEBIDA") {
            EXPECT_TRUE(i.font.underline() && i.font.bold() && i.font.pointSizeF() == 8);
        }
        if (i.text.startsWith("Sub Totoal")) {
            EXPECT_TRUE(i.font.bold());
        }
        if (i.text.startsWith("003 - CERVEJA")) {
            EXPECT_FALSE(i.font.bold());
        }
    }
}

TEST_F(ClosingReportTest, EmptyGroupAndProductTablesPrintTheHeadingAndTheTotal) {
    // The sold line finds neither a product nor a group, so the section holds only its heading,
    // the rule and a zero total.
    line("CERVEJA", 1, 5);
    const QStringList lines = report();
    EXPECT_EQ(between(lines, "             CONSUMO A BORDO", "                  Estoque"),
              QStringList({"             CONSUMO A BORDO", "============================================ ",
                           "", "-----------------------------------------",
                           "                     total ....R$ 0,00", "", ""}));
}

// Only rows dated kDay are listed: yesterday's retirado, entradas, saida and devolvido rows are
// left out, which leaves the returned-items section as one empty line. The clock sits at 00:30 of
// the next day, and that moment shows only in the Fechamento line.
TEST_F(ClosingReportTest, ReversalsGoodsAndStockOfTheReportDay) {
    const QDate yesterday = kDay.addDays(-1);
    reversal("retirado", 3, "CERVEJA", "15", 30, kDay, "QUEBROU");
    reversal("retirado", 1, "AGUA", "16", 3, yesterday, "ONTEM");
    reversal("cortesia", 125, "BOLO", "9", 9.99, kDay, "");
    reversal("devolvido", 1, "SUCO", "2", 4, yesterday, "ONTEM");
    movement("entradas", "CERVEJA", 24, kDay);
    movement("entradas", "CERVEJA", 100000, kDay);
    movement("entradas", "AGUA", 5, yesterday);
    movement("saida", "CERVEJA", 5, kDay, "BAR");
    movement("saida", "AGUA", 1, yesterday, "BAR");
    ASSERT_TRUE(db().exec("INSERT INTO estoque (artigo, quantidade) VALUES ('CERVEJA', 43.5), ('GELO', 0)"));
    // The system date is already the next day: the day opened is what is listed.
    clock->set(QDateTime(kDay.addDays(1), QTime(0, 30)));
    const QStringList lines = report();
    // A removed quantity pads to two digits, so 3 prints as "03", while 125 prints whole; an empty
    // reason still prints " Mot."; stock keeps its fraction, as in 43,5.
    EXPECT_EQ(between(lines, "                ITENS excluidos",
                      "                   ________________________________"),
              QStringList(
                  {"                ITENS excluidos", "============================================ ",
                   "03 - CERVEJA (15)|R$ 30,00", " Mot.QUEBROU", "", "                ITENS CORTESIA",
                   "============================================ ", "125 - BOLO (9) - |R$ 9,99", " Mot.", "",
                   // returned items of earlier days only: the empty line alone
                   "", "         Entrada de mercadorias", "============================================ ", "",
                   " (CERVEJA) - | -  24 ", " (CERVEJA) - | -  100000 ", "", "         Saida de mercadorias",
                   "============================================ ", "", " 5  (CERVEJA) - BAR", "", "",
                   "                  Estoque", "============================================ ", "",
                   "    43,5  - CERVEJA", "    0  - GELO", "", "", ""}));
    EXPECT_TRUE(lines.contains(" Fechamento :10/03/2024-00:30:00"));
}

TEST_F(ClosingReportTest, EmptyMovementTablesPrintNoFrame) {
    // With no rows, the removed, goods-in and goods-out headings are absent, while the stock
    // heading, its frame and the signature rule still print.
    const QStringList lines = report();
    EXPECT_FALSE(lines.contains("                ITENS excluidos"));
    EXPECT_FALSE(lines.contains("         Entrada de mercadorias"));
    EXPECT_FALSE(lines.contains("         Saida de mercadorias"));
    const qsizetype stock = lines.indexOf("                  Estoque");
    ASSERT_GE(stock, 3);
    // After the consumption's total: the two empty lines of the goods out, then the stock.
    EXPECT_EQ(lines.mid(stock - 3, 3), QStringList({"                     total ....R$ 0,00", "", ""}));
    EXPECT_EQ(lines.mid(stock),
              QStringList({"                  Estoque", "============================================ ", "",
                           "", "", "", "                   ________________________________", "", "", ""}));
}

TEST_F(ClosingReportTest, PrintsOnTheReportsPrinterWhateverItsSwitch) {
    // Install makes "Relatorios" the second printer, index 1, with "Cozinha" selected. The reports
    // role is switched off, yet printClosingReport still prints on that role's printer and ends
    // the document.
    printers = RecordingPrinters::install({"Cozinha", "Relatorios"}, "Cozinha");
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).enabled, 0},
                                        {Barco::role(PrinterRole::Reports).index, "1"}}));
    EndOfDay day;
    day.load(db(), kDay, "0", "0");
    day.handOver();
    EXPECT_EQ(printClosingReport(ClosingReportSource::live(Clock::now())), RolePrint::Printed);
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents().first().printerName, "Relatorios");
    EXPECT_TRUE(printers->documents().first().ended);
    // Once the printer reports a failure, the result is Failed instead of Printed.
    printers->setFailure("sem papel");
    EXPECT_EQ(printClosingReport(ClosingReportSource::live(Clock::now())), RolePrint::Failed);
}

TEST_F(ClosingReportTest, ASectionThatCannotBeReadSaysSoOnThePaperAndThePrintoutFails) {
    // For each table, a Transaction scope holds the DROP while one report prints. The printout
    // must return Failed and carry exactly one "seção incompleta" line naming the missing table
    // after the given heading, and it must still reach the signature rule. The final print runs
    // after every scope has closed and returns Printed.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, "0"}}));
    // Each table alone, taken away for the length of one printout.
    const struct {
        const char *table;
        const char *section;  // the heading the line follows
    } cases[] = {{"grupo", "             CONSUMO A BORDO"},
                 {"retirado", "             CONSUMO A BORDO"},
                 {"saida", "         Entrada de mercadorias"},
                 {"estoque", "                  Estoque"}};
    // One entradas row makes the goods-in heading print, which the saida case uses as its anchor.
    movement("entradas", "CERVEJA", 1, kDay);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        Transaction t(db());
        ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE %1").arg(c.table)));
        EndOfDay day;
        day.load(db(), kDay, "10", "0");
        day.handOver();
        printers->clear();
        EXPECT_EQ(printClosingReport(ClosingReportSource::live(Clock::now())), RolePrint::Failed);
        const QStringList lines = normalized(lastLines());
        const QString expected = QStringLiteral("*** seção incompleta: no such table: %1").arg(c.table);
        qsizetype at = -1;
        // When several lines match, the last one is kept; the count check below requires that
        // there be only one.
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(expected) && lines.at(i).endsWith(" ***")) at = i;
        ASSERT_GE(at, 0) << lines.join('\n').toStdString();
        EXPECT_GT(at, lines.indexOf(c.section));
        EXPECT_EQ(lines.filter("*** seção incompleta").size(), 1);
        EXPECT_TRUE(
            lines.contains("                   ________________________________"));  // the rest prints
    }
    // Whole again: printed.
    EXPECT_EQ(printClosingReport(ClosingReportSource::live(Clock::now())), RolePrint::Printed);
}
