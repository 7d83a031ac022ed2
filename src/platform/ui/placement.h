#pragma once
// Placing a window on the screen it opens on.

class QWidget;

// Gives the window the room it needs on its screen and centres it there, as the windows of the
// system open: at most the screen's free area with the window's frame (a fixed-size window shrinks
// to it, another one down to its minimum size), then centred in the free area, inside it. A
// maximised or full-screen window is left alone. The registry calls it when a window is first
// shown.
void placeOnScreen(QWidget *w);
