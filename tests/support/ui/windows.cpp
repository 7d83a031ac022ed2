#include "support/ui/windows.h"

#include "app/ui/start.h"
#include "platform/ui/forms.h"
#include "state/ui/openers.h"

void resetWindows() {
    forms().unloadAll();
    flushDeletes();
    // The tables as the test main wired them; a test may change them for itself.
    static const Openers wiredOpeners = openers();
    static const QHash<QString, WindowOpener> wiredConsoleOpeners = consoleOpeners();
    static const ConsoleHooks wiredConsoleHooks = consoleHooks();
    openers() = wiredOpeners;
    consoleOpeners() = wiredConsoleOpeners;
    consoleHooks() = wiredConsoleHooks;
}
