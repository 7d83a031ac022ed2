#pragma once
// Logout, shutdown and an operator's interrupt (SIGTERM, SIGHUP, SIGINT) end the program as a quit
// without questions: the handler only writes the signal's number into a pipe, and the event loop
// runs the quit given here once (the exit's quiet steps, the windows closed, the loop left with
// status 0). A session that ends sends SIGTERM and SIGHUP together, and an impatient operator
// sends a signal twice: a signal repeated while the quit delivers the terminals' replies is part
// of that quit. Only one sent again after that bound (kRepeatHoldMs after the first signal, and
// after the quit began to run) ends the program at once, also when the event loop is held up.
#include <functional>

namespace QuitSignals {
// How long a repeated signal is taken as part of the quit under way: the terminals' replies are
// delivered within TerminalServer::kQuitDeliveryMs of the quit's start, with room to spare.
constexpr int kRepeatHoldMs = 3000;

// Installs the handlers; quit runs on the event loop at the first signal. False when the pipe or a
// handler could not be set up (the signals then end the program as before).
bool install(std::function<void()> quit);
// A signal has asked the program to end and its quit has run.
bool received();
// A signal has come and a repeated one would now still be taken as part of its quit.
bool holdingRepeats();
// The default handling back, nothing received (the tests).
void uninstall();
}  // namespace QuitSignals
