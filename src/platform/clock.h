#pragma once
// The program's one source of the system date and the time of day (the machine's clock, frozen in
// tests). Code never calls QDate::currentDate or QTime::currentTime directly. The dates of the day's
// rows are not here: the date picked at start-up belongs to the two sale screens (state/saledates.h),
// and whatever else the program dates by itself takes the business day the database keeps
// (data/businessday.h); the system date is for the clock shown, copy names and log lines.
#include <QDate>
#include <QDateTime>
#include <QTime>

class Clock {
  public:
    static QDate today();    // system date
    static QTime time();     // time of day, whole seconds
    static QDateTime now();  // both together

    // Freezes the system clock at `now` (tests); an invalid value returns to the real clock.
    static void fix(const QDateTime &now);
    static bool isFixed();
};

// Fixes the clock for one test and puts the real clock back afterwards.
class FixedClock {
  public:
    explicit FixedClock(const QDateTime &now);
    ~FixedClock();
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
    void set(const QDateTime &now) { Clock::fix(now); }
    void advance(int seconds);
};
