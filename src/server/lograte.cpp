#include "server/lograte.h"

LogRate &LogRate::listRequests() {
    static LogRate rate(kListLinesPerMinute, 60 * 1000);
    return rate;
}

LogRate::Verdict LogRate::admit(const QString &key, const QDateTime &now) {
    Window &w = keys_[key];
    // A clock set back starts a window afresh.
    if (!w.start.isValid() || w.start.msecsTo(now) >= windowMs_ || now < w.start) {
        w.start = now;
        w.lines = 0;
    }
    if (++w.lines > lines_) {
        ++w.held;
        return {false, 0};
    }
    const Verdict v{true, w.held};
    w.held = 0;
    return v;
}

int LogRate::takeHeld(const QString &key) {
    const auto it = keys_.find(key);
    if (it == keys_.end()) return 0;
    const int held = it->held;
    it->held = 0;
    return held;
}
