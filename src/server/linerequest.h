#pragma once
// Terminal 4's deletion of one consumption line ("m"): "m", one character the terminal chooses,
// the line's row key (consumo.codigo, learnt from "X") and ";". Only a line of a comanda's open
// ticket is deleted (never a paid line of a settled ticket of the same number), outright, and the deletion is
// logged; a key that names no such line changes nothing.
//
//     LineRequest::Outcome o = LineRequest::remove(db, LineRequest::key("m?57;"));   // line 57
#include <QString>
#include <optional>

class Database;

namespace LineRequest {
// The row key of the message: the text from its third character up to its first ";" (none: an
// empty key), leading blanks skipped, its leading digits; 0 when there are none.
qint64 key(const QString &message);

struct Deleted {
    QString comanda;
    QString product;
    QString quantity;  // plain form, as printed
};
struct Outcome {
    enum class Kind { Deleted, Settled, Nothing };
    Kind kind = Kind::Nothing;
    Deleted line;  // the line, unless Nothing
};
// Deletes the line with that row key unless its comanda is settled. Nothing when there is no such
// line or the database failed.
Outcome remove(const Database &db, qint64 key);
}  // namespace LineRequest
