#include "registers/recordregister.h"

#include "platform/database.h"
#include "platform/dialogs.h"

void RegisterModel::select(int index) {
    if (setup_.chooseInBrowseOnly && !reg_.browsing()) return;
    reg_.select(index, rowCount());
}

bool RegisterModel::search(const QString &text) {
    return reg_.search(names(), text);
}

bool RegisterModel::activate() {
    if (reg_.pending()) return false;
    readRows();
    reg_.activate(rowCount());
    editing_ = -1;
    return true;
}

void RegisterModel::reload() {
    readRows();
    reg_.reload(rowCount());
}

qint64 RegisterModel::shownKey() const {
    if (reg_.mode() == State::Edit) return editing_;
    const int at = reg_.current();
    return reg_.browsing() && at >= 0 && at < rowCount() ? keyAt(at) : -1;
}

bool RegisterModel::novo() {
    if (!reg_.canNew()) return false;
    editing_ = -1;
    preparingNew();
    return reg_.startNew();
}

bool RegisterModel::modificar() {
    const int at = reg_.current();
    if (!reg_.canEdit() || at >= rowCount()) return false;
    editing_ = keyAt(at);
    startingEdit(at);
    return reg_.startEdit();
}

bool RegisterModel::commitSave(const std::function<bool()> &write) {
    bool ok = false;
    {
        Transaction t(db_);
        ok = t.isActive() && write() && t.commit();
    }
    if (!ok) {
        tellSaveFailed();
        return false;
    }
    finishCommit(Change::Saved);
    return true;
}

bool RegisterModel::apagar() {
    if (!reg_.canDelete()) return false;
    if (!setup_.removeQuestion.isEmpty() &&
        msgBox(setup_.removeQuestion, MsgButtons::OKCancel) != MsgResult::OK)
        return false;
    if (!remove(editing_)) {
        tell(setup_.removeFailed);
        return false;
    }
    finishCommit(Change::Removed);
    return true;
}

void RegisterModel::cancel() {
    if (reg_.browsing()) return;
    reg_.finish();
    editing_ = -1;
    cancelled();
}

void RegisterModel::finishCommit(Change change) {
    reload();
    reg_.finish();
    editing_ = -1;
    committed(change);
}

void RegisterModel::tell(const QString &message) {
    msgBox(message, MsgButtons::OK, MsgIcon::None, QString());
}
