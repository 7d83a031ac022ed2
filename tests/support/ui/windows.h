#pragma once
// Small helpers for tests that drive windows on the offscreen platform.
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

// Runs the deletions that unload() and deleteLater() left for the event loop.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs what is queued for the event loop (posted events, zero-time timers, the deferred deletes)
// without waiting for time to pass.
inline void processPendingEvents() {
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents);
    flushDeletes();
}

// Every window unloaded and deleted, and the opener and console hook tables back as the test main
// wired them. The window test main runs it before resetGlobalState() around every test.
void resetWindows();

// Shows the window and waits until it is the active window.
inline bool activate(QWidget *window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
