/*
 * Loads the three day values of barco row 1 into text boxes, checks them, stores them back, and
 * keeps a holder copy of each box so that "Ok" can confirm every change and log one line. The
 * window calls load first. activate then copies the boxes into holders_, once. ok compares the
 * boxes with the holders, asks about each difference, and prints and logs a line built only from
 * the holders. store writes the boxes back when the window closes. leave restores only the ticket
 * price. kField is indexed by Box, so its order must stay TicketPrice, CoverCharge, OpeningCash.
 */
#include "settings/dayvalues.h"

#include "data/barco.h"
#include "data/pdvdb.h"
#include "data/roleprinting.h"
#include "daylog/operatorlog.h"
#include "orders/linequantity.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "platform/textfile.h"
#include "state/consolestate.h"
#include "state/serverstate.h"

namespace {
// The barco cell of each box.
constexpr BarcoField kField[] = {Barco::ticketPrice, Barco::coverCharge, Barco::openingCash};

// An invalid or null cell shows as an empty box. The two price cells are numbers, so they are
// shown grouped through Money. The opening cash is a text column and is shown exactly as stored.
QString storedText(const QVariant &v, bool number) {
    if (!v.isValid() || v.isNull()) return QString();
    if (!number) return v.toString();
    return Format::grouped(Money::fromDouble(v.toDouble()));
}
}  // namespace

// The loop relies on TicketPrice being the first Box value and OpeningCash the last. Only
// OpeningCash is read as text.
void DayValuesForm::load(const Database &db) {
    for (int b = TicketPrice; b <= OpeningCash; ++b)
        boxes_[b] = storedText(Barco::field(db, kField[b]), b != OpeningCash);
}

bool DayValuesForm::store(const Database &db) const {
    // A price box is stored as a double only when it parses as an amount and refusal takes it. A
    // box that does not parse is left out of values, so its barco cell keeps what it had.
    QList<std::pair<BarcoField, QVariant>> values;
    for (Box b : {TicketPrice, CoverCharge}) {
        const auto amount = Parse::amount(boxes_[b]);
        if (amount && refusal(b, boxes_[b]).isEmpty()) values.append({kField[b], amount->toDouble()});
    }
    // The opening cash is a text column: only an amount (or nothing) is stored there.
    if (refusal(OpeningCash, boxes_[OpeningCash]).isEmpty())
        values.append({kField[OpeningCash], boxes_[OpeningCash]});
    // When the write fails, the server state is not rebuilt and the caller gets false.
    if (!Barco::setFields(db, values)) return false;
    ServerState::rebuild(db);  // the fare goes out with the partner list
    return true;
}

// Only the first call copies the boxes into holders_. Later calls keep the holders, so ok compares
// against the values the window opened with.
void DayValuesForm::activate() {
    if (activated_) return;
    activated_ = true;
    for (int b = TicketPrice; b <= OpeningCash; ++b) holders_[b] = boxes_[b];
}

// Each box shares the unit-price bound and message of LineQuantity, checked to 2 decimal places,
// with the box's caption in the message.
QString DayValuesForm::refusal(Box b, const QString &text) {
    return LineQuantity::typedRefusal(text, LineQuantity::kPriceMax, caption(b), LineQuantity::priceBeyond,
                                      2);
}

// The check order is opening cash first, then ticket price, then cover charge. The first box
// refusal rejects is returned together with its message.
std::optional<DayValuesForm::Refusal> DayValuesForm::refusal() const {
    for (Box b : {OpeningCash, TicketPrice, CoverCharge})
        if (QString why = refusal(b, boxes_[b]); !why.isEmpty()) return Refusal{b, why};
    return std::nullopt;
}

// CoverCharge breaks out of the switch to the final return, which also answers any value outside
// the enum.
QString DayValuesForm::caption(Box b) {
    switch (b) {
        case TicketPrice:
            return QStringLiteral("Valor da Passagem");
        case OpeningCash:
            return QStringLiteral("Caixa Inicial");
        case CoverCharge:
            break;
    }
    return QStringLiteral("Couvert Artístico");
}

// The same text that Parse::amount reads is reformatted grouped. For example, "12,5" becomes
// "12,50".
QString DayValuesForm::displayed(const QString &text) {
    const auto amount = Parse::amount(text);
    return amount ? Format::grouped(*amount) : text;
}

// QChar(8) is Backspace, 13 is Enter and 10 is line feed. Every other key, including a dot, is
// refused.
bool DayValuesForm::keyAccepted(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QChar(8) ||
           c == QChar(13) || c == QChar(10);
}

// A blank text and any text that parses to zero money, such as "0,00", both become "0". "0,50" and
// a text that does not parse come back unchanged.
QString DayValuesForm::zeroRule(const QString &text) {
    if (text.trimmed().isEmpty()) return QStringLiteral("0");
    const auto amount = Parse::amount(text);
    return amount && *amount == Money() ? QStringLiteral("0") : text;
}

QString DayValuesForm::question(Box b) {
    switch (b) {
        case TicketPrice:
            return QStringLiteral("Confirma alteração no preço da passagem ?");
        case OpeningCash:
            return QStringLiteral("Confirma alteração no caixa inicial ?");
        case CoverCharge:
            break;
    }
    return QStringLiteral("Confirma alteração no couveur ?");
}

// A text that does not parse counts as zero money. Escuna shows plain two-decimal figures, while
// acerto uses the currency form.
QString DayValuesForm::amountText(const QString &text) const {
    const Money m = Parse::amount(text).value_or(Money());
    return kind_ == Kind::Escuna ? Format::fixed2(m) : Format::currency(m);
}

// The line always lists cash, fare and cover charge in that order. The values come from the
// holders, so it shows only confirmed values. Only acerto's printed form uses " - Caixa :".
QString DayValuesForm::line(const QString &operatorName, bool printed) const {
    const QString cashToken =
        printed && kind_ == Kind::Acerto ? QStringLiteral(" - Caixa :") : QStringLiteral("-Caixa :");
    return operatorName + cashToken + amountText(holders_[OpeningCash]) + QStringLiteral("    Pas. :") +
           amountText(holders_[TicketPrice]) + QStringLiteral("    Cou. :") +
           amountText(holders_[CoverCharge]);
}

void DayValuesForm::ok(const QString &operatorName) {
    // escuna asks under the application's title, acerto with an empty one.
    const std::optional<QString> title =
        kind_ == Kind::Escuna ? std::nullopt : std::optional<QString>(QString());
    // The boxes are asked about in the order ticket price, opening cash, cover charge, and an
    // unchanged box is skipped. "No" puts the box back to its holder.
    for (Box b : {TicketPrice, OpeningCash, CoverCharge}) {
        if (boxes_[b] == holders_[b]) continue;
        if (msgBox(question(b), MsgButtons::YesNo, MsgIcon::None, title) == MsgResult::Yes)
            holders_[b] = boxes_[b];
        else
            boxes_[b] = holders_[b];
    }

    // The log line is written whatever the printer does.
    printOnRole(RolePrinter::stored(PdvDb::live(), PrinterRole::General), [&](Printer &p) {
        // The paper is labelled for the log role and then gets the line and a 48-dash separator.
        p.setPaper({PaperRole::Log, QStringLiteral("valores-do-dia")});
        p.printLine(line(operatorName, true));
        p.printLine(QString(48, QLatin1Char('-')));
    });

    // The console and the day log file get the unprinted form, which always uses "-Caixa :".
    const QString logLine = line(operatorName, false);
    console().addDayLogLine(logLine);
    // The line reaches the console's day log either way; the text file has logged a failed append.
    (void)TextFile::appendLine(OperatorLog::dayLogPath(), logLine, LeadingEmptyLines::Keep);
}

// Only the ticket price box goes back to its holder. An edited opening cash or cover charge stays
// in its box.
void DayValuesForm::leave() {
    boxes_[TicketPrice] = holders_[TicketPrice];
}
