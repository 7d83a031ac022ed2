/*
 * Checks that a FixedClock pins Clock's date and time while it lives, dropping milliseconds and
 * advancing by seconds past midnight, and releases them when destroyed.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

TEST(Clock, FixedClockFixesDateAndTime) {
    {
        FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(8, 15, 30, 700)));
        EXPECT_TRUE(Clock::isFixed());
        EXPECT_EQ(Clock::today(), QDate(2024, 3, 9));
        EXPECT_EQ(Clock::time(), QTime(8, 15, 30));  // whole seconds
        clock.advance(30);
        EXPECT_EQ(Clock::now(), QDateTime(QDate(2024, 3, 9), QTime(8, 16, 0)));
        clock.set(QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59)));
        clock.advance(1);
        EXPECT_EQ(Clock::today(), QDate(2024, 3, 10));
    }
    EXPECT_FALSE(Clock::isFixed());
    const QDate real = QDate::currentDate();
    // Either day passes, because midnight may fall between reading the real date and calling
    // Clock::today().
    EXPECT_TRUE(Clock::today() == real || Clock::today() == real.addDays(1));
}
