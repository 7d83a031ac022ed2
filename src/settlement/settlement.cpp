/*
 * Keeps the settlement screen's state without its widgets: it loads an open comanda's ticket and
 * lines, splits loose items from the consumption that bears service, and fills the amount boxes.
 * Each box holds a shown text in boxes_ and, when the screen wrote it, the amount in kept_. set
 * writes both; setText clears the amount, so known reads the text again. The switch and head-count
 * handlers recompute cover, service or fee, then the total and balance. They do nothing while the
 * passage box is empty, which closed() relies on.
 */
#include "settlement/settlement.h"

#include "orders/linequantity.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"

namespace {
// Compared with comandaNumber(); a comanda text that is not a number reads as 0, so it bears the
// charges.
constexpr qint64 kWithoutCharges = 10000;  // comandas above it bear no service, cover, fee or credit
// More heads than any boat carries: such a text counts as no head count at all.
constexpr double kMostHeads = 1e6;

QString currency(Money m) {
    return Format::currency(m);
}

// The names of the boxes in the operator's words, for the refusals.
QString nameOf(Settlement::Box box, const QString &balanceCaption) {
    using B = Settlement::Box;
    switch (box) {
        case B::Consumption:
            return QStringLiteral("Consumo");
        case B::Service:
            return QStringLiteral("Comissão");
        case B::LooseItems:
            return QStringLiteral("Avulsos");
        case B::Passage:
            return QStringLiteral("Passagem");
        case B::Cover:
            return QStringLiteral("Couvert");
        case B::TouristFee:
            return QStringLiteral("Sustentab.");
        case B::Total:
            return QStringLiteral("Total");
        case B::Credit:
            return QStringLiteral("Crédito");
        case B::Balance:
            break;
    }
    return balanceCaption.trimmed();
}
}  // namespace

const QString Settlement::kZero = QStringLiteral("R$ 0,00");

Settlement::Settlement() : caption_(QStringLiteral("   Receber")) {
    boxes_.fill(kZero);
}

// The loose-item products are read first because load() uses them to set lines apart. Clearing
// kept_ makes every box count its "R$ 0,00" text again.
void Settlement::activate(const Database &db, const QDate &today) {
    looseProducts_ = SettlementRows::looseItemProducts(db);
    refreshLists(db, today);
    headCount_ = QStringLiteral("0");
    gridLines_.clear();
    boxes_.fill(kZero);
    kept_.fill(std::nullopt);
    panel_ = Panel::Initial;
    passagePaid_ = false;
    loaded_.reset();
}

void Settlement::refreshLists(const Database &db, const QDate &today) {
    open_ = SettlementRows::dayTickets(db, today, false);
    closed_ = SettlementRows::dayTickets(db, today, true);
    current_ = open_.isEmpty() ? -1 : 0;
}

void Settlement::setCurrentRow(int row) {
    if (row >= 0 && row < open_.size()) current_ = row;
}

void Settlement::moveDown() {
    if (current_ + 1 < open_.size()) ++current_;
}

void Settlement::moveUp() {
    if (current_ > 0) --current_;
}

bool Settlement::searchKeyAccepted(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QChar(8);
}

// The current row moves to the match even when its load then fails; an empty text, no match or a
// failed load all end in the same message.
bool Settlement::search(const Database &db, const QString &typed) {
    // Compared as text: "015" is not comanda 15.
    for (int row = 0; !typed.isEmpty() && row < open_.size(); ++row) {
        if (open_.at(row).comandaText() != typed) continue;
        current_ = row;
        if (load(db, open_.at(row).key)) return true;
        break;
    }
    msgBox(QStringLiteral("Comanda Inexistente"), MsgButtons::OK, MsgIcon::None, QString());
    return false;
}

bool Settlement::load(const Database &db, qint64 key) {
    const std::optional<SettlementTicket> ticket = SettlementRows::ticket(db, key);
    // A ticket with cartao set is refused like a missing one, before anything on the screen
    // changes.
    if (!ticket || ticket->cartao) return false;
    const SettlementTicket &t = *ticket;
    loaded_ = Loaded{t, SettlementRows::commission(db, t.agente), {}};

    // Zeroed first so the handlers below see a non-empty passage box and run, and no amount of the
    // previous comanda reaches a total.
    for (Box b : {Box::Consumption, Box::Service, Box::Cover, Box::Balance, Box::Total, Box::Passage,
                  Box::Credit, Box::TouristFee})
        set(b, Money());
    // Set before comandaNumber() is read below.
    comanda_ = t.comandaText();

    if (comandaNumber() > kWithoutCharges) {
        setService(false);
        setCover(false);
        setTouristFee(false);
        setHeadCountText(QStringLiteral("0"));
        // setService(false) runs no handler when the switch is already off, so the service box is
        // zeroed here directly.
        setText(Box::Service, QStringLiteral("R$0,00"));
    } else {
        // Run directly because the head-count text may not change, which would run no handler.
        headCountChanged();
        setService(settings_.service);
        if (settings_.touristFee) {
            setTouristFee(true);
            // Run again because setTouristFee(true) runs nothing when the switch was already on;
            // the fee must come from this ticket's passengers.
            touristFeeClicked();
        } else {
            setTouristFee(false);
        }
        set(Box::Credit, t.back2);
        setCover(settings_.cover);
        setHeadCountText(QStringLiteral("0"));
        // The head count grows kind by kind, and each change runs headCountChanged. With adults
        // and half-fare charged, 3 passengers and 2 "meia" give "3" then "5", so the cover is 5 ×
        // coverPrice. A kind with 0 leaves the text as it was and runs nothing.
        if (settings_.cover) {
            const PassengerKinds &paying = kinds_.cover;
            for (auto [pays, n] :
                 {std::pair{paying.adulto, t.passageiros}, std::pair{paying.meia, t.meia},
                  std::pair{paying.free, t.criancas}, std::pair{paying.cortesia, t.cortesia}})
                if (pays) setHeadCountText(QString::number(heads() + n));
        }
    }

    set(Box::Passage, t.preco);
    // A paid passage is later taken off what is to be received, not off the total.
    passagePaid_ = t.passagens == QLatin1String("pago");

    // Loose items apart; a line without a value counts 0 and is stored so.
    QList<ConsumptionLine> lines = SettlementRows::lines(db, t);
    QList<Money> withService;
    QList<Money> loose;
    QList<qint64> withoutValue;
    for (ConsumptionLine &line : lines) {
        if (looseProducts_.contains(line.produto)) {
            loose.append(line.valor.value_or(Money()));
            continue;
        }
        if (!line.valor) {
            withoutValue.append(line.key);
            line.valor = Money();
        }
        withService.append(*line.valor);
    }
    // Such a line counts 0 here whether or not the 0 could be stored; nothing is reported.
    static_cast<void>(SettlementRows::storeZeroValues(db, withoutValue));
    loaded_->lines = lines;
    gridLines_ = lines;

    // A sum past what an amount holds (lines stored before their bound) shows as such.
    set(Box::Consumption, LineQuantity::sum(withService));
    set(Box::LooseItems, LineQuantity::sum(loose));
    // Computed again here because the handlers above ran while the consumption was still 0.
    if (service_) set(Box::Service, serviceCharge());
    recompute();

    panel_ = Panel::Loaded;
    groups_ = ProductGroups::of(lines, looseProducts_);
    return true;
}

// The tourist-fee box keeps its amount, and the passage box gets "R$ 0,00" again after closed()
// emptied it.
void Settlement::idle() {
    for (Box b : {Box::Consumption, Box::LooseItems, Box::Service, Box::Cover, Box::Total, Box::Balance,
                  Box::Passage, Box::Credit})
        set(b, Money());
    panel_ = Panel::Idle;
    groups_ = {};
    loaded_.reset();
}

void Settlement::closed(const Database &db, const QDate &today) {
    refreshLists(db, today);
    // With the passage box empty the switches' handlers change no amount.
    setText(Box::Passage, QString());
    setText(Box::Consumption, QString());
    setService(false);
    setCover(false);
    idle();
}

bool Settlement::reload(const Database &db) {
    // Read before load(), which replaces loaded_ on success; a failed load leaves loaded_ for
    // idle() to clear.
    const qint64 key = loaded_ ? loaded_->ticket.key : 0;
    if (loaded_ && load(db, key)) return true;
    idle();
    return false;
}

void Settlement::setService(bool on) {
    if (service_ == on) return;
    service_ = on;
    serviceClicked();
}

void Settlement::setCover(bool on) {
    if (cover_ == on) return;
    cover_ = on;
    coverClicked();
}

void Settlement::setTouristFee(bool on) {
    if (fee_ == on) return;
    fee_ = on;
    touristFeeClicked();
}

void Settlement::typeHeadCount(const QString &text) {
    setHeadCountText(text);
}

// Unlike typing, a pick runs its handler even when the text is unchanged.
void Settlement::pickHeadCount(const QString &text) {
    headCount_ = text;
    headCountPicked();
}

void Settlement::setHeadCountText(const QString &text) {
    if (headCount_ == text) return;
    headCount_ = text;
    headCountChanged();
}

// An empty text counts 0. A text that is no amount puts back the box's previous amount in the
// currency form. When that amount cannot be had either, the box keeps its previous text. In every
// case the total and balance follow.
void Settlement::editAmount(Box b, const QString &typed) {
    if (typed.trimmed().isEmpty())
        set(b, Money());
    else if (const std::optional<Money> m = Parse::amount(typed))
        set(b, *m);
    else if (const std::optional<Money> was = known(b))  // a text that is no amount leaves the box as it was
        set(b, *was);
    showTotalAndBalance();
}

// The amount kept is rounded to the cent, half away from zero: 12,345 is kept as 12,35.
void Settlement::set(Box b, const std::optional<Money> &m) {
    // A result held at the limit is no amount either: it shows as beyond, and nothing closes with it.
    if (!m || m->atLimit()) {
        setText(b, LineQuantity::shownBeyond());
        return;
    }
    boxes_[index(b)] = currency(*m);
    kept_[index(b)] = m->rounded(2, Rounding::HalfAwayFromZero);
}

void Settlement::setText(Box b, const QString &text) {
    boxes_[index(b)] = text;
    kept_[index(b)].reset();
}

// A text that is no amount gives none, so callers can refuse rather than count 0.
std::optional<Money> Settlement::known(Box b) const {
    if (kept_[index(b)]) return kept_[index(b)];
    if (text(b).trimmed().isEmpty()) return Money();
    const std::optional<Money> m = Parse::amount(text(b));
    if (!m) return std::nullopt;
    return m->rounded(2, Rounding::HalfAwayFromZero);
}

Money Settlement::amount(Box b) const {
    return known(b).value_or(Money());
}

// A consumption of 123,45 gives 12,345, which the box keeps as 12,35.
std::optional<Money> Settlement::serviceCharge() const {
    const std::optional<Money> consumption = known(Box::Consumption);
    if (!consumption) return std::nullopt;
    return consumption->times(0.1, Rounding::HalfAwayFromZero);
}

// Boxes are checked in enum order, so a bad consumption is named before a bad balance.
std::optional<Settlement::Box> Settlement::amountBeyond() const {
    for (int b = 0; b < kBoxes; ++b) {
        const std::optional<Money> m = known(static_cast<Box>(b));
        if (!m || m->abs() > LineQuantity::kAmountMax) return static_cast<Box>(b);
    }
    return std::nullopt;
}

QString Settlement::beyondText(Box b) const {
    return LineQuantity::amountBeyond(nameOf(b, caption_));
}

QString Settlement::closeRefusal() const {
    const std::optional<Box> b = amountBeyond();
    return b ? beyondText(*b) + QStringLiteral(". A comanda não foi fechada; nada foi gravado.") : QString();
}

QString Settlement::largestAmountText() {
    return currency(LineQuantity::kAmountMax);
}

QString Settlement::receiptRefusal() const {
    const std::optional<Box> b = amountBeyond();
    return b ? beyondText(*b) + QStringLiteral(". O recibo da comanda %1 não foi impresso.").arg(comanda_)
             : QString();
}

// Only a whole number from 0 to kMostHeads counts: "2.5", "-1" and "abc" all give 0 heads.
qint64 Settlement::heads() const {
    const std::optional<double> n = Parse::number(headCount_);
    if (!n || *n < 0 || *n > kMostHeads || *n != static_cast<double>(static_cast<qint64>(*n))) return 0;
    return static_cast<qint64>(*n);
}

qint64 Settlement::comandaNumber() const {
    return comanda_.toLongLong();
}

// Like coverClicked and headCountPicked, this does nothing while the passage box is empty.
void Settlement::serviceClicked() {
    if (text(Box::Passage).isEmpty()) return;
    set(Box::Service, service_ ? serviceCharge() : Money());
    recompute();
}

void Settlement::coverClicked() {
    if (text(Box::Passage).isEmpty()) return;
    set(Box::Cover, cover_ ? settings_.coverPrice * heads() : Money());
    recompute();
}

void Settlement::headCountChanged() {
    // The switch is not consulted: a head count typed while "Couvert" is off still charges.
    const qint64 n = heads();
    set(Box::Cover, n == 0 || comandaNumber() > kWithoutCharges ? Money() : settings_.coverPrice * n);
    recompute();
}

void Settlement::headCountPicked() {
    if (text(Box::Passage).isEmpty()) return;
    const qint64 n = heads();
    set(Box::Cover, n == 0 ? Money() : settings_.coverPrice * n);
    recompute();
}

// Example: a fee of 5, adults and half-fare charged, 2 passengers and 1 "meia" gives 15. With the
// once-per-comanda setting it gives 5. Unticked, the text " R$ 0,00" keeps no amount and counts 0
// when read.
void Settlement::touristFeeClicked() {
    if (fee_) {
        const SettlementTicket t = loaded_ ? loaded_->ticket : SettlementTicket();
        const PassengerKinds &paying = kinds_.touristFee;
        Money sum;
        for (auto [pays, n] : {std::pair{paying.adulto, t.passageiros}, std::pair{paying.meia, t.meia},
                               std::pair{paying.free, t.criancas}, std::pair{paying.cortesia, t.cortesia}})
            if (pays) sum += settings_.feePerPerson * n;
        // "Cobrado Por Voucher": once per comanda, whatever the passengers.
        if (kinds_.feeOncePerComanda) sum = settings_.feePerPerson;
        set(Box::TouristFee, sum);
    } else {
        setText(Box::TouristFee, QStringLiteral(" R$ 0,00"));
    }
    recompute();
}

// After the total, the listed boxes are rewritten from what they count, so a typed "12,5" shows in
// the currency form. A box that cannot be read keeps its text.
void Settlement::recompute() {
    // An unticked service counts nothing, so the total never holds a service the box does not show.
    if (!service_) set(Box::Service, Money());
    showTotalAndBalance();
    for (Box b : {Box::Passage, Box::Consumption, Box::LooseItems, Box::Cover, Box::Service})
        if (const std::optional<Money> m = known(b)) set(b, *m);
}

// Example: passage 50, loose 0, consumption 100, service 10, cover 20 and fee 0 give a total of
// 180. A credit of 30 leaves 150 "a Receber", or 100 with the passage paid. A credit of 200 gives
// 20 "a Pagar".
void Settlement::showTotalAndBalance() {
    // Every amount as it stands; one that cannot be had leaves the total and balance unknown too.
    QList<Money> parts;
    for (Box b : {Box::Passage, Box::LooseItems, Box::Consumption, Box::Service, Box::Cover, Box::TouristFee})
        if (const std::optional<Money> m = known(b)) parts.append(*m);
    const std::optional<Money> credit = known(Box::Credit);
    const std::optional<Money> total =
        parts.size() == 6 && credit ? LineQuantity::sum(parts) : std::optional<Money>();
    const std::optional<Money> balance = total ? LineQuantity::sum({*total, -*credit}) : std::nullopt;
    set(Box::Total, total);
    // A total that cannot be had also leaves the caption as the last balance set it.
    if (!balance) {
        setText(Box::Balance, LineQuantity::shownBeyond());
    } else if (*balance >= Money()) {
        caption_ = QStringLiteral("Total a Receber ");
        set(Box::Balance, *balance);
        // Paid at the entrance: the passage stays in the total but is not received again.
        if (passagePaid_) set(Box::Balance, amount(Box::Balance) - amount(Box::Passage));
    } else {
        // More credit than comanda: the difference is paid back, the passage is not taken off.
        caption_ = QStringLiteral("Total a Pagar ");
        set(Box::Balance, -*balance);
    }
}
