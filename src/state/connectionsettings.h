#pragma once
// The remote-database connection values of the settings window (its boxes ip, us, pw, db), the
// unscrambled settings line as last read and the scrambled line as last written.
// The start-up sequence, the settings window and the export share them.
#include <QString>

struct ConnectionSettings {
    QString server;        // ip
    QString user;          // us
    QString password;      // pw
    QString databaseName;  // db
    QString writtenLine;   // Text7: the scrambled line as last written
    QString readLine;      // Text8: the unscrambled line as last read
    static ConnectionSettings &instance() {
        static ConnectionSettings s;
        return s;
    }
};

inline ConnectionSettings &connectionSettings() {
    return ConnectionSettings::instance();
}
