#include "settings/printedtexts.h"

#include "data/barco.h"

namespace {
constexpr int Row = 7;
}

PrintedTexts PrintedTexts::load(const Database &db) {
    return {Barco::field(db, Row, 6).toString(), Barco::field(db, Row, 5).toString(),
            Barco::field(db, Row, 1).toString()};
}

bool PrintedTexts::save(const Database &db) const {
    return Barco::setFields(db, Row, {{6, comandaHeader}, {5, comandaFooter}, {1, reportHeader}});
}
