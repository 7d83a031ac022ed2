#include <gtest/gtest.h>

#include "platform/inisettings.h"
#include "platform/passwords.h"
#include "support/temp_root.h"

TEST(Passwords, HashIsSaltedAndVerifies) {
    const QString a = passwords::hash("senha12");
    const QString b = passwords::hash("senha12");
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains("senha12"));
    EXPECT_TRUE(passwords::matches("senha12", a));
    EXPECT_FALSE(passwords::matches("senha13", a));
}

TEST(Passwords, HashIsStandardPbkdf2Sha256) {
    // RFC 7914's PBKDF2-HMAC-SHA256 vector, so hashes stored by earlier versions still match.
    const QString stored =
        "pbkdf2-sha256$1$73616c74$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b";
    EXPECT_TRUE(passwords::matches("password", stored));
    EXPECT_FALSE(passwords::matches("Password", stored));
}

TEST(Passwords, EmptyOrMalformedStoredMatchesNothing) {
    for (const QString &stored : {QString(), QString("Nulo"), QString("pbkdf2-sha256$x$00$00"),
                                  QString("abc"), QString("hmac-sha256$"), QString("hmac-sha256$zz")}) {
        EXPECT_FALSE(passwords::matches(stored, stored)) << stored.toStdString();
        EXPECT_FALSE(passwords::matchesSalesCode(stored, stored)) << stored.toStdString();
    }
    EXPECT_FALSE(passwords::matches("", QString()));
}

class SalesCodes : public TempRootTest {};

TEST_F(SalesCodes, OneKeyedDigestPerCodeAndInstallation) {
    // Letters no hex digest has, so "not in the clear" cannot fail by chance.
    const QString a = passwords::salesCode("x1y");
    EXPECT_TRUE(a.startsWith("hmac-sha256$"));
    EXPECT_FALSE(a.contains("x1y"));
    EXPECT_EQ(passwords::salesCode("x1y"), a);  // so a user can be found by the code
    EXPECT_NE(passwords::salesCode("x1z"), a);
    EXPECT_TRUE(passwords::matchesSalesCode("x1y", a));
    EXPECT_FALSE(passwords::matchesSalesCode("x1z", a));

    // Another installation has another key: the digest says nothing there.
    IniSettings::setValue("security/sales_key", QString(64, 'f'));
    EXPECT_NE(passwords::salesCode("x1y"), a);
    EXPECT_FALSE(passwords::matchesSalesCode("x1y", a));
}

TEST_F(SalesCodes, CodesStoredInTheSaltedFormStillMatch) {
    const QString old = passwords::hash("a1b");
    EXPECT_TRUE(passwords::matchesSalesCode("a1b", old));
    EXPECT_FALSE(passwords::matchesSalesCode("a1c", old));
}

TEST_F(SalesCodes, LookupsNeverMakeOrReplaceTheKey) {
    // A new key would lock out every code stored under the lost or damaged one.
    const struct {
        QVariant stored;
        passwords::SalesKey state;
    } cases[] = {{QVariant(), passwords::SalesKey::Missing},
                 {QString(), passwords::SalesKey::Missing},
                 {QString("zz-not-hex"), passwords::SalesKey::Damaged},
                 {QString(62, 'a'), passwords::SalesKey::Damaged}};
    for (const auto &c : cases) {
        IniSettings::setValue("security/sales_key", c.stored);
        EXPECT_EQ(passwords::salesKeyState(), c.state) << c.stored.toString().toStdString();
        EXPECT_EQ(passwords::salesCode("a1b"), QString());
        EXPECT_FALSE(passwords::matchesSalesCode("a1b", "hmac-sha256$" + QString(64, '0')));
        EXPECT_EQ(IniSettings::value("security/sales_key"), c.stored);
    }
    // The salted form needs no key.
    EXPECT_TRUE(passwords::matchesSalesCode("a1b", passwords::hash("a1b")));
    ASSERT_TRUE(passwords::makeSalesKey());
    EXPECT_EQ(passwords::salesKeyState(), passwords::SalesKey::Usable);
    EXPECT_TRUE(passwords::needsSalesKey(passwords::salesCode("a1b")));
    EXPECT_FALSE(passwords::needsSalesKey(passwords::hash("a1b")));
    EXPECT_FALSE(passwords::needsSalesKey(QString()));
}

class MasterPasswords : public TempRootTest {};

TEST_F(MasterPasswords, KeptAsHashesInIni) {
    EXPECT_FALSE(passwords::masterIsSet(passwords::Master::First));
    EXPECT_FALSE(passwords::matchesMaster(passwords::Master::First, ""));
    passwords::setMaster(passwords::Master::First, "mest01");
    passwords::setMaster(passwords::Master::Second, "segu02");
    EXPECT_TRUE(passwords::matchesMaster(passwords::Master::First, "mest01"));
    EXPECT_FALSE(passwords::matchesMaster(passwords::Master::First, "segu02"));
    EXPECT_TRUE(passwords::matchesMaster(passwords::Master::Second, "segu02"));
}
