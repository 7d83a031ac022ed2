#pragma once
// The console's "&Sair <F7>": the exit sequence over the program's windows. When the sequence ends
// the day, every window is closed and the program ends.
#include <functional>

#include "app/exitsequence.h"

// The windows and procedures the exit sequence shows.
ExitSteps exitWindows();

// Closes every window and leaves the main event loop.
void endProgram();

// Runs the sequence; on End calls end (endProgram unless a test watches it).
ExitOutcome sairDoSistema(const std::function<void()> &end = endProgram);
