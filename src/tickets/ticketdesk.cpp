#include "tickets/ticketdesk.h"

#include <utility>

#include "data/businessday.h"
#include "daylog/operatorlog.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "state/saledates.h"
#include "state/serverstate.h"
#include "tickets/ticketdeletion.h"

namespace {
const QString kZero = QStringLiteral("0,00");
constexpr qint64 kLargestComanda = 32767;

// A stored number as a box shows it: empty without a value.
QString numberText(const QVariant &v) {
    if (v.isNull()) return QString();
    const double d = v.toDouble();
    if (d == double(qint64(d))) return QString::number(qint64(d));
    return Format::plainNumber(d);
}

Money amountOf(const QVariant &v) {
    return Money::fromVariant(v);
}

// "##0.00" of a stored amount; an empty column counts 0.
QString fixed2(const QVariant &v) {
    return Format::fixed2(amountOf(v));
}

// A count or a ticket number typed into a box, as the save writes it: the regional reading taken to
// the nearest whole number (a half to the even neighbour), an empty box 0, anything else its
// leading number.
qint64 wholeNumber(const QString &text) {
    if (text.trimmed().isEmpty()) return 0;
    if (const auto n = Parse::number(text)) return roundToInteger(*n, Rounding::HalfEven);
    return roundToInteger(Parse::leadingNumber(text), Rounding::HalfEven);
}

Money amountText(const QString &text) {
    return Parse::amount(text).value_or(Money());
}

QDate dateOf(const QString &shortDate) {
    return QDate::fromString(shortDate, QStringLiteral("dd/MM/yyyy"));
}

bool isCountBox(TicketDesk::Ctl c) {
    using C = TicketDesk::Ctl;
    return c == C::Text17 || c == C::Text10 || c == C::Text4 || c == C::Text7;
}
}  // namespace

TicketDesk::TicketDesk(const Database &db) : db_(db) {}

TicketDesk::Ctl TicketDesk::takeFocus() {
    const Ctl c = focus_;
    focus_ = Ctl::None;
    return c;
}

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

TicketDesk::Mode TicketDesk::modeOf(const QString &word) {
    if (word == QLatin1String("COBRAR")) return Mode::Total;
    if (word == QLatin1String("PARCIAL")) return Mode::Parcial;
    if (word == QLatin1String("DEBITAR")) return Mode::Debitar;
    return Mode::None;
}

// ---- Load, list, day ----

void TicketDesk::Form_Load() {
    face_ = Face{};
    face_.frameEnabled = true;
    refreshAgents();
    const QDate start = saleDates().venda1.isValid() ? saleDates().venda1 : BusinessDay::forStamps(db_);
    day_ = QDate();
    setDay(start);
    idleFields();
    f_.Text5 = kZero;
    f_.Text9 = kZero;
    calcular_ = false;
    Text16_.clear();
    loadedKey_.reset();
    lines_.clear();
    linesComanda_.clear();
}

void TicketDesk::setDay(const QDate &day) {
    if (!day.isValid() || day == day_) return;
    day_ = day;
    saleDates().venda1 = day;
    query_ = {DeskListQuery::Kind::Day, day};
    refreshList();
}

void TicketDesk::Incompletos_Click(bool ticked) {
    incompletos_ = ticked;
    const auto total = DeskRows::personsTotal(db_);
    Label15_ = total ? QString::number(*total) : QString();
    query_ = {ticked ? DeskListQuery::Kind::Incomplete : DeskListQuery::Kind::All, {}};
    refreshList();
}

void TicketDesk::ticketStoredElsewhere(const QString &personsTotal) {
    refreshList();
    Label15_ = personsTotal;
}

void TicketDesk::refreshList() {
    list_ = DeskRows::list(db_, query_);
}

void TicketDesk::refreshAgents() {
    agents_ = DeskRows::partnerNames(db_);
    f_.Combo1 = agents_.isEmpty() ? QString() : agents_.first();
}

void TicketDesk::loadLines(const QString &comanda) {
    linesComanda_ = comanda;
    lines_ = DeskRows::lines(db_, comanda);
}

// The boxes of the idle desk: emptied, amounts at zero, nothing chosen, nothing enabled.
void TicketDesk::idleFields() {
    f_.Text1.clear();
    f_.Text2.clear();
    f_.Text3.clear();
    f_.Text17.clear();
    f_.Text4.clear();
    f_.Text10.clear();
    f_.coman.clear();
    f_.Text7.clear();
    f_.pou = kZero;
    f_.bor = kZero;
    f_.mode = Mode::None;
    f_.entrada_paga = false;
    face_.fieldsEnabled = false;
    face_.frameOpen = false;
    face_.listEnabled = true;
    face_.credi = face_.apaga = face_.Command1 = false;
    face_.cancelaShown = false;
    face_.inicia = true;
    face_.fecha = false;
}

// ---- Open step ----

void TicketDesk::inicia_Click() {
    open(inputBox(QStringLiteral("Comanda")));
}

void TicketDesk::open(const QString &answer) {
    f_.entrada_paga = false;
    if (answer.isEmpty()) return;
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
    if (!found && DeskRows::settledWithComanda(db_, c)) {
        msgBox(QStringLiteral("Esta comanda já esta fechada"));
        return;
    }
    if (found) {
        show(*found);
    } else {
        Text16_.clear();
        loadedKey_.reset();
        // No agent until one is chosen, and no commission left from the ticket before.
        f_.Combo1.clear();
        f_.Text14.clear();
    }

    face_.fieldsEnabled = true;
    if (!found || found->agente == QLatin1String("0")) f_.Text9 = kZero;
    f_.coman = QString::number(c);
    face_.credi = true;
    face_.frameEnabled = true;
    face_.frameOpen = true;
    calcular_ = true;
    focus(Ctl::Text2);
    face_.cancelaShown = true;
    face_.inicia = false;
    face_.fecha = true;
}

void TicketDesk::show(const DeskTicket &t) {
    setDay(dateOf(t.DataDoticket));
    f_.Text5 = Format::fixed2(amountOf(t.preco) + amountOf(t.back1));
    if (t.agente == QLatin1String("0")) {
        f_.Text17 = numberText(t.passageiros);
        f_.Text2 = t.nome;
        f_.Text4.clear();
        f_.Text10.clear();
        f_.Text6.clear();
        f_.Text1.clear();
        f_.Combo1.clear();
    } else {
        f_.Text1 = numberText(t.numerodoticket);
        f_.Text17 = numberText(t.passageiros);
        f_.Text4 = numberText(t.criancas);
        f_.Text2 = t.nome;
        f_.Text10 = numberText(t.meia);
        f_.Text7 = numberText(t.cortesia);
        f_.Text6 = t.pago;
        f_.Text9 = numberText(t.back2);
        f_.Combo1 = t.agente;
    }
    f_.coman = numberText(t.comanda);
    f_.pou = t.back1.isNull() ? kZero : fixed2(t.back1);
    f_.bor = fixed2(t.preco);
    // The stored amounts stay as stored: choosing the option here recomputes nothing.
    f_.mode = modeOf(f_.Text6);
    Text16_ = numberText(t.comanda);
    loadedKey_ = t.key;
    f_.entrada_paga = t.passagens == QLatin1String("pago");
}

// ---- Save step ----

QString TicketDesk::abLine(const QTime &time, const Fields &f) {
    return Format::shortTime(time) + LogToken::ticketSaved + f.coman + QLatin1Char(' ') + f.Text1 +
           QLatin1Char(' ') + f.Text2 + QLatin1Char(' ') + f.Combo1 + QLatin1Char('-') + f.Text17 +
           QLatin1Char('-') + f.Text4 + QLatin1Char('-') + f.Text10 + QLatin1Char('-') + f.Text7 +
           QLatin1Char(' ') + Format::signBlank(amountText(f.bor)) + QLatin1Char(' ') +
           Format::signBlank(amountText(f.pou));
}

QString TicketDesk::credLine(const QTime &time, const Fields &f) {
    return Format::shortTime(time) + LogToken::credit + f.coman + QLatin1Char(' ') + f.Text9;
}

void TicketDesk::fecha_Click() {
    if (Parse::leadingNumber(f_.Text3) < 1) {
        msgBox(QStringLiteral("Total de passageiros esta menor que 1."), MsgButtons::OK, MsgIcon::None,
               QString());
        focus(Ctl::Text17);
        return;
    }
    if (f_.Text1.isEmpty()) {
        msgBox(QStringLiteral("Numero deo ticket em branco."), MsgButtons::OK, MsgIcon::None, QString());
        focus(Ctl::Text1);
        return;
    }
    const qint64 comanda = f_.coman.toLongLong();
    if (!loadedKey_) {
        if (const auto dup = DeskRows::withTicketNumber(db_, Parse::leadingNumber(f_.Text1))) {
            if (hooks_.aviso)
                hooks_.aviso({numberText(dup->numerodoticket), dup->DataDoticket, dup->agente,
                              numberText(dup->preco)});
            f_.Text1.clear();
            focus(Ctl::Text1);
            return;
        }
        // A comanda carries one open ticket: one stored meanwhile (by a terminal) is not doubled.
        if (DeskRows::openWithComanda(db_, comanda)) {
            msgBox(QStringLiteral("A comanda %1 já tem um ticket aberto.").arg(comanda));
            return;
        }
    }

    DeskTicketValues v;
    v.numerodoticket = wholeNumber(f_.Text1);
    v.agente = f_.Combo1;
    v.day = day_;
    v.preco = amountText(f_.bor);
    v.passageiros = wholeNumber(f_.Text17);
    v.criancas = wholeNumber(f_.Text4);
    v.nome = f_.Text2;
    v.pago = modeWord(f_.mode);
    v.meia = wholeNumber(f_.Text10);
    v.cortesia = wholeNumber(f_.Text7);
    v.comanda = comanda;
    v.back1 = amountText(f_.pou);
    v.back2 = amountText(f_.Text9);
    v.entradaPaga = f_.entrada_paga;

    DeskRows::SaveResult result = DeskRows::SaveResult::Failed;
    {
        Transaction t(db_);
        if (t.isActive()) {
            result = DeskRows::save(db_, loadedKey_, v);
            if (result == DeskRows::SaveResult::Saved && !t.commit()) result = DeskRows::SaveResult::Failed;
        }
    }
    if (result == DeskRows::SaveResult::Gone) {
        msgBox(QStringLiteral("Este ticket foi apagado; nada foi gravado."));
        return;
    }
    if (result == DeskRows::SaveResult::Failed) {
        msgBox(QStringLiteral("Erro ao gravar o ticket; nada foi gravado."));
        return;
    }

    ServerState::rebuild(db_);  // the terminals' comanda lists
    const QTime now = Clock::time();
    OperatorLog::logimp(abLine(now, f_));
    if (!f_.Text9.isEmpty()) OperatorLog::logimp(credLine(now, f_));

    query_ = {DeskListQuery::Kind::DayByComanda, day_};
    refreshList();
    loadLines(linesComanda_);

    f_.Text5 = kZero;
    idleFields();
    face_.frameEnabled = false;
    Text16_.clear();
    loadedKey_.reset();
    calcular_ = false;
    focus(Ctl::Command4);
}

// ---- Selection, edit, cancel ----

void TicketDesk::select(int row) {
    if (row < 0 || row >= list_.size()) return;
    const DeskTicket t = list_.at(row);  // a copy: moving the day rebuilds the list
    if (t.cartao) {
        msgBox(QStringLiteral("Esta comanda já esta fechada"));
        return;
    }
    Text16_ = numberText(t.comanda);
    face_.credi = true;
    loadLines(Text16_);
    loadedKey_ = t.key;
    if (t.comandaNumber() != 0) {
        f_.Text1 = numberText(t.numerodoticket);
        f_.Combo1 = t.agente;
        Combo1_LostFocus();
        setDay(dateOf(t.DataDoticket));
        f_.Text5 = Format::fixed2(amountOf(t.preco) + amountOf(t.back1));
        f_.Text17 = numberText(t.passageiros);
        f_.Text3 = QString::number(t.persons());
        f_.Text4 = numberText(t.criancas);
        f_.Text2 = t.nome;
        f_.Text10 = numberText(t.meia);
        f_.Text7 = numberText(t.cortesia);
        f_.Text6 = t.pago;
        f_.Text9 = numberText(t.back2);
        f_.coman = numberText(t.comanda);
        f_.pou = t.back1.isNull() ? kZero : fixed2(t.back1);
        f_.entrada_paga = t.passagens == QLatin1String("pago");
        f_.bor = fixed2(t.preco);
        f_.mode = modeOf(f_.Text6);  // the stored amounts stay as stored
    } else {
        f_.Text2 = t.nome;
        setDay(dateOf(t.DataDoticket));
        f_.coman = numberText(t.comanda);
        f_.Text1.clear();
        f_.Combo1.clear();
        f_.Text5.clear();
        f_.Text3.clear();
        f_.Text17.clear();
        f_.Text4.clear();
        f_.Text10.clear();
        f_.Text7.clear();
    }
    Command1_Click();
    face_.Command1 = true;
    face_.cancelaShown = true;
    face_.fecha = false;
    face_.inicia = false;
}

void TicketDesk::Command1_Click() {
    face_.frameOpen = true;
    face_.frameEnabled = true;
    face_.fieldsEnabled = true;
    if (f_.Text1.isEmpty() || Parse::leadingNumber(f_.Text1) == 0) {
        f_.Text1.clear();
        f_.Text4.clear();
        f_.Text7.clear();
        f_.Text10.clear();
        f_.Combo1.clear();
    }
    face_.listEnabled = false;
    calcular_ = true;
    face_.fecha = true;
    loadLines(f_.coman);
    if (lines_.isEmpty()) face_.apaga = true;
    focus(Ctl::Text1);
}

void TicketDesk::cancela_Click() {
    refreshAgents();
    idleFields();
    f_.Text9 = kZero;
    f_.Text5 = kZero;
    calcular_ = false;
    loadedKey_.reset();
}

void TicketDesk::apaga_Click() {
    if (!face_.apaga) return;
    using O = TicketDeletion::Outcome;
    const O outcome = TicketDeletion::run(db_, TicketDeletion::Station::Desk, Text16_, hooks_.Senhaticket);
    if (outcome != O::Deleted && outcome != O::Cancelled) return;
    if (outcome == O::Deleted) {
        // The day list keeps its rows, without the removed ones.
        const qint64 comanda = Text16_.toLongLong();
        list_.removeIf([&](const DeskTicket &t) { return t.comandaNumber() == comanda && !t.cartao; });
        lines_.clear();
    }
    Text16_.clear();
    f_.Text9 = QStringLiteral("0,00");
    face_.frameEnabled = false;
    cancela_Click();
}

void TicketDesk::cancelTo(Ctl focusAfter) {
    cancela_Click();
    focus(focusAfter);
}

// ---- Fields ----

QString *TicketDesk::textOf(Ctl box) {
    switch (box) {
        case Ctl::Text1:
            return &f_.Text1;
        case Ctl::Text2:
            return &f_.Text2;
        case Ctl::Combo1:
            return &f_.Combo1;
        case Ctl::Text17:
            return &f_.Text17;
        case Ctl::Text10:
            return &f_.Text10;
        case Ctl::Text4:
            return &f_.Text4;
        case Ctl::Text7:
            return &f_.Text7;
        case Ctl::Text5:
            return &f_.Text5;
        case Ctl::bor:
            return &f_.bor;
        case Ctl::pou:
            return &f_.pou;
        default:
            return nullptr;
    }
}

void TicketDesk::type(Ctl box, const QString &text) {
    if (QString *t = textOf(box)) *t = text;
}

void TicketDesk::leave(Ctl box) {
    if (!face_.fieldsEnabled) return;  // the desk emptied the box itself
    if (box == Ctl::Text2 && f_.Text2.isEmpty()) f_.Text2 = QStringLiteral("Anônimo");
    if (isCountBox(box) && textOf(box)->isEmpty()) *textOf(box) = QStringLiteral("0");
}

bool TicketDesk::accepts(Ctl box, QChar c) {
    switch (box) {
        case Ctl::Text1:
        case Ctl::Text17:
        case Ctl::Text4:
        case Ctl::Text7:
        case Ctl::bor:
        case Ctl::pou:
            return c.isDigit() || c == QLatin1Char(',');
        case Ctl::Text10:
            return c.isDigit();
        default:
            return true;
    }
}

QChar TicketDesk::typed(Ctl box, QChar c) {
    return box == Ctl::Text2 || box == Ctl::Combo1 ? c.toUpper() : c;
}

QString TicketDesk::fare(const Fields &f, Money price, QString *total) {
    const double full = Parse::leadingNumber(f.Text17);
    const double half = Parse::leadingNumber(f.Text10);
    if (total)
        *total =
            Format::plainNumber(full + half + Parse::leadingNumber(f.Text7) + Parse::leadingNumber(f.Text4));
    const Money amount = price.times(full, Rounding::HalfEven) +
                         price.times(0.5, Rounding::HalfEven).times(half, Rounding::HalfEven);
    return Format::hash00(amount);
}

void TicketDesk::Text5_GotFocus() {
    if (!f_.Text17.isEmpty() && !f_.Text4.isEmpty() && !f_.Text10.isEmpty() && !f_.Text7.isEmpty())
        f_.Text5 = fare(f_, DeskRows::ticketPrice(db_), &f_.Text3);
    focus(Ctl::Option3);
}

void TicketDesk::selectMode(Mode mode) {
    f_.mode = mode;
    runModeRules(mode);
}

void TicketDesk::runModeRules(Mode mode) {
    // The whole fare, centavos included, and the agent's commission (empty counts 0).
    const Money v = amountText(f_.Text5);
    const double c = Parse::number(f_.Text14).value_or(0);
    const Money net = v - v.percent(c, Rounding::HalfEven);
    switch (mode) {
        case Mode::Total:
            if (f_.Text5.isEmpty() || !calcular_) return;
            f_.pou = kZero;
            f_.bor = f_.Text5;
            focus(Ctl::bor);
            return;
        case Mode::Parcial:
            if (!calcular_ && f_.pou == kZero) return;
            f_.pou = kZero;
            f_.bor = Format::hash00(net);
            focus(Ctl::bor);
            return;
        case Mode::Debitar:
            if (f_.Text5.isEmpty() || !calcular_) return;
            if (f_.Text14.isEmpty()) f_.Text14 = QStringLiteral("0");
            f_.pou = Format::hash00(net);
            f_.bor = kZero;
            focus(Ctl::pou);
            return;
        case Mode::None:
            return;
    }
}

void TicketDesk::Combo1_LostFocus() {
    const QString agent = f_.Combo1;
    if (agent.isEmpty() || agent == QLatin1String("0")) return;
    if (const auto commission = DeskRows::commissionOf(db_, agent)) {
        f_.Text14 = *commission;
        return;
    }
    msgBox(QStringLiteral("  Cliente nao encontrado. Cadastre primeiro o parceiro ! "), MsgButtons::OK,
           MsgIcon::None, QString());
    const auto partner = hooks_.cliente2 ? hooks_.cliente2(agent) : std::nullopt;
    if (partner && !partner->name.isEmpty()) {
        // The partner just registered is the ticket's agent.
        agents_ = DeskRows::partnerNames(db_);
        if (!agents_.contains(partner->name)) agents_.append(partner->name);
        f_.Combo1 = partner->name;
        f_.Text14 = partner->commission;
    } else {
        f_.Combo1.clear();
    }
    focus(Ctl::Combo1);
}

void TicketDesk::ticketNumberCheck() {
    if (!loadedKey_) {
        if (const auto dup = DeskRows::withTicketNumber(db_, Parse::leadingNumber(f_.Text1))) {
            if (hooks_.aviso)
                hooks_.aviso({numberText(dup->numerodoticket), dup->DataDoticket, dup->agente,
                              numberText(dup->preco)});
            inicia_Click();
            return;
        }
    }
    if (f_.Text1.isEmpty()) {
        msgBox(QStringLiteral(" Ticket não pode ser vazio ! "), MsgButtons::OK, MsgIcon::None, QString());
        focus(Ctl::Text1);
        return;
    }
    focus(Ctl::Combo1);
}

void TicketDesk::credi_Click() {
    const bool filled = f_.Text5 != QLatin1String(",00") && !f_.Text2.isEmpty() && !f_.Text7.isEmpty() &&
                        !f_.Text10.isEmpty() && !f_.Text4.isEmpty() && !f_.Text3.isEmpty() &&
                        !f_.Text1.isEmpty();
    if (!filled) {
        msgBox(QStringLiteral("Para incluir crédito, todos os campos devem ser preenchidos"));
        return;
    }
    if (const auto typed = hooks_.credit ? hooks_.credit(f_.Text9) : std::nullopt) {
        const auto amount = Parse::amount(*typed);
        f_.Text9 = amount ? Format::currency(*amount) : *typed;
        focus(Ctl::bor);
    }
    // A ticket with a credit is left by saving or cancelling it.
    face_.cancelaShown = true;
}

// ---- Keys ----

bool TicketDesk::key(Ctl control, Key k) {
    auto save = [this] {
        fecha_Click();
        return true;
    };
    auto cancel = [this](Ctl after) {
        cancelTo(after);
        return true;
    };
    switch (control) {
        case Ctl::Text2:
            if (k == Key::Enter) return focus(Ctl::Text1), true;
            if (k == Key::F3) return cancel(Ctl::Command4);
            return false;
        case Ctl::Text1:
            if (k == Key::Enter) return ticketNumberCheck(), true;
            if (k == Key::F3) return cancel(Ctl::Command4);
            return false;
        case Ctl::Combo1:
            if (k == Key::Enter && !f_.Combo1.isEmpty()) focus(Ctl::Text17);
            return k == Key::Enter;
        case Ctl::Text17:
            if (k == Key::Enter) return focus(Ctl::Text10), true;
            return k == Key::F5;  // bound to nothing that finishes; swallowed
        case Ctl::Text10:
            if (k == Key::Enter) return focus(Ctl::Text4), true;
            return false;
        case Ctl::Text4:
            if (k == Key::Enter) return focus(Ctl::Text7), true;
            if (k == Key::F3) return cancel(Ctl::data);
            return false;
        case Ctl::Text7:
            if (k == Key::Enter) return Text5_GotFocus(), true;
            return false;
        case Ctl::Option3:
            if (k == Key::T) return selectMode(Mode::Total), true;
            if (k == Key::P) return selectMode(Mode::Parcial), true;
            if (k == Key::D) return selectMode(Mode::Debitar), true;
            [[fallthrough]];
        case Ctl::Option5:
        case Ctl::Text5:
        case Ctl::entrada_paga:
            if (k == Key::F2) return save();
            if (k == Key::F3) return cancel(Ctl::Command4);
            return false;
        case Ctl::bor:
        case Ctl::pou:
            switch (k) {
                case Key::F2:
                    return save();
                case Key::F3:
                    cancela_Click();
                    Text16_.clear();
                    focus(Ctl::Command4);
                    return true;
                case Key::F5:
                    selectMode(Mode::Total);
                    f_.pou = kZero;
                    return true;
                case Key::F6:
                    selectMode(Mode::Parcial);
                    f_.pou = kZero;
                    return true;
                case Key::F7:
                    selectMode(Mode::Debitar);
                    f_.bor = kZero;
                    return true;
                case Key::Enter:
                    return true;  // dropped
                default:
                    return false;
            }
        case Ctl::Command4:
            if (k == Key::F1) return inicia_Click(), true;
            return k == Key::F3;  // only shown while idle: nothing to cancel
        case Ctl::data:
        case Ctl::DBGrid1:
            if (k != Key::F1) return false;
            inicia_Click();
            focus(Ctl::Text1);
            return true;
        default:
            return false;
    }
}
