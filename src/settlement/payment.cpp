#include "settlement/payment.h"

#include "data/businessday.h"
#include "daylog/operatorlog.h"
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
    boxes_[index(box)] = text;
}

Money Payment::value(Box box) const {
    return amountOf(text(box));
}

Money Payment::received() const {
    Money sum;
    for (int b = 0; b < kBoxes; ++b) sum += value(static_cast<Box>(b));
    return sum;
}

bool Payment::recompute() {
    // An empty box, or one that reads as no amount, shows zero.
    for (int b = 0; b < kBoxes; ++b)
        if (value(static_cast<Box>(b)).isZero()) boxes_[b] = kZero;
    const QString r = Format::currency(received());
    const Money diff = amountOf(r) - toSettle_;
    // What is shown as received never exceeds what is to settle.
    received_ = diff <= Money() ? r : amountText_;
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
    recompute();
    const Money need = toSettle_ - (received() - value(box));
    boxes_[index(box)] = need > Money() ? Format::plainNumber(need) : kZero;
    return recompute();
}

bool Payment::leave(Box box) {
    QString &t = boxes_[index(box)];
    if (!t.isEmpty()) t = Format::currency(value(box));
    return recompute();
}

Payment::Outcome Payment::grava(const Database &db) {
    if (!recompute() && msgBox(QStringLiteral("Valor recebido é menor do que o valor da comanda, continuar"),
                               MsgButtons::YesNo, MsgIcon::None, QString()) != MsgResult::Yes)
        return Outcome::Open;

    // The change always comes off the cash, whichever boxes made up the excess.
    Money cash = value(Box::Cash);
    if (amountOf(diff_) > Money()) {
        const std::optional<Money> change = Parse::amount(
            inputBox(QStringLiteral("Valor do Troco ;"), QStringLiteral("Confirmação de Troco"), diff_));
        if (!change) return Outcome::Open;  // cancelled, or no amount: nothing is written
        cash -= change->rounded(2, Rounding::HalfAwayFromZero);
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
        case CloseResult::Failed:
            break;
    }
    msgBox(
        QStringLiteral("Não foi possível gravar o fechamento da comanda. Nada foi gravado; tente de novo."),
        MsgButtons::OK, MsgIcon::Critical, QString());
    return Outcome::Open;
}
