#include "server/salescodelockout.h"

SalesCodeLockout &SalesCodeLockout::shared() {
    static SalesCodeLockout lockout;
    return lockout;
}

bool SalesCodeLockout::isLocked(const QString &address, const QDateTime &now) const {
    const auto it = entries_.constFind(address);
    return it != entries_.cend() && it->until.isValid() && now < it->until;
}

int SalesCodeLockout::failed(const QString &address, const QDateTime &now) {
    Entry &e = entries_[address];
    if (++e.failures < kMaxFailedCodes) return 0;
    e.failures = 0;
    int seconds = kFirstLockSeconds;
    for (int i = 0; i < e.locks && seconds < kLongestLockSeconds; ++i) seconds *= 2;
    seconds = qMin(seconds, kLongestLockSeconds);
    ++e.locks;
    e.until = now.addSecs(seconds);
    return seconds;
}

void SalesCodeLockout::succeeded(const QString &address) {
    entries_.remove(address);
}
