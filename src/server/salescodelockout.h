#pragma once
// Wrong sales codes counted per peer address, across connections and terminals, so that a
// reconnect or another port does not clear them. After kMaxFailedCodes wrong codes from one
// address, "S" from that address is answered "na" without a check for kFirstLockSeconds, twice as
// long at each further lock up to kLongestLockSeconds; a right code starts the address afresh.
//
//     SalesCodeLockout &l = SalesCodeLockout::shared();
//     if (l.isLocked("192.168.0.7", now)) ...;
//     if (int s = l.failed("192.168.0.7", now)) log("bloqueada por", s);
#include <QDateTime>
#include <QHash>
#include <QString>

class SalesCodeLockout {
  public:
    static constexpr int kMaxFailedCodes = 5;
    static constexpr int kFirstLockSeconds = 60;
    static constexpr int kLongestLockSeconds = 3600;

    static SalesCodeLockout &shared();

    bool isLocked(const QString &address, const QDateTime &now) const;
    // A wrong code: the seconds of the lock it starts, 0 when it starts none.
    int failed(const QString &address, const QDateTime &now);
    void succeeded(const QString &address);
    void reset() { entries_.clear(); }

  private:
    struct Entry {
        int failures = 0;
        int locks = 0;
        QDateTime until;
    };
    QHash<QString, Entry> entries_;
};
