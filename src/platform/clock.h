#pragma once
// The program's one source of dates and times. Three different things:
//  - the system date and the time of day (the machine's clock, frozen in tests);
//  - the business date the operator picks at start-up (the system date until one is picked).
// Code never calls QDate::currentDate or QTime::currentTime directly.
#include <QDate>
#include <QDateTime>
#include <QTime>

class Clock {
  public:
    static QDate today();    // system date
    static QTime time();     // time of day, whole seconds
    static QDateTime now();  // both together
    static QDate businessDate();
    static void setBusinessDate(const QDate &date);

    // Freezes the system clock at `now` (tests); an invalid value returns to the real clock.
    static void fix(const QDateTime &now);
    static bool isFixed();
};

// Fixes the clock and the business date for one test and puts the real clock back afterwards.
class FixedClock {
  public:
    explicit FixedClock(const QDateTime &now, const QDate &business = {});
    ~FixedClock();
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
    void set(const QDateTime &now) { Clock::fix(now); }
    void advance(int seconds);
};
