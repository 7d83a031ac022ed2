/*
 * Loads a comanda's bill, its ticket row from passagens and that ticket's consumption lines from
 * consumo, and prints it in two layouts: a manager bill and a server bill with a stub below a
 * dotted rule. askAndPrint ties them together: it asks, loads, reports a missing comanda and
 * prints on the shared printer, returning whether the document ended. Both layouts measure their
 * rules in the printer's current font to set the right edges that amounts and counts are aligned
 * to.
 */
#include "orders/comandabill.h"

#include <functional>

#include "data/schema.h"
#include "data/ticketlines.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "platform/printoutlines.h"

namespace {
// Zero or negative counts give an empty string.
QString dots(qsizetype n) {
    return n > 0 ? QString(n, QLatin1Char('.')) : QString();
}

// A bill's right edges: amounts end where its rules end, counts a column before.
struct Edges {
    double amount = 0;
    double count = 0;
};

void printTotal(Printer &p, const Edges &e, const QString &label, Money amount) {
    Printout::printLeader(p, label, Format::reais(amount), e.amount);
}
void printCount(Printer &p, const Edges &e, const QString &label, double count) {
    Printout::printLeader(p, label, Format::printedNumber(count), e.count);
}
}  // namespace

// Starts from a default Money and adds each line's valor.
Money ComandaBill::sum() const {
    Money s;
    for (const Line &l : lines) s += l.valor;
    return s;
}

// Ten percent of sum(), with a half-way value going to the even neighbour; kept to the centavo,
// 12,25 gives 1,225, which becomes 1,22.
Money ComandaBill::service() const {
    return sum().percent(10, Rounding::HalfEven);
}

namespace {
// The bill of the first ticket the query gives, with that ticket's lines.
ComandaBill loadBill(const Database &db, const QString &where, const QVariant &value) {
    // where is pasted into the SQL and value bound to its one placeholder; the row with the lowest
    // codigo is taken.
    ComandaBill bill;
    SqlQuery t(db, QStringLiteral("SELECT numerodoticket, nome, \"Preço\", passageiros, \"crianças\", meia, "
                                  "comanda, codigo FROM passagens WHERE %1 ORDER BY codigo LIMIT 1")
                       .arg(where));
    t.bind(value);
    QVariant ticketKey;
    if (t.exec() && t.next()) {
        // The ticket's codigo, bound after the comanda number to pick that ticket's lines.
        ticketKey = t.value(7);
        bill.comanda = t.value(6).toDouble();
        bill.found = true;
        bill.ticket = t.value(0).toDouble();
        bill.name = t.value(1).toString();
        bill.price = Money::fromVariant(t.value(2));
        bill.full = t.value(3).toDouble();
        bill.children = t.value(4).toDouble();
        bill.half = t.value(5).toDouble();
    }

    SqlQuery c(db, QStringLiteral("SELECT quantidade, produto, valor FROM consumo WHERE %1 ORDER BY codigo")
                       .arg(TicketLines::ofTicket()));
    c.bind(Format::plainNumber(bill.comanda)).bind(ticketKey);
    // found is tested first, so without a ticket the line query is never run and lines stay empty.
    if (bill.found && c.exec()) {
        while (c.next())
            bill.lines.append({c.value(0).toDouble(), c.value(1).toString(), Money::fromVariant(c.value(2))});
    }
    return bill;
}
}  // namespace

ComandaBill loadComandaBill(const Database &db, double comanda) {
    // A comanda number means its open ticket; a settled one is reached only by its own row.
    ComandaBill bill = loadBill(db, QStringLiteral("comanda = ? AND cartao = 0"), comanda);
    // The number asked for is kept even when no ticket matched.
    bill.comanda = comanda;
    return bill;
}

// By its own codigo, a ticket is found whether settled or not.
ComandaBill loadTicketBill(const Database &db, qint64 ticketKey) {
    return loadBill(db, QStringLiteral("codigo = ?"), ticketKey);
}

// Rules are 47 characters; consumption totals print only when there are lines, the passage section
// and grand total only when price is non-zero, and ten blank lines end the bill.
void printManagerBill(Printer &p, const ComandaBill &b) {
    const QString dashes(47, QLatin1Char('-'));
    const QString equals(47, QLatin1Char('='));
    p.setPaper({PaperRole::Receipt, QStringLiteral("conta-comanda-") + Format::plainNumber(b.comanda)});
    // In the printout font, so that amounts stand on one edge and the leaders meet them.
    p.setFontName(QString());
    // Measured after setFontName, since textWidth uses the current font.
    const Edges e{p.textWidth(dashes), p.textWidth(dashes) - p.textWidth(QStringLiteral("R$000,00"))};
    // Bold on for the lines print writes, off after.
    auto bold = [&](const std::function<void()> &print) {
        p.setFontBold(true);
        print();
        p.setFontBold(false);
    };
    auto amountLine = [&](const QString &label, Money amount) {
        Printout::printLeader(p, label, Format::reaisTight(amount), e.amount);
    };

    bold([&] {
        p.printLine(QStringLiteral("         Comanda numero ... :") + Format::printedNumber(b.comanda) +
                    QStringLiteral(" - ") + b.name);
        p.printLine(QStringLiteral("         Ticket numero ... :") + Format::printedNumber(b.ticket));
    });
    p.printLine(QStringLiteral(" "));
    p.printLine(dashes);
    bold([&] { p.printLine(QStringLiteral("               Consumo")); });
    p.printLine();
    if (!b.lines.isEmpty()) {
        for (const ComandaBill::Line &l : b.lines)
            amountLine(Format::printedNumber(l.quantity) + l.product, l.valor);
        p.printLine(dashes);
        bold([&] {
            amountLine(QStringLiteral("Consumo total"), b.sum());
            amountLine(QStringLiteral("Comissão 10 %"), b.service());
            amountLine(QStringLiteral("Consumo total"), b.consumptionTotal());
        });
    }
    p.printLine(dashes);
    if (!b.price.isZero()) {
        bold([&] { p.printLine(QStringLiteral("               Passagens")); });
        printCount(p, e, QStringLiteral("Passageiros"), b.full);
        printCount(p, e, QStringLiteral("Crianças"), b.children);
        printCount(p, e, QStringLiteral("Meia passagem"), b.half);
        p.printLine(dashes);
        bold([&] { amountLine(QStringLiteral("Passagens total"), b.price); });
        p.printLine(equals);
        bold([&] { amountLine(QStringLiteral("total"), b.grandTotal()); });
        p.printLine(equals);
    }
    for (int i = 0; i < 10; ++i) p.printLine(QStringLiteral(" "));
}

// Header at 18 points bold with the name underlined, body at 10 then 8 points. Consumption and
// passage sections follow the same conditions as the manager bill, but cover charge and total
// always print, and a stub repeating comanda, name, passengers, ticket and total follows the
// dotted rule.
void printServerBill(Printer &p, const ComandaBill &b) {
    const QString dashRule = QStringLiteral("   ") + QString(73, QLatin1Char('-'));
    const QString equalsRule = QStringLiteral("   ") + QString(73, QLatin1Char('='));
    const QString dottedRule(92, QLatin1Char('.'));
    const QString comanda = Format::printedNumber(b.comanda);
    const QString ticket = Format::printedNumber(b.ticket);
    const QString total = Format::reais(b.grandTotal());

    p.setPaper({PaperRole::Receipt, QStringLiteral("conta-comanda-") + Format::plainNumber(b.comanda)});
    p.setFontSize(18);
    p.setFontBold(true);
    p.print(QStringLiteral("        "));
    p.setFontUnderline(true);
    p.printLine(QStringLiteral("Ruzudo Quelix"));
    p.setFontUnderline(false);
    p.printLine(QStringLiteral(" "));
    p.setFontBold(false);
    p.setFontSize(10);
    p.setFontBold(true);
    p.printLine(QStringLiteral("      Comanda ... :") + comanda);
    p.printLine(QStringLiteral("      Nome ......... :") + b.name);
    p.printLine(QStringLiteral("      Ticket ......... :") + ticket);
    p.setFontSize(8);
    // Measured after setFontSize(8), bold, so the edges match the rules printed at that size.
    const Edges e{p.textWidth(dashRule), p.textWidth(dashRule) - p.textWidth(QStringLiteral("R$ 000,00"))};
    p.printLine(QStringLiteral(" "));
    p.printLine(dashRule);
    p.printLine(QStringLiteral("                                   Consumo"));
    p.setFontBold(false);
    p.printLine(dashRule);
    p.printLine();
    if (!b.lines.isEmpty()) {
        // Quantity and product are printed without ending the line; the amount is set
        // right-aligned at the amount edge.
        for (const ComandaBill::Line &l : b.lines) {
            p.print(QStringLiteral("      ") + Format::printedNumber(l.quantity) + QStringLiteral("  ") +
                    l.product);
            Printout::printRightAligned(p, Format::reais(l.valor), e.amount);
        }
        p.printLine(dashRule);
        p.setFontBold(true);
        printTotal(p, e, QStringLiteral("          Consumo ") + dots(37), b.sum());
        printTotal(p, e, QStringLiteral("          Comissão 10 %") + dots(28), b.service());
        printTotal(p, e, QStringLiteral("          Consumo total") + dots(29), b.consumptionTotal());
    }
    p.printLine(dashRule);
    if (!b.price.isZero()) {
        p.setFontBold(true);
        p.printLine(QStringLiteral("                                 Passagens"));
        p.printLine(dashRule);
        printCount(p, e, QStringLiteral("            Passageiros") + dots(30), b.full);
        printCount(p, e, QStringLiteral("            Crianças") + dots(37), b.children);
        printCount(p, e, QStringLiteral("            Meia passagem") + dots(25), b.half);
        p.printLine(dashRule);
        printTotal(p, e, QStringLiteral("        Passagens total") + dots(28), b.price);
    }
    // Printed even when there are no lines and no price, with their amounts from coverCharge and
    // grandTotal.
    p.printLine(equalsRule);
    printTotal(p, e, QStringLiteral("       Couvert Artistico") + dots(25), b.coverCharge());
    p.printLine(equalsRule);
    p.setFontBold(true);
    printTotal(p, e, QStringLiteral("        Total ") + dots(34), b.grandTotal());
    p.printLine(equalsRule);
    for (int i = 0; i < 3; ++i) p.printLine(QStringLiteral(" "));
    p.setFontSize(8);
    p.printLine(QStringLiteral("         A equipe do Quelix agradece a preferencia ! "));
    p.printLine(QStringLiteral(" "));
    p.printLine(QStringLiteral(" "));
    p.printLine(dottedRule);
    p.printLine(QStringLiteral(" "));
    p.printLine(QStringLiteral(" "));
    p.printLine(QStringLiteral("      Comanda ... :") + comanda);
    p.printLine(QStringLiteral("      Nome ......... :") + b.name);
    p.printLine(QStringLiteral("      Passageiros... :") + Format::printedNumber(b.full));
    p.printLine(QStringLiteral("      Ticket ......... :") + ticket);
    p.printLine(QStringLiteral("      Total ........... ") + total);
    p.printLine(QStringLiteral("  "));
    p.printLine(QStringLiteral(" Cartao :________              Dinheiro :__________"));
    for (int i = 0; i < 3; ++i) p.printLine(QStringLiteral(" "));
    p.printLine(dottedRule);
}

namespace {
// No loads nothing and returns false; a bill not found is reported and also returns false;
// otherwise the bill is drawn and endDoc's result returned.
bool askAndPrint(const QString &question, const std::function<ComandaBill()> &load,
                 void (*draw)(Printer &, const ComandaBill &)) {
    if (msgBox(question, MsgButtons::YesNo, MsgIcon::None, QString()) != MsgResult::Yes) return false;
    const ComandaBill bill = load();
    if (!bill.found) {
        msgBox(QStringLiteral("Comanda Inexistente"));
        return false;
    }
    draw(printer(), bill);
    // A failed document is logged by the printer; the bill is asked for again.
    return printer().endDoc();
}
}  // namespace

// By the ticket's codigo, so a settled ticket prints too.
bool askManagerBill(const Database &db, qint64 ticketKey) {
    return askAndPrint(
        QStringLiteral("Imprime comanada agora ?"), [&] { return loadTicketBill(db, ticketKey); },
        &printManagerBill);
}

// A message with fewer than two ';' gives comanda 0, which is then looked up like any other
// number.
bool askServerBill(const Database &db, const QString &terminal4Message) {
    const double comanda = comandaOfTerminal4Message(terminal4Message);
    return askAndPrint(
        QStringLiteral("Imprime comanda agora ?"), [&] { return loadComandaBill(db, comanda); },
        &printServerBill);
}

// Fewer than two semicolons give 0; otherwise the leading number of the text after its first two
// characters.
double comandaOfTerminal4Message(const QString &message) {
    if (message.count(QLatin1Char(';')) < 2) return 0;
    return Parse::leadingNumber(message.mid(2));
}
