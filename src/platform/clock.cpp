#include "platform/clock.h"

namespace {
struct State {
    QDateTime fixedNow;  // invalid: the real clock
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

void Clock::fix(const QDateTime &now) {
    state().fixedNow = now;
}

bool Clock::isFixed() {
    return state().fixedNow.isValid();
}

FixedClock::FixedClock(const QDateTime &now) {
    Clock::fix(now);
}

FixedClock::~FixedClock() {
    Clock::fix({});
}

void FixedClock::advance(int seconds) {
    Clock::fix(Clock::now().addSecs(seconds));
}
