/*
 * Tests the printing of a settlement receipt. Each case builds a comanda in the database and loads
 * it into a Settlement screen. It then turns the screen into ReceiptData: ofLoaded for an open
 * comanda, or ofClosed for the reprint of a paid one. Receipt::print sends that to the recording
 * printers. The fixture's printed helper checks the geometry of every right-aligned amount, then
 * returns the text lines with each amount's placement marker turned into "|". The expected lines
 * are compared with those. The last test checks Receipt::progressSteps directly, with no printer
 * or database.
 */
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <cmath>

#include "platform/printer.h"
#include "settlement/receipt.h"
#include "settlement/settlement_fixture.h"

namespace {
// The single rule: three blanks and 73 hyphens. Its measured width is the edge that printed()
// expects every amount to end on.
const QString dash = "   " + QString(73, '-');
// The double rule around the totals. BlocksInTheirOffState counts it to show that the cover and
// tourist-fee blocks are gone.
const QString dbl = "   " + QString(73, '=');
// The tear-off line, 92 dots, printed before and after the exit stub when the stub switch is on.
const QString cut(92, '.');

// Fixture on the closing database. It records every document sent to a printer instead of printing
// it.
class ReceiptTest : public CloseDbTest {
  protected:
    void SetUp() override {
        CloseDbTest::SetUp();
        // Printer 0 is "Caixa" and printer 1 is "PDF", so the Reports index "0" set below sends
        // receipts to "Caixa" unless a test overrides it.
        printers = RecordingPrinters::install({QStringLiteral("Caixa")}, QStringLiteral("PDF"));
        // The header and footer set here show up as the first line "ESCUNA SOL" and the closing
        // "Volte sempre" of every expected receipt.
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, QStringLiteral("0")},
                                            {Barco::comandaHeader, QStringLiteral("ESCUNA SOL")},
                                            {Barco::comandaFooter, QStringLiteral("Volte sempre")}}));
    }
    // The screen as the settlement loads it with the settings stored in barco.
    static Settlement screenWith(const QString &comanda) {
        Settlement screen;
        // Settings and charged kinds are read after a test has written its barco switches, so they
        // must be set before calling screenWith.
        screen.setSettings(SettlementSettings::read(db()));
        screen.setChargedKinds(ChargedKinds::read(db()));
        screen.activate(db(), today());
        // The ScriptedDialogs object named none stays in scope for the search below.
        ScriptedDialogs none;
        EXPECT_TRUE(screen.search(db(), comanda));
        return screen;
    }
    // The lines with "|" where an amount was placed; every amount ends on its column's edge (the end
    // of the rules, or a column before it for the counts), one blank at least after its leader.
    QStringList printed(const ReceiptData &d) {
        // Exactly one document is expected, so a test that prints a second time calls
        // printers->clear() before it.
        EXPECT_EQ(Receipt::print(db(), d), RolePrint::Printed);
        EXPECT_EQ(printers->documents().size(), 1);
        // A receipt, named by its comanda, for the "PDF" printer's file and page.
        EXPECT_EQ(printers->documents().last().paper.role, PaperRole::Receipt);
        EXPECT_TRUE(printers->documents().last().paper.document.startsWith("comanda-"));
        // The shared printer is measured with an empty font name at size 8, so the widths below
        // come from that font.
        Printer &p = printer();
        p.setFontName(QString());
        p.setFontSize(8);
        // count is the edge less the width of "R$ 000,00": the column where the passenger counts
        // end, one amount's width short of the rules.
        const double edge = p.textWidth(dash), count = edge - p.textWidth("R$ 000,00");
        const double blank = p.textWidth(" "), dot = p.textWidth(".");
        const QList<PrintItem> t = printers->documents().last().texts();
        for (qsizetype i = 0; i < t.size(); ++i) {
            // Only texts placed at the current x are checked, and those starting at x 500 are
            // skipped.
            if (t[i].placement != PrintPlacement::CurrentX || t[i].at.x() == 500) continue;
            const double end = t[i].to.x();
            EXPECT_TRUE(std::abs(end - edge) < 1e-6 || std::abs(end - count) < 1e-6)
                << t[i].text.toStdString();
            // A text after one ending in "." follows a dot leader. The gap must be at least one
            // blank but less than a blank plus a dot. For example, with a blank 2 wide and a dot 2
            // wide, a gap of 2 or 3 passes and a gap of 4 fails, because one more dot would have
            // fit.
            if (i > 0 && t[i - 1].text.endsWith(".")) {
                EXPECT_TRUE(t[i].at.x() - t[i - 1].to.x() >= blank - 1e-6 &&
                            t[i].at.x() - t[i - 1].to.x() < blank + dot)
                    << t[i].text.toStdString();
            }
        }
        QStringList lines = lastLines();
        // A bracketed run of digits marks where an amount was placed, and it becomes "|". So
        // "PEIXE[320]R$ 120,00" reads "PEIXE|R$ 120,00", whatever the position.
        for (QString &l : lines) l.replace(QRegularExpression("\\[\\d+\\]"), "|");
        return lines;
    }
    // Adds one unit of produto as a courtesy on the given date. Rows for another comanda, another
    // day or a loose product are not listed on the receipt.
    static void addCourtesy(const QString &comanda, const QString &produto, const QString &date) {
        EXPECT_TRUE(
            db().exec("INSERT INTO cortesia (ticketconsumo, produto, quantidade, data) VALUES (?, ?, 1, ?)",
                      {comanda, produto, date}));
    }
    // Adds a caixa payment row. passagem defaults to 50, and an invalid date stores NULL, so only
    // a row given a date carries the day of payment.
    static void addPayment(int comanda, double consumo, double taxaserv, double courver, double bak1,
                           double total, double passagem = 50, const QDate &paid = {}) {
        EXPECT_TRUE(
            db().exec("INSERT INTO caixa (comanda, consumo, taxaserv, courver, bak1, total, passagem, data) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {comanda, consumo, taxaserv, courver, bak1, total, passagem,
                       paid.isValid() ? QVariant(paid.toString(Qt::ISODate)) : QVariant()}));
    }
};
}  // namespace

TEST_F(ReceiptTest, EveryBlockOfAReceipt) {
    // Every optional block is on: service, a cover of 10 charged per adult, a tourist fee of 3 per
    // adult, and the cover's optional line.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::serviceSwitch, 1},
                                        {Barco::coverSwitch, 1},
                                        {Barco::coverCharge, 10.0},
                                        {Barco::coverChargedFor(PassengerKind::Adulto), 1},
                                        {Barco::touristFeeSwitch, 1},
                                        {Barco::touristFee, 3.0},
                                        {Barco::touristFeeFor(PassengerKind::Adulto), 1},
                                        {Barco::coverOptionalLine, 1}}));
    // With the exit stub on, the receipt ends with the cut lines and the stub holding the
    // passenger count and total.
    console().setPrintExitStub(true);
    addLooseProduct("AGUA");
    // The passage is marked "pago", so "Passagens total" prints 0 and the passage is kept out of
    // the total.
    addTicket({.comanda = 15,
               .preco = 80,
               .adultos = 2,
               .meia = 1,
               .criancas = 1,
               .credito = 20,
               .passagens = "pago"});
    const qint64 peixe = addLine("15", "PEIXE", 2, 120.0);
    ASSERT_TRUE(db().exec("UPDATE consumo SET sabor = 'frito', obs = 'sem sal' WHERE codigo = ?", {peixe}));
    // A sabor of "Sem" and an obs of "sem" print nothing: CERVEJA's expected line has neither,
    // while PEIXE prints "frito" and "sem sal".
    const qint64 cerveja = addLine("15", "CERVEJA", 3, 0.5);
    ASSERT_TRUE(db().exec("UPDATE consumo SET sabor = 'Sem', obs = 'sem' WHERE codigo = ?", {cerveja}));
    addLine("15", "AGUA", 1, 5.0);
    // Comanda 16's line must not appear on comanda 15's receipt.
    addLine("16", "PEIXE", 1, 60.0);  // another comanda
    addCourtesy("15", "CAFE", "2024-03-09");
    addCourtesy("15", "AGUA", "2024-03-09");  // a loose item: not listed
    addCourtesy("15", "BOLO", "2024-03-08");  // another day
    const Settlement screen = screenWith("15");
    // The cover is 10 × 2 adults = 20, and the tourist fee is 3 × 2 adults = 6. Meia and crianças
    // are charged neither.
    ASSERT_EQ(screen.text(Settlement::Box::Cover), "R$ 20,00");
    ASSERT_EQ(screen.text(Settlement::Box::TouristFee), "R$ 6,00");

    // Service is 10% of consumption: 120,50 → 12,05. AGUA is a loose product, so it appears under
    // "Avulsos" with the cover, 5 + 20 = 25, and not in "Consumo".
    const QStringList expected{
        "        ESCUNA SOL",
        "                                                Data :09/03/2024",
        "      Comanda ... : 15 ",
        "      Nome ......... :ANA",
        "      Ticket ......... : 500 ",
        " ",
        dash,
        "                                   Consumo",
        dash,
        "",
        "       2   PEIXE  frito|R$ 120,00",
        "|sem sal",
        "       3   CERVEJA|R$ ,50",
        dash,
        "          Consumo ................................................|R$ 120,50",
        "          Serviço de bordo ........................................|R$ 12,05",
        "          Consumo total ..........................................|R$ 132,55",
        "                                  Cortesia(s)",
        dash,
        "       1   CAFE|R$ 0,00",
        " ",
        dash,
        "                                   Avulsos",
        dash,
        "       1   AGUA|R$ 5,00",
        "            Couvert Artistico|R$ 20,00",
        "                     ..... *Opcional* ....",
        dash,
        "            Subtotal avulsos|R$ 25,00",
        "",
        dash,
        "                                 Passagens",
        dash,
        "             Adultos ..........................................| 2 ",
        "            Meia passagem .....................................| 1 ",
        "            Crianças ..........................................| 1 ",
        "            Cortesia ..........................................| 0 ",
        dash,
        "      Passagens total ....................................................|0",
        dbl,
        "                        Cais de Turismo",
        "                  ..... *Opcional* .................................|R$ 6,00",
        "           Para Que Serve",
        "    1-Melhoras a infra-estrutura turística em Brumel",
        "    2-Capacitar Mão de Obra Local",
        "    3-Uso sustentável dos recursos ambientais ",
        "        e histórico-culturais",
        "    4-Apoiar eventos e festivais culturais da cidade",
        "    5-Contribuir com o Conselho Municipal dos Direitos ",
        "        da Criança e do Adolescente",
        dbl,
        // The paid passage stays out: 120,50 + 5 + 12,05 + 20 + 6.
        "      Total ......................................................|R$ 163,55",
        "      Crédito .....................................................|R$ 20,00",
        "      Pagar ......................................................|R$ 143,55",
        dbl,
        " ",
        " ",
        " ",
        "Volte sempre",
        " ",
        " ",
        cut,
        " ",
        " ",
        "      Comanda ... : 15 ",
        "      Nome ......... :ANA",
        "      Passageiros... : 2 ",
        "      Ticket ......... : 500 ",
        "      Total ........... R$ 163,55",
        "  ",
        " Cartao :________              Dinheiro :__________",
        " ",
        " ",
        " ",
        cut,
    };
    // Printed with today as both dates. The header shows 09/03/2024, so only the courtesy dated
    // 2024-03-09 is listed.
    EXPECT_EQ(printed(ReceiptData::ofLoaded(db(), screen, today(), today())), expected);
    EXPECT_EQ(printers->documents()[0].printerName, "Caixa");
    // The document was ended, not left open on the printer.
    EXPECT_TRUE(printers->documents()[0].ended);
}

TEST_F(ReceiptTest, TheReprintTakesTheAmountsOfTheFirstPaymentRecord) {
    // Only the cover switch is on, yet the reprint shows service, cover and tourist fee, because
    // it takes them from the payment row.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::coverSwitch, 1}}));  // service switch off
    addLooseProduct("AGUA");
    addTicket({.comanda = 20,
               .preco = 50,
               .adultos = 4,
               .meia = 1,
               .criancas = 2,
               .passagens = "pago",
               .closed = true});
    addLine("20", "PEIXE", 2, 120.0);
    addLine("20", "AGUA", 1, 5.0);
    // The first payment row for comanda 20: consumo 120, service 12, cover 40, tourist fee 9,
    // total 236, passage 50, paid 2024-03-08. Its date becomes the header date.
    addPayment(20, 120, 12, 40, 9, 236, 50, QDate(2024, 3, 8));  // the day it was paid
    // A second row for comanda 20 and a row for comanda 2. Neither may feed the reprint.
    addPayment(20, 1, 1, 1, 1, 1);
    addPayment(2, 7, 7, 7, 7, 7);
    Settlement screen;
    screen.activate(db(), today());
    ASSERT_EQ(screen.closedTickets().size(), 1);
    const std::optional<ReceiptData> d = ReceiptData::ofClosed(db(), screen.closedTickets()[0]);
    ASSERT_TRUE(d);
    // 120 + 12 + 5 + 50 + 40 + 9 = 236, the total taken from the payment row. The passengers are
    // grouped as "Passageiros" for adults, unlike the open receipt.
    const QStringList expected{
        "        ESCUNA SOL",
        "                                                Data :08/03/2024",
        "      Comanda ... : 20 ",
        "      Nome ......... :ANA",
        "      Ticket ......... : 500 ",
        " ",
        dash,
        "                                   Consumo",
        dash,
        "",
        "       2   PEIXE|R$ 120,00",
        dash,
        "          Consumo ................................................|R$ 120,00",
        // Printed although the switch is off: the total holds this service.
        "          Serviço de bordo ........................................|R$ 12,00",
        "          Consumo total ..........................................|R$ 132,00",
        // The loose items apart, so the lines above add up to "Consumo".
        " ",
        dash,
        "                                   Avulsos",
        dash,
        "       1   AGUA|R$ 5,00",
        dash,
        "            Subtotal avulsos|R$ 5,00",
        dash,
        "                                 Passagens",
        dash,
        "            Passageiros .......................................| 4 ",
        "            Crianças ..........................................| 2 ",
        "            Meia passagem .....................................| 1 ",
        dash,
        "      Passagens total .............................................|R$ 50,00",
        dbl,
        "      Couvert Artistico ...........................................|R$ 40,00",
        dbl,
        "                         Cais de Turismo",
        "                  ..... *Opcional* .................................|R$ 9,00",
        "           Para Que Serve",
        "    1-Melhoras a infra-estrutura turística em Brumel",
        "    2-Capacitar Mão de Obra Local",
        "    3-Uso sustentável dos recursos ambientais ",
        "        e histórico-culturais",
        "    4-Apoiar eventos e festivais culturais da cidade",
        "    5-Contribuir com o Conselho Municipal dos Direitos ",
        "        da Criança e do Adolescente",
        dbl,
        "      Total ......................................................|R$ 236,00",
        dbl,
        " ",
        " ",
        " ",
        "Volte sempre",
    };
    EXPECT_EQ(printed(*d), expected);

    // Without a payment record there is nothing to reprint.
    addTicket({.comanda = 21, .closed = true});
    screen.refreshLists(db(), today());
    // Comanda 21 is closed but has no caixa row, so ofClosed returns no data. The test takes it as
    // the second closed ticket after the refresh.
    EXPECT_FALSE(ReceiptData::ofClosed(db(), screen.closedTickets()[1]));
}

// A line of the caption (its leader dots whatever they are) with the amount on its edge.
static bool printedAs(const QStringList &lines, const QString &caption, const QString &amount) {
    // A line matches when it starts with the caption, ends with "|" and the amount, and holds only
    // dots and blanks between them. So the caption "      Total" accepts "      Total ....|R$
    // 183,00", but "          Consumo" does not match the "Consumo cobrado" line, because
    // "cobrado" is left over.
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) {
        return l.startsWith(caption) && l.endsWith(QLatin1Char('|') + amount) &&
               l.mid(caption.size()).chopped(amount.size() + 1).remove(QLatin1Char('.')).trimmed().isEmpty();
    });
}

// Every printed total is the sum of what stands above it, and the totals are the amounts charged:
// a box typed over shows the lines' sum, then the amount charged.
TEST_F(ReceiptTest, ABoxTypedOverPrintsTheLinesThenTheAmountCharged) {
    addLooseProduct("AGUA");
    addTicket({.comanda = 14, .preco = 90, .adultos = 1});
    addLine("14", "PEIXE", 1, 146.5);
    addLine("14", "AGUA", 2, 10.0);
    Settlement screen = loadedScreen("14");
    // With service off, the total is just the typed boxes: 100 + 8 + 70 + 5 = 183.
    screen.setService(false);
    screen.editAmount(Settlement::Box::Consumption, "100");
    screen.editAmount(Settlement::Box::LooseItems, "8");
    screen.editAmount(Settlement::Box::Passage, "70");
    screen.editAmount(Settlement::Box::TouristFee, "5");
    ASSERT_EQ(screen.text(Settlement::Box::Total), "R$ 183,00");
    const QStringList lines = printed(ReceiptData::ofLoaded(db(), screen, today(), today()));
    // The sum of the lines is kept beside the amount charged. PEIXE makes "Consumo" 146,50 against
    // 100 charged, and the passage is price 90 × 1 adult = 90 against 70 charged.
    for (const auto &[caption, amount] :
         std::initializer_list<std::pair<QString, QString>>{{"          Consumo", "R$ 146,50"},
                                                            {"          Consumo cobrado", "R$ 100,00"},
                                                            {"          Consumo total", "R$ 100,00"},
                                                            {"            Avulsos cobrado", "R$ 8,00"},
                                                            {"            Subtotal avulsos", "R$ 8,00"},
                                                            {"      Passagens total", "R$ 90,00"},
                                                            {"      Passagem cobrada", "R$ 70,00"},
                                                            {"      Total", "R$ 183,00"}})
        EXPECT_TRUE(printedAs(lines, caption, amount)) << caption.toStdString() << amount.toStdString();

    // The reprint of a comanda without lines whose passage and consumption were typed: the amounts
    // of its payment record, the passage charged beside the ticket's price.
    addTicket({.comanda = 13, .preco = 60, .adultos = 1, .closed = true});
    // Payment row: consumo 40, tourist fee 9,50, total 119,50, passage 70. 40 + 70 + 9,50 =
    // 119,50, while the ticket's price of 60 gives "Passagens total".
    addPayment(13, 40, 0, 0, 9.5, 119.5, 70);
    screen.activate(db(), today());
    ASSERT_EQ(screen.closedTickets().size(), 1);
    const std::optional<ReceiptData> d = ReceiptData::ofClosed(db(), screen.closedTickets().first());
    ASSERT_TRUE(d);
    // Cleared so printed() again finds a single document.
    printers->clear();
    const QStringList reprint = printed(*d);
    for (const auto &[caption, amount] :
         std::initializer_list<std::pair<QString, QString>>{{"          Consumo", "R$ 0,00"},
                                                            {"          Consumo cobrado", "R$ 40,00"},
                                                            {"          Consumo total", "R$ 40,00"},
                                                            {"      Passagens total", "R$ 60,00"},
                                                            {"      Passagem cobrada", "R$ 70,00"},
                                                            {"                  ..... *Opcional*", "R$ 9,50"},
                                                            {"      Total", "R$ 119,50"}})
        EXPECT_TRUE(printedAs(reprint, caption, amount)) << caption.toStdString() << amount.toStdString();
}

TEST_F(ReceiptTest, AmountFormsOnTheEdgeAndAComandaWithoutLines) {
    addTicket({.comanda = 30, .credito = 5000});
    // The amounts cover the forms of the edge. Below 1 the integer part is dropped ("R$ ,50"), 0
    // prints "R$ 0,00", and 1500 prints without a thousands dot.
    for (double valor : {0.0, 8.5, 85.0, 850.0, 0.5, 1500.0}) addLine("30", "X", 1, valor);
    Settlement screen = loadedScreen("30");
    QStringList lines = printed(ReceiptData::ofLoaded(db(), screen, today(), today()));
    for (const char *line : {"       1   X|R$ 0,00", "       1   X|R$ 8,50", "       1   X|R$ 85,00",
                             "       1   X|R$ 850,00", "       1   X|R$ ,50", "       1   X|R$ 1500,00"})
        EXPECT_TRUE(lines.contains(line)) << line;
    // More credit than comanda: what is to receive back.
    EXPECT_TRUE(
        lines.contains("      Receber ..................................................|R$ 2.311,60"))
        << lines.join("\n").toStdString();

    // No lines: block B stops after its heading, the loose items hold the cover charge alone, and
    // a price of 0 prints no passengers.
    addTicket({.comanda = 31});
    screen = loadedScreen("31");
    printers->clear();
    lines = printed(ReceiptData::ofLoaded(db(), screen, today(), today()));
    const qsizetype consumo = lines.indexOf("                                   Consumo");
    ASSERT_GE(consumo, 0);
    // After the "Consumo" heading come only the rule, a blank line, a line with one blank, and the
    // rule opening the next block.
    EXPECT_EQ(lines.mid(consumo + 1, 4), (QStringList{dash, "", " ", dash}));
    // The cover charge is nothing here, so the loose-items subtotal prints the short zero form "R$
    // ,00".
    EXPECT_TRUE(lines.contains("            Subtotal avulsos|R$ ,00"));
    EXPECT_FALSE(lines.contains("                                 Passagens"));
    EXPECT_TRUE(
        lines.contains("      Pagar ........................................................|R$ 0,00"));
    // The stub is off by default, so the footer is the last line.
    EXPECT_EQ(lines.last(), "Volte sempre");
}

TEST_F(ReceiptTest, PrintsOnTheReportsPrinterNotTheComandasOne) {
    // Printers: 0 "Caixa", 1 "PDF". The comandas role names one that the receipt must not use.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, QStringLiteral("1")},
                                        {Barco::role(PrinterRole::Comandas).index, QStringLiteral("0")}}));
    addTicket({.comanda = 15});
    const Settlement screen = loadedScreen("15");
    printed(ReceiptData::ofLoaded(db(), screen, today(), today()));
    EXPECT_EQ(printers->documents().first().printerName, QStringLiteral("PDF"));

    // A comandas role that names no printer does not stop it either.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Comandas).index, QStringLiteral("9")}}));
    EXPECT_EQ(Receipt::print(db(), ReceiptData::ofLoaded(db(), screen, today(), today())),
              RolePrint::Printed);
}

TEST_F(ReceiptTest, ANoPrinterIndexPrintsNothing) {
    // Index 7 is beyond the two installed printers, so print reports NoPrinter and records no
    // document.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, QStringLiteral("7")}}));
    addTicket({.comanda = 15});
    const Settlement screen = loadedScreen("15");
    EXPECT_EQ(Receipt::print(db(), ReceiptData::ofLoaded(db(), screen, today(), today())),
              RolePrint::NoPrinter);
    EXPECT_TRUE(printers->documents().isEmpty());
}

// Every switch off: no service line, no cover rule, no optional line, no tourist-fee notice, no stub.
TEST_F(ReceiptTest, BlocksInTheirOffState) {
    console().setPrintExitStub(false);
    addTicket({.comanda = 40, .preco = 60, .adultos = 1});
    addLine("40", "PEIXE", 1, 60.0);
    // A default SettlementSettings has every switch off, and this test uses it in place of the
    // settings stored in barco.
    SettlementSettings off;
    Settlement screen;
    screen.setSettings(off);
    screen.activate(db(), today());
    ScriptedDialogs none;
    ASSERT_TRUE(screen.search(db(), "40"));
    const QStringList lines = printed(ReceiptData::ofLoaded(db(), screen, today(), today()));
    // 60 of consumption plus 60 of passage for one adult. No service is added.
    const qsizetype total = lines.indexOf(QRegularExpression("^      Total \\.+\\|R\\$ 120,00$"));
    ASSERT_GE(total, 0) << lines.join("\n").toStdString();
    // The passage total, then the total: no cover rule, no tourist-fee block in between.
    EXPECT_TRUE(lines.at(total - 1).startsWith("      Passagens total "))
        << lines.at(total - 1).toStdString();
    for (const char *absent : {"Serviço de bordo", "*Opcional*", "Cais de Turismo", "Cartao :"})
        EXPECT_FALSE(lines.join("\n").contains(absent)) << absent;
    EXPECT_EQ(lines.last(), "Volte sempre");
    // A single double rule remains, the one under the passage total. The cover and tourist-fee
    // blocks that would add more are gone.
    EXPECT_EQ(lines.count(dbl), 1);
}

TEST(ReceiptProgress, StepsFollowTheLinesPrinted) {
    ReceiptData d;
    // GELO is loose, so the GELO line counts as a loose item and not as an item.
    d.looseProducts = {QStringLiteral("GELO")};
    for (const char *p : {"COCA", "AGUA", "GELO"}) {
        ConsumptionLine line;
        line.produto = QString::fromLatin1(p);
        d.lines.append(line);
    }
    // The BOLO courtesy counts, but the GELO one, a loose product, does not.
    d.courtesy = {{QStringLiteral("BOLO"), 1}, {QStringLiteral("GELO"), 1}};
    // A receipt: 13 + 2 items + 1 courtesy + 1 loose item, a hundred steps each.
    EXPECT_EQ(Receipt::progressSteps(d), 1700);
    // A reprint counts its item lines only, one step each.
    d.kind = ReceiptData::Kind::Reprint;
    EXPECT_EQ(Receipt::progressSteps(d), 15);
}
