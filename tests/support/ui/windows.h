#pragma once
// Small helpers for tests that drive windows on the offscreen platform.
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include "platform/inisettings.h"
#include "platform/tcpports.h"
#include "support/wait.h"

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
    return QTest::qWaitForWindowActive(window, kMustHappenMs);
}

// Every TCP service of the data root on a free port of the system's choice, so that windows that
// open listeners never take a real port.
inline void anyFreeTcpPorts() {
    for (TcpService s : {TcpService::Terminal1, TcpService::Terminal2, TcpService::Terminal3,
                         TcpService::Terminal4, TcpService::KitchenDisplay, TcpService::Validator,
                         TcpService::SocketReset, TcpService::PassengerCount})
        IniSettings::setValue(servicePortKey(s), 0);
}
