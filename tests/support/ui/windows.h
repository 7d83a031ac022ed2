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

// Shows the window and waits until it is the active window.
inline bool activate(QWidget *window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
