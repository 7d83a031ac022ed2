#pragma once
// Wrong sales codes counted per peer address, across connections and terminals, so that a
// reconnect or another port does not clear them. After kMaxFailedCodes wrong codes from one
// address, "S" from that address is answered "na" without a check for kFirstLockSeconds, twice as
// long at each further lock up to kLongestLockSeconds; a right code starts the address afresh.
// Addresses are easy to change on the boat's network, so wrong codes are also counted across all
// addresses: more than kMaxFailedCodesAll in a minute lock "S" for every address, for the same
// lengths; the doubling starts afresh after kLongestLockSeconds without such a lock.
//
//     SalesCodeLockout &l = SalesCodeLockout::shared();
//     if (l.isLocked("192.168.0.7", now)) ...;
//     const SalesCodeLockout::Locks s = l.failed("192.168.0.7", now);
//     if (s.address) log("bloqueada por", s.address);
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class SalesCodeLockout {
  public:
    static constexpr int kMaxFailedCodes = 5;
    static constexpr int kMaxFailedCodesAll = 20;
    static constexpr int kFirstLockSeconds = 60;
    static constexpr int kLongestLockSeconds = 3600;

    static SalesCodeLockout &shared();

    // Whether "S" from the address goes unchecked: its own lock or the lock of all addresses.
    bool isLocked(const QString &address, const QDateTime &now) const;
    // The seconds of the locks a wrong code starts, 0 for a lock it does not start.
    struct Locks {
        int address = 0;
        int all = 0;
    };
    Locks failed(const QString &address, const QDateTime &now);
    void succeeded(const QString &address);
    void reset();

  private:
    struct Entry {
        int failures = 0;
        int locks = 0;
        QDateTime until;
    };
    // The lock after `locks` earlier ones.
    static int lockSeconds(int locks);

    QHash<QString, Entry> entries_;
    QList<QDateTime> recent_;  // the wrong codes of the last minute, from any address
    Entry all_;
};
