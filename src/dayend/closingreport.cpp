/*
 * Prints the closing report, either for the live day or for an archived day copy, on the reports
 * printer. A ClosingReportSource gathers everything the sections read: the database, where groups
 * come from, the report day, the handover figures, crew and operators. relatoriofechamento runs
 * the sections in a fixed order (heading, cash, crew, passengers, consumption, reversals, goods,
 * stock) and then adds the signature. Every query goes through ran or rowsOf, which add failures
 * to the shared unreadReasons list; the section wrapper prints that list under the section and
 * then empties it. Archived mode changes font sizes and frames, and swaps some sections for
 * reprint variants.
 */
#include "dayend/closingreport.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "data/barco.h"
#include "data/businessday.h"
#include "data/pdvdb.h"
#include "data/schema.h"
#include "dayend/dayarchive.h"
#include "dayend/endofday.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "platform/printoutlines.h"

namespace {
const QString kDoubleRule = QString(44, QLatin1Char('=')) + QLatin1Char(' ');
const QString kSingleRule = QString(62, QLatin1Char('-')) + QLatin1Char(' ');
// sumRule right-aligns these 19 dashes at the section's amount edge, so they underline the amounts
// and not the labels.
const QString kSumDashes(19, QLatin1Char('-'));
// 19 blanks of indent, then 32 underscores to sign on.
const QString kSignature = QString(19, QLatin1Char(' ')) + QString(32, QLatin1Char('_'));

// Where the ladders put the first amount band and the passenger counts.
constexpr double kLadderStart = 3400;
// The least x of the passenger counts; a label wider than this pushes the column right.
constexpr double kCountColumn = 3500;

void font(Printer &p, double size, bool bold) {
    p.setFontSize(size);
    p.setFontBold(bold);
}

// Why the queries of the section being printed failed; relatoriofechamento() prints them at the end
// of that section and empties the list. One report prints at a time, on the event-loop thread.
QStringList unreadReasons;

// Runs a section's query; a failure is noted for the paper.
bool ran(SqlQuery &q) {
    // On failure the error text goes to unreadReasons and the caller reads no rows, so that block
    // prints empty.
    if (q.exec()) return true;
    unreadReasons.append(q.lastError());
    return false;
}

// The rows of a table; 0, noted for the paper, when it cannot be counted.
int rowsOf(const Database &db, const QString &quotedTable) {
    const QVariant n = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quotedTable));
    // An invalid QVariant marks a failed count. Its toInt() is 0, so a table that cannot be
    // counted is treated like an empty one and its live block is skipped.
    if (!n.isValid()) unreadReasons.append(db.lastError());
    return n.toInt();
}

bool archived(const ClosingReportSource &s) {
    return s.mode == ClosingReportMode::Archived;
}

// An archived block's title frame: printed whether or not the block has rows.
void archivedFrame(Printer &p, const QString &title) {
    // The title prints at 12 bold. The block's rows are left at 10 regular.
    font(p, 12, true);
    p.printLine(kDoubleRule);
    p.printLine(title);
    p.printLine(kDoubleRule);
    p.printLine();
    font(p, 10, false);
}

QString money(Money m) {
    return Format::currency(m);
}

QString number(double v) {
    return Format::printedNumber(v);
}

// A text as one printed line: line breaks print as blanks.
QString oneLine(QString text) {
    // "\r\n" is replaced first, so a Windows line break becomes one blank and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// One label and its amount, measured in the font it prints in.
struct Measured {
    QString label;
    QString amount;
    double size = 9;
    bool bold = false;
};

// The right edge of a section's amounts: where its longest label, a blank and its widest amount fit,
// and never left of where the ladder ends its smallest amount.
double edgeFor(Printer &p, const QList<Measured> &lines, double size = 9) {
    // The caller's font is saved and put back at the end, so measuring never changes what prints
    // next.
    const double keepSize = p.fontSize();
    const bool keepBold = p.fontBold();
    font(p, size, false);
    // Example: a zero amount 600 wide at this size gives a floor of 3400 + 600 = 4000.
    const double floor = kLadderStart + p.textWidth(money(Money()));
    double label = 0, amount = 0, blank = 0;
    // -1 matches no size, so the font is set for the first line.
    double lastSize = -1;
    bool lastBold = false;
    for (const Measured &m : lines) {
        // The font is only switched when size or bold differ from the previous line, and each
        // font's blank is measured once.
        if (m.size != lastSize || m.bold != lastBold) {
            font(p, m.size, m.bold);
            lastSize = m.size;
            lastBold = m.bold;
            blank = std::max(blank, p.textWidth(QStringLiteral(" ")));
        }
        label = std::max(label, p.textWidth(m.label));
        amount = std::max(amount, p.textWidth(m.amount));
    }
    font(p, keepSize, keepBold);
    // Example: label 2500 + blank 50 + amount 700 = 3250, which is under a floor of 4000, so the
    // edge is 4000.
    return std::max(floor, label + blank + amount);
}

// Prints text from x, or one blank after what the line holds when that reaches further.
void printFrom(Printer &p, double x, const QString &text, bool endLine) {
    // currentX() > 0 means the line already holds text. Example: x = 500 after a quantity that
    // ends at 600, with a blank 40 wide, starts the text at 640.
    const double used = p.currentX() > 0 ? p.currentX() + p.textWidth(QStringLiteral(" ")) : 0;
    p.setCurrentX(std::max(x, used));
    if (endLine)
        p.printLine(text);
    else
        p.print(text);
}

void amountLine(Printer &p, const QString &label, Money amount, double edge) {
    p.print(label);
    alinhavalor(p, money(amount), edge);
}

// The sum rule underlines the amount column.
void sumRule(Printer &p, double edge) {
    alinhavalor(p, kSumDashes, edge);
}

// --- Heading ---------------------------------------------------------------------------------------

void heading(Printer &p, const ClosingReportSource &s) {
    // Read from s.db, so a reprint shows the header stored in the day copy.
    const QString header = Barco::field(*s.db, Barco::reportHeader).toString();
    const EndOfDayHandover &f = s.figures;
    const bool a = archived(s);
    // A reprint prints its titles and rules one point larger than the live report.
    const double title = a ? 12 : 11, rule = a ? 8 : 7;
    font(p, title, true);
    p.printLine(QStringLiteral("    RELATÓRIO DE FECHAMENTO"));
    p.setFontSize(rule);
    p.printLine(kDoubleRule);
    p.setFontSize(title);
    p.printLine(QString(a ? 6 : 9, QLatin1Char(' ')) + header);
    p.setFontSize(rule);
    p.printLine(kDoubleRule);
    p.setFontSize(a ? 10 : 9);
    p.printLine();
    p.printLine(businessDayLine(s.reportDay));
    p.printLine(QStringLiteral(" ABERTURA   :") + f.openingTime);
    p.setFontBold(false);
    p.printLine(QStringLiteral(" Operador abertura :") + f.openingOperator);
    p.printLine();
    // Only the live report prints the closing line in bold.
    p.setFontBold(!a);
    p.printLine(QStringLiteral(" Fechamento :") + Format::shortDate(s.closedAt.date()) + QLatin1Char('-') +
                Format::longTime(s.closedAt.time()));
    p.setFontBold(false);
    p.printLine(QStringLiteral(" Operador fechamento:") + s.closingOperator);
    p.printLine();
    p.setFontSize(8);
    p.printLine(kDoubleRule);
    p.printLine();
}

// What came in, live or archived: the opening cash, each way of paying, the cash and the whole total.
QList<std::pair<QString, Money>> takings(const EndOfDayHandover &f) {
    // Example: opening 100 and cash 250 give a cash total of 350; debit 80 with nothing else makes
    // the total 430.
    const Money totalCash = f.openingCash + f.cash;
    // Fixed positions: 0 opening, 1 cash, 2 cash total, 3 to 6 the other ways of paying, 7 total.
    // The callers' rules and loops index by these.
    return {
        {QStringLiteral(" Caixa inicial .................. :"), f.openingCash},
        {QStringLiteral(" Dinheiro Recebido ..... :"), f.cash},
        {QStringLiteral(" Total Dinheiro.............. :"), totalCash},
        {QStringLiteral(" Débito Recebido ........ :"), f.debit},
        {QStringLiteral(" Crédito Recebido ........ :"), f.credit},
        {QStringLiteral(" Pix Recebido ............. :"), f.pix},
        {QStringLiteral(" Vale Recebido ............ :"), f.voucher},
        {QStringLiteral(" Total ...................... :"),
         totalCash + f.debit + f.credit + f.pix + f.voucher},
    };
}

const QString kTouristFeeLabel = QStringLiteral(" Sustentabilidade Recebido ........ :");

// The archived day's takings: what came in, the total and the tourist fee; nothing was paid out.
void archivedCash(Printer &p, const ClosingReportSource &s) {
    const EndOfDayHandover &f = s.figures;
    QList<std::pair<QString, Money>> lines = takings(f);
    // The fee becomes position 8.
    lines.append({kTouristFeeLabel, f.touristFee});
    QList<Measured> measured;
    // Each line is measured at 10 bold, the font it prints in.
    for (const auto &[label, amount] : lines) measured.append({label, money(amount), 10, true});
    const double edge = edgeFor(p, measured, 10);

    font(p, 10, true);
    p.setFontUnderline(true);
    p.printLine(QStringLiteral(" Entradas"));
    p.setFontUnderline(false);
    p.printLine();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A sum rule goes above the cash total (2), the total (7) and the fee (8).
        if (i == 2 || i == 7 || i == 8) sumRule(p, edge);
        amountLine(p, lines.at(i).first, lines.at(i).second, edge);
    }
    p.printLine();
    p.printLine(kDoubleRule);
}

// --- Cash taken in and paid out --------------------------------------------------------------------

void cash(Printer &p, const ClosingReportSource &s) {
    // A reprint goes to archivedCash. ClosingReportSource::archived fills only the takings, the
    // fee and the counts.
    if (archived(s)) return archivedCash(p, s);
    const EndOfDayHandover &f = s.figures;
    const Money service = f.service.retained();
    const Money cover = f.cover.retained();
    const Money payouts = f.payouts.retained();
    // The three retained amounts are printed under "Saidas"; out is their sum and prints as the
    // total paid out.
    const Money out = service + cover + payouts;

    // What came in, then what went out.
    QList<std::pair<QString, Money>> in = takings(f);
    // These become positions 8 to 10, after the eight takings.
    in.append({{QStringLiteral(" Taxa de Serviço .......... :"), service},
               {QStringLiteral(" Couver Artistico ........ :"), cover},
               {QStringLiteral(" Pagamentos Diversos ........ :"), payouts}});
    const QList<std::pair<QString, Money>> closing{
        {QStringLiteral(" Saida total ........ :"), out},
        {QStringLiteral(" Dinheiro Liquido ........ :"), f.netCash},
        {kTouristFeeLabel, f.touristFee},
    };
    QList<Measured> measured;
    for (const auto &[label, amount] : in) measured.append({label, money(amount), 9, false});
    for (const auto &[label, amount] : closing) measured.append({label, money(amount), 9, true});
    // Payout amounts print at 8 regular; an empty label adds only their width to the amount
    // column.
    for (const HandedPayout &row : f.payoutRows) measured.append({QString(), money(row.amount), 8, false});
    double edge = edgeFor(p, measured);
    // A payout row's description starts at 500, or after a long quantity: its amount goes past both.
    font(p, 8, false);
    const double blank = p.textWidth(QStringLiteral(" "));
    for (const HandedPayout &row : f.payoutRows) {
        // This mirrors printFrom: the description starts at 500, or one blank after a quantity
        // printed from 20. Example: quantity 600 and blank 40 start it at 660, a description 2000
        // wide ends at 2660, and with the blank and a 500 amount the edge must reach 3200.
        const double description = std::max(500.0, 20 + p.textWidth(oneLine(row.quantity)) + blank) +
                                   p.textWidth(oneLine(row.description));
        edge = std::max(edge, description + blank + p.textWidth(money(row.amount)));
    }

    font(p, 11, false);
    p.printLine(QString(17, QLatin1Char(' ')) + QStringLiteral("Entradas"));
    p.setFontSize(9);
    p.printLine(kDoubleRule);
    p.printLine();
    // The eight takings, with the sum rule before the cash total.
    for (int i = 0; i < 8; ++i) {
        amountLine(p, in.at(i).first, in.at(i).second, edge);
        if (i == 1) sumRule(p, edge);
    }

    p.setFontSize(11);
    p.printLine(QString(17, QLatin1Char(' ')) + QStringLiteral("Saidas"));
    p.setFontSize(9);
    p.printLine(kDoubleRule);
    // Positions 8 to 10: service, cover and other payouts.
    for (int i = 8; i < 11; ++i) amountLine(p, in.at(i).first, in.at(i).second, edge);
    font(p, 8, false);
    p.printLine(QStringLiteral(" "));
    // Quantity, description and amount of each ticked payout row.
    for (const HandedPayout &row : f.payoutRows) {
        // Each ticked payout row prints on one line: quantity from 20, description from 500 or
        // after the quantity, amount at the edge.
        printFrom(p, 20, oneLine(row.quantity), false);
        printFrom(p, 500, oneLine(row.description), false);
        alinhavalor(p, money(row.amount), edge);
    }
    // Each closing line (total out, net cash, fee) gets a bold sum rule above it.
    font(p, 9, true);
    sumRule(p, edge);
    amountLine(p, closing.at(0).first, closing.at(0).second, edge);
    sumRule(p, edge);
    amountLine(p, closing.at(1).first, closing.at(1).second, edge);
    sumRule(p, edge);
    amountLine(p, closing.at(2).first, closing.at(2).second, edge);
    p.printLine();
}

// --- Crew and passengers ---------------------------------------------------------------------------

void crew(Printer &p, const ClosingReportSource &s) {
    // A reprint has no crew, and an empty crew prints nothing, not even its title.
    if (archived(s) || s.crew.isEmpty()) return;
    p.setFontSize(11);
    p.printLine(QString(17, QLatin1Char(' ')) + QStringLiteral("EQUIPE"));
    p.setFontSize(9);
    p.printLine(kDoubleRule);
    for (int n = 0; n < s.crew.size(); ++n)
        p.printLine(number(n + 1) + QStringLiteral("............ :") + s.crew.at(n));
}

void passengers(Printer &p, const ClosingReportSource &s) {
    const EndOfDayHandover &f = s.figures;
    // The total is the sum of the four counts above it.
    const QList<std::pair<QString, int>> counts{
        {QStringLiteral(" Inteiras .............................. :"), f.fullFare},
        {QStringLiteral(" Crianças ........................... :"), f.children},
        {QStringLiteral(" Meias ................................ :"), f.halfFare},
        {QStringLiteral(" Cortesias .......................... :"), f.courtesy},
        {QStringLiteral(" Total ................................. :"),
         f.fullFare + f.children + f.halfFare + f.courtesy},
    };
    const bool a = archived(s);
    p.setFontSize(a ? 12 : 11);
    p.printLine(QString(17, QLatin1Char(' ')) + QStringLiteral("PASSAGEIROS"));
    p.setFontSize(a ? 10 : 9);
    p.printLine(kDoubleRule);
    p.printLine();
    // One column for the counts, right of the longest label.
    double column = kCountColumn;
    // Widths are measured in the font just set for the lines.
    for (const auto &c : counts)
        column = std::max(column, p.textWidth(c.first) + p.textWidth(QStringLiteral(" ")));
    for (qsizetype i = 0; i < counts.size(); ++i) {
        // A single rule goes before the Total line (position 4).
        if (i == 4) p.printLine(kSingleRule);
        p.print(counts.at(i).first);
        printFrom(p, column, Format::zeroPadded(qint64(counts.at(i).second), 3), true);
    }
    p.printLine();
    if (a) p.printLine(kDoubleRule);
}

// --- Consumption on board --------------------------------------------------------------------------

struct ProductLine {
    QString label;
    Money amount;
};

struct GroupBlock {
    QString name;
    QList<ProductLine> lines;
    double quantity = 0;
    Money amount;
    // quantity is the sum of the group's sold quantities added by consumption().
    QString subtotalLabel() const { return QStringLiteral("Sub Totoal :") + Format::zeroPadded(quantity, 3); }
};

// The products sold, under the groups of the group table in its order; a product whose group is not
// one of them (or none) under "SEM GRUPO" after them, so no sale is left out.
QList<GroupBlock> consumption(const Database &db, const Database &groupsDb) {
    // One pass over consumo: the quantity of each product name, letter case counting; courtesy lines
    // (worth 0) are not counted.
    QHash<QString, double> sold;
    // Grouping with COLLATE BINARY keeps names that differ only in case apart, and sold.value()
    // later matches them by exact name. Lines worth 0 are left out, so courtesy lines add no
    // quantity.
    SqlQuery c(db, QStringLiteral("SELECT produto COLLATE BINARY, sum(CAST(quantidade AS REAL)) FROM consumo "
                                  "WHERE CAST(valor AS REAL) <> 0 AND produto IS NOT NULL "
                                  "GROUP BY produto COLLATE BINARY"));
    if (ran(c))
        while (c.next()) sold.insert(c.value(0).toString(), c.value(1).toDouble());

    struct Product {
        QString name;
        Money price;
        QString group;
    };
    QList<Product> products;
    // Products in codigo order; this is the order of the lines inside each group.
    SqlQuery pq(db, QStringLiteral("SELECT produto, \"valor venda\", grupo FROM produtos ORDER BY codigo"));
    if (ran(pq))
        while (pq.next())
            products.append(
                {pq.value(0).toString(), Money::fromVariant(pq.value(1)), pq.value(2).toString()});

    const auto add = [&](GroupBlock &g, const Product &product) {
        // A product with no sales, or a net quantity of zero or less, adds no line.
        const double q = sold.value(product.name, 0);
        if (q <= 0) return;
        // Price times quantity, with a tie rounding to its even neighbour.
        const Money a = product.price.times(q, Rounding::HalfEven);
        g.lines.append(
            {Format::zeroPadded(q, 3) + QStringLiteral(" - ") + product.name + QStringLiteral(" - "), a});
        g.quantity += q;
        g.amount += a;
    };
    QList<GroupBlock> groups;
    QSet<QString> names;
    // Group names come from groupsDb, which for a reprint is the live database and not the copy.
    SqlQuery gq(groupsDb, QStringLiteral("SELECT grupo FROM grupo ORDER BY codigo"));
    if (ran(gq)) {
        while (gq.next()) {
            GroupBlock g;
            g.name = gq.value(0).toString();
            names.insert(g.name);
            for (const Product &product : products)
                if (!product.group.isEmpty() && product.group == g.name) add(g, product);
            // A group with no sales is still kept, and prints with an empty list and a zero
            // subtotal.
            groups.append(g);
        }
    }
    GroupBlock none;
    none.name = QStringLiteral("SEM GRUPO");
    for (const Product &product : products)
        if (product.group.isEmpty() || !names.contains(product.group)) add(none, product);
    // SEM GRUPO prints only when it has lines.
    if (!none.lines.isEmpty()) groups.append(none);
    return groups;
}

void consumptionOnBoard(Printer &p, const ClosingReportSource &s) {
    const bool a = archived(s);
    const double lineSize = a ? 10 : 9;
    // When s.groups is null, the groups are read from the report's own database.
    const QList<GroupBlock> groups = consumption(*s.db, s.groups ? *s.groups : *s.db);
    QList<Measured> measured;
    for (const GroupBlock &g : groups) {
        for (const ProductLine &l : g.lines) measured.append({l.label, money(l.amount), lineSize, false});
        measured.append({g.subtotalLabel(), money(g.amount), lineSize, true});
    }
    // One edge for the whole section, so every group's amounts line up.
    const double edge = edgeFor(p, measured, lineSize);

    Money total;
    p.setFontSize(a ? 12 : 11);
    p.printLine(QString(13, QLatin1Char(' ')) + QStringLiteral("CONSUMO A BORDO"));
    p.setFontSize(lineSize);
    p.printLine(kDoubleRule);
    p.printLine();
    for (const GroupBlock &g : groups) {
        p.setFontSize(a ? 10 : 8);
        p.setFontUnderline(true);
        p.setFontBold(true);
        p.printLine(g.name);
        p.setFontUnderline(false);
        font(p, lineSize, false);
        for (const ProductLine &l : g.lines) {
            p.print(l.label);
            alinhavalor(p, money(l.amount), edge);
        }
        // The subtotal line prints in bold, at the same edge as the product lines.
        p.setFontBold(true);
        total += g.amount;
        p.print(g.subtotalLabel());
        alinhavalor(p, money(g.amount), edge);
        p.printLine();
    }
    // The reprint has no grand total.
    if (a) return;
    // The live grand total is not aligned to the edge; it prints after 21 blanks.
    p.printLine(QString(41, QLatin1Char('-')));
    p.setFontBold(true);
    p.print(QString(21, QLatin1Char(' ')) + QStringLiteral("total ...."));
    p.printLine(money(total));
    p.setFontBold(false);
}

// --- Removed, courtesy and returned items ----------------------------------------------------------

struct ReversalBlock {
    TableId table;
    QString title;
    bool dashAfter;  // " - " after the comanda
};

// The reprint frames every block and lists the copy's rows of its own day by comanda as text; a lost
// item shows its seller in place of its value; no reason lines.
void archivedReversals(Printer &p, const ClosingReportSource &s) {
    const ReversalBlock blocks[] = {
        {TableId::retirado, QStringLiteral("                ITENS EXCLUIDOS"), false},
        {TableId::cortesia, QStringLiteral("                   CORTESIAS"), true},
        {TableId::devolvido, QStringLiteral("                    Devolvidos"), true},
    };
    for (const ReversalBlock &b : blocks) {
        archivedFrame(p, b.title);
        // For retirado, the bac4 column prints where the value would go, starting at 3000, so that
        // block needs no edge.
        const bool lost = b.table == TableId::retirado;
        QList<Measured> lines;
        // Rows of the report day only, given in ISO form, sorted by comanda and then by row.
        SqlQuery q(*s.db, QStringLiteral("SELECT quantidade, produto, ticketconsumo, valor, bac4 FROM %1 "
                                         "WHERE data = ? ORDER BY ticketconsumo, codigo")
                              .arg(Schema::quote(Schema::table(b.table).name)));
        q.bind(s.reportDay.toString(Qt::ISODate));
        if (ran(q)) {
            while (q.next()) {
                // The quantity is zero-padded to 2 digits.
                const QString start = Format::zeroPadded(q.value(0).toDouble(), 2) + QStringLiteral(" - ") +
                                      q.value(1).toString();
                const QString comanda = QStringLiteral(" (") + q.value(2).toString() + QStringLiteral(")");
                if (lost)
                    lines.append({start, comanda + QStringLiteral(" - ") + q.value(4).toString(), 10, false});
                else
                    lines.append({start + comanda + QStringLiteral(" - "),
                                  money(Money::fromVariant(q.value(3))), 10, false});
            }
        }
        const double edge = lost ? 0 : edgeFor(p, lines, 10);
        for (const Measured &m : lines) {
            p.print(m.label);
            if (lost)
                printFrom(p, 3000, m.amount, true);
            else
                alinhavalor(p, m.amount, edge);
        }
        // Two blank lines close every block, empty or not.
        p.printLine();
        p.printLine();
    }
}

void reversals(Printer &p, const ClosingReportSource &s) {
    if (archived(s)) return archivedReversals(p, s);
    const ReversalBlock blocks[] = {
        {TableId::retirado, QStringLiteral("                ITENS excluidos"), false},
        {TableId::cortesia, QStringLiteral("                ITENS CORTESIA"), true},
        {TableId::devolvido, QStringLiteral("                ITENS DEVOLVIDOS"), true},
    };
    for (const ReversalBlock &b : blocks) {
        const QString table = Schema::quote(Schema::table(b.table).name);
        // A table with no rows of any day is skipped whole. A table with rows from other days only
        // prints no title, just the closing blank line.
        if (rowsOf(*s.db, table) == 0) continue;
        struct Item {
            QString label;
            Money value;
            QString reason;
        };
        QList<Item> items;
        SqlQuery q(*s.db, QStringLiteral("SELECT quantidade, produto, ticketconsumo, valor, motivo FROM %1 "
                                         "WHERE data = ? ORDER BY codigo")
                              .arg(table));
        q.bind(s.reportDay.toString(Qt::ISODate));
        if (ran(q)) {
            while (q.next()) {
                QString label = Format::zeroPadded(q.value(0).toDouble(), 2) + QStringLiteral(" - ") +
                                q.value(1).toString() + QStringLiteral(" (") + q.value(2).toString() +
                                QStringLiteral(")");
                // Courtesy and returned items get a trailing " - " before the amount; removed
                // items do not.
                if (b.dashAfter) label += QStringLiteral(" - ");
                // The reason is flattened to one line, because it prints on its own line under the
                // item.
                items.append({label, Money::fromVariant(q.value(3)), oneLine(q.value(4).toString())});
            }
        }
        QList<Measured> measured;
        for (const Item &i : items) measured.append({i.label, money(i.value), 9, false});
        const double edge = edgeFor(p, measured);
        // The title is printed only when the report day has items.
        if (!items.isEmpty()) {
            font(p, 11, false);
            p.printLine(b.title);
            p.printLine(kDoubleRule);
            font(p, 9, false);
        }
        for (const Item &i : items) {
            p.print(i.label);
            alinhavalor(p, money(i.value), edge);
            p.printLine(QStringLiteral(" Mot.") + i.reason);
        }
        p.printLine();
    }
}

// --- Goods movements, stock, signature -------------------------------------------------------------

// The reprint lists the day's expenses where the live report lists the stock.
void archivedExpenses(Printer &p, const ClosingReportSource &s) {
    archivedFrame(p, QString(9, QLatin1Char(' ')) + QStringLiteral("Despesas diversas"));
    // Only the expenses whose purchase date is the report day, in expense-code order, with no
    // amounts.
    SqlQuery q(*s.db, QStringLiteral("SELECT \"TipoDeDespesa\", fornecedor, \"situação\" FROM despesas "
                                     "WHERE \"DataDaCompra\" = ? ORDER BY \"CódigoDaDespesa\""));
    q.bind(s.reportDay.toString(Qt::ISODate));
    if (ran(q))
        while (q.next())
            p.printLine(q.value(0).toString() + QStringLiteral(" (") + q.value(1).toString() +
                        QStringLiteral(")") + QStringLiteral(" - ") + q.value(2).toString());
}

// A goods block's title: the live report frames only a table that holds rows (of any day); the
// reprint frames every block.
bool goodsTitle(Printer &p, const ClosingReportSource &s, const QString &table, const QString &title) {
    // A reprint frames the block whether or not it has rows.
    if (archived(s)) {
        archivedFrame(p, title);
        return true;
    }
    // Live: an empty or uncountable table skips the block; the caller then prints nothing for it.
    if (rowsOf(*s.db, table) == 0) return false;
    font(p, 11, true);
    p.printLine(title);
    p.printLine(kDoubleRule);
    p.printLine();
    font(p, 9, false);
    return true;
}

// Goods in and goods out of the report day; the reprint lists them by item name.
void goods(Printer &p, const ClosingReportSource &s) {
    const bool a = archived(s);
    const double size = a ? 10 : 9;
    // The reprint sorts by item name and then by row; the live report by row only.
    const QString order = a ? QStringLiteral("artigo, codigo") : QStringLiteral("codigo");
    const QString day = s.reportDay.toString(Qt::ISODate);

    if (goodsTitle(p, s, QStringLiteral("entradas"),
                   QString(9, QLatin1Char(' ')) + QStringLiteral("Entrada de mercadorias"))) {
        QList<Measured> measured;
        SqlQuery q(
            *s.db,
            QStringLiteral("SELECT artigo, quantidade FROM entradas WHERE data = ? ORDER BY %1").arg(order));
        q.bind(day);
        if (ran(q)) {
            while (q.next())
                measured.append({QStringLiteral(" (") + q.value(0).toString() + QStringLiteral(") - "),
                                 QStringLiteral(" - ") + number(q.value(1).toDouble()), size, false});
        }
        const double edge = edgeFor(p, measured, size);
        for (const Measured &m : measured) {
            p.print(m.label);
            alinhavalor(p, m.amount, edge);
        }
        p.printLine();
        // The reprint adds one more blank line between the two goods blocks.
        if (a) p.printLine();
    }

    if (goodsTitle(p, s, QStringLiteral("saida"),
                   QString(9, QLatin1Char(' ')) + QStringLiteral("Saida de mercadorias"))) {
        SqlQuery q(*s.db,
                   QStringLiteral("SELECT quantidade, artigo, bak FROM saida WHERE data = ? ORDER BY %1")
                       .arg(order));
        q.bind(day);
        if (ran(q))
            while (q.next())
                p.printLine(number(q.value(0).toDouble()) + QStringLiteral(" (") + q.value(1).toString() +
                            QStringLiteral(")") + QStringLiteral(" - ") + oneLine(q.value(2).toString()));
    }
    p.printLine();
    p.printLine();
}

void stock(Printer &p, const ClosingReportSource &s) {
    if (archived(s)) return archivedExpenses(p, s);
    font(p, 11, true);
    p.printLine(QString(18, QLatin1Char(' ')) + QStringLiteral("Estoque"));
    p.printLine(kDoubleRule);
    p.printLine();
    font(p, 9, false);
    // The whole stock table, with no day filter.
    SqlQuery q(*s.db, QStringLiteral("SELECT quantidade, artigo FROM estoque ORDER BY codigodoproduto"));
    if (ran(q))
        while (q.next())
            p.printLine(QStringLiteral("   ") + number(q.value(0).toDouble()) + QStringLiteral(" - ") +
                        q.value(1).toString());
}

void signature(Printer &p) {
    // Three blank lines above and below the signature line.
    for (int i = 0; i < 3; ++i) p.printLine();
    p.printLine(kSignature);
    for (int i = 0; i < 3; ++i) p.printLine();
}
}  // namespace

QString businessDayLine(const QDate &day) {
    return QStringLiteral(" Movimento do dia :") + Format::shortDate(day);
}

// Right-aligns text so that it ends at rightEdge.
void alinhavalor(Printer &p, const QString &text, double rightEdge) {
    Printout::printRightAligned(p, text, rightEdge);
}

ClosingReportSource ClosingReportSource::live(const QDateTime &closedAt) {
    ClosingReportSource s;
    s.mode = ClosingReportMode::Live;
    s.db = &PdvDb::live();
    // Live: the groups come from the same database as everything else.
    s.groups = s.db;
    // The report day is the day EndOfDay::closingDay reads from the live database.
    s.reportDay = EndOfDay::closingDay(*s.db);
    s.closedAt = closedAt;
    s.figures = console().handover();
    s.crew = console().crew();
    s.closingOperator = console().closingOperator();
    return s;
}

ClosingReportSource ClosingReportSource::archived(const ArchivedDay &day) {
    ClosingReportSource s;
    s.mode = ClosingReportMode::Archived;
    s.db = &day.db();
    s.groups = &PdvDb::live();  // a copy may have none: the groups are the installation's
    s.reportDay = day.day();
    const QDateTime closed = day.file().closedAt();
    // When the copy's file holds no valid close time, the close falls back to midnight of the day.
    s.closedAt = closed.isValid() ? closed : QDateTime(day.day(), QTime(0, 0));
    EndOfDayHandover &f = s.figures;
    // Only the takings, the fee, the opening and the passenger counts are filled. Service, cover,
    // payouts and net cash are left at their defaults, which archivedCash never reads.
    f.valid = true;
    f.openingCash = day.dayValues().caixaInicial;
    f.cash = day.caixa().dinheiro;
    f.debit = day.caixa().cartao;
    f.credit = day.caixa().cedito;
    f.pix = day.caixa().pix;
    f.voucher = day.caixa().vale;
    f.touristFee = day.caixa().bak1;
    const BusinessDay::Opening opening = BusinessDay::opening(day.db());
    f.openingTime = opening.time;
    f.openingOperator = opening.user;
    s.closingOperator = BusinessDay::closer(day.db());
    // The copy's counts are narrowed to int.
    f.fullFare = int(day.tickets().passageiros);
    f.halfFare = int(day.tickets().meia);
    f.children = int(day.tickets().criancas);
    f.courtesy = int(day.tickets().cortesia);
    return s;
}

bool relatoriofechamento(Printer &p, const ClosingReportSource &source) {
    // Cleared first, so that reasons left by an earlier report do not show up in this one.
    unreadReasons.clear();
    bool complete = true;
    // A section whose query failed says so on the paper, below what it could print.
    const auto section = [&](void (*print)(Printer &, const ClosingReportSource &)) {
        print(p, source);
        for (const QString &reason : std::as_const(unreadReasons))
            p.printLine(QStringLiteral("*** seção incompleta: %1 ***").arg(oneLine(reason).trimmed()));
        complete = complete && unreadReasons.isEmpty();
        unreadReasons.clear();
    };
    // Underline starts off, since archivedCash and the consumption groups turn it on and off
    // themselves.
    p.setFontUnderline(false);
    section(heading);
    section(cash);
    section(crew);
    section(passengers);
    section(consumptionOnBoard);
    section(reversals);
    section(goods);
    section(stock);
    // The signature runs no query, so it is not wrapped as a section.
    signature(p);
    return complete;
}

RolePrint printClosingReport(const ClosingReportSource &source) {
    // The printers are this installation's, also for a day copy's reprint.
    bool complete = true;
    // The live database picks the printer, even when a day copy is being reprinted.
    const RolePrint printed = printOnReportsPrinter(PdvDb::live(), [&](Printer &p) {
        p.setPaper({PaperRole::Report, QStringLiteral("fechamento")});
        complete = relatoriofechamento(p, source);
    });
    // A page that printed but with missing sections counts as Failed; every other outcome is
    // passed through unchanged.
    return printed == RolePrint::Printed && !complete ? RolePrint::Failed : printed;
}
