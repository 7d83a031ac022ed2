#include "platform/ui/placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

void fitAndCentre(QWidget *w, const QSize &designed) {
    const QScreen *screen = w->screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    // The frame is known once the window manager has decorated the window; until then a title bar.
    const int titleBar = std::max(w->frameGeometry().height() - w->height(), 32);
    const int sides = std::max(w->frameGeometry().width() - w->width(), 2);
    const QSize size(std::min(designed.width(), free.width() - sides),
                     std::min(designed.height(), free.height() - titleBar));
    w->setFixedSize(size.expandedTo(w->minimumSizeHint()).boundedTo(designed));
    const QSize outer(w->width() + sides, w->height() + titleBar);
    w->move(free.x() + std::max(0, (free.width() - outer.width()) / 2),
            free.y() + std::max(0, (free.height() - outer.height()) / 2));
}
