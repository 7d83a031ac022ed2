#include "settlement/settlement.h"

#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"

namespace {
constexpr qint64 kWithoutCharges = 10000;  // comandas above it bear no service, cover, fee or credit
// More heads than any boat carries: such a text counts as no head count at all.
constexpr double kMostHeads = 1e6;

QString currency(Money m) {
    return Format::currency(m);
}
}  // namespace

const QString Settlement::kZero = QStringLiteral("R$ 0,00");

Settlement::Settlement() : caption_(QStringLiteral("   Receber")) {
    boxes_.fill(kZero);
}

void Settlement::activate(const Database &db, const QDate &today) {
    looseProducts_ = SettlementRows::looseItemProducts(db);
    refreshLists(db, today);
    headCount_ = QStringLiteral("0");
    gridLines_.clear();
    boxes_.fill(kZero);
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
    if (!ticket || ticket->cartao) return false;
    const SettlementTicket &t = *ticket;
    loaded_ = Loaded{t, SettlementRows::commission(db, t.agente), {}};

    for (Box b : {Box::Consumption, Box::Service, Box::Cover, Box::Balance, Box::Total, Box::Passage,
                  Box::Credit, Box::TouristFee})
        box(b) = kZero;
    comanda_ = t.comandaText();

    if (comandaNumber() > kWithoutCharges) {
        setService(false);
        setCover(false);
        setTouristFee(false);
        setHeadCountText(QStringLiteral("0"));
        box(Box::Service) = QStringLiteral("R$0,00");
    } else {
        headCountChanged();
        setService(settings_.service);
        if (settings_.touristFee) {
            setTouristFee(true);
            touristFeeClicked();
        } else {
            setTouristFee(false);
        }
        box(Box::Credit) = currency(t.back2);
        setCover(settings_.cover);
        setHeadCountText(QStringLiteral("0"));
        if (settings_.cover) {
            const PassengerKinds &paying = kinds_.cover;
            for (auto [pays, n] :
                 {std::pair{paying.adulto, t.passageiros}, std::pair{paying.meia, t.meia},
                  std::pair{paying.free, t.criancas}, std::pair{paying.cortesia, t.cortesia}})
                if (pays) setHeadCountText(QString::number(heads() + n));
        }
    }

    box(Box::Passage) = currency(t.preco);
    passagePaid_ = t.passagens == QLatin1String("pago");

    // Loose items apart; a line without a value counts 0 and is stored so.
    QList<ConsumptionLine> lines = SettlementRows::lines(db, t);
    Money withService;
    Money loose;
    QList<qint64> withoutValue;
    for (ConsumptionLine &line : lines) {
        if (looseProducts_.contains(line.produto)) {
            loose += line.valor.value_or(Money());
            continue;
        }
        if (!line.valor) {
            withoutValue.append(line.key);
            line.valor = Money();
        }
        withService += *line.valor;
    }
    // Such a line counts 0 here whether or not the 0 could be stored; nothing is reported.
    static_cast<void>(SettlementRows::storeZeroValues(db, withoutValue));
    loaded_->lines = lines;
    gridLines_ = lines;

    box(Box::Consumption) = currency(withService);
    box(Box::LooseItems) = currency(loose);
    if (service_)
        box(Box::Service) = currency(amount(Box::Consumption).times(0.1, Rounding::HalfAwayFromZero));
    recompute();

    panel_ = Panel::Loaded;
    groups_ = ProductGroups::of(lines, looseProducts_);
    return true;
}

void Settlement::idle() {
    for (Box b : {Box::Consumption, Box::LooseItems, Box::Service, Box::Cover, Box::Total, Box::Balance,
                  Box::Passage, Box::Credit})
        box(b) = kZero;
    panel_ = Panel::Idle;
    groups_ = {};
    loaded_.reset();
}

void Settlement::closed(const Database &db, const QDate &today) {
    refreshLists(db, today);
    // With the passage box empty the switches' handlers change no amount.
    box(Box::Passage).clear();
    box(Box::Consumption).clear();
    setService(false);
    setCover(false);
    idle();
}

bool Settlement::reload(const Database &db) {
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

void Settlement::pickHeadCount(const QString &text) {
    headCount_ = text;
    headCountPicked();
}

void Settlement::setHeadCountText(const QString &text) {
    if (headCount_ == text) return;
    headCount_ = text;
    headCountChanged();
}

bool Settlement::readable(const QString &typed) {
    return typed.trimmed().isEmpty() || Parse::amount(typed).has_value();
}

void Settlement::editAmount(Box b, const QString &typed) {
    // A text that is no amount leaves the box as it was.
    if (readable(typed)) box(b) = typed;
    box(b) = currency(amount(b));
    showTotalAndBalance();
}

Money Settlement::amount(Box b) const {
    return Parse::amount(text(b)).value_or(Money()).rounded(2, Rounding::HalfAwayFromZero);
}

qint64 Settlement::heads() const {
    const std::optional<double> n = Parse::number(headCount_);
    if (!n || *n < 0 || *n > kMostHeads || *n != static_cast<double>(static_cast<qint64>(*n))) return 0;
    return static_cast<qint64>(*n);
}

qint64 Settlement::comandaNumber() const {
    return comanda_.toLongLong();
}

void Settlement::serviceClicked() {
    if (text(Box::Passage).isEmpty()) return;
    box(Box::Service) =
        service_ ? currency(amount(Box::Consumption).times(0.1, Rounding::HalfAwayFromZero)) : kZero;
    recompute();
}

void Settlement::coverClicked() {
    if (text(Box::Passage).isEmpty()) return;
    box(Box::Cover) = cover_ ? currency(settings_.coverPrice * heads()) : kZero;
    recompute();
}

void Settlement::headCountChanged() {
    // The switch is not consulted: a head count typed while "Couvert" is off still charges.
    const qint64 n = heads();
    box(Box::Cover) =
        n == 0 || comandaNumber() > kWithoutCharges ? kZero : currency(settings_.coverPrice * n);
    recompute();
}

void Settlement::headCountPicked() {
    if (text(Box::Passage).isEmpty()) return;
    const qint64 n = heads();
    box(Box::Cover) = n == 0 ? kZero : currency(settings_.coverPrice * n);
    recompute();
}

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
        box(Box::TouristFee) = currency(sum);
    } else {
        box(Box::TouristFee) = QStringLiteral(" R$ 0,00");
    }
    recompute();
}

void Settlement::recompute() {
    // An unticked service counts nothing, so the total never holds a service the box does not show.
    if (!service_) box(Box::Service) = kZero;
    showTotalAndBalance();
    for (Box b : {Box::Passage, Box::Consumption, Box::LooseItems, Box::Cover, Box::Service})
        box(b) = currency(amount(b));
}

void Settlement::showTotalAndBalance() {
    const Money total = amount(Box::Passage) + amount(Box::LooseItems) + amount(Box::Consumption) +
                        amount(Box::Service) + amount(Box::Cover) + amount(Box::TouristFee);
    const Money balance = total - amount(Box::Credit);
    box(Box::Total) = currency(total);
    if (balance >= Money()) {
        caption_ = QStringLiteral("Total a Receber ");
        box(Box::Balance) = currency(balance);
        // Paid at the entrance: the passage stays in the total but is not received again.
        if (passagePaid_) box(Box::Balance) = currency(amount(Box::Balance) - amount(Box::Passage));
    } else {
        // More credit than comanda: the difference is paid back, the passage is not taken off.
        caption_ = QStringLiteral("Total a Pagar ");
        box(Box::Balance) = currency(-balance);
    }
}
