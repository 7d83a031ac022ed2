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

void ConsoleState::addList2Line(const QString &line) {
    v_.List2.append(line);
    Q_EMIT changed();
}

void ConsoleState::addList3Line(const QString &line) {
    v_.List3.append(line);
    Q_EMIT changed();
}

void ConsoleState::reset() {
    v_ = Values();
    Q_EMIT changed();
}
