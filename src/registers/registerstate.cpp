/*
 * Carries out the state rules declared beside it. The mode moves between browse, new and edit only
 * through startNew, startEdit and finish, each guarded by the same tests that enable the buttons.
 * activate and reload make the first row current, or none for an empty list, and show the list
 * again.
 */
#include "registers/registerstate.h"

void RegisterState::activate(int rowCount) {
    mode_ = RegisterMode::Browse;
    reload(rowCount);
}

void RegisterState::reload(int rowCount) {
    current_ = rowCount > 0 ? 0 : -1;
    listVisible_ = true;
}

bool RegisterState::startNew() {
    if (!browsing()) return false;
    mode_ = RegisterMode::New;
    return true;
}

bool RegisterState::startEdit() {
    if (!canEdit()) return false;
    mode_ = RegisterMode::Edit;
    return true;
}

void RegisterState::finish() {
    mode_ = RegisterMode::Browse;
    leftOnce_ = true;
}

QString RegisterState::exitCaption(const QString &cancelCaption) const {
    if (pending()) return cancelCaption;
    // leftOnce_ is set only by finish, so activate and reload keep the access key on the exit
    // caption.
    return leftOnce_ ? QStringLiteral("Sair") : QStringLiteral("&Sair");
}

void RegisterState::select(int index, int rowCount) {
    if (index >= 0 && index < rowCount) current_ = index;
}

bool RegisterState::search(const QStringList &names, const QString &text) {
    current_ = firstWithPrefix(names, text);
    listVisible_ = current_ >= 0;
    return current_ >= 0;
}

int RegisterState::firstWithPrefix(const QStringList &names, const QString &text) {
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).startsWith(text)) return i;
    return -1;
}
