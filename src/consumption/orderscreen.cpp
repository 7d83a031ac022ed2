/*
 * Builds the menu and open-comanda grids, picks a comanda from the passagens table, looks products
 * up by code, collects order lines checked against the line and comanda bounds, and commits them
 * through the order intake. open() resets and fills both grids with the two-column rule. A pick
 * moves to the entry layout and reads the comanda's summary. codeChanged sets product_ and group_,
 * which codeEntered and quantityEntered then read to build a line. commit() stores the lines
 * inside the intake's transaction through storeLine, watches the printed papers for the caption,
 * and resets to the comanda layout.
 */
#include "consumption/orderscreen.h"

#include <algorithm>
#include <cmath>

#include "data/businessday.h"
#include "data/ticketlines.h"
#include "daylog/operatorlog.h"
#include "orders/linequantity.h"
#include "orders/orderintake.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/paperoutcomes.h"
#include "platform/parse.h"
#include "state/consolestate.h"

namespace {
// The message texts are shown exactly as written, leading and trailing spaces included.
const QString kNotFound = QStringLiteral(" Comanda nao encontrada");
const QString kClosingQuestion = QStringLiteral(" Finaliza Lançamentos ? ");
const QString kLunchQuestion = QStringLiteral(" Este pedido é para almoço ? ");
const QString kNotStored = QStringLiteral(" Pedido nao gravado, tente novamente");
const QString kCheckPrinter = QStringLiteral("Voce deve verificar sua impressora");
const QString kPrinting = QStringLiteral("imprimindo.....");
// The deck position of the screen's orders: nothing in the window changes it.
const QString kDeck = QStringLiteral("be");
// The service place of the screen's lines.
const QString kPlace = QStringLiteral("00");

// A NULL value gives an empty text, not "0", so a ticket without a comanda or a product without a
// price shows a blank cell.
QString numberText(const QVariant &v) {
    if (v.isNull()) return QString();
    return Format::plainNumber(v.toDouble());
}

// A whole number read from a text's leading number; none for a fraction.
std::optional<qint64> wholeNumber(const QString &text) {
    // A fraction such as 2.5 gives none, and so does a magnitude above 1e15, which keeps the
    // conversion to qint64 in range.
    const double value = Parse::leadingNumber(text);
    if (value != std::floor(value) || std::abs(value) > 1e15) return std::nullopt;
    return qint64(value);
}

// The papers take kitchen lines from these groups and bar lines from these; other groups print
// nowhere. Compared exactly.
bool kitchenGroup(const QString &g) {
    return g == QStringLiteral("ALMOÇO") || g == QStringLiteral("PORÇOES");
}
bool barGroup(const QString &g) {
    return g == QStringLiteral("BEBIDA") || g == QStringLiteral("ACESSORIOS");
}

bool storeLine(const Database &db, const OrderLine &line, const QString &comanda, const QVariant &ticket,
               const QString &seller, int number, bool lunch) {
    // The twelve bound values follow the column list one for one, so adding a column means adding
    // its bind at the same place; temp is always stored as 0.
    SqlQuery q(db,
               QStringLiteral("INSERT INTO consumo (ticketconsumo, ticketpas, produto, quantidade, valor, "
                              "data, vendedor, bac4, local, bac3, alm, pedido, temp) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    q.bind(comanda)
        .bind(ticket)
        .bind(line.product)
        .bind(line.quantityValue())
        .bind(line.total.toVariant())
        .bind(BusinessDay::forStamps(db).toString(Qt::ISODate))
        .bind(Format::longTime(Clock::time()))
        .bind(seller)
        .bind(kPlace)
        .bind(line.group)
        .bind(lunch ? QVariant(1) : QVariant())
        .bind(number);
    // A false here makes storeRows stop at the first line that fails.
    return q.exec();
}
}  // namespace

QList<TwoColumnRow> twoColumnLayout(const QList<std::pair<QString, QString>> &listed, int total) {
    QList<TwoColumnRow> rows;
    int left = 0;
    int right = 0;
    // Example: five products with total 5 put k = 1, 2 on the left (2k <= 5) in rows 0 and 1, and
    // k = 3, 4, 5 on the right in rows 0, 1 and 2, which gives three rows.
    for (int k = 1; k <= listed.size(); ++k) {
        const auto &[first, second] = listed.at(k - 1);
        // k <= total / 2 with its fraction, in whole numbers.
        const bool onLeft = 2 * k <= total;
        const int row = onLeft ? left++ : right++;
        // The right pair starts again at row 0, so a row is appended only when one column has gone
        // past every row made so far.
        if (row >= rows.size()) rows.append(TwoColumnRow{});
        const int column = onLeft ? 0 : 2;
        rows[row][column] = first;
        rows[row][column + 1] = second;
    }
    return rows;
}

double OrderLine::quantityValue() const {
    // A quantity that does not parse counts as 0.
    return Parse::number(quantity).value_or(0);
}

QString OrderLine::totalText() const {
    return Format::currency(total);
}

QString ComandaSummary::quantityText(double total) {
    // A whole total is padded to two digits: 4 gives "04".
    if (total == std::floor(total)) return Format::zeroPadded(total, 2);
    // The fraction stays: the whole part in two digits, then the decimals as typed ("02,5").
    const double whole = std::trunc(total);
    // Adding 1 gives the fraction a one-digit whole part, so mid(1) drops exactly that digit: 2.5
    // gives the text of 1.5 without its first character, appended after "02". abs keeps a negative
    // total's fraction unsigned.
    const QString fraction = Format::plainNumber(std::abs(total - whole) + 1).mid(1);
    return Format::zeroPadded(whole, 2) + fraction;
}

QStringList ComandaSummary::lines(const Database &db, const QString &comanda) {
    QList<std::pair<QString, double>> groups;
    SqlQuery q(db, QStringLiteral("SELECT produto, quantidade FROM consumo WHERE %1 ORDER BY codigo")
                       .arg(TicketLines::ofComanda()));
    // The comanda condition holds two placeholders, so the comanda is bound twice.
    q.bind(comanda).bind(comanda);
    // A failed query leaves the summary empty.
    if (q.exec())
        while (q.next()) {
            const QString product = q.value(0).toString();
            const double quantity = q.value(1).toDouble();
            // A product adds to its first entry, so each name stays where its first line put it.
            auto it =
                std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == product; });
            if (it == groups.end())
                groups.append({product, quantity});
            else
                it->second += quantity;
        }
    QStringList out;
    for (const auto &[product, total] : groups) out.append(quantityText(total) + QLatin1Char(' ') + product);
    return out;
}

void OrderScreen::open() {
    reset();
    comandaListShown_ = true;
    bandsShown_ = false;
    productName_.clear();

    QList<std::pair<QString, QString>> products;
    SqlQuery p(db_, QStringLiteral("SELECT produto, bac1 FROM produtos ORDER BY codigo"));
    if (p.exec())
        while (p.next()) products.append({p.value(0).toString(), numberText(p.value(1))});
    // The menu splits on its own count, so its left column holds the first half.
    menu_ = twoColumnLayout(products, int(products.size()));

    // Only open tickets are listed, but the rule splits on every ticket of the table.
    QList<std::pair<QString, QString>> open;
    // Closed tickets are counted but not listed. Example: 10 tickets with 4 open puts all 4 on the
    // left, since 2k <= 10 for every k up to 5.
    int tickets = 0;
    SqlQuery t(db_, QStringLiteral("SELECT comanda, nome, cartao FROM passagens ORDER BY codigo"));
    if (t.exec())
        while (t.next()) {
            ++tickets;
            if (!t.value(2).toBool()) open.append({numberText(t.value(0)), t.value(1).toString()});
        }
    comandas_ = twoColumnLayout(open, tickets);
}

void OrderScreen::reset() {
    layout_ = Layout::Comanda;
    lines_.clear();
    product_.reset();
    priceText_.clear();
}

OrderScreen::Pick OrderScreen::comandaChanged(const QString &text) {
    // Under three characters nothing is looked up and no message is shown.
    if (text.size() < 3) return Pick::Waiting;
    const std::optional<qint64> n = wholeNumber(text);
    // A fraction or a text without a number binds NULL, which no row equals, so the pick reports
    // not found.
    return pick(QStringLiteral("comanda = ?"), n ? QVariant(*n) : QVariant(), true);
}

OrderScreen::Pick OrderScreen::comandaEntered(const QString &text) {
    // Compared as texts, "007" does not find comanda 7 here, while the third-character pick does.
    return pick(QStringLiteral("CAST(comanda AS TEXT) = ?"), text, false);
}

OrderScreen::Pick OrderScreen::pick(const QString &where, const QVariant &value, bool onThirdCharacter) {
    // Only open tickets (cartao = 0) with a comanda are picked; when several match, the one with
    // the lowest codigo wins.
    SqlQuery q(db_, QStringLiteral("SELECT numerodoticket, agente, nome, comanda FROM passagens "
                                   "WHERE cartao = 0 AND comanda IS NOT NULL AND ") +
                        where + QStringLiteral(" ORDER BY codigo LIMIT 1"));
    q.bind(value);
    // A failed query is reported like a missing comanda.
    if (!q.exec() || !q.next()) {
        msgBox(kNotFound, MsgButtons::OK, MsgIcon::None, QString());
        return Pick::NotFound;
    }
    ticketNumber_ = q.value(0);
    // The label shows the agent for a third-character pick and the name for Enter; customerName_
    // always takes the name.
    nameLabel_ = q.value(onThirdCharacter ? 1 : 2).toString();
    customerName_ = q.value(2).toString();
    comanda_ = numberText(q.value(3));
    comandaLine_ = comanda_;
    // Only the third-character pick shows the bands, and reset() leaves them shown; open() hides
    // them again.
    if (onThirdCharacter) bandsShown_ = true;
    layout_ = Layout::Entry;
    comandaListShown_ = false;
    summary_ = ComandaSummary::lines(db_, comanda_);
    return Pick::Picked;
}

void OrderScreen::codeChanged(const QString &code) {
    const std::optional<qint64> n = wholeNumber(code);
    // A code that is not a whole number finds nothing and clears product_.
    const std::optional<Product> found = n ? Products::byCode(db_, *n) : std::nullopt;
    product_ = found;
    if (found) {
        productName_ = found->produto;
        group_ = found->grupo;
    } else {
        productName_.clear();  // the group of the last product found stays
    }
}

OrderScreen::CodeEnter OrderScreen::codeEntered(const QString &code, const QString &name) {
    if (!code.isEmpty()) {
        // With a code, Enter only moves on when both a name and a found product are present.
        if (name.isEmpty() || !product_) return CodeEnter::Nothing;
        priceText_ = Format::currency(product_->price);
        return CodeEnter::ToQuantity;
    }
    // An empty code box asks the closing question; Cancel, or any other answer than Yes or No,
    // drops the lines through reset().
    switch (msgBox(kClosingQuestion, MsgButtons::YesNoCancel, MsgIcon::None, QString())) {
        case MsgResult::Yes:
            return commit() ? CodeEnter::Committed : CodeEnter::NotStored;
        case MsgResult::No:
            return CodeEnter::Resumed;
        default:
            reset();
            return CodeEnter::Cancelled;
    }
}

bool OrderScreen::quantityKeyAccepted(QChar key) {
    const char16_t c = key.unicode();
    // Code 8 is Backspace, 10 line feed and 13 carriage return.
    return (c >= u'0' && c <= u'9') || c == u',' || c == 8 || c == 10 || c == 13;
}

OrderScreen::Add OrderScreen::quantityEntered(const QString &code, const QString &quantity,
                                              const QString &name) {
    if (code.isEmpty()) return Add::NoCode;
    // A name wiped from the name box, or a code that found nothing, gives no line.
    if (!product_ || name.trimmed().isEmpty()) return Add::NoProduct;
    OrderLine line;
    // The quantity is kept as typed for the grid and the log; only its parsed value enters the
    // arithmetic.
    line.quantity = quantity.isEmpty() ? QStringLiteral("1") : quantity;
    const std::optional<double> q = Parse::number(line.quantity);
    if (!q) return Add::BadQuantity;
    // The checks run in this order: the line bound on the quantity, then the line value, then the
    // comanda bound, each refusal with its own message box.
    if (const QString refusal = LineQuantity::quantityRefusal(*q); !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::OK, MsgIcon::Exclamation);
        return Add::BadQuantity;
    }
    const std::optional<Money> total =
        LineQuantity::value(product_->price, *q, Rounding::HalfAwayFromZero, 2);
    if (!total) {
        msgBox(LineQuantity::valueBeyond(), MsgButtons::OK, MsgIcon::Exclamation);
        return Add::BadQuantity;
    }
    if (!fitsComanda(*total)) {
        msgBox(LineQuantity::comandaBeyond(), MsgButtons::OK, MsgIcon::Exclamation);
        return Add::BadQuantity;
    }
    line.product = name;
    line.total = *total;
    line.group = group_;
    lines_.append(line);
    // The shown price is cleared so the next code starts with an empty price box.
    priceText_.clear();
    return Add::Added;
}

bool OrderScreen::fitsComanda(Money added) const {
    // The new line is checked together with every line already in the order; a sum past what an
    // amount holds fails the check.
    QList<Money> order{added};
    for (const OrderLine &line : lines_) order.append(line.total);
    const std::optional<Money> lines = LineQuantity::sum(order);
    return lines && LineQuantity::comandaTakes(db_, comanda_, *lines);
}

bool OrderScreen::removeLine(int index) {
    if (index < 0 || index >= lines_.size()) return false;
    lines_.removeAt(index);
    return true;
}

QString OrderScreen::seller() const {
    return console().operatorPanel();
}

void OrderScreen::showWhenTaken(const QList<quint64> &papers) {
    // The weak copy lets an outcome arriving after the screen is gone do nothing, and the round
    // number drops an earlier order's outcome once a later one has started.
    const std::weak_ptr<bool> alive = alive_;
    const int round = ++paperRound_;
    PaperOutcomes::whenAllSettled(papers, nullptr, [this, alive, round](PaperOutcome::Kind together) {
        if (alive.expired() || round != paperRound_) return;
        statusCaption_ = printedCaption(together);
        if (captionChanged) captionChanged();
    });
}

bool OrderScreen::commit() {
    // The lunch question is asked even for an order without lines, and its answer stays in lunch_.
    lunch_ =
        msgBox(kLunchQuestion, MsgButtons::YesNo, MsgIcon::None, QString(), MsgResult::No) == MsgResult::Yes;
    if (!lines_.isEmpty()) {
        // The comanda as stored now: the terminals may have added lines while this order was typed.
        if (!fitsComanda(Money())) {
            msgBox(LineQuantity::comandaBeyond(), MsgButtons::OK, MsgIcon::Exclamation);
            return false;
        }
        IncomingOrder o;
        o.source = IncomingOrder::Source::Screen;
        o.comanda = comanda_;
        o.name = customerName_;
        o.seller = seller();
        o.lunch = lunch_;
        o.pedidoBac = lunch_ ? 1 : 0;
        o.deck = kDeck;
        for (const OrderLine &line : lines_) {
            // The kitchen and bar papers get the parsed quantity rewritten; the log lines keep the
            // typed text.
            const OrderItem item{Format::plainNumber(line.quantityValue()), line.product};
            // A group that is neither kitchen nor bar puts its line on no paper, but it is still
            // logged and stored.
            if (kitchenGroup(line.group)) o.kitchen.append(item);
            if (barGroup(line.group)) o.bar.append(item);
            o.logLines.append(OperatorLog::stamped(
                LogToken::consumption + comanda_ + QLatin1Char(' ') + line.quantity + QLatin1Char('-') +
                line.product + QLatin1Char('-') + line.totalText() + QLatin1Char(' ') + o.seller.left(5)));
        }
        // Runs inside the intake's transaction, before take() returns.
        o.storeRows = [this, &o](const Database &db, int number) {
            for (const OrderLine &line : lines_)
                if (!storeLine(db, line, comanda_, ticketNumber_, o.seller, number, lunch_)) return false;
            return true;
        };
        const IntakeResult r = OrderIntake::take(db_, o);
        if (!r.stored) {
            msgBox(kNotStored, MsgButtons::OK, MsgIcon::Exclamation, QString());
            return false;
        }
        // After a stored order the comanda line shows the comanda together with the new order
        // number.
        comandaLine_ = OrderIntake::screenComandaLine(comanda_, r.number);
        QList<quint64> papers;
        // Only papers that printed are watched for the caption; a failed one raises the printer
        // box instead.
        for (const OrderPaperResult *paper : {&r.kitchen, &r.bar})
            if (paper->print == RolePrint::Printed) papers.append(paper->paper);
        if (!papers.isEmpty()) {
            statusCaption_ = kPrinting;
            showWhenTaken(papers);
        }
        if (r.kitchen.print == RolePrint::Failed || r.bar.print == RolePrint::Failed) msgBox(kCheckPrinter);
    }
    // The lines are dropped only on this path; both failure returns above keep them for another
    // try.
    reset();
    comandaListShown_ = true;
    return true;
}
