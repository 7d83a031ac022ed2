/*
 * Checks OrderNumbering. next answers the highest stored pedido_numero plus one without reserving
 * it. takeAndStore takes that number and runs the caller's row store in the same step, so a
 * failure leaves neither behind. Emptying the day's tables starts the numbering at 1 again.
 */
#include <gtest/gtest.h>

#include "orders/ordernumbering.h"
#include "orders_fixture.h"

namespace {
class OrderNumberingTest : public OrdersTest {};
}  // namespace

TEST_F(OrderNumberingTest, NextIsTheHighestStoredNumberPlusOne) {
    EXPECT_EQ(OrderNumbering::next(db()), 1);
    // Stored out of order and with gaps: the highest number counts, not the last row.
    for (int n : {1, 7, 3})
        ASSERT_TRUE(OrderNumbering::store(db(), {n, QStringLiteral("101"), QStringLiteral("ANA")}));
    // Numbers 1, 7 and 3 were stored: the highest is 7, so next is 8.
    EXPECT_EQ(OrderNumbering::next(db()), 8);
    EXPECT_EQ(OrderNumbering::next(db()), 8);  // taking without storing takes the same number again
}

TEST_F(OrderNumberingTest, TakeAndStoreKeepsRowsAndNumberTogether) {
    ASSERT_TRUE(OrderNumbering::store(db(), {5, QStringLiteral("101"), QStringLiteral("ANA")}));
    int seen = 0;
    // A number of 0 lets takeAndStore pick one. With 5 stored it takes 6, passes 6 to the row
    // store, and writes the comanda " 102" as the number 102, with seller JOAO and bac 1.
    const auto n = OrderNumbering::takeAndStore(db(), {0, QStringLiteral(" 102"), QStringLiteral("JOAO"), 1},
                                                [&](int number) {
                                                    seen = number;
                                                    return true;
                                                });
    ASSERT_TRUE(n);
    EXPECT_EQ(*n, 6);
    EXPECT_EQ(seen, 6);
    SqlQuery q(db(), QStringLiteral("SELECT pedido_numero, comanda, vendedor, data, hora, bac FROM pedidos "
                                    "WHERE pedido_numero = 6"));
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(1).toInt(), 102);
    EXPECT_EQ(q.value(2).toString(), "JOAO");
    EXPECT_EQ(q.value(3).toString(), "2024-01-15");
    EXPECT_EQ(q.value(4).toString(), "14:05:09");
    EXPECT_EQ(q.value(5).toInt(), 1);

    // A failing row store leaves nothing behind, and the number is still free.
    EXPECT_FALSE(OrderNumbering::takeAndStore(db(), {0, QStringLiteral("103"), {}}, [&](int number) {
        // The insert succeeds but the store reports failure, so that row is undone too: only 5 and
        // 6 remain and next is still 7.
        return db().exec(QStringLiteral("INSERT INTO pedidos (pedido_numero) VALUES (?)"), {number}) && false;
    }));
    EXPECT_EQ(count(QStringLiteral("pedidos")), 2);
    EXPECT_EQ(OrderNumbering::next(db()), 7);
}

TEST_F(OrderNumberingTest, DayResetStartsAgainAtOne) {
    ASSERT_TRUE(OrderNumbering::takeAndStore(db(), {0, QStringLiteral("1"), {}}));
    ASSERT_TRUE(PdvDb::emptyDayTables(db(), QDate(2024, 1, 16), BusinessDay::OpenedBy::LoginBefore));
    EXPECT_EQ(OrderNumbering::next(db()), 1);
}
