/*
 * Builds a comanda's receipt and prints it: ReceiptData::ofLoaded takes it from the settlement
 * screen as it stands (a receipt), and ReceiptData::ofClosed takes it from the comanda's first
 * caixa row (a reprint). draw() prints, in order, the header, consumption, the loose items (with
 * courtesies and cover on a receipt), passages, the tourist fee, totals, the footer and, if set,
 * the exit stub. Each block reads the same ReceiptData and the ReceiptSettings read from the Barco
 * fields. Amounts end on right edges measured once after the header. On a receipt the total is
 * worked out again from the screen's boxes less the credit; on a reprint it is the stored total.
 */
#include "settlement/receipt.h"

#include <algorithm>

#include "data/barco.h"
#include "data/businessday.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "platform/printoutlines.h"
#include "settlement/settlement.h"
#include "state/consolestate.h"
#include "state/serverlists.h"

namespace {
// A rule's printed width at size 8 is the edge every amount ends on (Columns::of), so the rules
// and amount columns line up.
const QString kDash = QStringLiteral("   ") + QString(73, QLatin1Char('-'));
const QString kDouble = QStringLiteral("   ") + QString(73, QLatin1Char('='));
const QString kCut(92, QLatin1Char('.'));

// A null column counts as 0.
double numberOf(const QVariant &v) {
    return v.isNull() ? 0 : v.toDouble();
}

// A switch is on only when its text reads as exactly the number 1; a null, empty or unreadable
// text is off.
bool isOne(const QVariant &v) {
    const auto n = Parse::number(v.isNull() ? QString() : v.toString());
    return n && *n == 1;
}

// A text that is no amount counts as 0, so a blank or unreadable box adds nothing to a sum.
Money receiptAmount(const QString &text) {
    return Parse::amount(text).value_or(Money());
}

// A number as the printer prints one: the sign's place, the digits, a blank.
QString number(double v) {
    return Format::printedNumber(v);
}

// The right edges of the two columns: amounts end where the rules end, counts a column before.
struct Columns {
    double amount = 0;
    double count = 0;
    // Measures at size 8, the size the body prints at, and puts the caller's size back so nothing
    // printed after it changes; counts end the width of "R$ 000,00" left of the amounts.
    static Columns of(Printer &p) {
        const double size = p.fontSize();
        p.setFontSize(8);
        Columns c;
        c.amount = p.textWidth(kDash);
        c.count = c.amount - p.textWidth(QStringLiteral("R$ 000,00"));
        p.setFontSize(size);
        return c;
    }
};

// A missing value prints as zero, and any text that reads back as zero is printed in the one form
// "R$ 0,00".
QString itemAmount(const std::optional<Money> &valor) {
    const QString t = Format::reais(valor.value_or(Money()));
    return receiptAmount(t).isZero() ? QStringLiteral("R$ 0,00") : t;
}

// What the comanda was charged, block by block: the settlement's boxes, or the payment record (whose
// loose items are what its total holds besides the rest).
struct Charged {
    Money passage, consumo, loose, service, cover, fee;

    // On a receipt every block is the screen's box. A reprint has no loose box, so the loose
    // amount is what its total holds beyond the rest: total 100, passage 30, consumo 40, service
    // 4, cover 10 and fee 6 leave 10.
    static Charged of(const ReceiptData &d) {
        Charged c{receiptAmount(d.passagem), receiptAmount(d.consumo), receiptAmount(d.avulsos),
                  receiptAmount(d.servico),  receiptAmount(d.couvert), receiptAmount(d.taxa)};
        if (d.kind == ReceiptData::Kind::Reprint)
            c.loose = receiptAmount(d.total) - c.passage - c.consumo - c.service - c.cover - c.fee;
        return c;
    }
};

// The amount charged, under a subtotal of lines that differs from it.
void chargedLine(Printer &p, const Columns &c, const QString &caption, const QString &amount) {
    Printout::printLeader(p, caption, amount, c.amount);
}

// The quantity and the name, then the flavour (only when asked for, not empty and not "Sem"), then
// the line's value on the amount edge.
void itemLine(Printer &p, const Columns &c, const ConsumptionLine &line, bool withOption) {
    p.print(QStringLiteral("      ") + number(line.quantidade) + QStringLiteral("  ") + line.produto);
    if (withOption && !line.sabor.isEmpty() && line.sabor != QLatin1String("Sem"))
        p.print(QStringLiteral("  ") + line.sabor);
    Printout::printRightAligned(p, itemAmount(line.valor), c.amount);
}

void countLine(Printer &p, const Columns &c, const QString &caption, qint64 count) {
    Printout::printLeader(p, caption, number(double(count)), c.count);
}

// The paper is named "comanda-" with the number trimmed of the sign's place and its trailing
// blank, so 123 gives "comanda-123".
void header(Printer &p, const ReceiptData &d, const ReceiptSettings &s) {
    p.setPaper({PaperRole::Receipt,
                QStringLiteral("comanda-") + number(double(d.ticket.comanda.value_or(0))).trimmed()});
    // Everything in the printout font: its amounts stand on one edge and its leaders meet them.
    p.setFontName(QString());
    p.setFontSize(18);
    p.setFontBold(true);
    p.print(QStringLiteral("        "));
    p.setFontUnderline(true);
    p.printLine(s.header);
    p.setFontUnderline(false);
    // A reprint says which day its comanda was settled on, as the receipt says its day.
    p.setFontBold(false);
    p.setFontSize(8);
    p.printLine(QStringLiteral("                                                Data :") +
                Format::shortDate(d.today));
    p.setFontSize(10);
    p.setFontBold(true);
    const SettlementTicket &t = d.ticket;
    p.printLine(QStringLiteral("      Comanda ... :") + number(double(t.comanda.value_or(0))));
    p.printLine(QStringLiteral("      Nome ......... :") + t.nome);
    p.printLine(QStringLiteral("      Ticket ......... :") + number(numberOf(t.numerodoticket)));
    p.setFontSize(8);
    p.printLine(QStringLiteral(" "));
    p.printLine(kDash);
}

// Sums the lines that are not loose items. Amounts print through Format::reais on a receipt and
// through Format::currency on a reprint.
void consumption(Printer &p, const Columns &c, const ReceiptData &d, const ReceiptSettings &s, bool reprint) {
    p.setFontBold(true);
    p.printLine(QStringLiteral("                                   Consumo"));
    p.setFontBold(false);
    p.printLine(kDash);
    p.printLine();
    Money sum;
    for (const ConsumptionLine &line : d.lines) {
        // Loose items are listed apart, under their own heading.
        if (d.looseProducts.contains(line.produto)) continue;
        itemLine(p, c, line, !reprint);
        sum += line.valor.value_or(Money());
        // Observations appear only on a receipt, skip the "sem" mark, and print from x = 500.
        if (!reprint && !line.obs.isEmpty() && line.obs != QLatin1String("sem")) {
            p.setCurrentX(500);
            p.printLine(line.obs);
        }
    }
    const Charged charged = Charged::of(d);
    // A comanda with no lines and no consumption or service charged prints no subtotal block at
    // all.
    if (d.lines.isEmpty() && charged.consumo.isZero() && charged.service.isZero()) return;
    p.printLine(kDash);
    p.setFontBold(true);
    // The service line is printed whenever the comanda holds a service, so no total holds an amount
    // that no line shows.
    const bool serviceLine = s.serviceLine || !charged.service.isZero();
    const auto money = [&](const Money &m) { return reprint ? Format::currency(m) : Format::reais(m); };
    Printout::printLeader(p, QStringLiteral("          Consumo"), money(sum), c.amount);
    // When what was charged differs from the lines, both are shown: lines of 50 charged at 45
    // print "Consumo 50" and then "Consumo cobrado 45".
    if (charged.consumo != sum)
        chargedLine(p, c, QStringLiteral("          Consumo cobrado"), money(charged.consumo));
    if (serviceLine)
        Printout::printLeader(p, QStringLiteral("          Serviço de bordo"),
                              reprint ? Format::currency(charged.service) : d.servico, c.amount);
    // When the service line is off the service is zero, so this total is in effect always
    // consumption plus service.
    Printout::printLeader(p, QStringLiteral("          Consumo total"),
                          money(serviceLine ? charged.consumo + charged.service : charged.consumo), c.amount);
}

// On a reprint it ends with the loose subtotal and returns. On a receipt it ends with the cover
// line, and courtesyAndLooseItems prints the subtotal.
void looseItems(Printer &p, const Columns &c, const ReceiptData &d, bool reprint) {
    p.printLine(QStringLiteral(" "));
    p.printLine(kDash);
    p.setFontBold(true);
    p.printLine(QStringLiteral("                                   Avulsos"));
    p.setFontBold(false);
    p.printLine(kDash);
    Money loose;
    for (const ConsumptionLine &line : d.lines) {
        if (!d.looseProducts.contains(line.produto)) continue;
        itemLine(p, c, line, false);
        loose += line.valor.value_or(Money());
    }
    const Money charged = Charged::of(d).loose;
    // The line sum is not printed as its own subtotal, only the charged amount when it differs
    // from that sum.
    if (charged != loose)
        chargedLine(p, c, QStringLiteral("            Avulsos cobrado"), Format::reais(charged));
    if (reprint) {
        // The reprint's cover charge stays with the passages, as its payment record keeps it.
        p.setFontBold(true);
        p.printLine(kDash);
        p.print(QStringLiteral("            Subtotal avulsos"));
        Printout::printRightAligned(p, Format::reais(charged), c.amount);
        p.setFontBold(false);
        return;
    }
    p.print(QStringLiteral("            Couvert Artistico"));
    Printout::printRightAligned(p, d.couvert, c.amount);
}

// Courtesies print at R$ 0,00 and skip loose products.
void courtesyAndLooseItems(Printer &p, const Columns &c, const ReceiptData &d, const ReceiptSettings &s) {
    if (!d.courtesy.isEmpty()) {
        p.setFontBold(true);
        p.printLine(QStringLiteral("                                  Cortesia(s)"));
        p.setFontBold(false);
        p.printLine(kDash);
        for (const CourtesyLine &cl : d.courtesy) {
            if (d.looseProducts.contains(cl.produto)) continue;
            p.print(QStringLiteral("      ") + number(cl.quantidade) + QStringLiteral("  ") + cl.produto);
            Printout::printRightAligned(p, QStringLiteral("R$ 0,00"), c.amount);
        }
    }
    looseItems(p, c, d, false);
    const Money loose = Charged::of(d).loose;
    if (s.optionalCover) p.printLine(QStringLiteral("                     ..... *Opcional* ...."));
    p.setFontBold(true);
    p.printLine(kDash);
    p.print(QStringLiteral("            Subtotal avulsos"));
    // The subtotal adds the cover box to the loose amount charged: 12 in loose items and 20 of
    // cover print 32.
    Printout::printRightAligned(p, Format::reais(loose + receiptAmount(d.couvert)), c.amount);
    p.setFontBold(false);
}

// The passage as the receipt counts it: nothing when it was paid at the entrance.
bool passagePaid(const ReceiptData &d) {
    return d.kind == ReceiptData::Kind::Receipt && d.ticket.passagens == QLatin1String("pago");
}

void passages(Printer &p, const Columns &c, const ReceiptData &d, const ReceiptSettings &s, bool reprint) {
    const SettlementTicket &t = d.ticket;
    if (!reprint) p.printLine();
    p.printLine(kDash);
    const Money charged = passagePaid(d) ? Money() : Charged::of(d).passage;
    // The block appears only when the ticket has a price or a passage was charged. A reprint lists
    // three counts and a receipt four, in another order.
    if (!t.preco.isZero() || !charged.isZero()) {
        p.setFontBold(true);
        p.printLine(QStringLiteral("                                 Passagens"));
        p.printLine(kDash);
        if (reprint) {
            countLine(p, c, QStringLiteral("            Passageiros"), t.passageiros);
            countLine(p, c, QStringLiteral("            Crianças"), t.criancas);
            countLine(p, c, QStringLiteral("            Meia passagem"), t.meia);
        } else {
            countLine(p, c, QStringLiteral("             Adultos"), t.passageiros);
            countLine(p, c, QStringLiteral("            Meia passagem"), t.meia);
            countLine(p, c, QStringLiteral("            Crianças"), t.criancas);
            countLine(p, c, QStringLiteral("            Cortesia"), t.cortesia);
        }
        p.printLine(kDash);
        p.setFontBold(true);
        // A passage paid at the entrance totals "0" and has no charged line, whatever the box
        // holds.
        const QString passage = passagePaid(d) ? QStringLiteral("0") : Format::reais(t.preco);
        Printout::printLeader(p, QStringLiteral("      Passagens total"), passage, c.amount);
        if (!passagePaid(d) && charged != t.preco)
            chargedLine(p, c, QStringLiteral("      Passagem cobrada"), Format::reais(charged));
    }
    // On a reprint the cover prints here. On a receipt it printed under the loose items, so only
    // the rule is left.
    if (reprint) {
        p.printLine(kDouble);
        // A cover charge the payment record holds is printed whatever the switch, as the service is.
        if (s.coverRule || !Charged::of(d).cover.isZero()) {
            Printout::printLeader(p, QStringLiteral("      Couvert Artistico"), d.couvert, c.amount);
            p.printLine(kDouble);
        }
    } else if (s.coverRule) {
        p.printLine(kDouble);
    }
}

void touristFee(Printer &p, const Columns &c, const ReceiptData &d, const ReceiptSettings &s, bool reprint) {
    const bool charged = !receiptAmount(d.taxa).isZero();
    // On a reprint the block needs a stored fee above zero. On a receipt it appears when the fee
    // is ticked, when the setting asks for it, or when the fee box holds any amount.
    if (reprint ? receiptAmount(d.taxa) <= Money() : !(d.feeTicked || s.feeBlock || charged)) return;
    p.printLine(reprint ? QStringLiteral("                         Cais de Turismo")
                        : QStringLiteral("                        Cais de Turismo"));
    // The fee prints as the box's text as it stands, not as an amount formatted again.
    Printout::printLeader(p, QStringLiteral("                  ..... *Opcional*"), d.taxa, c.amount);
    p.setFontSize(8);
    for (const char *line :
         {"           Para Que Serve", "    1-Melhoras a infra-estrutura turística em Brumel",
          "    2-Capacitar Mão de Obra Local", "    3-Uso sustentável dos recursos ambientais ",
          "        e histórico-culturais", "    4-Apoiar eventos e festivais culturais da cidade",
          "    5-Contribuir com o Conselho Municipal dos Direitos ", "        da Criança e do Adolescente"})
        p.printLine(QString::fromUtf8(line));
    p.printLine(kDouble);
}

// The total and, on a receipt, the credit and what is to pay or to receive. Gives the total's text.
QString totals(Printer &p, const Columns &c, const ReceiptData &d, bool reprint) {
    p.setFontBold(true);
    if (reprint) {
        const QString total = Format::currency(receiptAmount(d.total));
        Printout::printLeader(p, QStringLiteral("      Total"), total, c.amount);
        return total;
    }
    // A receipt's total is built from the boxes, never from a total box, so it matches the blocks
    // above.
    const Charged charged = Charged::of(d);
    // A passage paid at the entrance is left out of the total, as it is left out of its block.
    const Money passage = passagePaid(d) ? Money() : charged.passage;
    const Money total =
        passage + charged.consumo + charged.loose + charged.service + charged.cover + charged.fee;
    const Money credit = receiptAmount(d.credito);
    // A negative balance is money due back: a total of 120 and a credit of 150 print "Receber"
    // with 30.
    const Money balance = total - credit;
    const QString totalText = Format::currency(total);
    Printout::printLeader(p, QStringLiteral("      Total"), totalText, c.amount);
    Printout::printLeader(p, QStringLiteral("      Crédito"), Format::currency(credit), c.amount);
    if (balance >= Money())
        Printout::printLeader(p, QStringLiteral("      Pagar"), Format::currency(balance), c.amount);
    else
        Printout::printLeader(p, QStringLiteral("      Receber"), Format::currency(-balance), c.amount);
    return totalText;
}

// A cut-off slip between two dotted rules that repeats the comanda, name, passengers, ticket and
// the total text totals() printed.
void exitStub(Printer &p, const ReceiptData &d, const QString &total) {
    const SettlementTicket &t = d.ticket;
    for (const QString &line :
         {QStringLiteral(" "), QStringLiteral(" "), kCut, QStringLiteral(" "), QStringLiteral(" "),
          QStringLiteral("      Comanda ... :") + number(double(t.comanda.value_or(0))),
          QStringLiteral("      Nome ......... :") + t.nome,
          QStringLiteral("      Passageiros... :") + number(double(t.passageiros)),
          QStringLiteral("      Ticket ......... :") + number(numberOf(t.numerodoticket)),
          QStringLiteral("      Total ........... ") + total, QStringLiteral("  "),
          QStringLiteral(" Cartao :________              Dinheiro :__________"), QStringLiteral(" "),
          QStringLiteral(" "), QStringLiteral(" "), kCut})
        p.printLine(line);
}
}  // namespace

// Unset fields read as empty text or as switches off. The fee block is on when the copy of the
// service switch reads exactly 2. The optional-cover line comes from the server mirror once it is
// loaded, and from the Barco field until then.
ReceiptSettings ReceiptSettings::read(const Database &db) {
    ReceiptSettings s;
    const auto text = [&](const BarcoField &f) {
        const QVariant v = Barco::field(db, f);
        return v.isNull() ? QString() : v.toString();
    };
    s.header = text(Barco::comandaHeader);
    s.footer = text(Barco::comandaFooter);
    s.serviceLine = isOne(Barco::field(db, Barco::serviceSwitch));
    s.coverRule = isOne(Barco::field(db, Barco::coverSwitch));
    const auto copy = Parse::number(text(Barco::serviceSwitchCopy));
    s.feeBlock = copy && *copy == 2;
    s.optionalCover = serverLists().mirrorLoaded() ? serverLists().mirror().coverOptionalLine != 0
                                                   : isOne(Barco::field(db, Barco::coverOptionalLine));
    s.exitStub = console().printExitStub();
    return s;
}

// The amounts are the screen's box texts as shown, parsed again where the receipt adds them.
ReceiptData ReceiptData::ofLoaded(const Database &db, const Settlement &screen, const QDate &deskDay,
                                  const QDate &today) {
    using B = Settlement::Box;
    ReceiptData d;
    d.kind = Kind::Receipt;
    d.ticket = screen.loaded()->ticket;
    d.lines = screen.loaded()->lines;
    d.looseProducts = screen.looseItemProducts();
    d.passagem = screen.text(B::Passage);
    d.consumo = screen.text(B::Consumption);
    d.avulsos = screen.text(B::LooseItems);
    d.servico = screen.text(B::Service);
    d.couvert = screen.text(B::Cover);
    d.taxa = screen.text(B::TouristFee);
    d.credito = screen.text(B::Credit);
    d.feeTicked = screen.touristFeeOn();
    d.today = today;
    // Courtesies of this comanda on the desk day, in codigo order; a query that fails leaves the
    // list empty, and the receipt then prints without them.
    SqlQuery q(db,
               QStringLiteral("SELECT produto, quantidade FROM cortesia WHERE ticketconsumo = ? AND data = ? "
                              "ORDER BY codigo"));
    q.bind(screen.comanda()).bind(deskDay.toString(Qt::ISODate));
    if (q.exec())
        while (q.next()) d.courtesy.append({q.value(0).toString(), numberOf(q.value(1))});
    return d;
}

// Gives nothing when the ticket has no comanda text, the query fails or no caixa row exists.
std::optional<ReceiptData> ReceiptData::ofClosed(const Database &db, const SettlementTicket &ticket) {
    // The first payment record of the comanda, its number compared as text.
    SqlQuery q(db, QStringLiteral("SELECT consumo, taxaserv, courver, bak1, total, passagem, data FROM caixa "
                                  "WHERE CAST(comanda AS TEXT) = ? ORDER BY codigo LIMIT 1"));
    q.bind(ticket.comandaText());
    if (ticket.comandaText().isEmpty() || !q.exec() || !q.next()) return std::nullopt;
    const auto currency = [&](int column) { return Format::currency(Money::fromVariant(q.value(column))); };
    ReceiptData d;
    d.kind = Kind::Reprint;
    d.ticket = ticket;
    d.consumo = currency(0);
    d.servico = currency(1);
    d.couvert = currency(2);
    d.taxa = currency(3);
    d.total = currency(4);
    d.passagem = currency(5);
    // The receipt's date is the day stored with the payment when it reads as an ISO date, else the
    // business day.
    const QDate paid = QDate::fromString(q.value(6).toString(), Qt::ISODate);
    d.today = paid.isValid() ? paid : BusinessDay::forStamps(db);
    // Lines and loose products are read from the database again, not taken from any screen.
    d.lines = SettlementRows::lines(db, ticket);
    d.looseProducts = SettlementRows::looseItemProducts(db);
    return d;
}

// Columns are measured after the header, which leaves the font at 8.
void Receipt::draw(Printer &p, const ReceiptData &d, const ReceiptSettings &s) {
    const bool reprint = d.kind == ReceiptData::Kind::Reprint;
    header(p, d, s);
    const Columns c = Columns::of(p);
    consumption(p, c, d, s, reprint);
    if (reprint) {
        const bool anyLoose = std::any_of(d.lines.begin(), d.lines.end(), [&](const ConsumptionLine &l) {
            return d.looseProducts.contains(l.produto);
        });
        // A reprint prints the loose block only when some line is a loose product.
        if (anyLoose) looseItems(p, c, d, true);
    } else
        courtesyAndLooseItems(p, c, d, s);
    passages(p, c, d, s, reprint);
    touristFee(p, c, d, s, reprint);
    const QString total = totals(p, c, d, reprint);
    p.printLine(kDouble);
    for (int i = 0; i < 3; ++i) p.printLine(QStringLiteral(" "));
    p.setFontName(QString());
    p.setFontSize(8);
    p.printLine(s.footer);
    if (s.exitStub) exitStub(p, d, total);
}

RolePrint Receipt::print(const Database &db, const ReceiptData &data) {
    const ReceiptSettings settings = ReceiptSettings::read(db);
    // Receipts print on the reports printer, as the operator asks for them; the comandas role is not
    // read here.
    return printOnReportsPrinter(db, [&](Printer &p) { draw(p, data, settings); });
}

// A reprint counts 13 plus its lines that are not loose. A receipt counts every line, plus the
// courtesies that are not loose, times 100: 5 items, 2 loose and 1 courtesy give (13 + 5 + 1 + 2)
// × 100 = 2100.
int Receipt::progressSteps(const ReceiptData &d) {
    int items = 0, loose = 0, courtesy = 0;
    for (const ConsumptionLine &line : d.lines) (d.looseProducts.contains(line.produto) ? loose : items)++;
    for (const CourtesyLine &c : d.courtesy)
        if (!d.looseProducts.contains(c.produto)) ++courtesy;
    if (d.kind == ReceiptData::Kind::Reprint) return 13 + items;
    return (13 + items + courtesy + loose) * 100;
}
