#include "settlement/payment.h"

#include "data/businessday.h"
#include "daylog/operatorlog.h"
#include "orders/linequantity.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"

namespace {
Money amountOf(const QString &text) {
    return Parse::amount(text).value_or(Money()).rounded(2, Rounding::HalfAwayFromZero);
}
}  // namespace

const QString Payment::kZero = QStringLiteral("R$ 0,00");

QString Payment::caption(Box box) {
    switch (box) {
        case Box::Cash:
            return QStringLiteral("DINHEIRO");
        case Box::Debit:
            return QStringLiteral("DÉBITO");
        case Box::CreditCard:
            return QStringLiteral("CRÉDITO");
        case Box::Pix:
            return QStringLiteral("PIX");
        case Box::Voucher:
            break;
    }
    return QStringLiteral("VALE");
}

QString Payment::widestAmountText() {
    return Format::currency(-LineQuantity::kAmountMax);
}

Payment::HandOver Payment::HandOver::from(const Settlement &screen) {
    using B = Settlement::Box;
    const Settlement::Loaded &loaded = *screen.loaded();
    HandOver h;
    h.amount = screen.amount(B::Passage) + screen.amount(B::Consumption) + screen.amount(B::LooseItems) +
               screen.amount(B::Service) + screen.amount(B::TouristFee) + screen.amount(B::Cover);
    h.credit = screen.amount(B::Credit);
    h.creditText = screen.text(B::Credit);
    h.passagePaid = screen.passagePaid();
    h.comanda = {loaded.ticket,
                 loaded.commission,
                 loaded.lines,
                 screen.comanda(),
                 // The total from the boxes as they stand, never a total box left from before an edit.
                 {screen.amount(B::Passage), screen.amount(B::Consumption), screen.amount(B::Service),
                  screen.amount(B::Cover), h.amount, screen.amount(B::TouristFee), screen.amount(B::Credit)}};
    return h;
}

void Payment::activate(const HandOver &handOver) {
    comanda_ = handOver.comanda;
    boxes_.fill(QString());
    creditText_ = handOver.creditText;
    const Money d = handOver.amount - handOver.credit;
    refund_ = d < Money();
    // More credit than comanda: the difference is paid back, shown as a positive amount.
    toSettle_ = (refund_ ? -d : d).rounded(2, Rounding::HalfAwayFromZero);
    amountText_ = Format::currency(toSettle_);
    caption_ = refund_ ? QStringLiteral("Reembousar") : QStringLiteral("Receber");
    if (refund_) creditText_ = Format::currency(handOver.credit);
    reminder_ = handOver.passagePaid;
    result_ = QStringLiteral("nao");
    diff_ = amountText_;
    received_ = kZero;
    diffCaption_ = QStringLiteral("FALTAM");
    blue_ = true;
}

bool Payment::keyAccepted(QChar c) {
    return QStringLiteral("1234567890,").contains(c) || c == QChar(8) || c == QChar(13) || isFillKey(c);
}

bool Payment::isFillKey(QChar c) {
    return c == QLatin1Char('*') || c == QChar(231);
}

void Payment::type(Box box, const QString &text) {
    if (boxes_[index(box)] != text) typedLast_ = box;
    boxes_[index(box)] = text;
}

QString Payment::ownRefusal(Box box) const {
    // Counted to the cent, as value() counts it.
    return LineQuantity::typedRefusal(text(box), LineQuantity::kAmountMax, caption(box),
                                      LineQuantity::amountBeyond, 2);
}

bool Payment::receivedBeyond() const {
    const std::optional<Money> r = received();
    return !r || *r > LineQuantity::kAmountMax;
}

QString Payment::refusal(Box box) const {
    if (QString why = ownRefusal(box); !why.isEmpty()) return why;
    for (int b = 0; b < kBoxes; ++b)
        if (!ownRefusal(static_cast<Box>(b)).isEmpty()) return QString();  // that box is told, not this one
    if (receivedBeyond())
        return QStringLiteral("Total recebido fora do limite (no máximo %1)")
            .arg(Format::currency(LineQuantity::kAmountMax));
    return QString();
}

std::optional<Payment::Box> Payment::refused() const {
    for (int b = 0; b < kBoxes; ++b)
        if (!ownRefusal(static_cast<Box>(b)).isEmpty()) return static_cast<Box>(b);
    if (receivedBeyond()) return typedLast_;
    return std::nullopt;
}

bool Payment::checked(Box box) const {
    const QString why = refusal(box);
    if (why.isEmpty()) return true;
    msgBox(why, MsgButtons::OK, MsgIcon::Exclamation, QString());
    return false;
}

Money Payment::value(Box box) const {
    return amountOf(text(box));
}

std::optional<Money> Payment::received() const {
    QList<Money> values;
    for (int b = 0; b < kBoxes; ++b) values.append(value(static_cast<Box>(b)));
    return LineQuantity::sum(values);
}

bool Payment::recompute() {
    // A refused text is neither counted nor shown as another amount.
    if (refused()) return false;
    for (int b = 0; b < kBoxes; ++b)
        if (value(static_cast<Box>(b)).isZero()) boxes_[b] = kZero;
    const Money r = *received();
    const Money diff = r - toSettle_;
    // What is shown as received never exceeds what is to settle.
    received_ = diff <= Money() ? Format::currency(r) : amountText_;
    diffCaption_ = diff >= Money() ? QStringLiteral("TROCO") : QStringLiteral("FALTAM");
    blue_ = diff >= Money();
    diff_ = Format::currency(diff);
    return received_ == amountText_;
}

Payment::Box Payment::next(Box box) const {
    switch (box) {
        case Box::Cash:
            // A refund is never paid back by debit card: its box is off.
            return refund_ ? Box::CreditCard : Box::Debit;
        case Box::Debit:
            return Box::CreditCard;
        case Box::CreditCard:
            return Box::Pix;
        case Box::Pix:
            return Box::Voucher;
        case Box::Voucher:
            break;
    }
    return Box::Cash;
}

bool Payment::fill(Box box) {
    // What the box held is replaced, so it counts for nothing here, whatever it was.
    const QString held = boxes_[index(box)];
    boxes_[index(box)].clear();
    if (refused()) {
        boxes_[index(box)] = held;  // another box's refusal is told there: nothing changes
        return false;
    }
    recompute();
    const Money need = toSettle_ - *received();
    boxes_[index(box)] = need > Money() ? Format::plainNumber(need) : kZero;
    typedLast_ = box;
    return recompute();
}

bool Payment::leave(Box box) {
    if (!ownRefusal(box).isEmpty()) return false;
    QString &t = boxes_[index(box)];
    if (!t.isEmpty()) t = Format::currency(value(box));
    return recompute();
}

bool Payment::shortPaymentAccepted() {
    return msgBox(QStringLiteral("Valor recebido é menor do que o valor da comanda, continuar"),
                  MsgButtons::YesNo, MsgIcon::None, QString()) == MsgResult::Yes;
}

Payment::Outcome Payment::grava(const Database &db) {
    if (const std::optional<Box> b = refused()) {
        msgBox(refusal(*b), MsgButtons::OK, MsgIcon::Exclamation, QString());
        return Outcome::Open;
    }
    if (!recompute() && !shortPaymentAccepted()) return Outcome::Open;

    // The change always comes off the cash, whichever boxes made up the excess.
    Money cash = value(Box::Cash);
    const Money excess = *received() - toSettle_;  // the change shown
    if (excess > Money()) {
        const QString answer =
            inputBox(QStringLiteral("Valor do Troco ;"), QStringLiteral("Confirmação de Troco"), diff_);
        if (answer.trimmed().isEmpty()) return Outcome::Open;  // cancelled: nothing is written
        const std::optional<Money> typed = Parse::amount(answer);
        if (!typed || typed->isNegative()) {
            msgBox(QStringLiteral("Valor do troco inválido; nada foi gravado."), MsgButtons::OK,
                   MsgIcon::Exclamation, QString());
            return Outcome::Open;
        }
        const Money change = typed->rounded(2, Rounding::HalfAwayFromZero);
        if (change > excess) {
            // More change than was paid over: never more than the cash there is to give it from,
            // and what is left short of the comanda is asked about as any short payment.
            if (change > cash) {
                msgBox(QStringLiteral("Troco maior do que o dinheiro recebido; nada foi gravado."),
                       MsgButtons::OK, MsgIcon::Exclamation, QString());
                return Outcome::Open;
            }
            if (!refund_ && !shortPaymentAccepted()) return Outcome::Open;
        }
        cash -= change;
    }
    CaixaPayment payment{cash, value(Box::Debit), value(Box::CreditCard), value(Box::Pix),
                         value(Box::Voucher)};
    if (refund_) {
        // Money paid back is money out, whatever way it is paid.
        for (Money *m : {&payment.dinheiro, &payment.cartao, &payment.cedito, &payment.pix, &payment.vale})
            *m = -*m;
    }

    switch (
        CloseCommit::run(db, comanda_, payment, SettlementRows::deskDay(db), BusinessDay::forStamps(db))) {
        case CloseResult::Closed:
            // Filed only once the close is written: the log never shows a payment that is not.
            OperatorLog::logimp(CloseCommit::logLine(Clock::time(), comanda_.comanda, comanda_.figures.total,
                                                     payment.dinheiro, payment.cartao));
            result_ = QStringLiteral("sim");
            return Outcome::Recorded;
        case CloseResult::LinesChanged:
            msgBox(QStringLiteral(
                       "A comanda recebeu ou perdeu lançamentos depois de carregada. Nada foi gravado: "
                       "confira os valores e feche a comanda de novo."),
                   MsgButtons::OK, MsgIcon::Exclamation, QString());
            return Outcome::LinesChanged;
        case CloseResult::Refused:
            msgBox(QStringLiteral("Valores do pagamento fora do limite; nada foi gravado."), MsgButtons::OK,
                   MsgIcon::Exclamation, QString());
            return Outcome::Open;
        case CloseResult::Failed:
            break;
    }
    msgBox(
        QStringLiteral("Não foi possível gravar o fechamento da comanda. Nada foi gravado; tente de novo."),
        MsgButtons::OK, MsgIcon::Critical, QString());
    return Outcome::Open;
}
