// Test entry point for plain code: a gui application without windows gives sockets and timers their
// event loop, and fonts their metrics (printouts measure text); it runs on Qt's offscreen platform.
#include <gtest/gtest.h>
#include <QGuiApplication>

#include "platform/dataroot.h"
#include "support/global_state.h"

int main(int argc, char **argv) {
    DataRoot::keepPrivate();
    // The services listen on any free port (support/temp_root.h), not at an offset from the program's.
    qunsetenv("PDV_PORT_OFFSET");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    installTestGuards();
    return leaveTests(RUN_ALL_TESTS());
}
