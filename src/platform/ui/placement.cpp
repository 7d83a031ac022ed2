#include "platform/ui/placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

void fitAndCentre(QWidget *w, const QSize &designed) {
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
    const QSize size = QSize(std::min(designed.width(), free.width() - sides),
                             std::min(designed.height(), free.height() - top - bottom))
                           .expandedTo(w->minimumSizeHint())
                           .boundedTo(designed);
    w->setFixedSize(size);
    const int outerHeight = size.height() + top + bottom;
    w->setGeometry(QRect(QPoint(free.x() + std::max(0, (free.width() - size.width()) / 2),
                                free.y() + std::max(0, (free.height() - outerHeight) / 2) + top),
                         size));
}
