/*
 * Tests the salted password hash and its verification, and the two master passwords kept as hashes
 * in the settings under a temporary root.
 */
#include <gtest/gtest.h>

#include "app/passwords.h"
#include "support/temp_root.h"

TEST(Passwords, HashIsSaltedAndVerifies) {
    const QString a = passwords::hash("abcd12");
    const QString b = passwords::hash("abcd12");
    // Two hashes of the same text differ because each one is salted, yet both must verify.
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains("abcd12"));
    EXPECT_TRUE(passwords::matches("abcd12", a));
    EXPECT_FALSE(passwords::matches("abcd13", a));
}

TEST(Passwords, EmptyOrMalformedStoredMatchesNothing) {
    // Each value is tried as both the typed and the stored text. None verifies, not even one
    // shaped like a pbkdf2-sha256 record.
    for (const QString &stored :
         {QString(), QString("Nulo"), QString("pbkdf2-sha256$x$00$00"), QString("abc")})
        EXPECT_FALSE(passwords::matches(stored, stored)) << stored.toStdString();
    EXPECT_FALSE(passwords::matches("", QString()));
}

class MasterPasswords : public TempRootTest {};

TEST_F(MasterPasswords, KeptAsHashesInIni) {
    // Before setMaster, nothing matches, not even empty text.
    EXPECT_FALSE(passwords::masterIsSet(passwords::Master::First));
    EXPECT_FALSE(passwords::matchesMaster(passwords::Master::First, ""));
    passwords::setMaster(passwords::Master::First, "mest01");
    passwords::setMaster(passwords::Master::Second, "segu02");
    EXPECT_TRUE(passwords::matchesMaster(passwords::Master::First, "mest01"));
    EXPECT_FALSE(passwords::matchesMaster(passwords::Master::First, "segu02"));
    EXPECT_TRUE(passwords::matchesMaster(passwords::Master::Second, "segu02"));
}
