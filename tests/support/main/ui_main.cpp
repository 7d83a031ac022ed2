// Test entry point for windows: runs on Qt's offscreen platform unless told otherwise, with one screen
// of 1366 x 768 pixels, the screen the windows are made for.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryFile>

#include "app/ui/wiring.h"
#include "platform/dataroot.h"
#include "support/global_state.h"
#include "support/ui/windows.h"

int main(int argc, char **argv) {
    DataRoot::keepPrivate();
    // The services listen on any free port (support/temp_root.h), not at an offset from the program's.
    qunsetenv("PDV_PORT_OFFSET");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    QTemporaryFile screens;
    if (platform.isEmpty() || platform == "offscreen") {
        if (!screens.open()) return 1;
        screens.write(R"({"screens": [{"name": "pdv", "x": 0, "y": 0, "width": 1366, "height": 768,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    wireWindows();
    ::testing::InitGoogleTest(&argc, argv);
    installTestGuards([] {
        resetWindows();
        resetGlobalState();
    });
    return leaveTests(RUN_ALL_TESTS());
}
