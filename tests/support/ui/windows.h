#pragma once
// Small helpers for tests that drive windows on the offscreen platform.
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include "platform/inisettings.h"
#include "platform/tcpports.h"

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

// Every TCP service of the data root on a free port of the system's choice, so that windows that
// open listeners never take a real port.
inline void anyFreeTcpPorts() {
    for (TcpService s : {TcpService::Terminal1, TcpService::Terminal2, TcpService::Terminal3,
                         TcpService::Terminal4, TcpService::KitchenDisplay, TcpService::Validator,
                         TcpService::SocketReset, TcpService::PassengerCount})
        IniSettings::setValue(servicePortKey(s), 0);
}
