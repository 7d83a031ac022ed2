#pragma once
// What the register windows (partners, stock items, suppliers, products) share: the three states
// browse, new and edit with the buttons they allow and the exit button's caption, the current row
// of the name-ordered list, and the search that makes current the first row whose name begins
// with the typed text.
#include <QString>
#include <QStringList>

enum class RegisterMode { Browse, New, Edit };

class RegisterState {
  public:
    RegisterMode mode() const { return mode_; }
    bool browsing() const { return mode_ == RegisterMode::Browse; }
    // A new or edited row is pending (the entry boxes are open, the list is closed).
    bool pending() const { return mode_ != RegisterMode::Browse; }

    // The window is shown again: browse, the list read again with its first row current. Not a
    // leave: the exit caption keeps its access key.
    void activate(int rowCount);
    // The list was read again (after a save or delete): its first row is current and it is shown.
    void reload(int rowCount);
    // Novo: only from browse. False when refused.
    bool startNew();
    // Modificar: only from browse and with a current row. False when refused.
    bool startEdit();
    // A save, cancel or delete ends the pending row: back to browse.
    void finish();

    // Which buttons the state allows.
    bool canNew() const { return browsing(); }
    bool canEdit() const { return browsing() && current_ >= 0; }
    bool canSave() const { return pending(); }
    bool canDelete() const { return mode_ == RegisterMode::Edit; }

    // The exit button: `cancelCaption` while a row is pending; in browse "&Sair" until the first
    // save, cancel or delete, "Sair" afterwards.
    QString exitCaption(const QString &cancelCaption = QStringLiteral("&Cancelar")) const;
    bool leftOnce() const { return leftOnce_; }

    // Index of the current row in the list; -1 when none.
    int current() const { return current_; }
    // A search that matched nothing hides the list until a later search matches.
    bool listVisible() const { return listVisible_; }
    // A row of the list chosen; out of range is ignored.
    void select(int index, int rowCount);

    // Each change of the search text: the first name (in list order) that begins with the text
    // becomes current; case and blanks count, an empty text matches the first row. Without a match
    // no row is current and the list hides. True on a match.
    bool search(const QStringList &names, const QString &text);

    // The first name in `names` that begins with `text`; -1 when none.
    static int firstWithPrefix(const QStringList &names, const QString &text);

  private:
    RegisterMode mode_ = RegisterMode::Browse;
    int current_ = -1;
    bool listVisible_ = true;
    bool leftOnce_ = false;
};
