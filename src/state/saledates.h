#pragma once
// The business dates of the two sale screens: the consumption manager (venda.data) and the ticket
// desk (venda1.data). The start-up writes the date chosen in its window; each screen reads its date
// when it loads. An invalid date means the screen starts from the business day (the stored day,
// else the system date). `opened` is the date this start of the program was opened with; the day's
// close reads the database's business day (data/businessday.h) and takes it only for a database
// from before the business day was kept.
#include <QDate>

struct SaleDates {
    QDate venda;   // consumption manager
    QDate venda1;  // ticket desk
    QDate opened;  // the start-up window's date
    // The business day moved under the open day (the sale-date adjustment, a reset from the settings
    // window): a screen that holds a date takes the new one, or it would list and date apart from
    // the rest of the program.
    void follow(const QDate &day) {
        if (venda.isValid()) venda = day;
        if (venda1.isValid()) venda1 = day;
    }
    static SaleDates &instance() {
        static SaleDates d;
        return d;
    }
};

inline SaleDates &saleDates() {
    return SaleDates::instance();
}
