#pragma once
// The display patterns the system names, written as the Brazilian regional settings give them
// ("R$", "." between thousands, decimal comma), whatever the machine's own locale is.
// Amounts are rounded to the cent half away from zero; a value that rounds to zero shows no sign.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "platform/money.h"

class Format {
  public:
    // "currency": "R$ 1.234,56", "R$ 0,00", "-R$ 1,00".
    static QString currency(Money m);
    // "###.00": no grouping, no digit before the comma below 1: "1250,00", "27,50", ",50", ",00", "-,50".
    static QString hash00(Money m);
    // "##0.00" and "###0.00" (the same output): at least one digit before the comma: "0,50", "25,00".
    static QString fixed2(Money m);
    // "#,##0.00;(#,##0.00)": grouped, a negative amount in brackets without sign: "1.234,56", "(1,00)".
    static QString grouped(Money m);
    // "$#,##0.00;($#,##0.00)", the "$" being the regional currency symbol: "R$1.234,56", "R$0,50",
    // "(R$1,00)".
    static QString priceBox(Money m);
    // "R$ ####.00": "R$ 12,50", "R$ ,50", "R$ ,00", "-R$ 12,50".
    static QString reais(Money m);
    // "R$####.00": "R$12,50", "R$,50", "-R$12,50".
    static QString reaisTight(Money m);
    // "00", "000", "00000000000": the nearest whole number (half away from zero) with at least
    // `digits` digits, zeros in front; a negative number keeps its "-" before the zeros ("-05").
    static QString zeroPadded(double value, int digits);
    static QString zeroPadded(qint64 value, int digits);
    // "@@@…" with `width` signs: the text right-aligned, blanks in front; a longer text unchanged.
    static QString rightAligned(const QString &text, int width);

    // The sign-blank number text: a blank (or "-") then the digits with "." as decimal point and
    // no digit before the point below 1: " 12.5", "-3", " 0", " .5", "-.25".
    static QString signBlank(double value);
    static QString signBlank(Money m);
    // The plain number text: no leading blank, decimal comma, no trailing zero decimals, no grouping:
    // "12,5", "25", "0,5", "-3". Doubles keep up to 15 significant digits.
    static QString plainNumber(double value);
    static QString plainNumber(Money m);
    // A number printed as a number: the sign-place blank (or "-"), the plain number text, a blank:
    // " 12 ", " 2,5 ", "-3 ".
    static QString printedNumber(double value);

    // Short date "dd/MM/yyyy".
    static QString shortDate(const QDate &d);
    // Long time "HH:mm:ss".
    static QString longTime(const QTime &t);
    // The time cut to its first five characters, "HH:mm".
    static QString shortTime(const QTime &t);
    // General date: "dd/MM/yyyy HH:mm:ss", the date alone at midnight.
    static QString generalDate(const QDateTime &dt);
};
