#pragma once
// Boxes that take only some characters (the amount and number boxes). Typing and pasting go through
// the same test: a character the test refuses is dropped wherever it comes from, so a paste can never
// put into a box what the keys could not.
#include <QChar>
#include <functional>

class QLineEdit;

void acceptOnly(QLineEdit *box, std::function<bool(QChar)> accepted);

// The characters of a typed amount or number: digits and the decimal comma.
bool isAmountChar(QChar c);
// What an amount box holds besides: also the "." between thousands that its display form writes.
bool isShownAmountChar(QChar c);
