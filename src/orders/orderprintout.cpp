#include "orders/orderprintout.h"

#include "daylog/operatorlog.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/formats.h"
#include "platform/paperoutcomes.h"
#include "platform/printer.h"
#include "platform/textfile.h"
#include "state/consolestate.h"

namespace {
const QString kRule = QString(62, QLatin1Char('-'));
const QString kLunchMark = QStringLiteral("      >>    ALMOÇO! ");           // printed, bold size 12
const QString kLunchCopy = QStringLiteral("         >>>>    ALMOÇO! ");      // copy; the screen's paper too
const QString kPedido = QStringLiteral("                          Pedido");  // 26 blanks
constexpr int kMinConsoleEntries = 16;
// Above the console's copy of a paper its printer did not take, and of one that may have printed.
const QString kNotPrinted = QStringLiteral("  ** NÃO IMPRESSO **");
const QString kUnconfirmed = QStringLiteral("  ** IMPRESSÃO NÃO CONFIRMADA **");

// What sets the variants apart.
struct Variant {
    bool barSide;    // bar printer, logbar.txt, the console's bar list
    bool screen;     // the order screen's four deck codes and its lunch mark
    bool details;    // options and observations
    bool lunchMark;  // the time line carries the lunch mark
    bool copyWithoutItems;
    QString sellerLabel;  // on paper; the copy always says "  Vendedor :"
    QString optionMark;   // before the option on the item line
};

Variant variant(OrderPaper p) {
    const QString kitchen = QStringLiteral("  Vendedor :");
    const QString bar = QStringLiteral("  VENDEDOR :");
    switch (p) {
        case OrderPaper::Kitchen:
            return {false, false, true, true, false, kitchen, QStringLiteral("  > ")};
        case OrderPaper::Bar:
            return {true, false, true, true, true, bar, QStringLiteral("   > ")};
        case OrderPaper::BarShort:
            return {true, false, false, false, true, bar, {}};
        case OrderPaper::ScreenKitchen:
            return {false, true, false, true, false, kitchen, {}};
        case OrderPaper::ScreenBar:
            break;
    }
    return {true, true, false, true, true, bar, {}};
}

QString timeText() {
    return Format::longTime(Clock::time());
}

QString timeCopy(const Variant &v, bool lunch) {
    return QStringLiteral("  Hora :") + timeText() + (v.lunchMark && lunch ? kLunchCopy : QString());
}

QString itemCopy(const Variant &v, const OrderItem &item) {
    QString line = QStringLiteral("    ") + item.quantity + QStringLiteral(" - ") + item.product;
    if (v.details) line += QStringLiteral(" - ") + item.option + QStringLiteral(" - ") + item.observation;
    return line;
}

// The rule, the bold "Pedido" between rules, and the empty line before the items.
void drawPedidoBanner(Printer &p) {
    p.printLine(kRule);
    p.setFontBold(true);
    p.printLine(kPedido);
    p.printLine(kRule);
    p.setFontBold(false);
    p.printLine();
}

// The comanda a paper is for: the first word of its comanda line ("22   Pedido num.:> 1").
QString comandaOf(const QString &comandaLine) {
    return comandaLine.simplified().section(QLatin1Char(' '), 0, 0);
}

void draw(Printer &p, const Variant &v, const OrderPaperHeader &h, const QList<OrderItem> &items,
          const QString &deckText) {
    p.setPaper({v.barSide ? PaperRole::Bar : PaperRole::Kitchen, QStringLiteral("pedido-") + h.order,
                comandaOf(h.comandaLine)});
    p.setFontSize(10);
    p.setFontBold(true);
    p.printLine(QStringLiteral("  Comanda .. :   ") + h.comandaLine);
    p.printLine(QStringLiteral("  Nome ..... :   ") + h.name);
    p.setFontBold(false);
    p.printLine();
    p.print(QStringLiteral("  Hora :") + timeText() + QStringLiteral("  -  "));
    if (!v.lunchMark) {
        p.printLine();
    } else if (v.screen) {
        p.printLine(h.lunch ? kLunchCopy : QString());
    } else if (h.lunch) {
        p.setFontBold(true);
        p.setFontSize(12);
        p.printLine(kLunchMark);
        p.setFontBold(false);
        p.setFontSize(10);
    } else {
        p.printLine(QStringLiteral(" "));
    }
    p.printLine(v.sellerLabel + h.seller + deckText);
    drawPedidoBanner(p);
    for (const OrderItem &item : items) {
        QString line = QStringLiteral("    ") + item.quantity + QStringLiteral(" - ") + item.product;
        if (v.details)
            line += item.option == QStringLiteral("Sem") ? QStringLiteral(".") : v.optionMark + item.option;
        p.printLine(line);
        if (v.details && item.observation != QStringLiteral("sem"))
            p.printLine(QStringLiteral("   Obs.:  ") + item.observation);
        p.printLine();
    }
    p.printLine(kRule);
    if (v.barSide) {
        p.printLine(QStringLiteral(" "));
        p.printLine(QStringLiteral(" "));
    }
}

// A paper its printer could not take is named in the operator log with its comanda, so that the
// galley knows what to make. A paper handed over is told by the printers if it fails later.
void tellNotPrinted(OrderPaperResult &r, const PaperName &paper, const RolePrinter &role) {
    if (r.print != RolePrint::Failed && r.print != RolePrint::NoPrinter) return;
    r.error = r.print == RolePrint::Failed ? printer().errorString()
                                           : QStringLiteral("impressora ausente: ") + rolePrinterName(role);
    OperatorLog::logimp(OperatorLog::stamped(
        QLatin1Char(' ') + printerFailureText(paper.role, {PaperOutcome::NotPrinted, r.error}) +
        QStringLiteral(" (") + Paper::described(paper) + QLatin1Char(')')));
}

// Appends the copy to the file and the console list. A printout of fewer than 15 copy lines gets
// filler up to 16 entries: blanks in the console, the last copy line again in the file (unless
// fileFiller is off). The file has it at once; the console once the printer took the paper, and
// marked as not printed when it did not (a paper still waiting is not shown as printed).
void keepCopy(bool barSide, const QStringList &copy, const OrderPaperResult &printed,
              bool fileFiller = true) {
    QStringList fileLines = copy;
    QStringList consoleLines = copy;
    if (copy.size() < 15) {
        const int filler = kMinConsoleEntries - int(copy.size());
        const QString last = copy.isEmpty() ? QString() : copy.last();
        for (int i = 0; i < filler; ++i) {
            if (fileFiller) fileLines.append(last);
            consoleLines.append(QStringLiteral("   "));
        }
    }
    const QString path = barSide ? barCopyPath() : kitchenCopyPath();
    if (!TextFile::appendLines(path, fileLines, LeadingEmptyLines::Drop))
        qCWarning(lcPrinting) << "could not append the order copy to" << path;
    const auto show = [barSide, consoleLines](PaperOutcome::Kind kind) {
        QStringList lines = consoleLines;
        if (kind == PaperOutcome::NotPrinted) lines.prepend(kNotPrinted);
        if (kind == PaperOutcome::Unconfirmed) lines.prepend(kUnconfirmed);
        if (barSide)
            console().addBarEchoLines(lines);
        else
            console().addKitchenEchoLines(lines);
    };
    if (printed.print != RolePrint::Printed) {
        // The bar's filler without a paper.
        show(printed.print == RolePrint::Off ? PaperOutcome::Taken : PaperOutcome::NotPrinted);
        return;
    }
    PaperOutcomes::whenSettled(printed.paper, nullptr, [show](const PaperOutcome &o) { show(o.kind); });
}
}  // namespace

QString printedCaption(PaperOutcome::Kind together) {
    switch (together) {
        case PaperOutcome::Taken:
            return QStringLiteral("Pedido impresso");
        case PaperOutcome::Unconfirmed:
            return QStringLiteral("Impressão não confirmada");
        case PaperOutcome::NotPrinted:
        case PaperOutcome::Waiting:
            break;
    }
    return QStringLiteral("Falha na impressora");
}

QString kitchenCopyPath() {
    return DataRoot::file(QStringLiteral("logcoz.txt"));
}

QString barCopyPath() {
    return DataRoot::file(QStringLiteral("logbar.txt"));
}

QString deckPositionText(OrderPaper paper, const QString &code) {
    static const QList<std::pair<QString, QString>> server{
        {QStringLiteral("bom"), QStringLiteral("  : Bombordo")},
        {QStringLiteral("bor"), QStringLiteral("  : Boreste")},
        {QStringLiteral("pop"), QStringLiteral("  : Popa")},
        {QStringLiteral("pro"), QStringLiteral("  : Proa")},
        {QStringLiteral("dpr"), QStringLiteral("  : Deck-Proa")},
        {QStringLiteral("dpo"), QStringLiteral("  : Deck-Popa")},
        {QStringLiteral("dbb"), QStringLiteral("  : Deck-Bombordo")},
        {QStringLiteral("dbe"), QStringLiteral("  : Deck-Boreste")},
    };
    static const QList<std::pair<QString, QString>> screen{
        {QStringLiteral("bb"), QStringLiteral("  : Bombordo")},
        {QStringLiteral("be"), QStringLiteral("  : Boreste")},
        {QStringLiteral("po"), QStringLiteral("  : Popa")},
        {QStringLiteral("de"), QStringLiteral("  : Proa")},
    };
    for (const auto &[c, text] : variant(paper).screen ? screen : server)
        if (c == code) return text;
    return {};
}

QStringList orderPaperCopy(OrderPaper paper, const OrderPaperHeader &h, const QList<OrderItem> &items) {
    const Variant v = variant(paper);
    QStringList copy{
        QStringLiteral("  Comanda .. :   ") + h.comandaLine,
        QStringLiteral("  Nome ..... :   ") + h.name,
        timeCopy(v, h.lunch),
        QStringLiteral("  Vendedor :") + h.seller + QLatin1Char(';') + deckPositionText(paper, h.deck),
        kRule,
        kPedido,
        kRule};
    for (const OrderItem &item : items) copy.append(itemCopy(v, item));
    copy.append(kRule);
    return copy;
}

OrderPaperResult printOrderPaper(OrderPaper paper, const RolePrinter &role, const OrderPaperHeader &header,
                                 const QList<OrderItem> &items) {
    OrderPaperResult r;
    if (!role.enabled) return r;
    r.ran = true;
    const Variant v = variant(paper);
    if (items.isEmpty()) {
        if (v.copyWithoutItems) keepCopy(v.barSide, {}, r);
        return r;
    }
    const QString deckText = deckPositionText(paper, header.deck);
    r.print = printOnRole(role, [&](Printer &p) { draw(p, v, header, items, deckText); });
    if (r.print == RolePrint::Printed) r.paper = printer().lastPaper();
    tellNotPrinted(r,
                   {v.barSide ? PaperRole::Bar : PaperRole::Kitchen, QStringLiteral("pedido-") + header.order,
                    comandaOf(header.comandaLine)},
                   role);
    r.copyLines = orderPaperCopy(paper, header, items);
    keepCopy(v.barSide, r.copyLines, r);
    return r;
}

OrderPaperResult printWholeOrder(const RolePrinter &kitchen, const QString &comanda, const QString &name,
                                 const QString &seller, const QList<WholeOrderLine> &lines) {
    OrderPaperResult r;
    if (lines.isEmpty()) return r;
    r.ran = true;
    RolePrinter role = kitchen;
    role.enabled = true;  // no printing switch for this paper
    // The item lines print in the face the current printer had before the kitchen printer was chosen.
    const QString face = printer().fontName();
    r.print = printOnRole(role, [&](Printer &p) {
        p.setPaper({PaperRole::Kitchen, QStringLiteral("pedido-comanda-") + comanda, comanda});
        p.setFontSize(10);
        p.setFontBold(true);
        p.printLine(QStringLiteral("  Comanda .. :   ") + comanda);
        p.printLine(QStringLiteral("  Nome ..... :   ") + name);
        p.setFontBold(false);
        p.printLine();
        p.printLine(QStringLiteral("  Hora :") + timeText() + QStringLiteral("  -  "));
        p.printLine(QStringLiteral("  Vendedor :") + seller);
        drawPedidoBanner(p);
        p.setFontName(face);
        for (const WholeOrderLine &l : lines) {
            p.printLine(QStringLiteral("    ") + l.product + QStringLiteral(" - ") + l.group);
            p.printLine();
        }
        p.printLine(kRule);
    });
    if (r.print == RolePrint::Printed) r.paper = printer().lastPaper();
    tellNotPrinted(r, {PaperRole::Kitchen, QStringLiteral("pedido-comanda-") + comanda, comanda}, role);
    for (const WholeOrderLine &l : lines) r.copyLines.append(l.product);
    keepCopy(false, r.copyLines, r, false);
    return r;
}
