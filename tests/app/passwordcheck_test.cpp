/*
 * Tests administrator password checking against the usuarios table, and the login that follows a
 * match, on a live database fixture. Before each test both master passwords are set, and users are
 * inserted with a hashed admin password or NULL. checkAdminPassword returns a result, the matched
 * user and whether a master matched. applyLogin then writes that outcome into the console, the
 * session and the Barco fields.
 */
#include <gtest/gtest.h>

#include "app/passwordcheck.h"
#include "platform/clock.h"
#include "state/session.h"
#include "support/live_db.h"

namespace {
class PasswordCheckTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        // Each test relies on knowing these two masters, so they are set here after the base
        // fixture's setup.
        passwords::setMaster(passwords::Master::First, "mest01");
        passwords::setMaster(passwords::Master::Second, "segu02");
    }
    // A null admin value is stored as SQL NULL rather than hashed. senhavenda is always empty
    // here.
    void addUser(const QString &name, int level, const QVariant &admin) {
        ASSERT_TRUE(db().exec(
            "INSERT INTO usuarios (usuario, senhavenda, nivel, senhaadmin) VALUES (?, '', ?, ?)",
            {name, level, admin.isNull() ? QVariant() : QVariant(passwords::hash(admin.toString()))}));
    }
};
}  // namespace

TEST_F(PasswordCheckTest, TableOfCases) {
    using R = PasswordCheck::Result;
    using M = passwords::Master;
    addUser("ANA", 2, QVariant());  // saved without an administrator password
    addUser("BIA", 1, "chave");
    addUser("CAIO", 0, "chave");  // same password: the one stored first wins
    addUser("DUDA", 0, "Outra");
    // Each row gives the typed text, which master applies, and the expected result, user and
    // master flag. "Nulo" matches ANA's NULL password in no form.
    const struct {
        const char *typed;
        M master;
        R result;
        const char *user;
        bool isMaster;
    } cases[] = {
        {"chave", M::First, R::Match, "BIA", false},  {"Outra", M::First, R::Match, "DUDA", false},
        {"outra", M::First, R::Mismatch, "", false},   // letter case counts
        {"chave ", M::First, R::Mismatch, "", false},  // no trimming
        {"mest01", M::First, R::Match, "ANA", true},   // the master names the first stored user
        {"segu02", M::First, R::Mismatch, "", false},  // the other prompts' master
        {"segu02", M::Second, R::Match, "ANA", true}, {"mest01", M::Second, R::Mismatch, "", false},
        {"Nulo", M::First, R::Mismatch, "", false},  // a user without password opens nothing
        {"", M::First, R::Mismatch, "", false},
    };
    for (const auto &c : cases) {
        // Labels any failing expectation with the typed text, since the loop shares one test.
        SCOPED_TRACE(c.typed);
        const PasswordCheck check = checkAdminPassword(db(), c.typed, c.master);
        EXPECT_EQ(check.result, c.result);
        EXPECT_EQ(check.user, c.user);
        EXPECT_EQ(check.master, c.isMaster);
    }
}

TEST_F(PasswordCheckTest, EmptyTableOpensOnlyToTheMaster) {
    // With no users, an ordinary password gives NoUsers rather than Mismatch.
    EXPECT_EQ(checkAdminPassword(db(), "chave", passwords::Master::First).result,
              PasswordCheck::Result::NoUsers);
    // The master still opens an empty table, but names no user.
    const PasswordCheck master = checkAdminPassword(db(), "mest01", passwords::Master::First);
    EXPECT_TRUE(master.matched());
    EXPECT_TRUE(master.master);
    EXPECT_TRUE(master.user.isEmpty());
}

TEST_F(PasswordCheckTest, LoginSetsOperatorLastLoginAndKind) {
    addUser("BIA", 1, "chave");
    // Pins the time that applyLogin records as the last login.
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(8, 15, 42)));
    applyLogin(db(), checkAdminPassword(db(), "chave", passwords::Master::First));
    EXPECT_EQ(console().operatorPanel(), "BIA");
    EXPECT_EQ(console().loginOperator(), "BIA");
    EXPECT_EQ(Barco::field(db(), Barco::lastLoginUser).toString(), "BIA");
    // Traced: 9 March 2024 08:15:42 is stored as day/month/year and then the time.
    EXPECT_EQ(Barco::field(db(), Barco::lastLoginTime).toString(), "09/03/2024 08:15:42");
    EXPECT_FALSE(session().loginmestre);
    EXPECT_EQ(session().user, "BIA");

    clock.set(QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    // A master login sets loginmestre, while BIA's login above left it false.
    applyLogin(db(), checkAdminPassword(db(), "mest01", passwords::Master::First));
    EXPECT_TRUE(session().loginmestre);
    EXPECT_EQ(Barco::field(db(), Barco::lastLoginTime).toString(), "10/03/2024");  // midnight: the date alone
    // Clears the flag so this master login is not left in session() for later tests.
    session().loginmestre = false;
}
