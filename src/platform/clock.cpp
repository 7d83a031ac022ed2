#include "platform/clock.h"

namespace {
struct State {
    QDateTime fixedNow;  // invalid: the real clock
    QDate business;      // invalid: none picked yet
};

State &state() {
    static State s;
    return s;
}

QTime wholeSeconds(const QTime &t) {
    return QTime(t.hour(), t.minute(), t.second());
}
}  // namespace

QDateTime Clock::now() {
    const QDateTime n = state().fixedNow.isValid() ? state().fixedNow : QDateTime::currentDateTime();
    return QDateTime(n.date(), wholeSeconds(n.time()));
}

QDate Clock::today() {
    return now().date();
}

QTime Clock::time() {
    return now().time();
}

QDate Clock::businessDate() {
    return state().business.isValid() ? state().business : today();
}

void Clock::setBusinessDate(const QDate &date) {
    state().business = date;
}

void Clock::fix(const QDateTime &now) {
    state().fixedNow = now;
}

bool Clock::isFixed() {
    return state().fixedNow.isValid();
}

FixedClock::FixedClock(const QDateTime &now, const QDate &business) {
    Clock::fix(now);
    Clock::setBusinessDate(business);
}

FixedClock::~FixedClock() {
    Clock::fix({});
    Clock::setBusinessDate({});
}

void FixedClock::advance(int seconds) {
    Clock::fix(Clock::now().addSecs(seconds));
}
