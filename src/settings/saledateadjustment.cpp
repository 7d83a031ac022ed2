/*
 * Re-dates every row of the four day tables and the stored business day to the system date inside
 * one transaction. It also reports the date of the first ticket by codigo.
 */
#include "settings/saledateadjustment.h"

#include "data/businessday.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "state/saledates.h"

QString SaleDateAdjustment::firstTicketDate(const Database &db) {
    SqlQuery q(db, QStringLiteral("SELECT data FROM passagens ORDER BY codigo LIMIT 1"));
    // A failed query or an empty passagens table gives an empty text.
    if (!q.exec() || !q.next()) return {};
    return Format::shortDate(QDate::fromString(q.value(0).toString(), Qt::ISODate));
}

bool SaleDateAdjustment::redateDayTables(const Database &db) {
    // The date is read once, so all four tables and the business day get the same value even
    // across midnight.
    const QDate today = Clock::today();
    const QString iso = today.toString(Qt::ISODate);
    Transaction tx(db);
    if (!tx.isActive()) return false;
    // Each failed step returns before commit, so nothing is committed.
    if (!db.exec(QStringLiteral("UPDATE consumo SET data = ?"), {iso})) return false;
    // passagens keeps two forms of the date: the short text in DataDoticket and ISO in data.
    if (!db.exec(QStringLiteral("UPDATE passagens SET DataDoticket = ?, data = ?"),
                 {Format::shortDate(today), iso}))
        return false;
    if (!db.exec(QStringLiteral("UPDATE pedidos SET data = ?"), {iso})) return false;
    if (!db.exec(QStringLiteral("UPDATE caixa SET data = ?"), {iso})) return false;
    // Every screen and stamp that dates by the business day finds the movement where it now is.
    if (!BusinessDay::moveTo(db, today) || !tx.commit()) return false;
    // The sale screens move only after the commit succeeded.
    saleDates().follow(today);
    return true;
}
