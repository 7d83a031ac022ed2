#include "orders/orderintake.h"

#include "data/pdvdb.h"
#include "daylog/operatorlog.h"
#include "orders/ordernumbering.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/paperoutcomes.h"
#include "platform/parse.h"
#include "platform/programend.h"

namespace {
const QString kPrinting = QStringLiteral("imprimindo.....");

// The kitchen and bar printers as the server window mirrors them; before its first activation, as
// stored, so that orders taken before anyone opened the server window still reach the papers.
RolePrinter paperPrinter(const Database &db, PrinterRole role) {
    if (serverLists().mirrorLoaded()) return serverLists().mirror().printer(role);
    return RolePrinter::stored(db, role);
}

// The header of the server window's papers for the order taken under that number.
OrderPaperHeader serverHeader(const IncomingOrder &o, const QString &number) {
    const QString comandaLine =
        o.comandaLine.isEmpty() ? o.comanda + QStringLiteral("   Pedido num.:> ") + number : o.comandaLine;
    const QString seller = o.printedSeller.isEmpty() ? o.seller : o.printedSeller;
    return {comandaLine, o.name, seller, o.lunch, o.deck, number};
}

// Leaves the order in the server window's hand-over, in place of what the previous order left:
// what the window shows and its buttons store, and the bar items its short reprint prints again.
void handOver(const IncomingOrder &o, const OrderPaperHeader &paper) {
    serverLists().changeHandOver([&](OrderHandOver &h) {
        h.orderNumber = paper.order;
        h.comanda = o.comanda;
        h.seller = o.seller;
        h.printedSeller = paper.seller;
        h.passengerName = paper.name;
        h.deck = paper.deck;
        h.comandaLine = paper.comandaLine;
        h.bar = o.bar;
    });
}

void setPrintStatus(const QString &order, const QString &status) {
    serverLists().changeHandOver([&](OrderHandOver &h) {
        if (h.orderNumber == order) h.printStatus = status;
    });
}

// The server window's status for the order's papers, while it still shows that order:
// "imprimindo....." until their printers settled them, then what became of them (printedCaption).
// No paper printed: the status keeps its text.
void showPrintStatus(const QList<const OrderPaperResult *> &papers, const QString &order) {
    QList<quint64> handed;
    bool failed = false;
    for (const OrderPaperResult *p : papers) {
        if (p->print == RolePrint::Printed) handed.append(p->paper);
        failed = failed || p->print == RolePrint::Failed || p->print == RolePrint::NoPrinter;
    }
    if (handed.isEmpty() && !failed) return;
    setPrintStatus(order, kPrinting);
    PaperOutcomes::whenAllSettled(handed, nullptr, [order, failed](PaperOutcome::Kind together) {
        setPrintStatus(order, printedCaption(failed ? PaperOutcome::NotPrinted : together));
    });
}

// The copy lines of a bar printout that ran.
void showBarCopy(const OrderPaperResult &r) {
    serverLists().changeHandOver([&](OrderHandOver &h) { h.barCopy = r.copyLines; });
}

void serverPapers(const Database &db, const IncomingOrder &o, const OrderPaperHeader &paper,
                  IntakeResult &r) {
    ServerLists &s = serverLists();
    if (!o.kitchenTexts.isEmpty()) {
        r.kitchen =
            printOrderPaper(OrderPaper::Kitchen, paperPrinter(db, PrinterRole::Kitchen), paper, o.kitchen);
        s.changeHandOver(
            [&](OrderHandOver &h) { h.kitchenCopy = r.kitchen.ran ? r.kitchen.copyLines : QStringList(); });
        if (r.kitchen.ran) {
            for (const QString &text : o.kitchenTexts) {
                const QString message = OrderIntake::kitchenDisplayMessage(text, paper.order);
                if (!message.isEmpty() && s.pushToKitchenDisplay(message)) ++r.pushes;
            }
        }
    }
    if (!o.barText.isEmpty()) {
        r.bar = printOrderPaper(OrderPaper::Bar, paperPrinter(db, PrinterRole::Bar), paper, o.bar);
        if (r.bar.ran) showBarCopy(r.bar);
    }
    showPrintStatus({&r.kitchen, &r.bar}, paper.order);
}

void screenPapers(const Database &db, const IncomingOrder &o, int number, IntakeResult &r) {
    OrderPaperHeader h{o.comandaLine, o.name, o.seller, o.lunch, o.deck, QString::number(number)};
    if (h.comandaLine.isEmpty()) h.comandaLine = OrderIntake::screenComandaLine(o.comanda, number);
    r.kitchen =
        printOrderPaper(OrderPaper::ScreenKitchen, paperPrinter(db, PrinterRole::Kitchen), h, o.kitchen);
    r.bar = printOrderPaper(OrderPaper::ScreenBar, paperPrinter(db, PrinterRole::Bar), h, o.bar);
}
}  // namespace

IntakeResult OrderIntake::take(const Database &db, const IncomingOrder &o) {
    IntakeResult r;
    // Its papers could not be printed before the end: the sender keeps the order (a terminal sends
    // it again, the order screen keeps its lines).
    if (ProgramEnd::begun()) {
        qCWarning(lcDb) << "order of comanda" << o.comanda << "not stored: the program is ending";
        return r;
    }
    std::function<bool(int)> rows;
    if (o.storeRows) rows = [&](int n) { return o.storeRows(db, n); };
    const std::optional<int> number =
        OrderNumbering::takeAndStore(db, {0, o.comanda, o.seller, o.pedidoBac}, rows);
    if (!number) {
        qCWarning(lcDb) << "order of comanda" << o.comanda << "not stored:" << db.lastError();
        return r;
    }
    r.stored = true;
    r.number = *number;
    if (o.committed) o.committed(r.number);
    serverLists().notifyOrderStored(r.number);
    const bool server = o.source == IncomingOrder::Source::Server;
    const OrderPaperHeader paper = serverHeader(o, QString::number(r.number));
    if (server) handOver(o, paper);
    if (!o.logLine.isEmpty()) OperatorLog::logimp(o.logLine);
    for (const QString &line : o.logLines) OperatorLog::logimp(line);
    if (server)
        serverPapers(db, o, paper, r);
    else
        screenPapers(db, o, r.number, r);
    return r;
}

QString OrderIntake::screenComandaLine(const QString &comanda, int number) {
    return Format::signBlank(Parse::leadingNumber(comanda)) + QStringLiteral("   Pedido num.:> ") +
           Format::signBlank(double(number));
}

QString OrderIntake::routingText(const QString &comanda, const QList<std::pair<double, QString>> &items) {
    QString text =
        QStringLiteral("P") + Format::signBlank(Parse::leadingNumber(comanda)) + QStringLiteral(";;");
    for (const auto &[quantity, product] : items)
        text += Format::signBlank(quantity) + QStringLiteral(" - ") + product + QLatin1Char('/');
    return text + QLatin1Char(';');
}

QString OrderIntake::kitchenDisplayMessage(const QString &text, const QString &number) {
    const qsizetype i = text.indexOf(QLatin1Char(';'));
    if (i < 0) return {};
    return text.left(i + 1) + number + text.mid(i + 1, text.size() - i - 2);
}

OrderPaperResult OrderIntake::reprintBarShort() {
    const OrderHandOver &h = serverLists().handOver();
    // The short paper carries no lunch mark.
    const OrderPaperHeader paper{h.comandaLine, h.passengerName, h.printedSeller,
                                 false,         h.deck,          h.orderNumber};
    const OrderPaperResult r =
        printOrderPaper(OrderPaper::BarShort, paperPrinter(PdvDb::live(), PrinterRole::Bar), paper, h.bar);
    if (r.ran) {
        showBarCopy(r);
        showPrintStatus({&r}, paper.order);
    }
    return r;
}
