#pragma once
// One register of records (partners, suppliers, stock items, products) without its widgets: the list
// read from the database, the search, and the three states of RegisterState with Novo, Modificar,
// Salvar, Apagar and the cancel. What every register does the same is here, once; a register
// supplies only its rules, as hooks: how its list is read, what a new or edited row starts from, how
// the typed boxes are checked (before any transaction, saying why a save is refused) and written
// (inside one transaction), how a row is removed, and what is refreshed once a save or a delete is
// committed.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "registers/registerstate.h"

class Database;

// The part of a register its window drives, whatever its rows and boxes.
class RegisterModel {
  public:
    using State = RegisterMode;
    // What has just been committed, for the refresh that follows it.
    enum class Change { Saved, Removed };

    // The register's own texts and choices.
    struct Setup {
        QString saveFailed;      // the message when a save's transaction fails
        QString removeFailed;    // the message when a delete fails
        QString removeQuestion;  // asked (OK / Cancel) before a delete; no question when empty
        QString cancelCaption = QStringLiteral("&Cancelar");  // the exit button while a row is pending
        bool chooseInBrowseOnly = false;                      // a list row chosen outside browse is ignored
    };

    virtual ~RegisterModel() = default;

    State state() const { return reg_.mode(); }
    // The buttons the state allows, and the exit caption.
    const RegisterState &states() const { return reg_; }
    // Index of the current row in the list; -1 when none.
    int current() const { return reg_.current(); }
    // The list is hidden after a search that matched nothing.
    bool listVisible() const { return reg_.listVisible(); }
    // A row of the list chosen.
    void select(int index);
    // Each change of the search text; see RegisterState::search. While a row is pending the boxes
    // keep showing it.
    bool search(const QString &text);

    // Novo: a blank row. False outside browse.
    bool novo();
    // Modificar: edits the current row. False (nothing changes) when none is current or outside
    // browse.
    bool modificar();
    // Apagar (edit only): asks first where the register asks, removes the row, and goes back to
    // browse at the list's first row. True when the row was removed.
    bool apagar();
    // The cancel of new or edit: nothing stored, back to browse.
    void cancel();

    // The exit caption: the register's cancel caption while a row is pending; in browse "&Sair"
    // until the first save, cancel or delete, "Sair" afterwards.
    QString sairCaption() const { return reg_.exitCaption(setup_.cancelCaption); }

  protected:
    RegisterModel(const Database &db, Setup setup) : db_(db), setup_(std::move(setup)) {}

    // The window becomes active: browse, the list read again, its first row current. A new or edited
    // row being typed is kept as it is (false): activation refreshes only in browse.
    bool activate();
    // The list read again after a commit, its first row current and shown.
    void reload();
    // Key of the row a sheet prints: the edited row in edit, the current row in browse; -1 in new or
    // when none is current.
    qint64 shownKey() const;
    // Runs `write` inside one transaction; on success the list is read again, the register is back
    // in browse and the refresh after a save follows. Says so when the transaction fails.
    bool commitSave(const std::function<bool()> &write);
    // A message box with OK and no icon.
    static void tell(const QString &message);
    // The register's save-failure message (also for a row removed while it was being edited).
    void tellSaveFailed() const { tell(setup_.saveFailed); }

    // Hooks. The list read into the register; false keeps the list as it was.
    virtual bool readRows() = 0;
    virtual int rowCount() const = 0;
    virtual QStringList names() const = 0;
    virtual qint64 keyAt(int index) const = 0;
    // Novo is accepted: what a new row starts from.
    virtual void preparingNew() {}
    // Modificar is accepted on the row at `index`.
    virtual void startingEdit(int index) { (void)index; }
    // Deletes the stored row of this key.
    virtual bool remove(qint64 key) = 0;
    // A pending row was cancelled.
    virtual void cancelled() {}
    // A save or a delete was committed and the list read again.
    virtual void committed(Change change) { (void)change; }

    const Database &db_;
    RegisterState reg_;
    qint64 editing_ = -1;  // key of the row being edited

  private:
    void finishCommit(Change change);

    Setup setup_;
};

// A register over a list of `Row`s (each with its key `codigo`) shown in `Boxes`.
template <class Row, class Boxes>
class RecordRegister : public RegisterModel {
  public:
    const QList<Row> &rows() const { return rows_; }
    const Row *currentRow() const {
        const int at = reg_.current();
        return at >= 0 && at < rows_.size() ? &rows_.at(at) : nullptr;
    }

    // What the boxes show: the register's new boxes in new, the edited row in edit, the current row
    // in browse (empty boxes when none).
    Boxes shownBoxes() const {
        if (state() == State::New) return newBoxes();
        const Row *r = state() == State::Edit ? editedRow() : currentRow();
        return r ? shown(*r) : Boxes{};
    }

    // Salvar: checks the boxes (the register says why a save is refused; the state stays), then
    // writes the row in one transaction. True when saved: browse at the list's first row.
    bool salvar(Boxes boxes) {
        if (!reg_.canSave() || !validate(boxes)) return false;
        return commitSave([&] { return write(boxes); });
    }

  protected:
    RecordRegister(const Database &db, QString Row::*name, Setup setup)
        : RegisterModel(db, std::move(setup)), name_(name) {}

    // Hooks. The list as stored, in the register's order; nullopt when it cannot be read.
    virtual std::optional<QList<Row>> read() const = 0;
    virtual Boxes shown(const Row &row) const = 0;
    virtual Boxes newBoxes() const { return Boxes{}; }
    // The typed boxes checked (and completed where the register completes them); false after saying
    // why the save is refused.
    virtual bool validate(Boxes &boxes) = 0;
    // The row written, inside the save's transaction.
    virtual bool write(const Boxes &boxes) = 0;

    // The row being edited, as the list holds it; nullptr outside edit.
    const Row *editedRow() const {
        if (state() != State::Edit) return nullptr;
        for (const Row &r : rows_)
            if (r.codigo == editing_) return &r;
        return nullptr;
    }

    bool readRows() final {
        std::optional<QList<Row>> fresh = read();
        if (!fresh) return false;
        rows_ = std::move(*fresh);
        return true;
    }

    QList<Row> rows_;

  private:
    int rowCount() const final { return int(rows_.size()); }
    QStringList names() const final {
        QStringList all;
        all.reserve(rows_.size());
        for (const Row &r : rows_) all.append(r.*name_);
        return all;
    }
    qint64 keyAt(int index) const final { return rows_.at(index).codigo; }

    QString Row::*name_;
};
