#pragma once
// Logout and shutdown (SIGTERM, SIGHUP) end the program as a quit without questions: the handler
// only writes the signal's number into a pipe, and the event loop runs the quit given here once (the
// exit's quiet steps, the windows closed, the loop left with status 0). A second signal, while that
// quit runs or while the event loop is held up, ends the program at once.
#include <functional>

namespace QuitSignals {
// Installs the handlers; quit runs on the event loop at the first signal. False when the pipe or a
// handler could not be set up (the signals then end the program as before).
bool install(std::function<void()> quit);
// A signal has asked the program to end and its quit has run.
bool received();
// The default handling back, nothing received (the tests).
void uninstall();
}  // namespace QuitSignals
