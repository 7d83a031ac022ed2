/*
 * Reads and writes the three free texts of barco row 7 as one group. save sends all three in a
 * single setFields call.
 */
#include "settings/printedtexts.h"

#include "data/barco.h"

PrintedTexts PrintedTexts::load(const Database &db) {
    return {Barco::field(db, Barco::comandaHeader).toString(),
            Barco::field(db, Barco::comandaFooter).toString(),
            Barco::field(db, Barco::reportHeader).toString()};
}

bool PrintedTexts::save(const Database &db) const {
    return Barco::setFields(db, {{Barco::comandaHeader, comandaHeader},
                                 {Barco::comandaFooter, comandaFooter},
                                 {Barco::reportHeader, reportHeader}});
}
