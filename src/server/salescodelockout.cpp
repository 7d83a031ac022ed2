/*
 * Holds one lockout for the whole process. Callers ask isLocked before checking a sales code, call
 * failed after a wrong one and succeeded after a right one.
 */
#include "server/salescodelockout.h"

SalesCodeLockout &SalesCodeLockout::shared() {
    static SalesCodeLockout lockout;
    return lockout;
}

int SalesCodeLockout::lockSeconds(int locks) {
    int seconds = kFirstLockSeconds;
    // Doubles once per earlier lock and stops at the cap, so a large count cannot overflow: 0
    // locks give 60 s, 1 gives 120 s, 6 would give 3840 s and is held at 3600 s.
    for (int i = 0; i < locks && seconds < kLongestLockSeconds; ++i) seconds *= 2;
    return qMin(seconds, kLongestLockSeconds);
}

bool SalesCodeLockout::isLocked(const QString &address, const QDateTime &now) const {
    if (all_.until.isValid() && now < all_.until) return true;
    const auto it = entries_.constFind(address);
    return it != entries_.cend() && it->until.isValid() && now < it->until;
}

SalesCodeLockout::Locks SalesCodeLockout::failed(const QString &address, const QDateTime &now) {
    Locks started;
    Entry &e = entries_[address];
    if (++e.failures >= kMaxFailedCodes) {
        e.failures = 0;
        started.address = lockSeconds(e.locks++);
        e.until = now.addSecs(started.address);
    }

    recent_.append(now);
    while (!recent_.isEmpty() && recent_.first().secsTo(now) >= 60) recent_.removeFirst();
    if (recent_.size() > kMaxFailedCodesAll) {
        recent_.clear();
        // The all-address doubling restarts only once the last such lock ended at least the
        // longest lock ago.
        if (all_.until.isValid() && all_.until.secsTo(now) >= kLongestLockSeconds) all_.locks = 0;
        started.all = lockSeconds(all_.locks++);
        all_.until = now.addSecs(started.all);
    }
    return started;
}

void SalesCodeLockout::succeeded(const QString &address) {
    entries_.remove(address);
}

void SalesCodeLockout::reset() {
    entries_.clear();
    recent_.clear();
    all_ = Entry();
}
