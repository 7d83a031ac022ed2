#include "state/consolestate.h"

#include "platform/linetail.h"

ConsoleState &ConsoleState::instance() {
    static ConsoleState state;
    return state;
}

void ConsoleState::addDayLogLine(const QString &line) {
    v_.List1.append(line);
    LineTail::trim(v_.List1, dropped_[0]);
    Q_EMIT dayLogLineAdded(line);
    Q_EMIT changed();
}

void ConsoleState::addList2Lines(const QStringList &lines) {
    if (lines.isEmpty()) return;
    v_.List2.append(lines);
    LineTail::trim(v_.List2, dropped_[1]);
    Q_EMIT changed();
}

void ConsoleState::addList3Lines(const QStringList &lines) {
    if (lines.isEmpty()) return;
    v_.List3.append(lines);
    LineTail::trim(v_.List3, dropped_[2]);
    Q_EMIT changed();
}

void ConsoleState::replace(QStringList &list, const QStringList &value) {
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
