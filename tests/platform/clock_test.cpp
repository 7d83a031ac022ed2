#include <gtest/gtest.h>

#include "platform/clock.h"

TEST(Clock, FixedClockFixesDateTimeAndBusinessDate) {
    {
        FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(8, 15, 30, 700)), QDate(2024, 3, 8));
        EXPECT_TRUE(Clock::isFixed());
        EXPECT_EQ(Clock::today(), QDate(2024, 3, 9));
        EXPECT_EQ(Clock::time(), QTime(8, 15, 30));  // whole seconds
        EXPECT_EQ(Clock::businessDate(), QDate(2024, 3, 8));
        clock.advance(30);
        EXPECT_EQ(Clock::now(), QDateTime(QDate(2024, 3, 9), QTime(8, 16, 0)));
        clock.set(QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59)));
        clock.advance(1);
        EXPECT_EQ(Clock::today(), QDate(2024, 3, 10));
        EXPECT_EQ(Clock::businessDate(), QDate(2024, 3, 8));  // the business date does not move
    }
    EXPECT_FALSE(Clock::isFixed());
    const QDate real = QDate::currentDate();
    EXPECT_TRUE(Clock::today() == real || Clock::today() == real.addDays(1));
}

TEST(Clock, BusinessDateIsTheSystemDateUntilPicked) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
    EXPECT_EQ(Clock::businessDate(), QDate(2024, 3, 9));
    Clock::setBusinessDate(QDate(2024, 2, 29));
    EXPECT_EQ(Clock::businessDate(), QDate(2024, 2, 29));
    EXPECT_EQ(Clock::today(), QDate(2024, 3, 9));
}
