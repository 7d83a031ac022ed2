#pragma once
// The order papers of the kitchen and the bar: one layout, printed in five variants.
//
//     OrderPaperResult r = printOrderPaper(OrderPaper::Kitchen, mirror.printer(PrinterRole::Kitchen),
//                                          header, items);
//
// A variant whose role is switched off does nothing (r.ran is false). Otherwise the paper is
// printed when there are items, its copy lines are appended to logcoz.txt / logbar.txt and, once
// the printer took the paper, to the console's kitchen / bar list (marked "NÃO IMPRESSO" above
// them when it did not, "IMPRESSÃO NÃO CONFIRMADA" when it may have printed), with the filler that gives
// every printout at least 16 entries there. The bar variants copy (filler only) even without items; the
// kitchen ones do not. Nothing here is sent to the kitchen display (orders/orderintake.h does that).
#include <QList>
#include <QString>
#include <QStringList>

#include "data/roleprinting.h"
#include "platform/paperoutcomes.h"
#include "state/serverlists.h"

enum class OrderPaper {
    Kitchen,        // the server window's kitchen paper
    Bar,            // the server window's bar paper
    BarShort,       // the bar reprint: no lunch mark, no options, no observations
    ScreenKitchen,  // the keyboard order screen's kitchen paper
    ScreenBar,      // the keyboard order screen's bar paper
};

struct OrderPaperHeader {
    QString comandaLine;  // printed after "  Comanda .. :   "
    QString name;         // passenger name
    QString seller;
    bool lunch = false;
    QString deck;     // deck-position code: the server window's eight codes, the order screen's four
    QString order{};  // the order's number, which names the paper's PDF file
};

struct OrderPaperResult {
    bool ran = false;                  // the role was switched on
    RolePrint print = RolePrint::Off;  // Off also when there was no item to print
    QString error;                     // the printer's message when print is Failed
    QStringList copyLines;
    quint64 paper = 0;  // Printed: the paper's ticket (platform/paperoutcomes.h), taken or not later
};

OrderPaperResult printOrderPaper(OrderPaper paper, const RolePrinter &role, const OrderPaperHeader &header,
                                 const QList<OrderItem> &items);

// The consumption manager's whole-order paper: the comanda it is positioned on, then one line per
// recorded line with product and group. It goes to the kitchen printer whether or not kitchen
// printouts are switched on; only the product names are copied (the console list gets its filler,
// the copy file no repeated product), and nothing goes to the kitchen display. No line: nothing.
struct WholeOrderLine {
    QString product;
    QString group;
    friend bool operator==(const WholeOrderLine &, const WholeOrderLine &) = default;
};
OrderPaperResult printWholeOrder(const RolePrinter &kitchen, const QString &comanda, const QString &name,
                                 const QString &seller, const QList<WholeOrderLine> &lines);

// What an order's status label says once its papers are settled (the server window's Label6, the
// order screens' Label96): "Pedido impresso" when taken, "Falha na impressora" when one was not
// printed, "Impressão não confirmada" when one may have printed (the printer status line says which,
// and to check before printing it again).
QString printedCaption(PaperOutcome::Kind together);

// The copy lines of one paper, as they go to the copy file and the console (the time read now).
QStringList orderPaperCopy(OrderPaper paper, const OrderPaperHeader &header, const QList<OrderItem> &items);

// The text printed after the seller for a deck-position code; empty for no known code.
QString deckPositionText(OrderPaper paper, const QString &code);

// The copy files, in the data root.
QString kitchenCopyPath();  // logcoz.txt
QString barCopyPath();      // logbar.txt
