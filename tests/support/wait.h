#pragma once
// Lets the event loop run until `done` holds or `ms` milliseconds have passed: for what arrives over
// a socket or a timer. False when the time ran out. The loop sleeps while nothing happens and looks
// at `done` again at least every few milliseconds.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

// How long a test waits for what must happen: a minute, so that a loaded machine (sanitizers, two
// busy cores) is never taken for a fault. A wait that holds returns at once, so a passing test
// pays nothing for it; Qt's own waits default to 5 s and are given this bound too.
constexpr int kMustHappenMs = 60000;

inline bool waitUntil(const std::function<bool()> &done, int ms = kMustHappenMs) {
    QDeadlineTimer deadline(ms);
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Lets the event loop run for ms milliseconds: a pause a peer makes on purpose.
inline void runEventsFor(int ms) {
    waitUntil([] { return false; }, ms);
}
