#include "server/linerequest.h"

#include "platform/database.h"
#include "platform/formats.h"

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

std::optional<LineRequest::Deleted> LineRequest::remove(const Database &db, qint64 key) {
    Transaction t(db);
    if (!t.isActive()) return std::nullopt;
    SqlQuery line(db,
                  QStringLiteral("SELECT ticketconsumo, produto, quantidade FROM consumo WHERE codigo = ?"));
    line.bind(key);
    if (!line.exec() || !line.next()) return std::nullopt;
    const Deleted d{line.value(0).toString(), line.value(1).toString(),
                    Format::plainNumber(line.value(2).toDouble()).trimmed()};
    // The comanda's first ticket in table order tells whether it is closed, as "C" does.
    SqlQuery closed(db, QStringLiteral("SELECT cartao FROM passagens WHERE CAST(comanda AS TEXT) = ? "
                                       "ORDER BY codigo LIMIT 1"));
    closed.bind(d.comanda);
    if (!closed.exec()) return std::nullopt;
    if (closed.next() && closed.value(0).toInt() != 0) return std::nullopt;
    SqlQuery del(db, QStringLiteral("DELETE FROM consumo WHERE codigo = ?"));
    del.bind(key);
    if (!del.exec() || !t.commit()) return std::nullopt;
    return d;
}
