#pragma once
// What the login decides for the whole run.
#include <QString>

struct Session {
    bool loginmestre = false;  // the last login used the master password
    static Session &instance() {
        static Session s;
        return s;
    }
};

inline Session &session() {
    return Session::instance();
}
