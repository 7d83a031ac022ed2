/*
 * Drives the consumption manager over one day. List mode shows the day's tickets with a cursor
 * over them; comanda mode shows one opened ticket's consumo lines, with a subtotal and a total
 * that adds 10 % service. load sets the day and activate fills the product names and the
 * open-ticket list; openRow or searchEnter then enter comanda mode, where productEnter,
 * quantityEnter and priceEnter take one line at a time, until closeComanda returns to the list.
 * Most steps reread the database first, because other terminals may change rows in between.
 */
#include "consumption/consumptionmanager.h"

#include <algorithm>

#include "consumption/products.h"
#include "daylog/operatorlog.h"
#include "orders/linequantity.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "tickets/ticketdeletion.h"

namespace {
const QString kUnknownProduct = QStringLiteral("Produto não localizado, incluir nesta comanda?");
const QString kNoPrice = QStringLiteral("Valor nao pode ser em branco");
const QString kBadQuantity = QStringLiteral("Quantidade inválida");
const QString kBadPrice = QStringLiteral("Valor inválido");
const QString kLineNotSaved = QStringLiteral("Não foi possível gravar o item. Nada foi gravado.");

// The total shown beside a subtotal: the subtotal as shown (to the cent) plus the 10 % service.
Money withService(Money subtotal) {
    // The service is computed on the subtotal already rounded to the cent, so the total matches
    // the subtotal text: a subtotal of 50.00 gives a total of 55.00.
    const Money shown = subtotal.rounded(2, Rounding::HalfAwayFromZero);
    return shown + shown.percent(10, Rounding::HalfEven);
}

// The unknown-product question: true for OK.
bool includeUnknownProduct() {
    return msgBox(kUnknownProduct, MsgButtons::OKCancel, MsgIcon::None, QString()) == MsgResult::OK;
}
}  // namespace

void ConsumptionManager::load(const QDate &day) {
    *this = ConsumptionManager();
    day_ = day;
}

void ConsumptionManager::setView(View view) {
    view_ = view;
    // The detailed view always shows the line grid; the totalled view hides it only in list mode,
    // so inside a comanda the grid keeps its state.
    if (view == View::Detalhado)
        gridShown_ = true;
    else if (mode_ == Mode::List)
        gridShown_ = false;
}

bool ConsumptionManager::activate(const Database &db) {
    // Refused while a comanda is open; nothing is reread and false is returned.
    if (mode_ == Mode::Comanda) return false;
    products_ = Products::names(db);
    product = products_.isEmpty() ? QString() : products_.first();
    list_ = ComandaRows::DayList::OpenByComanda;
    readList(db);
    // count_ is the number of open tickets found by the first read.
    count_ = QString::number(tickets_.size());
    QStringList comandas;
    for (const ComandaTicket &t : tickets_) comandas.append(t.comandaText());
    // A line stored without a value counts as 0 from now on; a failure leaves it for the next time.
    (void)ComandaRows::repairEmptyValues(db, comandas);
    // The list is read again after the repair, and the cursor goes back to the first row.
    readList(db);
    position_ = 0;
    setView(View::Totalizado);
    return true;
}

void ConsumptionManager::orderBy(const Database &db, ComandaRows::DayList list) {
    if (mode_ != Mode::List) return;
    list_ = list;
    readList(db);
    position_ = 0;
}

void ConsumptionManager::readList(const Database &db) {
    tickets_ = ComandaRows::dayTickets(db, day_, list_);
}

void ConsumptionManager::setPosition(int row) {
    // Positions run from -1 to the ticket count, one before the first row and one past the last;
    // with 3 tickets, 5 becomes 3 and -4 becomes -1.
    position_ = std::clamp(row, -1, int(tickets_.size()));
}

void ConsumptionManager::moveDown() {
    // Stops one past the last row, the same position a failed search leaves.
    if (position_ < tickets_.size()) ++position_;
}

void ConsumptionManager::moveUp() {
    // Stops at -1, one before the first row.
    if (position_ >= 0) --position_;
}

bool ConsumptionManager::searchKeyAccepted(QChar c) {
    // Only Backspace and digits reach the search, because comandas are compared as their decimal
    // text.
    return c == QLatin1Char('\b') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

void ConsumptionManager::typeSearch(const Database &db, const QString &text) {
    search_ = text;
    if (tickets_.isEmpty()) return;
    readList(db);
    // The search starts one past the last row, so no match leaves no current row. The first
    // comanda whose text begins with the typed text wins: in name order, "12" stops on 120 if 120
    // comes first. Empty text stops on the first ticket that has a comanda.
    position_ = int(tickets_.size());
    for (int i = 0; i < tickets_.size(); ++i) {
        const ComandaTicket &t = tickets_.at(i);
        if (t.comanda && t.comandaText().startsWith(text)) {
            position_ = i;
            return;
        }
    }
}

bool ConsumptionManager::searchEnter(const Database &db) {
    // Needs list mode and a search that begins with a positive number; the match below is exact on
    // text, so "012" never finds comanda 12.
    if (mode_ != Mode::List || Parse::leadingNumber(search_) <= 0) return false;
    readList(db);
    if (tickets_.isEmpty()) return false;
    for (int i = 0; i < tickets_.size(); ++i) {
        if (tickets_.at(i).comanda && tickets_.at(i).comandaText() == search_) {
            position_ = i;
            return openRow(db, i);
        }
    }
    msgBox(ComandaMessages::noSuchComanda);
    // Emptying the search rereads the list and puts the cursor on the first ticket that carries a
    // comanda.
    typeSearch(db, QString());
    return false;
}

bool ConsumptionManager::openRow(const Database &db, int row) {
    if (mode_ != Mode::List || row < 0 || row >= tickets_.size()) return false;
    position_ = row;
    // The ticket as it is now: one settled since the list was read does not open either.
    const std::optional<ComandaTicket> ticket = ComandaRows::ticket(db, tickets_.at(row).key);
    if (!ticket) {
        msgBox(ComandaMessages::noSuchComanda);
        return false;
    }
    if (ticket->closed) {
        msgBox(ComandaMessages::closedComanda);
        return false;
    }
    // lastOpened_ outlives closeComanda, so apagar can still act on the comanda last opened after
    // the list is back.
    mode_ = Mode::Comanda;
    comanda_ = ticket->comandaText();
    openedKey_ = ticket->key;
    lastOpened_ = comanda_;
    deleteEnabled_ = true;
    customerName_ = ticket->nome;
    showComanda(db);
    setView(View::Detalhado);
    return true;
}

void ConsumptionManager::showComanda(const Database &db) {
    readLines(db);
    setTotals(linesTotal());
}

void ConsumptionManager::setTotals(const std::optional<Money> &subtotal) {
    subtotalAmount_ = subtotal;
    // No subtotal means the lines add up beyond LineQuantity's limit; both texts then show its
    // beyond text instead of an amount.
    subtotal_ = subtotal ? Format::currency(*subtotal) : LineQuantity::shownBeyond();
    total_ = subtotal ? Format::currency(withService(*subtotal)) : LineQuantity::shownBeyond();
}

// The subtotal text for the largest comanda that LineQuantity allows; largestTotalText adds the
// service to the same amount.
QString ConsumptionManager::largestSubtotalText() {
    return Format::currency(LineQuantity::kComandaMax);
}

QString ConsumptionManager::largestTotalText() {
    return Format::currency(withService(LineQuantity::kComandaMax));
}

std::optional<Money> ConsumptionManager::linesTotal() const {
    QList<Money> values;
    // A line with no stored value adds as zero.
    for (const ComandaLine &l : lines_) values.append(l.value());
    return LineQuantity::sum(values);
}

void ConsumptionManager::readLines(const Database &db) {
    // With no comanda open, no lines are read; the selected line is reset in both cases.
    lines_ = comanda_.isEmpty() ? QList<ComandaLine>() : ComandaRows::lines(db, comanda_, openedKey_);
    lineRow_ = -1;
}

void ConsumptionManager::closeComanda(const Database &db) {
    if (mode_ != Mode::Comanda) return;
    mode_ = Mode::List;
    setView(View::Totalizado);
    gridShown_ = false;
    // The comanda is cleared before showComanda, so the totals come from no lines; emptying the
    // search then rereads the list.
    comanda_.clear();
    showComanda(db);
    typeSearch(db, QString());
}

bool ConsumptionManager::apagar(const Database &db, const std::function<QString()> &password) {
    if (!deleteEnabled_) return false;
    using O = TicketDeletion::Outcome;
    // Acts on the comanda last opened, which may already be closed; the password callback is
    // handed to TicketDeletion.
    const O outcome = TicketDeletion::run(db, TicketDeletion::Station::Manager, lastOpened_, password);
    // Refused or Failed leaves deletion enabled; any other outcome disables it until the next
    // openRow.
    if (outcome == O::Refused || outcome == O::Failed) return false;
    deleteEnabled_ = false;
    // Any outcome other than Deleted rereads the lines and returns false; Deleted closes the
    // comanda if it is open and rereads the list.
    if (outcome != O::Deleted) {
        readLines(db);
        return false;
    }
    closeComanda(db);
    readList(db);
    return true;
}

ConsumptionManager::Focus ConsumptionManager::productEnter(const Database &db) {
    // A known product takes its group and moves on to the quantity; an unknown one stays only if
    // the operator confirms, and its price box is then emptied for typing.
    if (const std::optional<Product> p = Products::byName(db, product)) {
        group_ = p->grupo;
        return Focus::Quantity;
    }
    if (includeUnknownProduct()) {
        price.clear();
        return Focus::Quantity;
    }
    product.clear();
    return Focus::Stay;
}

void ConsumptionManager::productLeft(const Database &db) {
    if (product.isEmpty()) return;
    if (const std::optional<Product> p = Products::byName(db, product)) {
        // Format::hash00 gives the price text shown in the price box, which priceEnter later
        // parses.
        price = Format::hash00(p->price);
        // A product picked with the mouse never saw Enter: its group comes with its price.
        group_ = p->grupo;
        return;
    }
    if (includeUnknownProduct())
        price.clear();
    else
        product.clear();
}

ConsumptionManager::Focus ConsumptionManager::quantityEnter() {
    // An empty quantity counts as one.
    if (quantity.isEmpty()) quantity = QStringLiteral("1");
    return Focus::Price;
}

ConsumptionManager::Focus ConsumptionManager::priceEnter(const Database &db, const QString &seller) {
    // The checks below run in order, and each one returns the focus of the box to correct: price
    // present and not negative, product, quantity parsed and allowed, price parsed and not
    // negative, price within LineQuantity's limit, then the line value within its limit.
    if (mode_ != Mode::Comanda) return Focus::Stay;
    if (price.isEmpty() || Parse::leadingNumber(price) < 0) {
        msgBox(kNoPrice);
        return Focus::Price;
    }
    if (product.isEmpty()) return Focus::Product;
    const std::optional<double> qty = Parse::number(quantity);
    if (!qty) {
        msgBox(kBadQuantity);
        return Focus::Quantity;
    }
    if (const QString refusal = LineQuantity::quantityRefusal(*qty); !refusal.isEmpty()) {
        msgBox(refusal);
        return Focus::Quantity;
    }
    const std::optional<Money> unit = Parse::amount(price);
    if (!unit) {
        msgBox(kBadPrice);
        return Focus::Price;
    }
    if (unit->isNegative()) {
        msgBox(kNoPrice);
        return Focus::Price;
    }
    if (!LineQuantity::priceAcceptable(*unit)) {
        msgBox(LineQuantity::priceBeyond());
        return Focus::Price;
    }
    // The line value is unit times quantity with half-even rounding; it comes back empty when it
    // goes past LineQuantity's limit.
    const std::optional<Money> lineValue = LineQuantity::value(*unit, *qty, Rounding::HalfEven);
    if (!lineValue) {
        msgBox(LineQuantity::valueBeyond());
        return Focus::Price;
    }
    const Money valor = *lineValue;
    // The comanda as stored now: a terminal may have added lines since it was shown.
    readLines(db);
    if (!LineQuantity::fitsComanda(linesTotal(), valor)) {
        msgBox(LineQuantity::comandaBeyond());
        return Focus::Price;
    }
    // ticketpas takes the comanda as a number and ticketconsumo as text. data is the manager's day
    // in ISO form, vendedor the current time, local the fixed 'XX', bac4 the seller and temp 0.
    const bool saved = db.exec(
        QStringLiteral("INSERT INTO consumo (ticketpas, ticketconsumo, produto, quantidade, valor, data, "
                       "vendedor, local, bac4, temp) VALUES (?, ?, ?, ?, ?, ?, ?, 'XX', ?, 0)"),
        {comanda_.toLongLong(), comanda_, product, *qty, valor.toVariant(), day_.toString(Qt::ISODate),
         Format::longTime(Clock::time()), seller});
    if (!saved) {
        msgBox(kLineNotSaved);
        return Focus::Price;
    }
    // The three lists grow together, one entry per saved line; wholeOrder reads them by their
    // shared position.
    recordedProducts_.append(product);
    recordedGroups_.append(group_);
    recordedComandas_.append(comanda_);

    // The subtotal grows by the saved value from the rounded amount, with no fresh sum; once it is
    // beyond the limit it stays beyond.
    if (subtotalAmount_) setTotals(subtotalAmount_->rounded(2, Rounding::HalfAwayFromZero) + valor);
    OperatorLog::logimp(OperatorLog::stamped(LogToken::consumption + comanda_ + QStringLiteral(" ") +
                                             quantity + QStringLiteral("-") + product +
                                             Format::signBlank(valor)));

    // The next line starts on the second product name, or on the first when there is only one, or
    // empty when there are none.
    product = products_.size() > 1 ? products_.at(1) : products_.value(0);
    quantity.clear();
    price.clear();
    readLines(db);
    return Focus::Product;
}

bool ConsumptionManager::reverseLine(const Database &db, int row, const ReversalHooks &hooks) {
    if (mode_ != Mode::Comanda || row < 0 || row >= lines_.size()) return false;
    lineRow_ = row;
    const ComandaLine line = lines_.at(row);
    // A NULL order number is passed on as empty text.
    const QString pedido = line.pedido.isNull() ? QString() : QString::number(line.pedido.toLongLong());
    const QString user = hooks.password();
    // The password hook returns the user, or "nao" when refused; that refusal, or a reason hook
    // that returns nothing, ends the call with nothing changed or reread.
    if (user == QStringLiteral("nao")) return false;
    const std::optional<ReversalChoice> choice = hooks.reason(pedido, line.ticketconsumo);
    if (!choice) return false;
    const Reversal::Outcome outcome = Reversal::apply(db, line.key, line.ticketconsumo, *choice, user);

    // Lines and totals are reread whatever Reversal::apply returned; only Done gives true.
    readLines(db);
    setTotals(linesTotal());
    return outcome == Reversal::Outcome::Done;
}

QList<WholeOrderLine> ConsumptionManager::wholeOrder(const QString &comanda) const {
    QList<WholeOrderLine> lines;
    // Only lines saved by priceEnter since load, for the given comanda, in the order they were
    // saved.
    for (qsizetype i = 0; i < recordedProducts_.size(); ++i)
        if (recordedComandas_.value(i) == comanda)
            lines.append({recordedProducts_.at(i), recordedGroups_.value(i)});
    return lines;
}

QString ConsumptionManager::selectedComanda() const {
    // In comanda mode the open comanda answers; in list mode the answer comes from the row under
    // the cursor, or is empty when the cursor is off either end.
    if (mode_ == Mode::Comanda) return comanda_;
    return hasCurrentRow() ? tickets_.at(position_).comandaText() : QString();
}

std::optional<qint64> ConsumptionManager::selectedTicketKey() const {
    if (mode_ == Mode::Comanda) return openedKey_;
    if (hasCurrentRow()) return tickets_.at(position_).key;
    return std::nullopt;
}

QString ConsumptionManager::selectedName() const {
    if (mode_ == Mode::Comanda) return customerName_;
    return hasCurrentRow() ? tickets_.at(position_).nome : QString();
}
