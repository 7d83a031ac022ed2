#include "state/serverlists.h"

#include "platform/dataroot.h"
#include "platform/textfile.h"

ServerLists &ServerLists::instance() {
    static ServerLists lists;
    return lists;
}

QString ServerLists::fileName(int terminal) {
    return QStringLiteral("terminal%1.txt").arg(terminal);
}

void ServerLists::ensureLoaded() {
    if (loaded_) return;
    for (int t = 1; t <= kTerminals; ++t) lists_[t - 1] = TextFile::readLines(DataRoot::file(fileName(t)));
    loaded_ = true;
    Q_EMIT changed();
}

const QStringList &ServerLists::list(int terminal) const {
    static const QStringList none;
    return terminal >= 1 && terminal <= kTerminals ? lists_[terminal - 1] : none;
}

void ServerLists::clear(int terminal) {
    if (terminal < 1 || terminal > kTerminals) return;
    lists_[terminal - 1].clear();
    Q_EMIT changed();
}

void ServerLists::append(int terminal, const QString &line) {
    if (terminal < 1 || terminal > kTerminals) return;
    lists_[terminal - 1].append(line);
    Q_EMIT changed();
}

void ServerLists::reset() {
    for (QStringList &l : lists_) l.clear();
    loaded_ = false;
    Q_EMIT changed();
}
