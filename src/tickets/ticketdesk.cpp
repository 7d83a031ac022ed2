/*
 * Runs the ticket desk's logic without its widgets: the box texts (f_), the enabled and visible
 * states (face_), the day's ticket list (list_) and the comanda's consumption lines (lines_). A
 * ticket is opened from the comanda prompt (open) or picked from the list (select, then edit).
 * Count boxes recompute the fare (followCounts), and the payment mode's rules fill the on-board
 * and at-inn amounts, less the agent's commission (runModeRules). save checks the boxes, writes
 * the row in one transaction, rebuilds the terminals' state, logs and returns to idle.
 * amountsBasis_, fareCounts_ and storedTotal_ decide when stored amounts are kept and when they
 * are recomputed; focus requests wait in focus_ until the window takes them.
 */
#include "tickets/ticketdesk.h"

#include <utility>

#include "data/businessday.h"
#include "daylog/operatorlog.h"
#include "orders/linequantity.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/parse.h"
#include "state/saledates.h"
#include "state/serverstate.h"
#include "tickets/ticketdeletion.h"

namespace {
// The text an amount box shows at zero; runModeRules compares f_.atInn against it to decide
// whether Parcial runs on a closed ticket.
const QString kZero = QStringLiteral("0,00");
// open refuses any comanda number outside 1 to this bound.
constexpr qint64 kLargestComanda = 32767;

// A stored number as a box shows it: empty without a value.
QString numberText(const QVariant &v) {
    // A stored whole value shows without decimals, e.g. 3.0 reads "3"; anything else takes the
    // plain number format.
    if (v.isNull()) return QString();
    const double d = v.toDouble();
    if (const std::optional<qint64> whole = exactInteger(d)) return QString::number(*whole);
    return Format::plainNumber(d);
}

Money amountOf(const QVariant &v) {
    return Money::fromVariant(v);
}

// "##0.00" of a stored amount; an empty column counts 0.
QString fixed2(const QVariant &v) {
    return Format::fixed2(amountOf(v));
}

// A ticket number typed into its box, as the save writes it: the regional reading taken to
// the nearest whole number (a half to the even neighbour), an empty box 0, anything else its
// leading number.
qint64 wholeNumber(const QString &text) {
    // The half-even rounding only matters for a typed fraction: a reading of 12.5 stores 12 and
    // 13.5 stores 14.
    if (text.trimmed().isEmpty()) return 0;
    if (const auto n = Parse::number(text)) return roundToInteger(*n, Rounding::HalfEven);
    return roundToInteger(Parse::leadingNumber(text), Rounding::HalfEven);
}

// A passenger count as the fare reads it: its leading number (an empty box 0).
qint64 countOf(const QString &text) {
    // Unlike countsOf, which feeds the fare the unrounded leading number, this rounds it to the
    // whole count that the row stores.
    return roundToInteger(Parse::leadingNumber(text), Rounding::HalfEven);
}

// No partner: an empty agent box or "0".
bool noAgent(const QString &agent) {
    // The comparison with "0" is exact and untrimmed: "0" is what a stored ticket without a
    // partner carries in agente, and show branches on it.
    return agent.trimmed().isEmpty() || agent == QLatin1String("0");
}

Money amountText(const QString &text) {
    // Text that does not parse as an amount counts as zero, so a garbled box is stored as 0 unless
    // amountRefusal stopped the save first.
    return Parse::amount(text).value_or(Money());
}

QDate dateOf(const QString &shortDate) {
    // Any other format gives an invalid date, and setDay ignores it, so the desk keeps its current
    // day.
    return QDate::fromString(shortDate, QStringLiteral("dd/MM/yyyy"));
}

const QString kCreditCaption = QStringLiteral("Valor do Crédito");

// Why an amount of the ticket is not taken, empty when it is: an empty box is 0. Compared as
// counted to `decimals` places.
QString amountRefusal(const QString &text, const QString &caption, int decimals = 4) {
    // The limit is the fare maximum shared with order lines. Amounts are judged to 4 places by
    // default; the credit passes 2.
    return LineQuantity::typedRefusal(text, LineQuantity::kFareMax, caption, LineQuantity::fareBeyond,
                                      decimals);
}

bool isCountBox(TicketDesk::Control c) {
    using C = TicketDesk::Control;
    // These four boxes are the passenger counts: typing into one recomputes the fare, and leaving
    // one empty fills it with "0".
    return c == C::FullFares || c == C::HalfFares || c == C::FreeFares || c == C::CourtesyFares;
}
}  // namespace

TicketDesk::TicketDesk(const Database &db) : db_(db) {}

// Each focus request is handed out once: reading it clears it, so the window never moves the focus
// twice for one request.
TicketDesk::Control TicketDesk::takeFocus() {
    const Control c = focus_;
    focus_ = Control::None;
    return c;
}

// The word is stored in the ticket's pago column; modeOf reads it back.
QString TicketDesk::modeWord(Mode mode) {
    switch (mode) {
        case Mode::Total:
            return QStringLiteral("COBRAR");
        case Mode::Parcial:
            return QStringLiteral("PARCIAL");
        case Mode::Debitar:
            return QStringLiteral("DEBITAR");
        case Mode::None:
            break;
    }
    // No payment mode chosen: the ticket counts among the incomplete ones.
    return QStringLiteral("0");
}

// Any other stored word, including "0", loads with no mode chosen.
TicketDesk::Mode TicketDesk::modeOf(const QString &word) {
    if (word == QLatin1String("COBRAR")) return Mode::Total;
    if (word == QLatin1String("PARCIAL")) return Mode::Parcial;
    if (word == QLatin1String("DEBITAR")) return Mode::Debitar;
    return Mode::None;
}

// ---- Load, list, day ----

void TicketDesk::load() {
    // The face is rebuilt from its defaults before anything else, so no state from an earlier
    // session leaks in.
    face_ = Face{};
    face_.frameEnabled = true;
    // This also puts the first partner's name in the agent box.
    refreshAgents();
    // The day the desk last showed (saleDates) wins; only without one does the business day of the
    // stamps apply.
    const QDate start = saleDates().venda1.isValid() ? saleDates().venda1 : BusinessDay::forStamps(db_);
    // Clearing day_ first keeps setDay's same-day check from skipping the list read on a reload.
    day_ = QDate();
    setDay(start);
    idleFields();
    f_.totalToPay = kZero;
    f_.credit = kZero;
    ticketOpen_ = false;
    storedComanda_.clear();
    loadedKey_.reset();
    lines_.clear();
    linesComanda_.clear();
}

void TicketDesk::setDay(const QDate &day) {
    // A repeated day does not reread the list; a new one is also written back to saleDates, so the
    // next load starts there.
    if (!day.isValid() || day == day_) return;
    day_ = day;
    saleDates().venda1 = day;
    query_ = {DeskListQuery::Kind::Day, day};
    refreshList();
}

void TicketDesk::showIncomplete(bool ticked) {
    incompleteOnly_ = ticked;
    // The persons total is computed only here; when none comes back, the box shows empty.
    const auto total = DeskRows::personsTotal(db_);
    personsTotal_ = total ? QString::number(*total) : QString();
    query_ = {ticked ? DeskListQuery::Kind::Incomplete : DeskListQuery::Kind::All, {}};
    refreshList();
}

void TicketDesk::ticketStoredElsewhere(const QString &personsTotal) {
    // The caller supplies the total, so it is not read again here; the list keeps whatever query
    // it had.
    refreshList();
    personsTotal_ = personsTotal;
}

void TicketDesk::refreshList() {
    list_ = DeskRows::list(db_, query_);
}

void TicketDesk::refreshAgents() {
    agents_ = DeskRows::partnerNames(db_);
    // The agent box defaults to the first partner; open clears it for a new ticket.
    f_.agent = agents_.isEmpty() ? QString() : agents_.first();
}

void TicketDesk::loadLines(const QString &comanda) {
    // The comanda is kept so save can read the same lines again after storing.
    linesComanda_ = comanda;
    lines_ = DeskRows::lines(db_, comanda);
}

// The boxes of the idle desk: emptied, amounts at zero, nothing chosen, nothing enabled.
void TicketDesk::idleFields() {
    // The total to pay, the credit and the agent are left alone; each caller sets them as it
    // needs.
    f_.ticketNumber.clear();
    f_.name.clear();
    f_.persons.clear();
    f_.fullFares.clear();
    f_.freeFares.clear();
    f_.halfFares.clear();
    f_.comanda.clear();
    f_.courtesyFares.clear();
    f_.atInn = kZero;
    f_.onBoard = kZero;
    f_.mode = Mode::None;
    // Dropping the basis and the counts makes the next count change or mode choice recompute the
    // amounts.
    amountsBasis_.reset();
    fareCounts_.reset();
    storedTotal_ = false;
    f_.passagePaid = false;
    face_.fieldsEnabled = false;
    face_.frameOpen = false;
    face_.listEnabled = true;
    face_.creditEnabled = face_.deleteEnabled = face_.editEnabled = false;
    face_.cancelShown = false;
    face_.openEnabled = true;
    face_.saveEnabled = false;
}

// ---- Open step ----

void TicketDesk::openTicket() {
    // The prompt's answer goes straight to open, which ignores an empty answer.
    open(inputBox(QStringLiteral("Comanda")));
}

void TicketDesk::open(const QString &answer) {
    // The paid-passage mark is dropped even when the answer is refused.
    f_.passagePaid = false;
    if (answer.isEmpty()) return;
    // Only the leading number counts: "12abc" opens 12, and "0", a negative or "40000" are
    // refused.
    const double n = Parse::leadingNumber(answer);
    const qint64 c = n > 0 ? roundToInteger(n, Rounding::HalfEven) : 0;
    if (c < 1 || c > kLargestComanda) {
        msgBox(QStringLiteral("Valor da comanda incorreto"));
        return;
    }

    // A comanda that an open ticket carries is that ticket, whatever its day. A settled one is
    // reached only by its own row, whatever the list shows: loading it here would let the save
    // overwrite it, and a new ticket on its number would take its paid lines.
    std::optional<DeskTicket> found = DeskRows::openWithComanda(db_, c);
    // A settled comanda is refused only when no open ticket carries the same number.
    if (!found && DeskRows::settledWithComanda(db_, c)) {
        msgBox(QStringLiteral("Esta comanda já esta fechada"));
        return;
    }
    if (found) {
        show(*found);
    } else {
        // A new ticket: no stored row to update and no basis, so the first mode choice computes
        // the amounts afresh.
        storedComanda_.clear();
        loadedKey_.reset();
        // No agent until one is chosen, and no commission left from the ticket before.
        f_.agent.clear();
        f_.commission.clear();
        commissionAgent_.clear();
        amountsBasis_.reset();
        fareCounts_.reset();
        storedTotal_ = false;
    }

    face_.fieldsEnabled = true;
    // A loaded ticket with a partner keeps the credit that show read from back2.
    if (!found || found->agente == QLatin1String("0")) f_.credit = kZero;
    // The comanda box takes the normalized number, e.g. "007" becomes "7".
    f_.comanda = QString::number(c);
    face_.creditEnabled = true;
    face_.frameEnabled = true;
    face_.frameOpen = true;
    ticketOpen_ = true;
    focus(Control::Name);
    face_.cancelShown = true;
    face_.openEnabled = false;
    face_.saveEnabled = true;
}

void TicketDesk::show(const DeskTicket &t) {
    // Moving to the ticket's day rereads the list for that day.
    setDay(dateOf(t.DataDoticket));
    // The total shown is the two stored amounts added, e.g. 90,00 on board + 10,00 at the inn
    // shows 100,00.
    f_.totalToPay = Format::fixed2(amountOf(t.preco) + amountOf(t.back1));
    // A ticket without a partner shows only its full fares and name.
    if (t.agente == QLatin1String("0")) {
        f_.fullFares = numberText(t.passageiros);
        f_.name = t.nome;
        f_.freeFares.clear();
        f_.halfFares.clear();
        f_.loadedModeWord.clear();
        f_.ticketNumber.clear();
        f_.agent.clear();
    } else {
        f_.ticketNumber = numberText(t.numerodoticket);
        f_.fullFares = numberText(t.passageiros);
        f_.freeFares = numberText(t.criancas);
        f_.name = t.nome;
        f_.halfFares = numberText(t.meia);
        f_.courtesyFares = numberText(t.cortesia);
        f_.loadedModeWord = t.pago;
        f_.credit = numberText(t.back2);
        f_.agent = t.agente;
    }
    f_.comanda = numberText(t.comanda);
    // A null at-inn amount shows as zero.
    f_.atInn = t.back1.isNull() ? kZero : fixed2(t.back1);
    f_.onBoard = fixed2(t.preco);
    // The stored amounts stay as stored: choosing the option here recomputes nothing.
    f_.mode = modeOf(f_.loadedModeWord);
    storedComanda_ = numberText(t.comanda);
    loadedKey_ = t.key;
    f_.passagePaid = t.passagens == QLatin1String("pago");
    // This records the loaded amounts as the basis, so followFare leaves them as stored until
    // something changes.
    keepStoredAmounts();
}

TicketDesk::Counts TicketDesk::countsOf(const Fields &f) {
    // Order matters: full, half, free, courtesy. Fractions are kept, as fare reads them.
    return {Parse::leadingNumber(f.fullFares), Parse::leadingNumber(f.halfFares),
            Parse::leadingNumber(f.freeFares), Parse::leadingNumber(f.courtesyFares)};
}

TicketDesk::AmountsBasis TicketDesk::basisNow() const {
    // A snapshot that followFare compares with the last basis: the total, the agent whose
    // commission was looked up (empty for none), and the commission (0 when it does not parse).
    return {amountText(f_.totalToPay), noAgent(commissionAgent_) ? QString() : commissionAgent_,
            Parse::number(f_.commission).value_or(0), std::nullopt};
}

void TicketDesk::keepStoredAmounts() {
    // The agent's commission as its lookup finds it, never one left from the ticket before.
    f_.commission = noAgent(f_.agent) ? QString() : DeskRows::commissionOf(db_, f_.agent).value_or(QString());
    commissionAgent_ = f_.agent;
    // The stored total stands for the counts as loaded.
    const Counts counts = countsOf(f_);
    f_.persons = Format::plainNumber(counts.persons());
    fareCounts_ = counts;
    // While this is set, runModeRules first recomputes the fare from the counts instead of
    // trusting the stored total.
    storedTotal_ = true;
    AmountsBasis b = basisNow();
    // With the loaded counts in the basis, holds() can tell that the counts have not changed since
    // the load.
    b.loadedCounts = counts;
    amountsBasis_ = b;
}

// ---- Save step ----

QString TicketDesk::abLine(const QTime &time, const Fields &f) {
    // One log line, e.g. "14:05 <token>7 1234 ANA AGENTE-2-0-1-0 112,50 0,00": comanda, ticket
    // number, name, agent-full-free-half-courtesy, then on board and at inn.
    return Format::shortTime(time) + LogToken::ticketSaved + f.comanda + QLatin1Char(' ') + f.ticketNumber +
           QLatin1Char(' ') + f.name + QLatin1Char(' ') + f.agent + QLatin1Char('-') + f.fullFares +
           QLatin1Char('-') + f.freeFares + QLatin1Char('-') + f.halfFares + QLatin1Char('-') +
           f.courtesyFares + QLatin1Char(' ') + Format::signBlank(amountText(f.onBoard)) + QLatin1Char(' ') +
           Format::signBlank(amountText(f.atInn));
}

QString TicketDesk::credLine(const QTime &time, const Fields &f) {
    // The credit line names the comanda and the credit box text.
    return Format::shortTime(time) + LogToken::credit + f.comanda + QLatin1Char(' ') + f.credit;
}

void TicketDesk::save() {
    // The fare and the amounts of the counts as they stand, whatever way the last box was left.
    followCounts();
    // e.g. all four count boxes at "0" are refused, with the focus on the full fares.
    if (countsOf(f_).persons() < 1) {
        msgBox(QStringLiteral("Total de passageiros esta menor que 1."), MsgButtons::OK, MsgIcon::None,
               QString());
        focus(Control::FullFares);
        return;
    }
    if (f_.ticketNumber.isEmpty()) {
        msgBox(QStringLiteral("Numero deo ticket em branco."), MsgButtons::OK, MsgIcon::None, QString());
        focus(Control::TicketNumber);
        return;
    }
    // The commission of the agent as it stands; an unknown one went to the quick register.
    if (!followAgent()) return;
    // A debit is what a partner owes: with no partner nobody would be billed for the fare.
    if (f_.mode == Mode::Debitar && noAgent(f_.agent)) {
        msgBox(QStringLiteral("Para debitar, informe o agente do ticket; nada foi gravado."));
        focus(Control::Agent);
        return;
    }
    // The amounts as they stand now that the rules have run: none is stored as another amount. The
    // credit box is read-only: its button is where the credit is typed again.
    for (const auto &[box, why] :
         {std::pair{Control::OnBoard, amountRefusal(f_.onBoard, QStringLiteral("Pagar a Bordo"))},
          std::pair{Control::AtInn, amountRefusal(f_.atInn, QStringLiteral("Pago na Pousada"))},
          std::pair{Control::CreditButton, creditRefusal(f_.credit)}}) {
        if (!why.isEmpty()) {
            msgBox(why + QStringLiteral("; nada foi gravado."));
            focus(box);
            return;
        }
    }
    const qint64 comanda = f_.comanda.toLongLong();
    // Only a new ticket checks for a duplicate ticket number and for an open ticket on its
    // comanda; an edited one keeps its own row.
    if (!loadedKey_) {
        if (const auto dup = DeskRows::withTicketNumber(db_, Parse::leadingNumber(f_.ticketNumber))) {
            // The notice gets the other ticket's number, date, agent and price; the number box is
            // emptied.
            if (hooks_.duplicateNotice)
                hooks_.duplicateNotice({numberText(dup->numerodoticket), dup->DataDoticket, dup->agente,
                                        numberText(dup->preco)});
            f_.ticketNumber.clear();
            focus(Control::TicketNumber);
            return;
        }
        // A comanda carries one open ticket: one stored meanwhile (by a terminal) is not doubled.
        if (DeskRows::openWithComanda(db_, comanda)) {
            msgBox(QStringLiteral("A comanda %1 já tem um ticket aberto.").arg(comanda));
            return;
        }
    }

    DeskTicketValues v;
    v.numerodoticket = wholeNumber(f_.ticketNumber);
    v.agente = f_.agent;
    v.day = day_;
    v.preco = amountText(f_.onBoard);
    // The counts as the fare read them.
    v.passageiros = countOf(f_.fullFares);
    v.criancas = countOf(f_.freeFares);
    v.nome = f_.name;
    v.pago = modeWord(f_.mode);
    v.meia = countOf(f_.halfFares);
    v.cortesia = countOf(f_.courtesyFares);
    v.comanda = comanda;
    v.back1 = amountText(f_.atInn);
    v.back2 = amountText(f_.credit);
    v.entradaPaga = f_.passagePaid;

    // Stays Failed when the transaction cannot start, and becomes Failed when the commit fails, so
    // the rest of the save never runs.
    DeskRows::SaveResult result = DeskRows::SaveResult::Failed;
    {
        Transaction t(db_);
        if (t.isActive()) {
            result = DeskRows::save(db_, loadedKey_, v);
            if (result == DeskRows::SaveResult::Saved && !t.commit()) result = DeskRows::SaveResult::Failed;
        }
    }
    // Gone: the loaded row was removed before the save reached it.
    if (result == DeskRows::SaveResult::Gone) {
        msgBox(QStringLiteral("Este ticket foi apagado; nada foi gravado."));
        return;
    }
    if (result == DeskRows::SaveResult::Failed) {
        msgBox(QStringLiteral("Erro ao gravar o ticket; nada foi gravado."));
        return;
    }

    // Runs only after a commit, so the terminals never see a ticket that was not stored.
    ServerState::rebuild(db_);  // the terminals' comanda lists
    const QTime now = Clock::time();
    // The log lines are built before idleFields empties the boxes they read.
    OperatorLog::logimp(abLine(now, f_));
    // The credit line is filed whenever the box holds any text, "0,00" included.
    if (!f_.credit.isEmpty()) OperatorLog::logimp(credLine(now, f_));

    // After a save, the list shows the day ordered by comanda.
    query_ = {DeskListQuery::Kind::DayByComanda, day_};
    refreshList();
    // Rereads the lines of the comanda loaded last, not of the comanda just saved.
    loadLines(linesComanda_);

    f_.totalToPay = kZero;
    idleFields();
    face_.frameEnabled = false;
    storedComanda_.clear();
    loadedKey_.reset();
    ticketOpen_ = false;
    focus(Control::ExitButton);
}

// ---- Selection, edit, cancel ----

void TicketDesk::select(int row) {
    // A row index outside the list is ignored.
    if (row < 0 || row >= list_.size()) return;
    const DeskTicket t = list_.at(row);  // a copy: moving the day rebuilds the list
    // A settled row (cartao) is never loaded for editing.
    if (t.cartao) {
        msgBox(QStringLiteral("Esta comanda já esta fechada"));
        return;
    }
    storedComanda_ = numberText(t.comanda);
    face_.creditEnabled = true;
    loadLines(storedComanda_);
    loadedKey_ = t.key;
    // A row with comanda 0 only brings its name, day and comanda; its counts are emptied.
    if (t.comandaNumber() != 0) {
        f_.ticketNumber = numberText(t.numerodoticket);
        f_.agent = t.agente;
        // The agent box is handled as if left, so its commission follows the row's agent.
        agentLeft();
        setDay(dateOf(t.DataDoticket));
        f_.totalToPay = Format::fixed2(amountOf(t.preco) + amountOf(t.back1));
        f_.fullFares = numberText(t.passageiros);
        f_.persons = QString::number(t.persons());
        f_.freeFares = numberText(t.criancas);
        f_.name = t.nome;
        f_.halfFares = numberText(t.meia);
        f_.courtesyFares = numberText(t.cortesia);
        f_.loadedModeWord = t.pago;
        f_.credit = numberText(t.back2);
        f_.comanda = numberText(t.comanda);
        f_.atInn = t.back1.isNull() ? kZero : fixed2(t.back1);
        f_.passagePaid = t.passagens == QLatin1String("pago");
        f_.onBoard = fixed2(t.preco);
        f_.mode = modeOf(f_.loadedModeWord);  // the stored amounts stay as stored
        keepStoredAmounts();
    } else {
        f_.name = t.nome;
        setDay(dateOf(t.DataDoticket));
        f_.comanda = numberText(t.comanda);
        f_.ticketNumber.clear();
        f_.agent.clear();
        f_.totalToPay.clear();
        f_.persons.clear();
        f_.fullFares.clear();
        f_.freeFares.clear();
        f_.halfFares.clear();
        f_.courtesyFares.clear();
        // The counts are recorded as they stand, so followCounts in edit sees no change to
        // recompute.
        fareCounts_ = countsOf(f_);
    }
    // edit enables Save; the lines below turn it off again, leaving Modificar enabled for a row
    // picked from the list.
    edit();
    face_.editEnabled = true;
    face_.cancelShown = true;
    face_.saveEnabled = false;
    face_.openEnabled = false;
}

void TicketDesk::edit() {
    face_.frameOpen = true;
    face_.frameEnabled = true;
    face_.fieldsEnabled = true;
    // A row without a ticket number (empty or 0) is edited with its number, free, courtesy and
    // half fares, and its agent emptied.
    if (f_.ticketNumber.isEmpty() || Parse::leadingNumber(f_.ticketNumber) == 0) {
        f_.ticketNumber.clear();
        f_.freeFares.clear();
        f_.courtesyFares.clear();
        f_.halfFares.clear();
        f_.agent.clear();
    }
    face_.listEnabled = false;
    ticketOpen_ = true;
    // Counts or an agent emptied here are changes: the fare and the amounts follow them.
    followAgent();
    followCounts();
    face_.saveEnabled = true;
    loadLines(f_.comanda);
    // Delete is offered only when the comanda has no consumption lines, which is the same
    // condition the desk's deletion refuses.
    if (lines_.isEmpty()) face_.deleteEnabled = true;
    focus(Control::TicketNumber);
}

void TicketDesk::cancel() {
    // This puts the first partner back in the agent box.
    refreshAgents();
    idleFields();
    f_.credit = kZero;
    f_.totalToPay = kZero;
    ticketOpen_ = false;
    loadedKey_.reset();
}

void TicketDesk::deleteTicket() {
    // Does nothing unless edit enabled deletion.
    if (!face_.deleteEnabled) return;
    using O = TicketDeletion::Outcome;
    const O outcome =
        TicketDeletion::run(db_, TicketDeletion::Station::Desk, storedComanda_, hooks_.deletionPassword);
    // On Refused, HasConsumption, Closed or Failed the ticket stays open as it was.
    if (outcome != O::Deleted && outcome != O::Cancelled) return;
    if (outcome == O::Deleted) {
        // The day list keeps its rows, without the removed ones.
        const qint64 comanda = storedComanda_.toLongLong();
        // Only the comanda's open rows leave the list; settled rows of the same number stay,
        // matching what the deletion removed.
        list_.removeIf([&](const DeskTicket &t) { return t.comandaNumber() == comanda && !t.cartao; });
        lines_.clear();
    }
    storedComanda_.clear();
    f_.credit = QStringLiteral("0,00");
    face_.frameEnabled = false;
    // Both Deleted and Cancelled return the desk to idle.
    cancel();
}

void TicketDesk::cancelTo(Control focusAfter) {
    cancel();
    focus(focusAfter);
}

// ---- Fields ----

QString *TicketDesk::textOf(Control box) {
    // Only these boxes have text here; for any other box type does nothing.
    switch (box) {
        case Control::TicketNumber:
            return &f_.ticketNumber;
        case Control::Name:
            return &f_.name;
        case Control::Agent:
            return &f_.agent;
        case Control::FullFares:
            return &f_.fullFares;
        case Control::HalfFares:
            return &f_.halfFares;
        case Control::FreeFares:
            return &f_.freeFares;
        case Control::CourtesyFares:
            return &f_.courtesyFares;
        case Control::TotalToPay:
            return &f_.totalToPay;
        case Control::OnBoard:
            return &f_.onBoard;
        case Control::AtInn:
            return &f_.atInn;
        default:
            return nullptr;
    }
}

void TicketDesk::type(Control box, const QString &text) {
    QString *t = textOf(box);
    if (!t) return;
    *t = text;
    // Only a count box recomputes the fare; typing an amount keeps what was typed.
    if (isCountBox(box)) followCounts();
}

void TicketDesk::leave(Control box) {
    // While the boxes are disabled, leave changes nothing.
    if (!face_.fieldsEnabled) return;  // the desk emptied the box itself
    // An empty name becomes "Anônimo", and an empty count becomes "0".
    if (box == Control::Name && f_.name.isEmpty()) f_.name = QStringLiteral("Anônimo");
    if (isCountBox(box) && textOf(box)->isEmpty()) *textOf(box) = QStringLiteral("0");
}

bool TicketDesk::accepts(Control box, QChar c) {
    // A keystroke filter: number boxes take digits and the comma, half fares take digits only, and
    // the other boxes take anything.
    switch (box) {
        case Control::TicketNumber:
        case Control::FullFares:
        case Control::FreeFares:
        case Control::CourtesyFares:
        case Control::OnBoard:
        case Control::AtInn:
            return c.isDigit() || c == QLatin1Char(',');
        case Control::HalfFares:
            return c.isDigit();
        default:
            return true;
    }
}

QChar TicketDesk::typed(Control box, QChar c) {
    // Name and agent are typed in upper case.
    return box == Control::Name || box == Control::Agent ? c.toUpper() : c;
}

QString TicketDesk::fare(const Fields &f, Money price, QString *total) {
    // Free and courtesy fares count as persons but add nothing to the amount.
    const double full = Parse::leadingNumber(f.fullFares);
    const double half = Parse::leadingNumber(f.halfFares);
    if (total)
        *total = Format::plainNumber(full + half + Parse::leadingNumber(f.courtesyFares) +
                                     Parse::leadingNumber(f.freeFares));
    // e.g. price 45,00 with 2 full and 1 half: 90,00 + 22,50 = 112,50, and with 1 free the persons
    // total is 4.
    const Money amount = price.times(full, Rounding::HalfEven) +
                         price.times(0.5, Rounding::HalfEven).times(half, Rounding::HalfEven);
    return Format::hash00(amount);
}

void TicketDesk::totalToPayFocused() {
    // The counts are recomputed even when unchanged, so reaching the option always shows a current
    // fare.
    focus(Control::TotalOption);
    followCounts(true);
}

void TicketDesk::followCounts(bool always) {
    // Skipped when the counts match those of the last fare, unless `always` asks.
    if (!always && fareCounts_ == countsOf(f_)) return;
    fareOfCounts();
    followFare();
}

void TicketDesk::fareOfCounts() {
    fareCounts_ = countsOf(f_);
    // The total is now the fare of the counts, no longer a stored one.
    storedTotal_ = false;
    f_.totalToPay = fare(f_, DeskRows::ticketPrice(db_), &f_.persons);
}

void TicketDesk::followFare() {
    // Nothing runs until a ticket is open and a mode is chosen.
    if (!ticketOpen_ || f_.mode == Mode::None) return;
    // The amounts stay when the total, agent, commission and counts still match the basis.
    if (amountsBasis_ && amountsBasis_->holds(basisNow(), countsOf(f_))) return;
    // runModeRules moves the focus to an amount box; the focus is put back so a recompute while
    // typing does not steal it.
    const Control keep = focus_;
    runModeRules(f_.mode);
    focus_ = keep;
}

void TicketDesk::selectMode(Mode mode) {
    f_.mode = mode;
    runModeRules(mode);
}

void TicketDesk::runModeRules(Mode mode) {
    // Parcial also runs on a closed ticket whose at-inn amount is not zero; the other modes need
    // an open ticket with a total.
    const bool runs = mode == Mode::Parcial ? ticketOpen_ || f_.atInn != kZero
                                            : mode != Mode::None && ticketOpen_ && !f_.totalToPay.isEmpty();
    if (!runs) return;
    // The amounts come from the fare of the counts, never from the total a loaded ticket was stored
    // with (under Parcial that total is already less the commission).
    if (storedTotal_) fareOfCounts();
    // The whole fare, centavos included, and the agent's commission (empty counts 0).
    const Money v = amountText(f_.totalToPay);
    const double c = Parse::number(f_.commission).value_or(0);
    // e.g. total 112,50 and commission 10: 11,25 off gives 101,25. Total puts 112,50 on board,
    // Parcial 101,25 on board, and Debitar 101,25 at the inn.
    const Money net = v - v.percent(c, Rounding::HalfEven);
    switch (mode) {
        case Mode::Total:
            f_.atInn = kZero;
            f_.onBoard = f_.totalToPay;
            focus(Control::OnBoard);
            break;
        case Mode::Parcial:
            f_.atInn = kZero;
            f_.onBoard = Format::hash00(net);
            focus(Control::OnBoard);
            break;
        case Mode::Debitar:
            // Under Debitar an empty commission shows as "0".
            if (f_.commission.isEmpty()) f_.commission = QStringLiteral("0");
            f_.atInn = Format::hash00(net);
            f_.onBoard = kZero;
            focus(Control::AtInn);
            break;
        case Mode::None:
            return;
    }
    // The basis is recorded so followFare does not rerun these rules until something changes.
    amountsBasis_ = basisNow();
}

bool TicketDesk::lookUpAgent() {
    const QString agent = f_.agent;
    // Three cases: no partner (no commission), a known partner (its commission), or an unknown one
    // (the quick register is offered and false is returned).
    if (noAgent(agent)) {
        // No partner, no commission: the chosen mode's amounts without one.
        f_.commission.clear();
        commissionAgent_ = agent;
        followFare();
        return true;
    }
    if (const auto commission = DeskRows::commissionOf(db_, agent)) {
        f_.commission = *commission;
        commissionAgent_ = agent;
        followFare();
        return true;
    }
    msgBox(QStringLiteral("  Cliente nao encontrado. Cadastre primeiro o parceiro ! "), MsgButtons::OK,
           MsgIcon::None, QString());
    const auto partner = hooks_.registerPartner ? hooks_.registerPartner(agent) : std::nullopt;
    if (partner && !partner->name.isEmpty()) {
        // The partner just registered is the ticket's agent.
        agents_ = DeskRows::partnerNames(db_);
        // The partner just stored may not yet be among the names read back, so it is added to the
        // list.
        if (!agents_.contains(partner->name)) agents_.append(partner->name);
        f_.agent = partner->name;
        f_.commission = partner->commission;
    } else {
        f_.agent.clear();
        f_.commission.clear();
    }
    commissionAgent_ = f_.agent;
    focus(Control::Agent);
    followFare();
    // false tells save to stop, even when the partner was registered, so the ticket is saved with
    // a fresh look at its agent.
    return false;
}

void TicketDesk::ticketNumberCheck() {
    // For a new ticket a duplicate number shows the notice and brings the comanda prompt back.
    if (!loadedKey_) {
        if (const auto dup = DeskRows::withTicketNumber(db_, Parse::leadingNumber(f_.ticketNumber))) {
            if (hooks_.duplicateNotice)
                hooks_.duplicateNotice({numberText(dup->numerodoticket), dup->DataDoticket, dup->agente,
                                        numberText(dup->preco)});
            openTicket();
            return;
        }
    }
    if (f_.ticketNumber.isEmpty()) {
        msgBox(QStringLiteral(" Ticket não pode ser vazio ! "), MsgButtons::OK, MsgIcon::None, QString());
        focus(Control::TicketNumber);
        return;
    }
    // A number taken moves on to the agent.
    focus(Control::Agent);
}

QString TicketDesk::creditRefusal(const QString &typed) {
    // Shown, logged and stored in the currency form: judged to the cent.
    return amountRefusal(typed, kCreditCaption, 2);
}

void TicketDesk::addCredit() {
    // Every box must hold something; a total of exactly ",00" counts as unfilled.
    const bool filled = f_.totalToPay != QLatin1String(",00") && !f_.name.isEmpty() &&
                        !f_.courtesyFares.isEmpty() && !f_.halfFares.isEmpty() && !f_.freeFares.isEmpty() &&
                        !f_.persons.isEmpty() && !f_.ticketNumber.isEmpty();
    if (!filled) {
        msgBox(QStringLiteral("Para incluir crédito, todos os campos devem ser preenchidos"));
        return;
    }
    // A dialog closed without an answer changes nothing.
    if (const auto typed = hooks_.credit ? hooks_.credit(f_.credit) : std::nullopt) {
        // The dialog refuses such a text itself; one that came through anyway changes nothing.
        if (const QString why = creditRefusal(*typed); !why.isEmpty()) {
            msgBox(why);
            focus(Control::CreditButton);
        } else {
            // An empty text stays empty: no credit, stored as 0 and not logged.
            const auto amount = Parse::amount(*typed);
            // The credit is kept in the currency form, the form save and the log read.
            f_.credit = amount ? Format::currency(*amount) : QString();
            focus(Control::OnBoard);
        }
    }
    // A ticket with a credit is left by saving or cancelling it.
    face_.cancelShown = true;
}

// ---- Keys ----

bool TicketDesk::key(Control control, Key k) {
    // key returns true when the key was consumed; these helpers act and return true.
    auto saved = [this] {
        save();
        return true;
    };
    auto cancelled = [this](Control after) {
        cancelTo(after);
        return true;
    };
    switch (control) {
        case Control::Name:
            // The comma operator moves the focus and yields true in one return.
            if (k == Key::Enter) return focus(Control::TicketNumber), true;
            if (k == Key::F3) return cancelled(Control::ExitButton);
            return false;
        case Control::TicketNumber:
            if (k == Key::Enter) return ticketNumberCheck(), true;
            if (k == Key::F3) return cancelled(Control::ExitButton);
            return false;
        case Control::Agent:
            // Enter on an empty agent is consumed, but the focus stays.
            if (k == Key::Enter && !f_.agent.isEmpty()) focus(Control::FullFares);
            return k == Key::Enter;
        case Control::FullFares:
            if (k == Key::Enter) return focus(Control::HalfFares), true;
            return k == Key::F5;  // bound to nothing that finishes; swallowed
        case Control::HalfFares:
            if (k == Key::Enter) return focus(Control::FreeFares), true;
            return false;
        case Control::FreeFares:
            if (k == Key::Enter) return focus(Control::CourtesyFares), true;
            if (k == Key::F3) return cancelled(Control::DayPicker);
            return false;
        case Control::CourtesyFares:
            if (k == Key::Enter) return totalToPayFocused(), true;
            return false;
        case Control::TotalOption:
            if (k == Key::T) return selectMode(Mode::Total), true;
            if (k == Key::P) return selectMode(Mode::Parcial), true;
            if (k == Key::D) return selectMode(Mode::Debitar), true;
            // Any other key on the option falls through to the save and cancel keys below.
            [[fallthrough]];
        case Control::DebitarOption:
        case Control::TotalToPay:
        case Control::PassagePaid:
            if (k == Key::F2) return saved();
            if (k == Key::F3) return cancelled(Control::ExitButton);
            return false;
        case Control::OnBoard:
        case Control::AtInn:
            switch (k) {
                case Key::F2:
                    return saved();
                // Unlike cancelTo, this also forgets the stored comanda.
                case Key::F3:
                    cancel();
                    storedComanda_.clear();
                    focus(Control::ExitButton);
                    return true;
                // F5, F6 and F7 choose Total, Parcial and Debitar from an amount box; the rules
                // run first, then the other amount is zeroed again.
                case Key::F5:
                    selectMode(Mode::Total);
                    f_.atInn = kZero;
                    return true;
                case Key::F6:
                    selectMode(Mode::Parcial);
                    f_.atInn = kZero;
                    return true;
                case Key::F7:
                    selectMode(Mode::Debitar);
                    f_.onBoard = kZero;
                    return true;
                case Key::Enter:
                    return true;  // dropped
                default:
                    return false;
            }
        case Control::ExitButton:
            if (k == Key::F1) return openTicket(), true;
            // F3 is consumed while idle, and nothing happens.
            return k == Key::F3;  // only shown while idle: nothing to cancel
        case Control::DayPicker:
        case Control::DayList:
            // From the day picker or the list, only F1 acts: it prompts for a comanda and then
            // puts the focus on the ticket number.
            if (k != Key::F1) return false;
            openTicket();
            focus(Control::TicketNumber);
            return true;
        default:
            return false;
    }
}
