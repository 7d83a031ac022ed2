#pragma once
// The remote-database connection values of the settings window (its boxes ip, us, pw, db), the
// unscrambled settings line as last read (Text8) and the scrambled line as last written (Text7).
// The start-up sequence, the settings window and the export share them.
#include <QString>

struct ConnectionSettings {
    QString ip, us, pw, db;
    QString Text7;  // scrambled line as last written
    QString Text8;  // unscrambled line as last read
    static ConnectionSettings &instance() {
        static ConnectionSettings s;
        return s;
    }
};

inline ConnectionSettings &connectionSettings() {
    return ConnectionSettings::instance();
}
