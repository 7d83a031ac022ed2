#include "settings/dayvalues.h"

#include "app/consolestate.h"
#include "data/barco.h"
#include "data/pdvdb.h"
#include "orders/operatorlog.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "platform/textfile.h"

namespace {
// barco row 1 field of each box.
constexpr int kField[] = {3, 4, 6};

QString storedText(const QVariant &v, bool number) {
    if (!v.isValid() || v.isNull()) return QString();
    if (!number) return v.toString();
    return Format::grouped(Money::fromDouble(v.toDouble()));
}
}  // namespace

void DayValuesForm::load(const Database &db) {
    for (int b = Mask1; b <= Mask3; ++b) boxes_[b] = storedText(Barco::field(db, 1, kField[b]), b != Mask3);
}

bool DayValuesForm::store(const Database &db) const {
    QMap<int, QVariant> values;
    for (int b : {Mask1, Mask2}) {
        if (const auto amount = Parse::amount(boxes_[b])) values.insert(kField[b], amount->toDouble());
    }
    values.insert(kField[Mask3], boxes_[Mask3]);
    return Barco::setFields(db, 1, values);
}

void DayValuesForm::activate() {
    for (int b = Mask1; b <= Mask3; ++b) holders_[b] = boxes_[b];
}

bool DayValuesForm::keyAccepted(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QChar(8) ||
           c == QChar(13) || c == QChar(10);
}

QString DayValuesForm::zeroRule(const QString &text) {
    const auto amount = Parse::amount(text);
    return !amount || *amount == Money() ? QStringLiteral("0") : text;
}

QString DayValuesForm::question(Box b) {
    switch (b) {
        case Mask1:
            return QStringLiteral("Confirma alteração no preço da passagem ?");
        case Mask3:
            return QStringLiteral("Confirma alteração no caixa inicial ?");
        case Mask2:
            break;
    }
    return QStringLiteral("Confirma alteração no couveur ?");
}

QString DayValuesForm::amountText(const QString &text) const {
    const Money m = Parse::amount(text).value_or(Money());
    return kind_ == Kind::Escuna ? Format::fixed2(m) : Format::currency(m);
}

QString DayValuesForm::line(const QString &operatorName, bool printed) const {
    const QString cashToken =
        printed && kind_ == Kind::Acerto ? QStringLiteral(" - Caixa :") : QStringLiteral("-Caixa :");
    return operatorName + cashToken + amountText(holders_[Mask3]) + QStringLiteral("    Pas. :") +
           amountText(holders_[Mask1]) + QStringLiteral("    Cou. :") + amountText(holders_[Mask2]);
}

void DayValuesForm::ok(const QString &operatorName) {
    // escuna asks under the application's title, acerto with an empty one.
    const std::optional<QString> title =
        kind_ == Kind::Escuna ? std::nullopt : std::optional<QString>(QString());
    for (Box b : {Mask1, Mask3, Mask2}) {
        if (boxes_[b] == holders_[b]) continue;
        if (msgBox(question(b), MsgButtons::YesNo, MsgIcon::None, title) == MsgResult::Yes)
            holders_[b] = boxes_[b];
        else
            boxes_[b] = holders_[b];
    }

    // The general printer role: row 6, field 2 the switch, field 6 the printer index.
    const Database &db = PdvDb::live();
    if (Barco::field(db, 6, 2).toInt() == 1) {
        bool known = false;
        const int index = Barco::field(db, 6, 6).toString().trimmed().toInt(&known);
        // A printer that is not in the list: the printout is skipped, the log line still written.
        if (known && printer().select(index)) {
            printer().printLine(line(operatorName, true));
            printer().printLine(QString(48, QLatin1Char('-')));
            printer().endDoc();
        }
    }

    const QString logLine = line(operatorName, false);
    console().addDayLogLine(logLine);
    TextFile::appendLine(OperatorLog::dayLogPath(), logLine, LeadingEmptyLines::Keep);
}

void DayValuesForm::leave() {
    boxes_[Mask1] = holders_[Mask1];
}
