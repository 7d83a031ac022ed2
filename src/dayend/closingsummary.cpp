/*
 * Prints the cashier's end-of-day summary and, through print, sends it to the kitchen printer.
 * resumofechamento first builds an AmountRow for every bold line that ends in an amount, then
 * Edges::of measures all of them in the printing font to find two right edges, and only then
 * prints the heading and the rows. Every amount ends on the amount edge and every payout quantity
 * on the count edge. Measuring must happen before printing, and with the same font name, bold and
 * sizes, or the columns would not line up.
 */
#include "dayend/closingsummary.h"

#include <QList>
#include <algorithm>

#include "data/barco.h"
#include "data/roleprinting.h"
#include "dayend/closingreport.h"
#include "dayend/endofday.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "platform/printoutlines.h"

namespace {
// The rule's trimmed width at bold size 8 is the narrowest the amount edge can be, so amounts
// never end left of the rule's end.
const QString kRule = QString(44, QLatin1Char('=')) + QLatin1Char(' ');
const QString kSpacer(60, QLatin1Char(' '));
constexpr double kAmountSize = 9;
// Only rows at kAmountSize count toward the widest amount, so the 11-point "Valor:" row does not
// push the count edge left.
constexpr double kValorSize = 11;

void line(Printer &p, double size, bool bold, const QString &text) {
    p.setFontSize(size);
    p.setFontBold(bold);
    p.printLine(text);
}

// The first 15 characters of a description, on one line.
QString shortDescription(QString text) {
    // CR and LF become blanks before the cut, so "Gelo\r\nextra" prints as "Gelo  extra" on one
    // line, cut to 15 characters.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.left(15);
}

// A bold line of the summary that ends in an amount, with the payout rows' quantity before it.
struct AmountRow {
    QString label;
    QString amount;
    QString count;
    double size = kAmountSize;
};

// The right edges of the summary's two columns, in the printout font: every amount ends on one edge,
// every quantity on another before the widest amount. Far enough out for the longest line.
struct Edges {
    double amount = 0;
    double count = 0;

    // Each row needs label, blank and amount at its own size. A row with a quantity also needs
    // label, two blanks, quantity and the widest amount. Example: label 200, blank 10, quantity 40
    // and widest amount 120 need 380; if the rule is 300, the amount edge is 380.
    static Edges of(Printer &p, const QList<AmountRow> &rows) {
        // Bold is set once because every amount line prints bold. Measuring a regular face would
        // give different widths.
        p.setFontBold(true);
        p.setFontSize(8);
        Edges e;
        e.amount = p.textWidth(kRule.trimmed());
        p.setFontSize(kAmountSize);
        double widest = 0;
        for (const AmountRow &r : rows)
            if (r.size == kAmountSize) widest = std::max(widest, p.textWidth(r.amount));
        const double blank = p.textWidth(QStringLiteral(" "));
        for (const AmountRow &r : rows) {
            p.setFontSize(r.size);
            double need = p.textWidth(r.label) + p.textWidth(QStringLiteral(" ")) + p.textWidth(r.amount);
            if (!r.count.isEmpty())
                need = std::max(need, p.textWidth(r.label) + 2 * blank + p.textWidth(r.count) + widest);
            e.amount = std::max(e.amount, need);
        }
        // The quantity ends one blank before where the widest amount starts, so a quantity never
        // touches an amount.
        e.count = e.amount - widest - blank;
        return e;
    }
};

void amountLine(Printer &p, const Edges &e, const AmountRow &r) {
    p.setFontSize(r.size);
    p.setFontBold(true);
    p.print(r.label);
    if (!r.count.isEmpty()) {
        // The cursor jumps so the quantity ends exactly on e.count, whatever the label's width.
        p.setCurrentX(Printout::rightAlignedX(p, r.count, e.count));
        p.print(r.count);
    }
    Printout::printRightAligned(p, r.amount, e.amount);
}
}  // namespace

namespace ClosingSummary {
void resumofechamento(Printer &p, const EndOfDay &day, const QString &pointOfSale) {
    const DayTotals &t = day.totals();
    // The grand total adds the cash in the drawer to the card and pix takings. "cards" leaves the
    // cash out: drawer 500, debit 200, credit 100 and pix 50 give 850 and 350.
    const Money grandTotal = t.cashInDrawer() + t.debit + t.credit + t.pix;
    const Money cards = t.debit + t.credit + t.pix;
    const auto row = [](const QString &label, Money amount, const QString &count = {}) {
        return AmountRow{label, Format::currency(amount), count};
    };

    const AmountRow total = row(QStringLiteral("  Total (Dn/Cr/Pix).. :"), grandTotal);
    const AmountRow service = row(QStringLiteral("  Consumo (10%)... :"), t.serviceNet());
    QList<AmountRow> payouts;
    // The ticked rows, as the window counts them.
    for (int i = 0; i < day.rows().size(); ++i) {
        if (!day.ticked(i)) continue;
        const PayoutRow &r = day.rows().at(i);
        // A quantity that does not parse as a number is dropped, leaving the count column blank
        // for that row.
        const QString quantity = Parse::number(r.quantity) ? r.quantity : QString();
        payouts.append(row(QStringLiteral("  ") + shortDescription(r.description), r.amount, quantity));
    }
    const AmountRow cover = row(QStringLiteral("  Couver "), t.coverNet());
    AmountRow valor = row(QStringLiteral("                            Valor: "), day.netCash());
    valor.size = kValorSize;
    // The discount rows show what each discount took off: a service charge of 100 at a 10%
    // discount nets 90, so the row prints 10.
    const QList<AmountRow> tail{row(QStringLiteral(" Cartão (cr+db+pix).... :"), cards),
                                row(QStringLiteral(" Dinheiro...... :"), t.cash),
                                row(QStringLiteral(" 10% Couver ....:"), t.cover - t.coverNet()),
                                row(QStringLiteral(" 10% Tripulação.... :"), t.service - t.serviceNet())};
    // The font name is set before measuring so that Edges::of measures in the font the lines below
    // are printed in.
    p.setFontName(QString());
    // Payout and tail rows are measured together with the others, so one edge serves the whole
    // summary.
    const Edges e = Edges::of(p, QList<AmountRow>{total, service, cover, valor} + payouts + tail);

    line(p, 11, true, QStringLiteral("    RELATÓRIO DE FECHAMENTO"));
    line(p, 11, true, QString(9, QLatin1Char(' ')) + pointOfSale);
    line(p, 7, true, kRule);
    line(p, 9, false, businessDayLine(day.day()));
    line(p, 9, false, QStringLiteral(" ABERTURA   :") + t.openingTime);
    line(p, 8, false, kRule);
    amountLine(p, e, total);
    line(p, 9, true, kSpacer);
    amountLine(p, e, service);
    line(p, 9, true, kSpacer);
    for (const AmountRow &r : payouts) {
        amountLine(p, e, r);
        line(p, 9, true, kSpacer);
    }
    amountLine(p, e, cover);
    line(p, 8, true, kRule);
    amountLine(p, e, valor);
    line(p, 8, true, kRule);
    line(p, 9, true, kSpacer);
    line(p, 9, true, QStringLiteral(" "));
    for (const AmountRow &r : tail) amountLine(p, e, r);
    line(p, 9, true, kSpacer);
}

bool print(const Database &db, const EndOfDay &day, const QString &pointOfSale) {
    // The kitchen printer, whatever its switch; one that is gone prints nothing.
    if (!selectRolePrinter(RolePrinter::stored(db, PrinterRole::Kitchen))) return false;
    Printer &p = printer();
    p.setPaper({PaperRole::Kitchen, QStringLiteral("resumo-fechamento")});
    resumofechamento(p, day, pointOfSale);
    // The result of ending the document is what the caller sees as success.
    return p.endDoc();
}
}  // namespace ClosingSummary
