#include "state/consolestate.h"

ConsoleState &ConsoleState::instance() {
    static ConsoleState state;
    return state;
}

void ConsoleState::addDayLogLine(const QString &line) {
    v_.List1.append(line);
    Q_EMIT dayLogLineAdded(line);
    Q_EMIT changed();
}

void ConsoleState::addList2Lines(const QStringList &lines) {
    if (lines.isEmpty()) return;
    v_.List2.append(lines);
    Q_EMIT changed();
}

void ConsoleState::addList3Lines(const QStringList &lines) {
    if (lines.isEmpty()) return;
    v_.List3.append(lines);
    Q_EMIT changed();
}

void ConsoleState::reset() {
    v_ = Values();
    ++listsEpoch_;
    Q_EMIT changed();
}
