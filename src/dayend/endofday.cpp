#include "dayend/endofday.h"

#include "data/businessday.h"
#include "state/saledates.h"

QDate EndOfDay::closingDay(const Database &db) {
    // A database from before the business day was kept: the day the program was opened with, as then.
    if (saleDates().opened.isValid())
        return BusinessDay::orElse(db, saleDates().opened, QStringLiteral("data de abertura"));
    return BusinessDay::forStamps(db);
}

void EndOfDay::load(const Database &db, const QDate &day, const QString &serviceDiscountText,
                    const QString &coverDiscountText) {
    day_ = day;
    totals_ = DayTotals::read(db, serviceDiscountText, coverDiscountText);
    rows_ = Payouts::read(db, day);
    ticks_ = QList<bool>(rows_.size(), true);
    for (bool &p : paid_) p = true;
}

void EndOfDay::toggle(int row) {
    if (row >= 0 && row < ticks_.size()) ticks_[row] = !ticks_[row];
}

bool EndOfDay::paid(Box box) const {
    return paid_[int(box)];
}

void EndOfDay::setPaid(Box box, bool on) {
    paid_[int(box)] = on;
}

Money EndOfDay::payoutsTotal() const {
    Money sum;
    for (qsizetype i = 0; i < rows_.size(); ++i)
        if (ticks_.at(i)) sum += rows_.at(i).amount;
    return sum;
}

Money EndOfDay::netCash() const {
    Money out;
    if (paid(Box::Service)) out += totals_.serviceNet();
    if (paid(Box::Cover)) out += totals_.coverNet();
    if (paid(Box::Payouts)) out += payoutsTotal();
    return totals_.cashInDrawer() - out;
}

QString EndOfDay::buttonCaption() const {
    return openComanda() ? QStringLiteral("Sair") : QStringLiteral("Continuar");
}

EndOfDayHandover EndOfDay::handover() const {
    EndOfDayHandover h;
    h.valid = true;
    h.openingCash = totals_.openingCash;
    h.cash = totals_.cash;
    h.debit = totals_.debit;
    h.openingTime = totals_.openingTime;
    h.openingOperator = totals_.openingOperator;
    h.fullFare = totals_.fullFare;
    h.halfFare = totals_.halfFare;
    h.children = totals_.children;
    h.courtesy = totals_.courtesy;
    h.touristFee = totals_.touristFee;
    h.credit = totals_.credit;
    h.pix = totals_.pix;
    h.voucher = totals_.voucher;
    h.service = {totals_.serviceNet(), paid(Box::Service)};
    h.cover = {totals_.coverNet(), paid(Box::Cover)};
    h.payouts = {payoutsTotal(), paid(Box::Payouts)};
    h.netCash = netCash();
    for (qsizetype i = 0; i < rows_.size(); ++i)
        if (ticks_.at(i))
            h.payoutRows.append({rows_.at(i).quantity, rows_.at(i).description, rows_.at(i).amount});
    return h;
}

void EndOfDay::handOver() const {
    console().setDayUnfinished(openComanda() ? 1 : 0);
    console().setHandover(handover());
}
