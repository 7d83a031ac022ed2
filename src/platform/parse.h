#pragma once
// Reading numbers back from texts. The system has two readings and each caller uses the one
// the system uses there: the regional reading of a whole text, and the leading-number reading.
#include <QString>
#include <optional>

#include "platform/money.h"

class Parse {
  public:
    // Regional reading of an amount: the whole text (surrounding blanks allowed), decimal comma,
    // optional "R$" with or without a blank, "." between thousands only in groups of three, a sign
    // "-" or "+" before or after "R$", or brackets for a negative amount. "12,50", "R$ 1.234,56",
    // ",50", "R$ ,50", "R$10,00", "-3", "-R$ 1,00", "(1,00)". More than four decimals round half to
    // even. Empty or anything else: nullopt.
    static std::optional<Money> amount(const QString &text);
    // The same reading for a number that is not money (a quantity "2,5", a percentage "12,5").
    static std::optional<double> number(const QString &text);
    // Leading-number reading: blanks are skipped wherever they stand; an optional sign, digits and
    // one "." as decimal point are read up to the first other character. "135,50" gives 135, ",50",
    // "" and "abc" give 0, " 12.5kg" gives 12.5, "1 2" gives 12.
    static double leadingNumber(const QString &text);
};
