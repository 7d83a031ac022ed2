/*
 * Checks printOrderPaper for each paper variant. It covers the printed layout of header and items,
 * the copy lines it returns and sends to the console and copy file, the filler after them, what
 * the switches stop, and how a failed paper is logged and marked. The header's order field is
 * printed as given after the comanda label, and its deck code is printed as a position name. Lunch
 * adds a mark whose form depends on the variant. Kitchen variants use the kitchen printer, echo
 * and copy file, and the bar variants use the bar ones.
 */
#include <gtest/gtest.h>

#include "daylog/operatorlog.h"
#include "orders/orderprintout.h"
#include "orders_fixture.h"
#include "platform/textfile.h"

namespace {
const QString kRule(62, '-');
const QString kPedido = QStringLiteral("                          Pedido");

class OrderPaperTest : public OrdersTest {
  protected:
    void SetUp() override {
        OrdersTest::SetUp();
        printersOn();
    }
    RolePrinter role(PrinterRole r) const { return serverLists().mirror().printer(r); }
    // Lunch is on, and the deck "dbe" prints as "Deck-Boreste". The order field already holds the
    // spacing and order number printed after the comanda label.
    OrderPaperHeader header{QStringLiteral(" 3   Pedido num.:> 8"), QStringLiteral("MARIA"),
                            QStringLiteral("JOAO"), true, QStringLiteral("dbe")};
    // The first item's observation "sem" prints no Obs line, while the second's "sem sal" does.
    QList<OrderItem> items{{"1", "BATATA", "Sem", "sem"}, {"2", "PEIXE", "frito", "sem sal"}};
};
}  // namespace

TEST_F(OrderPaperTest, KitchenPaperItsCopyAndTheFiller) {
    const OrderPaperResult r =
        printOrderPaper(OrderPaper::Kitchen, role(PrinterRole::Kitchen), header, items);
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.print, RolePrint::Printed);
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents()[0].printerName, "Cozinha");
    EXPECT_EQ(lastLines(),
              QStringList({"  Comanda .. :    3   Pedido num.:> 8", "  Nome ..... :   MARIA", "",
                           "  Hora :14:05:09  -        >>    ALMOÇO! ", "  Vendedor :JOAO  : Deck-Boreste",
                           kRule, kPedido, kRule, "", "    1 - BATATA.", "", "    2 - PEIXE  > frito",
                           "   Obs.:  sem sal", "", kRule}));
    const QStringList copy{"  Comanda .. :    3   Pedido num.:> 8",
                           "  Nome ..... :   MARIA",
                           "  Hora :14:05:09         >>>>    ALMOÇO! ",
                           "  Vendedor :JOAO;  : Deck-Boreste",
                           kRule,
                           kPedido,
                           kRule,
                           "    1 - BATATA - Sem - sem",
                           "    2 - PEIXE - frito - sem sal",
                           kRule};
    // The copy keeps one line per item, joining quantity, name, extra and observation with " - ",
    // and keeps a ";" after the seller.
    EXPECT_EQ(r.copyLines, copy);
    // 10 copy lines: 6 filler entries in the console, the rule 6 more times in the file.
    EXPECT_EQ(console().kitchenEcho(), copy + QStringList(6, "   "));
    EXPECT_TRUE(console().barEcho().isEmpty());
    // The file starts with the empty first line of a new file, then the 10 copy lines and the rule
    // 6 times: 17 lines.
    EXPECT_EQ(TextFile::readLines(kitchenCopyPath()), QStringList{""} + copy + QStringList(6, kRule));
    // The mark is bold size 12 on a normal size-10 line.
    const QList<PrintItem> texts = printers->documents()[0].texts();
    const auto mark =
        std::find_if(texts.begin(), texts.end(), [](const PrintItem &i) { return i.text.contains("ALMO"); });
    ASSERT_NE(mark, texts.end());
    EXPECT_TRUE(mark->font.bold());
    EXPECT_EQ(mark->font.pointSizeF(), 12);

    // A second printout goes after the first in the file, which loses its empty first line.
    printOrderPaper(OrderPaper::Kitchen, role(PrinterRole::Kitchen), header, items);
    // The first 1 + 10 + 6 = 17 lines become 16 once the second printout adds its own 16, giving
    // 32.
    EXPECT_EQ(TextFile::readLines(kitchenCopyPath()).size(), 2 * 16);
}

// Each variant prints the same two items, one with the extra "gelo" and one with "Sem" as extra
// and observation. The kitchen sets the extra after two spaces and the bar after three, while the
// short bar and screen variants print neither extra nor observation. The lunch mark differs by
// variant and the short bar shows none, and the kitchen's "xyz" deck prints no position.
TEST_F(OrderPaperTest, TheVariantsDifferInTimeSellerAndItemLines) {
    const OrderItem gelo{"2", "COCA", "gelo", "sem"};
    const OrderItem plain{"1", "SUCO", "Sem", "Sem"};
    const struct {
        OrderPaper paper;
        bool lunch;
        QString deck;
        QStringList middle;  // lines 4 and 5 of the paper
        QStringList itemLines;
        QString lastCopyItem;
    } cases[] = {
        {OrderPaper::Kitchen,
         false,
         "xyz",
         {"  Hora :14:05:09  -   ", "  Vendedor :JOAO"},
         {"    2 - COCA  > gelo", "", "    1 - SUCO.", "   Obs.:  Sem", ""},
         "    1 - SUCO - Sem - Sem"},
        {OrderPaper::Bar,
         true,
         "bom",
         {"  Hora :14:05:09  -        >>    ALMOÇO! ", "  VENDEDOR :JOAO  : Bombordo"},
         {"    2 - COCA   > gelo", "", "    1 - SUCO.", "   Obs.:  Sem", ""},
         "    1 - SUCO - Sem - Sem"},
        {OrderPaper::BarShort,
         true,
         "pro",
         {"  Hora :14:05:09  -  ", "  VENDEDOR :JOAO  : Proa"},
         {"    2 - COCA", "", "    1 - SUCO", ""},
         "    1 - SUCO"},
        {OrderPaper::ScreenKitchen,
         true,
         "de",
         {"  Hora :14:05:09  -           >>>>    ALMOÇO! ", "  Vendedor :JOAO  : Proa"},
         {"    2 - COCA", "", "    1 - SUCO", ""},
         "    1 - SUCO"},
        {OrderPaper::ScreenBar,
         false,
         "pro",
         {"  Hora :14:05:09  -  ", "  VENDEDOR :JOAO"},
         {"    2 - COCA", "", "    1 - SUCO", ""},
         "    1 - SUCO"},
    };
    for (const auto &c : cases) {
        printers->clear();
        OrderPaperHeader h = header;
        h.lunch = c.lunch;
        h.deck = c.deck;
        // The order "118" gives the document the name "pedido-118".
        h.order = "118";
        const bool bar =
            c.paper == OrderPaper::Bar || c.paper == OrderPaper::BarShort || c.paper == OrderPaper::ScreenBar;
        const OrderPaperResult r =
            printOrderPaper(c.paper, role(bar ? PrinterRole::Bar : PrinterRole::Kitchen), h, {gelo, plain});
        const QStringList lines = lastLines();
        ASSERT_GE(lines.size(), 10) << int(c.paper);
        EXPECT_EQ(printers->documents()[0].printerName, bar ? "Bar" : "Cozinha");
        // The paper says which printer's order it is, for the "PDF" printer's file name and page.
        EXPECT_EQ(printers->documents()[0].paper.role, bar ? PaperRole::Bar : PaperRole::Kitchen);
        EXPECT_EQ(printers->documents()[0].paper.document, "pedido-118");
        EXPECT_EQ(lines.mid(3, 2), c.middle) << int(c.paper);
        EXPECT_EQ(lines.mid(9, c.itemLines.size()), c.itemLines) << int(c.paper);
        // Bar papers end with two lines of one blank after the rule.
        EXPECT_EQ(lines.mid(lines.size() - 3),
                  bar ? QStringList({kRule, " ", " "}) : QStringList({lines[lines.size() - 3], "", kRule}))
            << int(c.paper);
        // The copy always says "  Vendedor :" and keeps the ";" before the deck position.
        EXPECT_TRUE(r.copyLines[3].startsWith("  Vendedor :JOAO;")) << int(c.paper);
        EXPECT_EQ(r.copyLines[8], c.lastCopyItem) << int(c.paper);
        EXPECT_EQ(r.copyLines.size(), 10);
    }
}

// Without items the kitchen variants still run, but they copy nothing and create no file. The bar
// variant runs with print Off and prints no paper, yet still echoes 16 filler entries and writes 1
// + 16 empty lines to a new copy file.
TEST_F(OrderPaperTest, WithoutItemsTheBarCopiesFillerAndTheKitchenNothing) {
    for (OrderPaper p : {OrderPaper::Kitchen, OrderPaper::ScreenKitchen})
        EXPECT_TRUE(printOrderPaper(p, role(PrinterRole::Kitchen), header, {}).ran);
    EXPECT_TRUE(console().kitchenEcho().isEmpty());
    EXPECT_FALSE(QFile::exists(kitchenCopyPath()));

    const OrderPaperResult r = printOrderPaper(OrderPaper::Bar, role(PrinterRole::Bar), header, {});
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.print, RolePrint::Off);
    EXPECT_TRUE(printers->documents().isEmpty());
    EXPECT_EQ(console().barEcho(), QStringList(16, "   "));
    EXPECT_EQ(TextFile::readLines(barCopyPath()), QStringList(17, ""));  // the first empty line of a new file
}

TEST_F(OrderPaperTest, SwitchedOffPrintsAndCopiesNothing) {
    // With both switches off every variant reports ran false and leaves no paper, echo or file.
    printersOn(false, false);
    for (OrderPaper p : {OrderPaper::Kitchen, OrderPaper::ScreenKitchen})
        EXPECT_FALSE(printOrderPaper(p, role(PrinterRole::Kitchen), header, items).ran);
    for (OrderPaper p : {OrderPaper::Bar, OrderPaper::BarShort, OrderPaper::ScreenBar})
        EXPECT_FALSE(printOrderPaper(p, role(PrinterRole::Bar), header, {}).ran);
    EXPECT_TRUE(printers->documents().isEmpty());
    EXPECT_TRUE(console().barEcho().isEmpty() && console().kitchenEcho().isEmpty());
    EXPECT_FALSE(QFile::exists(kitchenCopyPath()) || QFile::exists(barCopyPath()));
}

TEST_F(OrderPaperTest, FillerStopsAtFifteenCopyLines) {
    for (int n : {6, 7}) {
        console().reset();
        QList<OrderItem> many;
        for (int i = 0; i < n; ++i) many.append({"1", QStringLiteral("P%1").arg(i)});
        const OrderPaperResult r =
            printOrderPaper(OrderPaper::Kitchen, role(PrinterRole::Kitchen), header, many);
        // There are 8 + n copy lines, and filler tops the console up to 16 entries. Six items give
        // 14 lines and 2 fillers, while seven give 15 lines and no filler.
        EXPECT_EQ(r.copyLines.size(), 8 + n);
        EXPECT_EQ(console().kitchenEcho().size(), 16 + (n == 7 ? -1 : 0)) << n;
    }
}

TEST_F(OrderPaperTest, APaperNotPrintedIsNamedInTheOperatorLogWithItsComandaAndTheCopyIsKept) {
    // A printer that fails, and a named printer gone where nothing keeps papers for it.
    header.order = QStringLiteral("8");
    RolePrinter gone = role(PrinterRole::Kitchen);
    gone.deviceName = QStringLiteral("cozinha-velha");
    const struct {
        const char *failure;
        RolePrinter printer;
        RolePrint print;
        QString logged;
    } cases[] = {
        {"offline", role(PrinterRole::Kitchen), RolePrint::Failed,
         "14:05 Falha na impressora da cozinha: offline (cozinha-pedido-8, comanda 3)"},
        {"", gone, RolePrint::NoPrinter,
         "14:05 Falha na impressora da cozinha: impressora ausente: cozinha-velha (cozinha-pedido-8, comanda "
         "3)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure);
        console().reset();
        printers->setFailure(QString::fromLatin1(c.failure));
        const OrderPaperResult r = printOrderPaper(OrderPaper::Kitchen, c.printer, header, items);
        // Each failure writes one day-log line naming the kitchen printer, the reason, the paper
        // cozinha-pedido-8 and comanda 3.
        EXPECT_EQ(r.print, c.print);
        EXPECT_EQ(console().dayLog(), QStringList(c.logged));
        // Kept, and marked: the console shows no paper as printed that its printer did not take.
        ASSERT_EQ(console().kitchenEcho().size(), 17);
        EXPECT_EQ(console().kitchenEcho().first(), QStringLiteral("  ** NÃO IMPRESSO **"));
    }
    // The next paper is a document of its own.
    printers->setFailure({});
    printOrderPaper(OrderPaper::Kitchen, role(PrinterRole::Kitchen), header, items);
    EXPECT_EQ(lastLines().first(), "  Comanda .. :    3   Pedido num.:> 8");
    // That document holds the 15 lines of the full kitchen layout for the fixture's two items.
    EXPECT_EQ(lastLines().size(), 15);
}
