#include "server/linerequest.h"

#include "data/ticketlines.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "server/comandaqueries.h"

qint64 LineRequest::key(const QString &message) {
    const QString value = message.mid(2);
    const qsizetype end = value.indexOf(QLatin1Char(';'));
    if (end < 0) return 0;
    qsizetype i = 0;
    while (i < end && value.at(i) == QLatin1Char(' ')) ++i;
    qsizetype digits = i;
    while (digits < end && value.at(digits).isDigit() && value.at(digits).unicode() < 128) ++digits;
    bool ok = false;
    const qint64 k = value.mid(i, digits - i).toLongLong(&ok);
    return ok ? k : 0;
}

LineRequest::Outcome LineRequest::remove(const Database &db, qint64 key) {
    Outcome out;
    Transaction t(db);
    if (!t.isActive()) return out;
    SqlQuery line(db,
                  QStringLiteral("SELECT ticketconsumo, produto, quantidade FROM consumo WHERE codigo = ?"));
    line.bind(key);
    if (!line.exec() || !line.next()) return out;
    out.line = {line.value(0).toString(), line.value(1).toString(),
                Format::plainNumber(line.value(2).toDouble()).trimmed()};
    // Only a line of the comanda's open ticket: a paid line of a settled ticket of the same number
    // stays.
    const bool ofOpenTicket = db.scalar(QStringLiteral("SELECT count(*) FROM consumo WHERE codigo = ? AND %1")
                                            .arg(TicketLines::ofComanda()),
                                        {key, out.line.comanda, out.line.comanda})
                                  .toLongLong() > 0;
    if (ComandaQueries::isSettled(db, Parse::leadingNumber(out.line.comanda)) || !ofOpenTicket) {
        out.kind = Outcome::Kind::Settled;
        return out;
    }
    SqlQuery del(db, QStringLiteral("DELETE FROM consumo WHERE codigo = ?"));
    del.bind(key);
    if (!del.exec() || !t.commit()) return out;
    out.kind = Outcome::Kind::Deleted;
    return out;
}
