#pragma once
// The day's figures for the end-of-day window: the takings summed over every caixa row, the
// passengers of the tickets below comanda 200, the opening values of barco row 1, the two charges
// after their discounts and whether a comanda is still open. The day reset empties caixa and
// passagens, so every row is the day's.
#include <QString>
#include <QVariant>

#include "platform/money.h"

class Database;

struct DayTotals {
    // Sums of caixa.
    Money service;     // taxaserv, before the discount
    Money cover;       // courver, before the discount
    Money cash;        // dinheiro (refunds are negative)
    Money debit;       // cartao
    Money touristFee;  // bak1
    Money credit;      // cedito
    Money pix;
    Money voucher;  // vale

    // passagens: counts of the tickets whose comanda is below 200; tickets counts every row.
    int fullFare = 0;
    int children = 0;
    int halfFare = 0;
    int courtesy = 0;
    int tickets = 0;
    bool openComanda = false;  // some ticket's comanda is not closed, whatever its number

    // barco row 1.
    Money openingCash;
    QString openingOperator;
    QString openingTime;

    // The discounts in percent as the console holds them.
    double serviceDiscount = 0;
    double coverDiscount = 0;

    int passengers() const { return fullFare + children + halfFare + courtesy; }
    Money serviceNet() const;  // the service charge less its discount
    Money coverNet() const;
    Money cashInDrawer() const { return openingCash + cash; }

    // Reads the day; empty or unreadable values count 0. The discount texts are the console's
    // service and cover discounts (servico, couver: "10", "12,5").
    static DayTotals read(const Database &db, const QString &serviceDiscountText,
                          const QString &coverDiscountText);
};

// A number as the windows read one from a text or a stored value: the regional reading, else 0.
double numberOrZero(const QVariant &value);
