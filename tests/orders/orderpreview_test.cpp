/*
 * Checks previewOrder, which builds the kitchen and bar screens of a stored order from its consumo
 * lines, and printWholeOrder. printWholeOrder prints a whole order on the kitchen printer and
 * copies it to the console and the kitchen copy file. A preview's header comes from the order's
 * first line and from the passagens name of its comanda. A line goes to the kitchen screen only
 * with sector RESTAURANTE and to the bar screen only with BAR.
 */
#include <gtest/gtest.h>

#include "orders/orderpreview.h"
#include "orders/orderprintout.h"
#include "orders_fixture.h"
#include "platform/textfile.h"

namespace {
const QString rule(62, '-');
const QString pedido = QStringLiteral("                          Pedido");

class OrderPreviewTest : public OrdersTest {
  protected:
    // Values go in column order: the sector into bac3, the seller into bac4, the time into
    // vendedor and the place into local.
    void addLine(const QString &comanda, int order, double quantity, const QString &product,
                 const QString &sector, const QString &seller = "ANA", const QString &time = "14:05:09",
                 const QString &place = "xx") {
        ASSERT_TRUE(
            exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, pedido, bac3, bac4, vendedor, "
                 "local) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {comanda, product, quantity, order, sector, seller, time, place}));
    }
    void addTicket(int comanda, const QString &name) {
        ASSERT_TRUE(exec("INSERT INTO passagens (nome, comanda) VALUES (?, ?)", {name, comanda}));
    }
};
}  // namespace

TEST_F(OrderPreviewTest, KitchenAndBarLinesUnderTheFirstLinesHeader) {
    addTicket(15, "MARIA");
    // The header takes its seller, time and place from this first line, so the kitchen screen
    // shows ANA, 14:05:09 and Bombordo though its own lines carry other values. Order 9 and the
    // ACESSORIOS line appear on neither screen.
    addLine("15", 8, 1, "CERVEJA", "BAR", "ANA", "14:05:09", "bom");  // the first line is a bar line
    addLine("15", 8, 2, "PORÇÃO X", "RESTAURANTE", "OUTRO", "15:00:00");
    addLine("15", 8, 1, "PRATO Y", "RESTAURANTE");
    addLine("15", 8, 1, "BONÉ", "ACESSORIOS");
    addLine("15", 9, 1, "OUTRO PEDIDO", "RESTAURANTE");

    const OrderPreview p = previewOrder(db(), "8");
    const QStringList header{"  Comanda .. :   15   Pedido num.:>  8",
                             "  Nome ..... :   MARIA",
                             "  Hora :14:05:09  -  ",
                             "  Vendedor :ANA;  : Bombordo",
                             rule,
                             pedido,
                             rule};
    EXPECT_EQ(p.kitchen, header + QStringList({"     2 - PORÇÃO X", "     1 - PRATO Y", rule}));
    EXPECT_EQ(p.bar, header + QStringList({"     1 - CERVEJA", rule}));
}

TEST_F(OrderPreviewTest, WhatShowsNothing) {
    addLine("15", 3, 1, "BONÉ", "ACESSORIOS");
    addLine("15", 4, 1, "SUCO", "bar");   // the sector word counts with its case
    addLine("ABC", 5, 1, "SUCO", "BAR");  // a comanda that is no number names nobody
    const struct {
        const char *order;
        bool bar;
    } cases[] = {{"3", false}, {"4", false}, {"77", false}, {"", false}, {"1 OR 1=1", false}, {"5", true}};
    for (const auto &c : cases) {
        const OrderPreview p = previewOrder(db(), c.order);
        EXPECT_TRUE(p.kitchen.isEmpty()) << c.order;
        EXPECT_EQ(!p.bar.isEmpty(), c.bar) << c.order;
    }
    EXPECT_EQ(previewOrder(db(), "5").bar.value(1), "  Nome ..... :   ");
}

TEST_F(OrderPreviewTest, WholeOrderPaperItsCopyAndTheFiller) {
    printersOn(false, false);  // kitchen printouts switched off: this paper prints all the same
    console().setKitchenEcho({"before"});
    const QList<WholeOrderLine> lines{{"SUCO", "BEBIDA"}, {"BATATA", "PORÇOES"}};
    const OrderPaperResult r =
        printWholeOrder(serverLists().mirror().printer(PrinterRole::Kitchen), "30", "MARIA", "JOAO", lines);
    EXPECT_EQ(r.print, RolePrint::Printed);
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents()[0].printerName, "Cozinha");
    // Each order line prints as name and sector under the header, with a blank line after each.
    EXPECT_EQ(lastLines(), QStringList({"  Comanda .. :   30", "  Nome ..... :   MARIA", "",
                                        "  Hora :14:05:09  -  ", "  Vendedor :JOAO", rule, pedido, rule, "",
                                        "    SUCO - BEBIDA", "", "    BATATA - PORÇOES", "", rule}));
    // The console gets the names and blanks up to 16 entries; the file the names alone.
    EXPECT_EQ(console().kitchenEcho(), QStringList({"before", "SUCO", "BATATA"}) + QStringList(14, "   "));
    // A new copy file starts with one empty line, followed by the names with no filler.
    EXPECT_EQ(TextFile::readLines(kitchenCopyPath()), QStringList({"", "SUCO", "BATATA"}));

    printers->clear();
    // With no lines, an empty name and an empty seller, printWholeOrder reports ran false and
    // prints nothing.
    EXPECT_FALSE(printWholeOrder(serverLists().mirror().printer(PrinterRole::Kitchen), "30", "", "", {}).ran);
    EXPECT_TRUE(printers->documents().isEmpty());
}
