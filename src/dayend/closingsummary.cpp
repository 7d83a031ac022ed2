#include "dayend/closingsummary.h"

#include "data/barco.h"
#include "dayend/endofday.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/printer.h"

namespace {
const QString kRule = QString(44, QLatin1Char('=')) + QLatin1Char(' ');
const QString kSpacer(60, QLatin1Char(' '));
const QChar kTab(QLatin1Char('\t'));

QString tabs(int n) {
    return QString(n, kTab);
}

QString spaced(Money m, ClosingSummary::Spacing spacing) {
    return QString(ClosingSummary::blanksBefore(m.toDouble(), spacing), QLatin1Char(' ')) +
           Format::currency(m);
}

void line(Printer &p, double size, bool bold, const QString &text) {
    p.setFontSize(size);
    p.setFontBold(bold);
    p.printLine(text);
}

// The first 15 characters of a description, on one line.
QString shortDescription(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.left(15);
}

int tabsAfter(const QString &description) {
    if (description.size() <= 4) return 3;
    if (description.size() <= 11) return 2;
    return 1;
}
}  // namespace

namespace ClosingSummary {
int blanksBefore(double amount, Spacing spacing) {
    // Rows: below 10, 100, 1000, 10000, 100000. Columns: total, service, standard.
    static const int table[5][3] = {{6, 10, 10}, {5, 8, 7}, {4, 5, 5}, {2, 3, 3}, {1, 1, 1}};
    const double bounds[5] = {10, 100, 1000, 10000, 100000};
    for (int band = 0; band < 5; ++band)
        if (amount < bounds[band]) return table[band][int(spacing)];
    return 0;
}

void resumofechamento(Printer &p, const EndOfDay &day, const QString &pointOfSale) {
    const DayTotals &t = day.totals();
    const Money grandTotal = t.cashInDrawer() + t.debit + t.credit + t.pix;
    const Money cards = t.debit + t.credit + t.pix;

    line(p, 11, true, QStringLiteral("    RELATÓRIO DE FECHAMENTO"));
    line(p, 11, true, QString(9, QLatin1Char(' ')) + pointOfSale);
    line(p, 7, true, kRule);
    line(p, 9, false, QStringLiteral(" ABERTURA   :") + t.openingTime);
    line(p, 8, false, kRule);
    line(p, 9, true,
         QStringLiteral("  Total (Dn/Cr/Pix).. :") + tabs(2) + spaced(grandTotal, Spacing::Total));
    line(p, 9, true, kSpacer);
    line(p, 9, true,
         QStringLiteral("  Consumo (10%)... :") + tabs(2) + spaced(t.serviceNet(), Spacing::Service));
    line(p, 9, true, kSpacer);
    // The ticked rows, as the window counts them.
    for (int i = 0; i < day.rows().size(); ++i) {
        if (!day.ticked(i)) continue;
        const PayoutRow &row = day.rows().at(i);
        const QString description = shortDescription(row.description);
        const QString quantity = Parse::number(row.quantity) ? row.quantity : QString();
        line(p, 9, true,
             QStringLiteral("  ") + description + tabs(tabsAfter(description)) + quantity + kTab +
                 spaced(row.amount, Spacing::Standard));
        line(p, 9, true, kSpacer);
    }
    line(p, 9, true, QStringLiteral("  Couver ") + tabs(3) + spaced(t.coverNet(), Spacing::Standard));
    line(p, 8, true, kRule);
    line(p, 11, true,
         QStringLiteral("                            Valor: ") + kTab + Format::currency(day.netCash()));
    line(p, 8, true, kRule);
    line(p, 9, true, kSpacer);
    line(p, 9, true, QStringLiteral(" "));
    line(p, 9, true, QStringLiteral(" Cartão (cr+db+pix).... :") + kTab + spaced(cards, Spacing::Standard));
    line(p, 9, true, QStringLiteral(" Dinheiro...... :") + tabs(2) + spaced(t.cash, Spacing::Standard));
    line(p, 9, true,
         QStringLiteral(" 10% Couver ....:") + tabs(2) + spaced(t.cover - t.coverNet(), Spacing::Standard));
    line(p, 9, true,
         QStringLiteral(" 10% Tripulação.... :") + kTab +
             spaced(t.service - t.serviceNet(), Spacing::Standard));
    line(p, 9, true, kSpacer);
}

bool print(const Database &db, const EndOfDay &day, const QString &pointOfSale) {
    Printer &p = printer();
    const QString kitchen =
        Barco::field(db, Barco::role(PrinterRole::Kitchen).deviceName).toString().trimmed();
    p.selectByName(kitchen);  // an unknown name keeps the current printer
    resumofechamento(p, day, pointOfSale);
    return p.endDoc();
}
}  // namespace ClosingSummary
