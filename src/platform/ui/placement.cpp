#include "platform/ui/placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

void placeOnScreen(QWidget *w) {
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QScreen *screen = w->screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    // The frame is known once the window manager has decorated the window; until then room is kept
    // for a title bar and a border. The client area is placed, so the title bar never ends up above
    // the screen.
    const QRect frame = w->frameGeometry(), client = w->geometry();
    const bool known = frame != client;
    const int top = known ? client.top() - frame.top() : 32;
    const int bottom = known ? frame.bottom() - client.bottom() : 4;
    const int sides = known ? frame.width() - client.width() : 2;
    const QSize room(free.width() - sides, free.height() - top - bottom);

    QSize size = w->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        if (w->minimumSize() == w->maximumSize()) {
            // Designed at a fixed size: it stays fixed, at what the screen holds.
            size = size.boundedTo(room).expandedTo(w->minimumSizeHint()).boundedTo(w->size());
            w->setFixedSize(size);
        } else {
            size = size.boundedTo(room).expandedTo(w->minimumSize());
            w->resize(size);
        }
    }
    const QSize outer(size.width() + sides, size.height() + top + bottom);
    const int x = free.x() + std::max(0, (free.width() - outer.width()) / 2);
    const int y = free.y() + std::max(0, (free.height() - outer.height()) / 2);
    w->setGeometry(QRect(QPoint(x + sides / 2, y + top), size));
}
