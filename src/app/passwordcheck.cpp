/*
 * Checks a typed password against the master password and each user's stored administrator hash,
 * in key-column order, and stops at the first match. applyLogin then records a match in the
 * console, the session and barco.
 */
#include "app/passwordcheck.h"

#include "data/barco.h"
#include "data/businessday.h"
#include "data/schema.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "state/consolestate.h"
#include "state/session.h"

PasswordCheck checkAdminPassword(const Database &db, const QString &typed, passwords::Master master) {
    PasswordCheck out;
    // The master check is made before the query, so a failed query still reports master true while
    // leaving the result Mismatch.
    out.master = passwords::matchesMaster(master, typed);
    const Table &users = Schema::table(TableId::usuarios);
    SqlQuery q(db, QStringLiteral("SELECT usuario, senhaadmin FROM usuarios ORDER BY %1")
                       .arg(Schema::quote(users.keyColumn())));
    if (!q.exec()) return out;
    bool any = false;
    while (q.next()) {
        any = true;
        // With the master password, the first row matches whatever its stored hash is.
        if (out.master || passwords::matches(typed, q.value(1).toString())) {
            out.result = PasswordCheck::Result::Match;
            out.user = q.value(0).toString();
            return out;
        }
    }
    // The master password on an empty table gives Match with a null user.
    if (out.master)
        out.result = PasswordCheck::Result::Match;
    else if (!any)
        out.result = PasswordCheck::Result::NoUsers;
    return out;
}

void applyLogin(const Database &db, const PasswordCheck &check) {
    if (!check.matched()) return;
    // A null user, from the master password on an empty table, leaves the operator and session
    // user as they were.
    if (!check.user.isNull()) {
        console().setOperatorPanel(check.user);
        console().setLoginOperator(check.user);
        session().user = check.user;
    }
    // Without a row 1 the login still succeeds and records no time; the failure is logged.
    if (Barco::writeLogin(db, check.user, Clock::now())) (void)BusinessDay::keepOpening(db);
    // This is set even when barco row 1 could not be written.
    session().loginmestre = check.master;
}
