#pragma once
// The check behind the login and the operation password prompts: the typed password against the
// administrator password of every user, in stored order, and against a master password.
#include <QString>

#include "platform/passwords.h"

class Database;

struct PasswordCheck {
    enum class Result {
        NoUsers,   // usuarios is empty and the master password was not typed
        Mismatch,  // no user's password and not the master password
        Match,
    };
    Result result = Result::Mismatch;
    QString user;         // the matching user's name; the first stored user for the master password
    bool master = false;  // the typed text is the master password

    bool matched() const { return result == Result::Match; }
};

// The first user in stored order whose administrator password matches the typed text, or, when the
// typed text is the master password, the first stored user. A user without an administrator password
// matches nothing. The master password also opens an empty usuarios table (no user is named then),
// so that a new installation can be entered.
PasswordCheck checkAdminPassword(const Database &db, const QString &typed, passwords::Master master);

// What a successful login sets: the operator in the console (status bar and loginOperator), barco row 1
// (operator and date and time of the login) and the kind of login for the rest of the run.
void applyLogin(const Database &db, const PasswordCheck &check);
