#include <gtest/gtest.h>

#include "platform/formats.h"
#include "platform/parse.h"

TEST(Parse, RegionalAmounts) {
    struct Case {
        const char *text;
        qint64 cents;
    } ok[] = {
        {"12,50", 1250},
        {"R$ 1.234,56", 123456},
        {",50", 50},
        {"R$ ,50", 50},
        {"R$10,00", 1000},
        {"0,50", 50},
        {"-3", -300},
        {"(1,00)", -100},
        {"-R$ 1,00", -100},
        {"R$ -1,00", -100},
        {"  25  ", 2500},
        {"R$ 0,00", 0},
        {"1.234.567,89", 123456789},
        {"12,", 1200},
        {"+5", 500},
        {"(R$ 1.000,00)", -100000},
    };
    for (const auto &k : ok) {
        const auto m = Parse::amount(QString::fromUtf8(k.text));
        ASSERT_TRUE(m) << k.text;
        EXPECT_EQ(*m, Money::fromCents(k.cents)) << k.text;
    }
    const char *bad[] = {"",      "   ",   "R$",  "abc", "12.50",  "1.23,00",
                         "1,2,3", "12,5x", "--3", ",",   "1.2345", "R$ 1 000"};
    for (const char *b : bad) EXPECT_FALSE(Parse::amount(QString::fromUtf8(b))) << b;
}

TEST(Parse, AmountKeepsFourDecimalsRoundingHalfEven) {
    EXPECT_EQ(*Parse::amount("0,12345"), Money::fromUnits(1234));
    EXPECT_EQ(*Parse::amount("0,12355"), Money::fromUnits(1236));
    EXPECT_EQ(*Parse::amount("0,123450001"), Money::fromUnits(1235));
    EXPECT_EQ(*Parse::amount("-0,12345"), Money::fromUnits(-1234));
    // The largest whole part, its fifth decimal rounding it up: computed beyond 64 bits.
    EXPECT_EQ(*Parse::amount("99.999.999.999.999,99999"), Money::fromReais(100000000000000));
    EXPECT_FALSE(Parse::amount("123456789012345,00"));
}

TEST(Parse, EveryAmountFormatReadsBack) {
    const qint64 values[] = {0, 50, 2750, 123456, -100, -123456789};
    for (qint64 v : values) {
        const Money m = Money::fromCents(v);
        for (const QString &text :
             {Format::currency(m), Format::hash00(m), Format::fixed2(m), Format::grouped(m), Format::reais(m),
              Format::reaisTight(m), Format::plainNumber(m)}) {
            const auto back = Parse::amount(text);
            ASSERT_TRUE(back) << text.toStdString();
            EXPECT_EQ(*back, m) << text.toStdString();
        }
    }
}

TEST(Parse, RegionalNumbers) {
    EXPECT_DOUBLE_EQ(*Parse::number("2,5"), 2.5);
    EXPECT_DOUBLE_EQ(*Parse::number("10"), 10);
    EXPECT_DOUBLE_EQ(*Parse::number("-0,25"), -0.25);
    EXPECT_DOUBLE_EQ(*Parse::number("1.000,5"), 1000.5);
    EXPECT_FALSE(Parse::number(""));
    EXPECT_FALSE(Parse::number("2.5"));
}

TEST(Parse, LeadingNumber) {
    struct Case {
        const char *text;
        double v;
    } cases[] = {
        {"135,50", 135}, {",50", 0},  {"", 0},     {"abc", 0}, {"  12", 12}, {"12.5kg", 12.5}, {"-3", -3},
        {" - 4", -4},    {"+7", 7},   {"1 2", 12}, {"005", 5}, {".5", 0.5},  {"1.2.3", 1.2},   {"12-3", 12},
        {"123;", 123},   {"R$ 5", 0}, {"-", 0},    {"3.", 3},  {"\t8\n", 8}, {"1e3", 1},
    };
    for (const auto &k : cases)
        EXPECT_DOUBLE_EQ(Parse::leadingNumber(QString::fromUtf8(k.text)), k.v) << k.text;
}
