// Test entry point for windows: runs on Qt's offscreen platform unless told otherwise.
#include <gtest/gtest.h>
#include <QApplication>

#include "app/ui/wiring.h"
#include "platform/dataroot.h"
#include "support/global_state.h"
#include "support/ui/windows.h"

int main(int argc, char **argv) {
    DataRoot::keepPrivate();
    // The services listen on any free port (support/temp_root.h), not at an offset from the program's.
    qunsetenv("PDV_PORT_OFFSET");
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    wireWindows();
    ::testing::InitGoogleTest(&argc, argv);
    installTestGuards([] {
        resetWindows();
        resetGlobalState();
    });
    return RUN_ALL_TESTS();
}
