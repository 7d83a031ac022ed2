/*
 * Reads the day's passagens rows and the consumo lines of one ticket for the consumption manager,
 * and stores 0 into consumo values left NULL. Both readers turn a query row into a plain struct,
 * copying the named columns in list order into cells, so a grid can show them under the caption at
 * the same position. A query that cannot run gives an empty list or no ticket, exactly as a day
 * without rows does.
 */
#include "consumption/comandarows.h"

#include "data/ticketlines.h"
#include "platform/database.h"
#include "platform/formats.h"

namespace {
// The day list: "Com.", "Ticket", "Nome", then the ticket's own columns.
const QStringList kDayColumns{
    QStringLiteral("comanda"),      QStringLiteral("numerodoticket"), QStringLiteral("nome"),
    QStringLiteral("DataDoticket"), QStringLiteral("Preço"),          QStringLiteral("passageiros"),
    QStringLiteral("crianças"),     QStringLiteral("nome"),           QStringLiteral("pago"),
    QStringLiteral("meia"),         QStringLiteral("data"),           QStringLiteral("cortesia"),
    QStringLiteral("cartao"),       QStringLiteral("comanda"),        QStringLiteral("back1"),
    QStringLiteral("back2")};
// Captions pair with kDayColumns by position; a column named twice in kDayColumns is read twice
// into cells, each time giving the same value.
const QStringList kDayCaptions{
    QStringLiteral("Com."),         QStringLiteral("Ticket"),  QStringLiteral("Nome"),
    QStringLiteral("DataDoticket"), QStringLiteral("Preço"),   QStringLiteral("Pas."),
    QStringLiteral("crianças"),     QStringLiteral("nome"),    QStringLiteral("pago"),
    QStringLiteral("meia"),         QStringLiteral("data"),    QStringLiteral("cortesia"),
    QStringLiteral("cartao"),       QStringLiteral("comanda"), QStringLiteral("back1"),
    QStringLiteral("back2")};

// Read into ComandaLine::cells in this order; kLineCaptions gives the heading for each position.
const QStringList kLineColumns{
    QStringLiteral("quantidade"), QStringLiteral("produto"), QStringLiteral("alm"),
    QStringLiteral("valor"),      QStringLiteral("bac4"),    QStringLiteral("vendedor"),
    QStringLiteral("local"),      QStringLiteral("bac1"),    QStringLiteral("bac2"),
    QStringLiteral("vendedor"),   QStringLiteral("local"),   QStringLiteral("bac3"),
    QStringLiteral("bac4"),       QStringLiteral("pedido"),  QStringLiteral("temp")};
const QStringList kLineCaptions{
    QStringLiteral("Quant."),   QStringLiteral("Produto"),  QStringLiteral("Alm"),   QStringLiteral("Preço"),
    QStringLiteral("Vendedor"), QStringLiteral("Hora"),     QStringLiteral("Local"), QStringLiteral("bac1"),
    QStringLiteral("bac2"),     QStringLiteral("vendedor"), QStringLiteral("local"), QStringLiteral("bac3"),
    QStringLiteral("bac4"),     QStringLiteral("pedido"),   QStringLiteral("temp")};

QString comandaText(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

// Builds the list entry from the current query row; the query must already stand on a row.
ComandaTicket comandaTicketOf(const SqlQuery &q) {
    ComandaTicket t;
    t.key = q.value(QStringLiteral("codigo")).toLongLong();
    const QVariant comanda = q.value(QStringLiteral("comanda"));
    // A NULL comanda leaves the optional unset, so comandaText() is empty and the comanda searches
    // skip this ticket.
    if (!comanda.isNull()) t.comanda = comanda.toLongLong();
    t.nome = comandaText(q.value(QStringLiteral("nome")));
    // Any non-zero cartao marks the ticket settled; a NULL cartao converts to 0 and counts as
    // open.
    t.closed = q.value(QStringLiteral("cartao")).toLongLong() != 0;
    for (const QString &column : kDayColumns) t.cells.append(q.value(column));
    return t;
}
}  // namespace

QList<ComandaTicket> ComandaRows::dayTickets(const Database &db, const QDate &day, DayList list) {
    // DataDoticket holds the date as text, so the day is compared in its Format::shortDate form.
    QString sql = QStringLiteral("SELECT * FROM passagens WHERE DataDoticket = ?");
    switch (list) {
        case DayList::OpenByComanda:
            // codigo breaks ties, so tickets sharing a comanda or a name come back in the same
            // order on every read.
            sql += QStringLiteral(" AND cartao = 0 ORDER BY comanda, codigo");
            break;
        case DayList::AllByComanda:
            sql += QStringLiteral(" ORDER BY comanda, codigo");
            break;
        case DayList::AllByName:
            sql += QStringLiteral(" ORDER BY nome, codigo");
            break;
    }
    QList<ComandaTicket> tickets;
    SqlQuery q(db, sql);
    q.bind(Format::shortDate(day));
    if (!q.exec()) return tickets;
    while (q.next()) tickets.append(comandaTicketOf(q));
    return tickets;
}

QStringList ComandaRows::dayColumnCaptions() {
    return kDayCaptions;
}

std::optional<ComandaTicket> ComandaRows::ticket(const Database &db, qint64 key) {
    SqlQuery q(db, QStringLiteral("SELECT * FROM passagens WHERE codigo = ?"));
    q.bind(key);
    // A failed query and a row deleted since the list was read both give nullopt.
    if (!q.exec() || !q.next()) return std::nullopt;
    return comandaTicketOf(q);
}

bool ComandaRows::isOpenComanda(const Database &db, qint64 comanda) {
    // Only tickets with cartao = 0 count, so a comanda whose tickets are all settled gives false
    // here while comandaExists gives true.
    return db.scalar(QStringLiteral("SELECT count(*) FROM passagens WHERE comanda = ? AND cartao = 0"),
                     {comanda})
               .toLongLong() > 0;
}

bool ComandaRows::comandaExists(const Database &db, qint64 comanda) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM passagens WHERE comanda = ?"), {comanda})
               .toLongLong() > 0;
}

QList<ComandaLine> ComandaRows::lines(const Database &db, const QString &comanda, qint64 ticketKey) {
    QList<ComandaLine> lines;
    // TicketLines::ofTicket() supplies the condition; its placeholders take comanda then
    // ticketKey, in the bind order below.
    SqlQuery q(db,
               QStringLiteral("SELECT * FROM consumo WHERE %1 ORDER BY codigo").arg(TicketLines::ofTicket()));
    q.bind(comanda).bind(ticketKey);
    if (!q.exec()) return lines;
    while (q.next()) {
        ComandaLine l;
        l.key = q.value(QStringLiteral("codigo")).toLongLong();
        l.ticketconsumo = comandaText(q.value(QStringLiteral("ticketconsumo")));
        l.produto = comandaText(q.value(QStringLiteral("produto")));
        l.quantidade = q.value(QStringLiteral("quantidade")).toDouble();
        const QVariant valor = q.value(QStringLiteral("valor"));
        // A NULL valor leaves the optional empty: value() then reads it as zero, while cells still
        // hold the NULL.
        if (!valor.isNull()) l.valor = Money::fromVariant(valor);
        // pedido stays a QVariant so that a NULL order number can be told apart from 0.
        l.pedido = q.value(QStringLiteral("pedido"));
        for (const QString &column : kLineColumns) l.cells.append(q.value(column));
        lines.append(l);
    }
    return lines;
}

QStringList ComandaRows::lineColumnCaptions() {
    return kLineCaptions;
}

bool ComandaRows::repairEmptyValues(const Database &db, const QStringList &comandas) {
    // With nothing to repair, true is returned without opening a transaction.
    if (comandas.isEmpty()) return true;
    Transaction t(db);
    if (!t.isActive()) return false;
    for (const QString &comanda : comandas) {
        // Lines are matched by their ticketconsumo text; a failed statement returns false before
        // commit is reached.
        if (!db.exec(QStringLiteral("UPDATE consumo SET valor = 0 WHERE ticketconsumo = ? AND valor IS NULL"),
                     {comanda}))
            return false;
    }
    return t.commit();
}
