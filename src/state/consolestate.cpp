/*
 * Keeps the values the console shares: appended lines are trimmed to the tail, counting each
 * list's lost front lines in dropped_, while a replacement or reset bumps listsEpoch_ so views
 * rebuild rather than diff.
 */
#include "state/consolestate.h"

#include "platform/linetail.h"

ConsoleState &ConsoleState::instance() {
    static ConsoleState state;
    return state;
}

void ConsoleState::addDayLogLine(const QString &line) {
    v_.dayLog.append(line);
    LineTail::trim(v_.dayLog, dropped_[0]);
    Q_EMIT dayLogLineAdded(line);
    Q_EMIT changed();
}

void ConsoleState::addBarEchoLines(const QStringList &lines) {
    // An empty batch changes nothing and emits nothing.
    if (lines.isEmpty()) return;
    v_.barEcho.append(lines);
    LineTail::trim(v_.barEcho, dropped_[1]);
    Q_EMIT changed();
}

void ConsoleState::addKitchenEchoLines(const QStringList &lines) {
    if (lines.isEmpty()) return;
    v_.kitchenEcho.append(lines);
    LineTail::trim(v_.kitchenEcho, dropped_[2]);
    Q_EMIT changed();
}

void ConsoleState::replace(QStringList &list, const QStringList &value) {
    // An equal list leaves the epoch alone, so views keep their rows.
    if (list == value) return;
    list = value;
    qint64 none = 0;  // a replaced list is shown afresh: what it lost needs no count
    LineTail::trim(list, none);
    ++listsEpoch_;
    Q_EMIT changed();
}

void ConsoleState::reset() {
    v_ = Values();
    ++listsEpoch_;
    Q_EMIT changed();
}
