#pragma once
// The console's "&Sair <F7>": the exit sequence over the program's windows. When the sequence ends
// the day, every window is closed and the program ends.
#include <functional>

#include "app/exitsequence.h"

// The windows and procedures the exit sequence shows.
ExitSteps exitWindows();

// The end of the program, with or without an operator, in one place that reads top to bottom: no
// new work from here on (platform/programend.h: every window disabled, none opened, no box shown, no
// order stored), the papers waiting listed (listUnprinted), the quiet end steps (quietEndSteps:
// among them the day's copies when a closed day still owes them), the wait for the printers
// (waitForPrinters), the sending stopped (stopPrinting), what is left named and its list written
// (nameUnprinted), every window closed, the main event loop left with status 0. main closes the
// database after the loop. Called again while it runs (a signal during the menu exit's wait), it
// leaves the end to the one under way.
void endProgram();

// Waits for the print worker to hand every paper to its printer, within the exit's bound
// (finishPrinting), in sight: while papers wait, a small window says how many and for how long
// yet, their comandas and the papers themselves (those left when it ends are not printed), and apart
// those whose printing is not confirmed.
void waitForPrinters();

// Runs the sequence; on End calls end (endProgram unless a test watches it).
ExitOutcome sairDoSistema(const std::function<void()> &end = endProgram);
