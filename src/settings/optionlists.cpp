/*
 * Edits either table sabor (the options of one numbered list) or table locais (service places),
 * chosen by Kind. Each insertion or deletion is followed by refresh, which reads the entries back
 * from the table with their row ids. remove therefore deletes by the stored id, not by the entry's
 * text. A change to locais also rebuilds the server state.
 */
#include "settings/optionlists.h"

#include "platform/database.h"
#include "platform/dialogs.h"
#include "state/serverstate.h"

// The list chooser always offers the fixed numbers "1" to "10".
QStringList OptionListEditor::listNumbers() {
    QStringList numbers;
    for (int i = 1; i <= 10; ++i) numbers.append(QString::number(i));
    return numbers;
}

// Places are read at construction. Sabores starts empty until choose names a list.
OptionListEditor::OptionListEditor(const Database &db, Kind kind) : db_(db), kind_(kind) {
    if (kind_ == Kind::Locais) refresh();
}

QStringList OptionListEditor::texts() const {
    QStringList t;
    t.reserve(entries_.size());
    for (const Entry &e : entries_) t.append(e.text);
    return t;
}

void OptionListEditor::choose(const QString &list) {
    list_ = list;
    refresh();
}

void OptionListEditor::refresh() {
    entries_.clear();
    const bool sabores = kind_ == Kind::Sabores;
    // The id is a second sort key, so entries with equal texts keep a stable order between reads.
    SqlQuery q(db_, sabores ? QStringLiteral("SELECT rowid, produto FROM sabor WHERE lista = ? "
                                             "ORDER BY produto, rowid")
                            : QStringLiteral("SELECT codigo, local FROM locais ORDER BY local, codigo"));
    if (sabores) q.bind(list_);
    // A failed query leaves the entries empty rather than stale.
    if (!q.exec()) return;
    while (q.next()) entries_.append({q.value(1).toString(), q.value(0).toLongLong()});
}

OptionListEditor::Focus OptionListEditor::incluir(const QString &listText, const QString &text) {
    const bool sabores = kind_ == Kind::Sabores;
    // For sabores the list is checked before the text, so an empty list is reported even when the
    // text is also empty.
    if (sabores && listText.isEmpty()) {
        msgBox(QStringLiteral("lista de opçoes não selecionada"));
        return Focus::ListChooser;
    }
    if (text.isEmpty()) {
        msgBox(QStringLiteral("opção em branco"));
        return Focus::EntryText;
    }
    const bool added = sabores ? db_.exec(QStringLiteral("INSERT INTO sabor (produto, lista) VALUES (?, ?)"),
                                          {text, listText})
                               : db_.exec(QStringLiteral("INSERT INTO locais (local) VALUES (?)"), {text});
    // list_ follows the chooser's text even when the insert fails, so refresh shows the list the
    // operator was adding to.
    if (sabores) list_ = listText;
    if (added && !sabores) ServerState::rebuild(db_);  // the terminals' list of service places
    refresh();
    if (!added) {
        // The typed text stays in its box for another try.
        msgBox(QStringLiteral("Erro ao incluir, nada foi gravado."), MsgButtons::OK, MsgIcon::Critical);
        return Focus::None;
    }
    return Focus::EntryText;
}

bool OptionListEditor::remove(int index) {
    // The question comes before the index check. An index out of range returns false only after
    // the operator answers "Yes".
    if (msgBox(QStringLiteral("Excluir item ?"), MsgButtons::YesNo, MsgIcon::None,
               QStringLiteral("Lista de Opções")) != MsgResult::Yes)
        return false;
    if (index < 0 || index >= entries_.size()) return false;
    const qint64 row = entries_.at(index).row;
    const bool deleted = kind_ == Kind::Sabores
                             ? db_.exec(QStringLiteral("DELETE FROM sabor WHERE rowid = ?"), {row})
                             : db_.exec(QStringLiteral("DELETE FROM locais WHERE codigo = ?"), {row});
    // The server state is rebuilt only after a deletion from locais that succeeded.
    if (deleted && kind_ != Kind::Sabores) ServerState::rebuild(db_);
    refresh();
    return deleted;
}
