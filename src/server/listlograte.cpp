#include "server/listlograte.h"

ListLogRate &ListLogRate::shared() {
    static ListLogRate rate;
    return rate;
}

ListLogRate::Verdict ListLogRate::admit(const QString &peer, const QDateTime &now) {
    Window &w = peers_[peer];
    if (!w.start.isValid() || w.start.secsTo(now) >= 60 || now < w.start) {
        w.start = now;
        w.lines = 0;
    }
    if (++w.lines > kLinesPerMinute) {
        ++w.held;
        return {false, 0};
    }
    const Verdict v{true, w.held};
    w.held = 0;
    return v;
}
