#pragma once
// Placing a window of fixed size on the screen it opens on.
#include <QSize>

class QWidget;

// Gives w its designed size, as much of it as the screen's free area holds with the window's title
// bar, and centres it there. Called when the window is first shown.
void fitAndCentre(QWidget *w, const QSize &designed);
