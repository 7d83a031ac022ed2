#pragma once
// The end-of-day window without widgets: the day's figures, the payout rows with their marks, the
// three "Pago" boxes, and what follows from them. Net cash is always derived from the state (cash in
// the drawer less every ticked "Pago" amount, the payouts being the ticked rows), never moved by
// deltas, so any order of ticks gives the same figures.
#include <QDate>
#include <QList>
#include <QString>

#include "dayend/daytotals.h"
#include "dayend/payouts.h"
#include "state/consolestate.h"

class Database;

class EndOfDay {
  public:
    // The day being closed: the database's business day; for a database from before it was kept,
    // the date the program was opened with, else the system date.
    static QDate closingDay(const Database &db);

    // Computes everything afresh: figures, rows (all ticked) and boxes (all ticked); day is the day
    // being closed, whose expenses are paid; the discount texts as DayTotals::read takes them.
    void load(const Database &db, const QDate &day, const QString &serviceDiscountText,
              const QString &coverDiscountText);

    const QDate &day() const { return day_; }  // the day loaded: the day being closed
    const DayTotals &totals() const { return totals_; }
    const QList<PayoutRow> &rows() const { return rows_; }
    bool ticked(int row) const { return row >= 0 && row < ticks_.size() && ticks_.at(row); }
    // Ticks or unticks one payout row (0 = the first row under the titles).
    void toggle(int row);

    enum class Box { Service, Cover, Payouts };
    bool paid(Box box) const;
    void setPaid(Box box, bool on);

    Money payoutsTotal() const;  // "Despesas diversar": the ticked rows
    Money netCash() const;       // "Liquido em dinheiro"

    // "Sair" while a comanda is open, else "Continuar".
    bool openComanda() const { return totals_.openComanda; }
    QString buttonCaption() const;

    // The figures the console keeps when the window is left.
    EndOfDayHandover handover() const;
    // Writes the hand-over and Check1 (1 when comandas are still open) into console().
    void handOver() const;

  private:
    QDate day_;
    DayTotals totals_;
    QList<PayoutRow> rows_;
    QList<bool> ticks_;
    bool paid_[3] = {true, true, true};
};
