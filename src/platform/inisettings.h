#pragma once
// pdv.ini under the data root: what used to be fixed in code or in the operating system
// (ports, peer allow-list, master-password hashes, scrambler key, printout font, outside commands).
// Each area names its own keys next to the code that uses them.
#include <QString>
#include <QVariant>

class IniSettings {
  public:
    // The stored value, or fallback when the key is not set.
    static QVariant value(const QString &key, const QVariant &fallback = {});
    static bool contains(const QString &key);
    // Writes at once; the file is kept readable by its owner only, since it may hold hashes.
    static void setValue(const QString &key, const QVariant &value);
    static QString filePath();

    // A pdv.ini that cannot be read as settings (not readable at all, control bytes in it, or what
    // QSettings calls a format error) is renamed beside itself to pdv.ini.ilegivel-<moment>, so that
    // no later write replaces what it may still hold. A missing file, or one that merely lacks keys,
    // is left alone.
    struct SetAside {
        QString reason;   // why the file cannot be read; empty: nothing to set aside
        QString movedTo;  // where it went
        QString error;    // why it could not be moved
    };
    static SetAside setAsideIfUnreadable();
};
