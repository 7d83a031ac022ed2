#include <gtest/gtest.h>

#include "data/ticketlines.h"
#include "support/live_db.h"

namespace {
using TicketLinesTest = LiveDbTest;

QList<qint64> keys(const QString &condition, const QVariantList &binds) {
    QList<qint64> out;
    SqlQuery q(PdvDb::live(),
               QStringLiteral("SELECT codigo FROM consumo WHERE %1 ORDER BY codigo").arg(condition));
    for (const QVariant &v : binds) q.bind(v);
    EXPECT_TRUE(q.exec());
    while (q.next()) out.append(q.value(0).toLongLong());
    return out;
}

// A number sold again: each ticket has its own lines, and the number means the open ticket. A line
// moved in from another comanda and a line of the consumption manager (the comanda number in
// ticketpas) go with the comanda's open ticket.
TEST_F(TicketLinesTest, EachTicketOfAReusedNumberHasItsOwnLines) {
    const ReusedComanda r = reusedComanda();
    const qint64 paid2 = r.paidLine + 1;
    EXPECT_EQ(keys(TicketLines::ofTicket(), {"12", r.settledTicket}), QList<qint64>({r.paidLine, paid2}));
    ASSERT_TRUE(
        db().exec("INSERT INTO consumo (ticketpas, ticketconsumo, produto, quantidade, valor) "
                  "VALUES (70, '12', 'MOVIDA', 1, 4), (12, '12', 'GERENTE', 1, 2)"));
    const qint64 moved = r.openLine + 1, manager = r.openLine + 2;

    EXPECT_EQ(keys(TicketLines::ofTicket(), {"12", r.openTicket}),
              QList<qint64>({r.openLine, moved, manager}));
    EXPECT_EQ(keys(TicketLines::ofComanda(), {"12", "12"}), QList<qint64>({r.openLine, moved, manager}));

    // Once the open ticket is settled too and no ticket is open, the number means its first ticket.
    ASSERT_TRUE(db().exec("UPDATE passagens SET cartao = 1"));
    EXPECT_EQ(keys(TicketLines::ofComanda(), {"12", "12"}),
              QList<qint64>({r.paidLine, paid2, moved, manager}));
    // A comanda no ticket carries: all its lines.
    EXPECT_EQ(keys(TicketLines::ofComanda(), {"7", "7"}), QList<qint64>({r.paidLine + 2}));
    EXPECT_EQ(keys(TicketLines::ofTicket(), {"7", QVariant()}), QList<qint64>({r.paidLine + 2}));
}
}  // namespace
