/*
 * Installs a validator that never rejects a text: it strips each refused character and moves the
 * cursor back by one for each character removed before it, so the result is always Acceptable.
 */
#include "platform/ui/charfilter.h"

#include <QLineEdit>
#include <QValidator>

namespace {
// Drops the refused characters from every change of the box's text (a key, a paste, a drop).
class CharFilter : public QValidator {
  public:
    CharFilter(std::function<bool(QChar)> accepted, QObject *parent)
        : QValidator(parent), accepted_(std::move(accepted)) {}

    State validate(QString &input, int &pos) const override {
        QString kept;
        kept.reserve(input.size());
        // Typing "1a2" with the cursor at 3 keeps "12" with the cursor at 2. A refused character
        // at or after the cursor leaves the position as it is.
        int keptPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (accepted_(input.at(i)))
                kept.append(input.at(i));
            else if (i < pos)
                --keptPos;
        }
        input = kept;
        pos = keptPos;
        return Acceptable;
    }

  private:
    std::function<bool(QChar)> accepted_;
};
}  // namespace

void acceptOnly(QLineEdit *box, std::function<bool(QChar)> accepted) {
    // The box is the validator's parent, so the validator is deleted with the box.
    box->setValidator(new CharFilter(std::move(accepted), box));
}

bool isAmountChar(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',');
}

bool isShownAmountChar(QChar c) {
    return isAmountChar(c) || c == QLatin1Char('.');
}
