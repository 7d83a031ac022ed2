/*
 * Keeps one process-wide set of echo boxes that the terminal handlers write and the server window
 * reads. Terminal n is stored at index n - 1. Every change emits changed(), so a view redraws
 * after each write.
 */
#include "server/terminalechoes.h"

#include "platform/linetail.h"

namespace {
// Terminal numbers run from 1 to kTerminals (5). The setters ignore any other number, 0 and
// negatives included.
bool valid(int terminal) {
    return terminal >= 1 && terminal <= TerminalEchoes::kTerminals;
}
}  // namespace

TerminalEchoes &TerminalEchoes::instance() {
    static TerminalEchoes echoes;
    return echoes;
}

const TerminalEcho &TerminalEchoes::echo(int terminal) const {
    static const TerminalEcho none;
    // An out-of-range terminal gets a shared empty echo instead of an index outside the array.
    return valid(terminal) ? echoes_[terminal - 1] : none;
}

void TerminalEchoes::setReceived(int terminal, const QString &text) {
    if (!valid(terminal)) return;
    echoes_[terminal - 1].received = text;
    Q_EMIT changed();
}

void TerminalEchoes::setSent(int terminal, const QString &text) {
    if (!valid(terminal)) return;
    echoes_[terminal - 1].sent = text;
    Q_EMIT changed();
}

void TerminalEchoes::setWork(int terminal, const QString &text) {
    if (!valid(terminal)) return;
    echoes_[terminal - 1].work = text;
    Q_EMIT changed();
}

const QStringList &TerminalEchoes::fields(FieldList list) const {
    return fields_[int(list)];
}

void TerminalEchoes::addFields(FieldList list, const QStringList &fields) {
    // An empty batch returns before changed() is emitted, so it causes no redraw.
    if (fields.isEmpty()) return;
    fields_[int(list)] += fields;
    LineTail::trim(fields_[int(list)], fieldsDropped_[int(list)]);
    Q_EMIT changed();
}

void TerminalEchoes::setListingTotals(const QString &sum, const QString &total) {
    listingSum_ = sum;
    listingTotal_ = total;
    Q_EMIT changed();
}

void TerminalEchoes::reset() {
    echoes_ = {};
    fields_ = {};
    listingSum_.clear();
    listingTotal_.clear();
    Q_EMIT changed();
}
