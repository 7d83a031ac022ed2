#include <gtest/gtest.h>
#include <QLocale>

#include "platform/formats.h"

namespace {
Money c(qint64 cents) {
    return Money::fromCents(cents);
}
Money u(qint64 units) {
    return Money::fromUnits(units);
}

struct MoneyCase {
    Money m;
    const char *text;
};

void check(QString (*f)(Money), std::initializer_list<MoneyCase> cases) {
    for (const auto &k : cases) EXPECT_EQ(f(k.m), QString::fromUtf8(k.text)) << k.m.units();
}
}  // namespace

TEST(Format, Currency) {
    check(Format::currency, {{c(123456), "R$ 1.234,56"},
                             {c(2500), "R$ 25,00"},
                             {c(0), "R$ 0,00"},
                             {c(50), "R$ 0,50"},
                             {c(-100), "-R$ 1,00"},
                             {c(-123456789), "-R$ 1.234.567,89"},
                             {c(100000), "R$ 1.000,00"},
                             {u(1250), "R$ 0,13"},  // display rounds half away from zero
                             {u(-1250), "-R$ 0,13"},
                             {u(-49), "R$ 0,00"}});  // rounds to zero: no sign
}

TEST(Format, Hash00) {
    check(Format::hash00, {{c(50), ",50"},
                           {c(0), ",00"},
                           {c(2750), "27,50"},
                           {c(125000), "1250,00"},
                           {c(123456789), "1234567,89"},
                           {c(550), "5,50"},
                           {c(-50), "-,50"},
                           {c(-2750), "-27,50"},
                           {u(49950), "5,00"}});
}

TEST(Format, Fixed2) {
    check(Format::fixed2, {{c(50), "0,50"},
                           {c(0), "0,00"},
                           {c(2500), "25,00"},
                           {c(123456), "1234,56"},
                           {c(-50), "-0,50"},
                           {u(5), "0,00"}});
}

TEST(Format, GroupedWithBrackets) {
    check(Format::grouped, {{c(123456), "1.234,56"},
                            {c(0), "0,00"},
                            {c(50), "0,50"},
                            {c(-100), "(1,00)"},
                            {c(-123456789), "(1.234.567,89)"},
                            {c(99999), "999,99"}});
}

TEST(Format, PriceBoxWithCurrencySymbolAndBrackets) {
    check(Format::priceBox, {{c(123456), "R$1.234,56"},
                             {c(600), "R$6,00"},
                             {c(50), "R$0,50"},
                             {c(0), "R$0,00"},
                             {c(-100), "(R$1,00)"}});
}

TEST(Format, ReaisWithAndWithoutBlank) {
    check(Format::reais, {{c(1250), "R$ 12,50"},
                          {c(50), "R$ ,50"},
                          {c(0), "R$ ,00"},
                          {c(4500), "R$ 45,00"},
                          {c(123456), "R$ 1234,56"},
                          {c(-1250), "-R$ 12,50"}});
    check(Format::reaisTight, {{c(1000), "R$10,00"},
                               {c(450), "R$4,50"},
                               {c(12000), "R$120,00"},
                               {c(0), "R$,00"},
                               {c(-1250), "-R$12,50"}});
}

TEST(Format, ZeroPadded) {
    struct Case {
        double v;
        int digits;
        const char *text;
    } cases[] = {
        {5, 3, "005"},
        {0, 3, "000"},
        {1234, 3, "1234"},
        {-5, 3, "-005"},
        {7, 2, "07"},
        {2.5, 2, "03"},
        {2.4, 2, "02"},
        {-2.5, 2, "-03"},
        {99.5, 2, "100"},
        {12.5, 3, "013"},
        {7, 11, "00000000007"},
        {12345678901.0, 11, "12345678901"},
        {123456789012.0, 11, "123456789012"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(Format::zeroPadded(k.v, k.digits), QString::fromUtf8(k.text)) << k.v;
    EXPECT_EQ(Format::zeroPadded(qint64(12), 11), "00000000012");
}

TEST(Format, RightAligned) {
    EXPECT_EQ(Format::rightAligned("R$ 12,50", 15), "       R$ 12,50");
    EXPECT_EQ(Format::rightAligned("", 3), "   ");
    EXPECT_EQ(Format::rightAligned("123456789012345", 15), "123456789012345");
    EXPECT_EQ(Format::rightAligned("1234567890123456", 15), "1234567890123456");
}

TEST(Format, SignBlankNumberText) {
    struct Case {
        double v;
        const char *text;
    } cases[] = {
        {12.5, " 12.5"},  {-3, "-3"},         {0, " 0"},           {-0.0, " 0"},
        {101, " 101"},    {0.5, " .5"},       {-0.25, "-.25"},     {1.0 / 3, " .333333333333333"},
        {1e15, " 1E+15"}, {0.0001, " .0001"}, {0.00001, " 1E-05"}, {123456789012345.0, " 123456789012345"},
    };
    for (const auto &k : cases) EXPECT_EQ(Format::signBlank(k.v), QString::fromUtf8(k.text)) << k.v;
    EXPECT_EQ(Format::signBlank(c(1250)), " 12.5");
    EXPECT_EQ(Format::signBlank(c(-300)), "-3");
    EXPECT_EQ(Format::signBlank(c(50)), " .5");
    EXPECT_EQ(Format::signBlank(Money()), " 0");
}

TEST(Format, PlainNumberText) {
    struct Case {
        double v;
        const char *text;
    } cases[] = {
        {12.5, "12,5"},   {25, "25"},           {0, "0"},           {0.5, "0,5"}, {-3, "-3"},
        {-2.75, "-2,75"}, {1234567, "1234567"}, {0.1 + 0.2, "0,3"},
    };
    for (const auto &k : cases) EXPECT_EQ(Format::plainNumber(k.v), QString::fromUtf8(k.text)) << k.v;
    check(Format::plainNumber, {{c(1250), "12,5"},
                                {c(2500), "25"},
                                {u(1), "0,0001"},
                                {c(-300), "-3"},
                                {c(0), "0"},
                                {c(123456), "1234,56"}});
    EXPECT_EQ(Format::printedNumber(12), " 12 ");
    EXPECT_EQ(Format::printedNumber(2.5), " 2,5 ");
    EXPECT_EQ(Format::printedNumber(-3), "-3 ");
}

TEST(Format, IndependentOfTheMachineLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Format::currency(c(123456)), "R$ 1.234,56");
    EXPECT_EQ(Format::plainNumber(12.5), "12,5");
    EXPECT_EQ(Format::signBlank(1234.5), " 1234.5");
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(Format::signBlank(1234.5), " 1234.5");
    EXPECT_EQ(Format::shortDate(QDate(2024, 3, 9)), "09/03/2024");
    QLocale::setDefault(before);
}

TEST(Format, DatesAndTimes) {
    EXPECT_EQ(Format::shortDate(QDate(2024, 3, 9)), "09/03/2024");
    EXPECT_EQ(Format::shortDate(QDate(2026, 12, 31)), "31/12/2026");
    EXPECT_EQ(Format::longTime(QTime(8, 5, 3)), "08:05:03");
    EXPECT_EQ(Format::longTime(QTime(0, 0)), "00:00:00");
    EXPECT_EQ(Format::shortTime(QTime(8, 15, 59)), "08:15");
    EXPECT_EQ(Format::shortTime(QTime(23, 59, 59)), "23:59");
    EXPECT_EQ(Format::generalDate(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 33))), "09/03/2024 14:05:33");
    EXPECT_EQ(Format::generalDate(QDateTime(QDate(2024, 3, 9), QTime(0, 0))), "09/03/2024");
    EXPECT_EQ(Format::generalDate(QDateTime(QDate(2024, 3, 9), QTime(0, 0, 1))), "09/03/2024 00:00:01");
}
