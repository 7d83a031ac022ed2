#pragma once
// Once the program's end has begun (a quit signal, or the exit sequence's last step), the program
// takes no new work while it finishes what is under way within the exit's bound: the window
// registry opens no window, a box answers at once as a dismissed one would, the order intake
// stores no order. Nothing of the day is asked of the operator then, and nothing the operator does
// holds the end up.
namespace ProgramEnd {
void begin();
bool begun();
// Tests: the program runs on.
void reset();
}  // namespace ProgramEnd
