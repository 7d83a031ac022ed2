#pragma once
// Lets the event loop run until `done` holds or `ms` milliseconds have passed: for what arrives over
// a socket or a timer. False when the time ran out.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

inline bool waitUntil(const std::function<bool()> &done, int ms = 3000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
