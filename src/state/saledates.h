#pragma once
// The business dates of the two sale screens: the consumption manager (venda.data) and the ticket
// desk (venda1.data). The start-up writes the date chosen in its window; each screen reads its date
// when it loads. An invalid date means the screen starts from the system date.
#include <QDate>

struct SaleDates {
    QDate venda;   // consumption manager
    QDate venda1;  // ticket desk
    static SaleDates &instance() {
        static SaleDates d;
        return d;
    }
};

inline SaleDates &saleDates() {
    return SaleDates::instance();
}
