/*
 * Keeps two name lists, users and crew, each in list-box order, and moves names between them one
 * at a time. load refills the users from the database, and handOver passes the crew to the shared
 * console state.
 */
#include "settings/crew.h"

#include "platform/database.h"
#include "state/consolestate.h"

void Crew::insertSorted(QStringList &list, const QString &text) {
    qsizetype at = 0;
    while (at < list.size() && comparePtbr(list.at(at), text) <= 0) ++at;
    list.insert(at, text);
}

void Crew::load(const Database &db) {
    users_.clear();
    crew_.clear();
    SqlQuery q(db, QStringLiteral("SELECT usuario FROM usuarios ORDER BY codigo"));
    if (!q.exec()) return;
    while (q.next()) insertSorted(users_, q.value(0).toString());
}

void Crew::moveToCrew(int index) {
    if (index < 0 || index >= users_.size()) return;
    insertSorted(crew_, users_.takeAt(index));
}

void Crew::moveBack(int index) {
    if (index < 0 || index >= crew_.size()) return;
    insertSorted(users_, crew_.takeAt(index));
}

void Crew::moveAllToCrew() {
    while (!users_.isEmpty()) moveToCrew(0);
}

void Crew::moveAllBack() {
    while (!crew_.isEmpty()) moveBack(0);
}

void Crew::handOver() const {
    console().setCrew(crew_);
}
