#pragma once
// The business dates of the two sale screens: the consumption manager (venda.data) and the ticket
// desk (venda1.data). The start-up writes the date chosen in its window; each screen reads its date
// when it loads. An invalid date means the screen starts from the system date. `opened` is the date
// the day was opened with, kept for the day's close (payouts, closing report) whatever the screens do.
#include <QDate>

struct SaleDates {
    QDate venda;   // consumption manager
    QDate venda1;  // ticket desk
    QDate opened;  // the start-up window's date
    static SaleDates &instance() {
        static SaleDates d;
        return d;
    }
};

inline SaleDates &saleDates() {
    return SaleDates::instance();
}

// The day being closed: the date the day was opened with, else the given system date.
inline QDate dayOpened(const QDate &systemDate) {
    return saleDates().opened.isValid() ? saleDates().opened : systemDate;
}
