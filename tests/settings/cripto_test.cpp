/*
 * Tests CodificaTexto, which scrambles text with a key in mode 1 and restores it in mode 2, one
 * byte per CP1252 character, wrapping by 255. It also tests criptoKey, which reads the key from
 * the settings. The helpers convert between byte codes and strings through CP1252, so the
 * expectations can be written as numbers. Together the tests pin down: empty output for empty text
 * or any other mode, the key positions used, the wrap, round trips, and that no character
 * scrambles to code 0.
 */
#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "platform/inisettings.h"
#include "settings/cripto.h"
#include "support/temp_root.h"

namespace {
// Each int is truncated to one byte, and the bytes are decoded as CP1252.
QString fromCodes(std::initializer_list<int> codes) {
    QByteArray b;
    for (int c : codes) b += static_cast<char>(c);
    return Cp1252::decode(b);
}

QList<int> codes(const QString &s) {
    QList<int> out;
    // Bytes are read unsigned, so codes above 127 come out as 128..255 rather than negative.
    for (char c : Cp1252::encode(s)) out << static_cast<quint8>(c);
    return out;
}
}  // namespace

TEST(CodificaTexto, EmptyTextAndUnknownModesGiveEmptyText) {
    EXPECT_EQ(CodificaTexto("KEY", "", 1), "");
    EXPECT_EQ(CodificaTexto("KEY", "", 2), "");
    for (int mode : {0, 3, -1, 12}) EXPECT_EQ(CodificaTexto("KEY", "abc;def", mode), "") << mode;
}

TEST(CodificaTexto, KeyPositionsRunOneTwoOneTwo) {
    // A = 65, B = 66; the third key character (Z) never takes part.
    EXPECT_EQ(codes(CodificaTexto("ABZ", "aaaaa", 1)),
              (QList<int>{97 + 65, 97 + 66, 97 + 65, 97 + 66, 97 + 65}));
    // a key of one or two characters always uses its first character
    EXPECT_EQ(codes(CodificaTexto("AB", "aaa", 1)), (QList<int>{162, 162, 162}));
    // With key "A", every character becomes 97 + 65 = 162.
    EXPECT_EQ(codes(CodificaTexto("A", "aaa", 1)), (QList<int>{162, 162, 162}));
}

TEST(CodificaTexto, WrapsBy255) {
    // 200 + 90 = 290 -> 35; 10 - 90 = -80 -> 175
    EXPECT_EQ(codes(CodificaTexto("ZZZ", fromCodes({200}), 1)), QList<int>{35});
    // Mode 2 subtracts the key instead of adding it.
    EXPECT_EQ(codes(CodificaTexto("ZZZ", fromCodes({10}), 2)), QList<int>{175});
    // 255 scrambles to the key's code and comes back as 0
    const QString s = CodificaTexto("KEY", fromCodes({255}), 1);
    EXPECT_EQ(codes(s), QList<int>{'K'});
    EXPECT_EQ(codes(CodificaTexto("KEY", s, 2)), QList<int>{0});
}

TEST(CodificaTexto, RoundTripsPrintableTextAndNeverYieldsCodeZero) {
    QString printable;
    // With capital-letter keys (65..90), the printable codes 32..126 scramble to between 32 + 65 =
    // 97 and 126 + 90 = 216.
    for (int c = 32; c <= 126; ++c) printable += QChar(c);
    for (const QString &key : {QString("KEY"), QString("AAA"), QString("ZZZ"), criptoKey()}) {
        const QString s = CodificaTexto(key, printable, 1);
        EXPECT_EQ(s.size(), printable.size());
        EXPECT_EQ(CodificaTexto(key, s, 2), printable);
        for (int c : codes(s)) {
            EXPECT_GE(c, 97);
            EXPECT_LE(c, 216);
        }
    }
    // every code 0..254 comes back, and no capital-letter key scrambles anything to 0
    QByteArray all;
    for (int c = 0; c < 255; ++c) all += static_cast<char>(c);
    const QString text = Cp1252::decode(all);
    for (char16_t a = 'A'; a <= 'Z'; ++a) {
        // Keys are a letter, its mirror letter and Q, such as "AZQ" or "BYQ". Both key positions
        // that take part are therefore capitals.
        const QString key = QString(QChar(a)) + QChar(u'Z' - (a - u'A')) + QChar(u'Q');
        const QString s = CodificaTexto(key, text + fromCodes({255}), 1);
        EXPECT_FALSE(codes(s).contains(0)) << key.toStdString();
        // As the 255 case above shows, a trailing 255 returns as 0.
        EXPECT_EQ(CodificaTexto(key, s, 2), text + fromCodes({0})) << key.toStdString();
    }
}

TEST(CodificaTexto, ThreeSemicolonsScrambleToThreeCharacters) {
    const QString s = CodificaTexto("KEY", ";;;", 1);
    // The three semicolons use the key positions K, E, K.
    EXPECT_EQ(codes(s), (QList<int>{59 + 'K', 59 + 'E', 59 + 'K'}));
    EXPECT_EQ(CodificaTexto("KEY", s, 2), ";;;");
}

class CriptoKeyTest : public TempRootTest {};

TEST_F(CriptoKeyTest, KeyComesFromPdvIniWithAStableDefault) {
    // With no key set, or an empty one, criptoKey falls back to BRZ. Otherwise it returns the
    // value stored under cripto/key.
    EXPECT_EQ(criptoKey(), "BRZ");
    IniSettings::setValue("cripto/key", "");
    EXPECT_EQ(criptoKey(), "BRZ");
    IniSettings::setValue("cripto/key", "QWE");
    EXPECT_EQ(criptoKey(), "QWE");
}
