#include "tickets/ticketdeletion.h"

#include <QStringList>

#include "data/ticketlines.h"
#include "daylog/operatorlog.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "state/serverstate.h"

namespace {
void tell(const QString &text, MsgButtons buttons = MsgButtons::OK) {
    msgBox(text, buttons, MsgIcon::None, QString());
}

struct Ticket {
    QVariant numero;
    QVariant agente;
};

// The key compares as a number with the number columns when it reads as one.
QVariant numericKey(const QString &comanda) {
    bool ok = false;
    const qlonglong n = comanda.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(comanda);
}

// Only the open tickets of the comanda go: a settled ticket of the same number, its payment record
// and its ledger rows stay.
bool removeRows(const Database &db, const QString &comanda, const QList<Ticket> &tickets) {
    const QVariant key = numericKey(comanda);
    const bool settled =
        db.scalar(QStringLiteral("SELECT count(*) FROM passagens WHERE comanda = ? AND cartao <> 0"), {key})
            .toLongLong() > 0;
    if (!settled && !db.exec(QStringLiteral("DELETE FROM caixa WHERE comanda = ?"), {key})) return false;
    // Ledger rows carry the ticket's number and its agent; a number that a ticket of another
    // comanda (or a settled one of this) also carries cannot tell whose rows they are, so they stay.
    for (const Ticket &t : tickets) {
        if (t.numero.isNull()) continue;
        const bool shared =
            db.scalar(QStringLiteral("SELECT count(*) FROM passagens WHERE numerodoticket = ? AND "
                                     "(comanda IS NOT ? OR cartao <> 0)"),
                      {t.numero, key})
                .toLongLong() > 0;
        if (shared) continue;
        for (const char *ledger : {"credito", "debito"})
            if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE ticketpas = ? AND agente IS ? COLLATE BINARY")
                             .arg(QLatin1String(ledger)),
                         {t.numero, t.agente}))
                return false;
    }
    // The open ticket's lines, read while its row is still there; a settled ticket's paid lines stay.
    return db.exec(QStringLiteral("DELETE FROM consumo WHERE codigo IN (SELECT codigo FROM consumo WHERE %1)")
                       .arg(TicketLines::ofComanda()),
                   {comanda, comanda}) &&
           db.exec(QStringLiteral("DELETE FROM passagens WHERE comanda = ? AND cartao = 0"), {key});
}
}  // namespace

QString TicketDeletion::logLine(const QString &time, const QStringList &tickets, const QString &comanda,
                                const QString &user) {
    return time + QStringLiteral(" Apaga Ticket T-") + tickets.join(QLatin1Char(',')) +
           QStringLiteral(" C-") + comanda + QLatin1Char(' ') + user;
}

TicketDeletion::Outcome TicketDeletion::run(const Database &db, Station station, const QString &comanda,
                                            const std::function<QString()> &askPassword) {
    const QString user = askPassword ? askPassword() : QStringLiteral("nao");
    if (user == QLatin1String("nao")) return Outcome::Refused;
    if (msgBox(QStringLiteral("DESEJA REALMENTE EXCLUIR ESTE TICKET ?"), MsgButtons::OKCancel, MsgIcon::None,
               QString()) != MsgResult::OK)
        return Outcome::Cancelled;

    // The checks and the removal run without a turn of the event loop, so no terminal order can
    // slip in between.
    const QVariant key = numericKey(comanda);
    // A comanda number means its open ticket: the lines and the closed mark are that ticket's.
    if (station == Station::Desk &&
        db.scalar(QStringLiteral("SELECT count(*) FROM consumo WHERE %1").arg(TicketLines::ofComanda()),
                  {comanda, comanda})
                .toLongLong() > 0) {
        tell(QStringLiteral("Existe consumo nesta comanda. Impossível excluir o ticket."),
             MsgButtons::OKCancel);
        return Outcome::HasConsumption;
    }
    if (station == Station::Manager &&
        db.scalar(QStringLiteral("SELECT count(*) FROM passagens WHERE comanda = ? AND cartao = 0"), {key})
                .toLongLong() == 0 &&
        db.scalar(QStringLiteral("SELECT count(*) FROM passagens WHERE comanda = ? AND cartao <> 0"), {key})
                .toLongLong() > 0) {
        tell(QStringLiteral("Comanda fechada. Impossível excluir o ticket."));
        return Outcome::Closed;
    }

    QList<Ticket> tickets;
    QStringList numbers;
    SqlQuery q(db,
               QStringLiteral("SELECT numerodoticket, agente FROM passagens WHERE comanda = ? AND cartao = 0 "
                              "ORDER BY codigo"));
    q.bind(key);
    bool ok = q.exec();
    while (ok && q.next()) {
        tickets.append({q.value(0), q.value(1)});
        numbers.append(q.value(0).toString());
    }
    if (ok) {
        Transaction t(db);
        ok = t.isActive() && removeRows(db, comanda, tickets) && t.commit();
    }
    if (!ok) {
        tell(QStringLiteral("Erro ao excluir o ticket, nada foi apagado."));
        return Outcome::Failed;
    }
    ServerState::rebuild(db);
    OperatorLog::logimp(logLine(Format::shortTime(Clock::time()), numbers, comanda, user));
    return Outcome::Deleted;
}
