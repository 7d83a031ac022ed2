#pragma once
// Where the windows of the subsystems are tied together: app/ knows every window, so it sets the
// openers that other subsystems' windows call (state/ui/openers.h).
#include <QStringList>

// Sets every opener. The program calls it once before the first window; so do window tests.
void wireWindows();

// What is wrong with the tables the program looks up by name and with the wiring: the schema's named
// tables, openers left unset, console openers for a window no route opens. Empty when all is well;
// checked once at start-up.
QStringList startupProblems();
