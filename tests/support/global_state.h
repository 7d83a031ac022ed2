#pragma once
// What every test starts from, whoever wrote its fixture.
//
// The test mains install three guards for the whole run (installTestGuards):
//  - resetGlobalState() runs before and after every test, fixture or not: the live database is
//    closed, the clock is real again, the printers are a fresh recording list and every state object
//    is back at its starting values with nothing connected to it; window tests also unload every
//    window and run the deferred deletes first (support/ui/windows.h), so nothing of one test acts
//    inside the next;
//  - a message or input box that no ScriptedDialogs expects fails the test;
//  - after the last test the print threads are stopped and gone (stopPrinting), as the program's end
//    leaves them, before the test main returns; one that does not stop fails the run.
//
// A new fixture needs nothing for this; it still sets up what it uses (TempRootTest for a data root,
// LiveDbTest for the database). A new piece of global state (a state object, a registry, a hook
// table) gets its line in resetGlobalState(), or in resetWindows() when it belongs to windows.
// `scripts/test` runs every test program in one process in shuffled order, so a forgotten line
// shows there.
#include <functional>

void resetGlobalState();

// Called by the test mains after InitGoogleTest. `resetAll` is what runs around each test (the
// window mains pass one that unloads windows first); empty means resetGlobalState().
void installTestGuards(std::function<void()> resetAll = {});

// The test mains' last step, with RUN_ALL_TESTS()'s result: returns it, unless a print thread did not
// stop (the run has failed then), which would meet the static objects gone: the run then ends here,
// without going through their ends.
int leaveTests(int rc);
