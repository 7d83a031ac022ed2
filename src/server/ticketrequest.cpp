/*
 * Checks the fields of a ticket message and writes them into the passagens table as one row, and
 * builds the operator log line for it. store runs problem first, so the converters in columns only
 * see fields that already passed. It then looks up the comanda's first ticket and refuses a closed
 * one. It builds the column list, updates that row or inserts a new one, commits, and reports the
 * passenger total over the whole table.
 */
#include "server/ticketrequest.h"

#include <QRegularExpression>

#include "data/businessday.h"
#include "daylog/operatorlog.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/parse.h"

namespace {
// 1-based field numbers.
enum Field {
    kTicket = 4,
    kAgent = 5,
    kName = 6,
    kFull = 7,
    kHalf = 8,
    kFree = 9,
    kCourtesy = 10,
    kMode = 11,
    kPrice = 12,
    kInn = 14,
    kComanda = 15,
    kPaid = 16,
};

// A field numbered n is carried when the list has at least n entries, even if that entry is empty.
// For example, 15 entries carry field 15 (comanda) but not field 16.
bool carries(const QStringList &fields, int field) {
    return fields.size() >= field;
}

QString at(const QStringList &fields, int field) {
    return carries(fields, field) ? fields.at(field - 1) : QString();
}

// Accepts an optional sign and 1 to 15 digits, with blanks around them. For example, " -12 " gives
// -12, while "12.5", "" and "1e3" give nullopt. Fifteen digits always fit in a qint64.
std::optional<qint64> wholeNumber(const QString &text) {
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d{1,15}\\s*$"));
    if (!whole.match(text).hasMatch()) return std::nullopt;
    return text.trimmed().toLongLong();
}

// An amount field: empty stores 0.
std::optional<Money> amount(const QString &text) {
    if (text.trimmed().isEmpty()) return Money();
    // Returns nullopt when Parse::amount rejects the text; problem() reports that as not numeric.
    return Parse::amount(text);
}

struct Column {
    const char *name;
    QVariant value;
};

// The columns the message carries, converted; the fields were checked before.
QList<Column> columns(const QStringList &f, const QDate &day) {
    // Only carried fields become columns, so an UPDATE leaves every other column untouched. The
    // accented or mixed-case names are double-quoted so SQL keeps them as written.
    QList<Column> out;
    // problem() has already accepted every numeric and amount field here, so each optional holds a
    // value.
    if (carries(f, kTicket)) out.append({"numerodoticket", *wholeNumber(at(f, kTicket))});
    if (carries(f, kAgent)) out.append({"agente", at(f, kAgent)});
    if (carries(f, kName)) out.append({"nome", at(f, kName).toUpper()});
    if (carries(f, kFull)) out.append({"passageiros", *wholeNumber(at(f, kFull))});
    if (carries(f, kHalf)) out.append({"meia", *wholeNumber(at(f, kHalf))});
    if (carries(f, kFree)) out.append({"\"crianças\"", *wholeNumber(at(f, kFree))});
    if (carries(f, kCourtesy)) out.append({"cortesia", *wholeNumber(at(f, kCourtesy))});
    // Any text other than exactly "true", including empty, gives "DEBITAR".
    if (carries(f, kMode))
        out.append({"pago", at(f, kMode) == QStringLiteral("true") ? QStringLiteral("COBRAR")
                                                                   : QStringLiteral("DEBITAR")});
    if (carries(f, kPrice)) out.append({"\"Preço\"", amount(at(f, kPrice))->toVariant()});
    if (carries(f, kInn)) out.append({"back1", amount(at(f, kInn))->toVariant()});
    if (carries(f, kComanda)) out.append({"comanda", *wholeNumber(at(f, kComanda))});
    if (carries(f, kPaid))
        out.append({"\"Passagens\"", at(f, kPaid) == QStringLiteral("pag") ? QStringLiteral("pago")
                                                                           : QStringLiteral("naopago")});
    // The two dates are written on every store, whatever fields the message carries.
    out.append({"data", day.toString(Qt::ISODate)});
    out.append({"\"DataDoticket\"", Format::shortDate(day)});
    return out;
}
}  // namespace

qint64 TicketRequest::comandaOf(const QStringList &fields) {
    // Reads field 15 with leadingNumber rather than wholeNumber, so the lookup key comes from the
    // raw text; a missing field is read as an empty string.
    return wholePart(Parse::leadingNumber(at(fields, kComanda)));
}

QString TicketRequest::problem(const QStringList &f) {
    // Checks run in order: whole numbers, then amounts, then text lengths, and the first failure
    // is returned. For example, "abc" in field 8 gives "campo 8 nao numerico".
    for (int field : {kTicket, kFull, kHalf, kFree, kCourtesy, kComanda})
        if (carries(f, field) && !wholeNumber(at(f, field)))
            return QStringLiteral("campo %1 nao numerico").arg(field);
    for (int field : {kPrice, kInn})
        if (carries(f, field) && !amount(at(f, field)))
            return QStringLiteral("campo %1 nao numerico").arg(field);
    // The length check also runs on fields that are not carried; those read as empty and pass.
    for (int field : {kAgent, kName})
        if (at(f, field).size() > kTextMax) return QStringLiteral("campo %1 muito longo").arg(field);
    return {};
}

TicketOutcome TicketRequest::store(const Database &db, const QStringList &fields) {
    TicketOutcome out;
    out.problem = problem(fields);
    if (!out.problem.isEmpty()) {
        out.kind = TicketOutcome::Kind::Invalid;
        return out;
    }
    Transaction t(db);
    // out.kind starts as Failed, so this and every later early return report Failed.
    if (!t.isActive()) return out;
    SqlQuery find(
        db, QStringLiteral("SELECT codigo, cartao FROM passagens WHERE comanda = ? ORDER BY codigo LIMIT 1"));
    find.bind(comandaOf(fields));
    if (!find.exec()) return out;
    const bool found = find.next();
    // A nonzero cartao marks the ticket as closed, so nothing is written.
    if (found && find.value(1).toInt() != 0) {
        out.kind = TicketOutcome::Kind::Closed;
        return out;
    }
    const QList<Column> cols = columns(fields, BusinessDay::forStamps(db));
    QStringList names;
    QVariantList values;
    for (const Column &c : cols) {
        names.append(QString::fromUtf8(c.name));
        values.append(c.value);
    }
    bool ok = false;
    if (found) {
        QStringList sets;
        for (const QString &n : names) sets.append(n + QStringLiteral(" = ?"));
        // codigo is appended last so it binds to the final "?" of WHERE codigo = ?.
        values.append(find.value(0));
        ok = db.exec(QStringLiteral("UPDATE passagens SET ") + sets.join(QStringLiteral(", ")) +
                         QStringLiteral(" WHERE codigo = ?"),
                     values);
    } else {
        // A new ticket always starts with back2 = 0.
        names.append(QStringLiteral("back2"));
        values.append(0);
        ok = db.exec(QStringLiteral("INSERT INTO passagens (") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(") VALUES (") +
                         QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                         QLatin1Char(')'),
                     values);
    }
    if (!ok || !t.commit()) return out;
    out.kind = TicketOutcome::Kind::Stored;
    // Runs after the commit, outside the transaction. It sums full fare, free and half over every
    // row of passagens, not only this comanda's, and counts a NULL as 0. Courtesy is not counted.
    out.persons =
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(passageiros, 0) + COALESCE(\"crianças\", 0) + "
                                 "COALESCE(meia, 0)), 0) FROM passagens"))
            .toLongLong();
    return out;
}

QString TicketRequest::logText(int terminal, const QStringList &fields, bool asReceived) {
    // For example, a field 7 of "2.7" gives 2.7; in asReceived mode the cast to qint64 truncates
    // it to "2".
    const double full = Parse::leadingNumber(at(fields, kFull));
    const QString comanda = asReceived ? at(fields, kComanda) : Format::signBlank(double(comandaOf(fields)));
    const QString fullFare = asReceived ? QString::number(qint64(full)) : Format::signBlank(full);
    return LogToken::terminalTicket(terminal) + comanda + QLatin1Char('-') + fullFare +
           QStringLiteral(" Pas:") + at(fields, kName) + QLatin1Char('-');
}
