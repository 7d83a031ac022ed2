#pragma once
// What the login decides for the whole run.
#include <QString>

struct Session {
    bool loginmestre = false;  // the last login used the master password
    // The operator who logged in, for the records booked under an operator (goods in and out). The
    // console's operator panel is cleared by F7 until the next login; this is not.
    QString user;
    static Session &instance() {
        static Session s;
        return s;
    }
};

inline Session &session() {
    return Session::instance();
}
