#pragma once
// The two small list editors: the option lists of table sabor (window sabores) and the service
// places of table locais (window locais). Each shown entry carries its row, so a deletion removes
// exactly the row that was double-clicked, however the table changed meanwhile.
#include <QList>
#include <QString>
#include <QStringList>

class Database;

class OptionListEditor {
  public:
    enum class Kind { Sabores, Locais };
    enum class Focus { None, ListChooser, EntryText };  // Combo2, Text1

    struct Entry {
        QString text;
        qint64 row = -1;  // rowid of sabor, codigo of locais
    };

    // The numbers offered by the list chooser, "1" to "10".
    static QStringList listNumbers();

    OptionListEditor(const Database &db, Kind kind);

    Kind kind() const { return kind_; }
    // Sabores: the chosen list number (the chooser's text); empty before a list is chosen.
    QString list() const { return list_; }
    // List_opcoes: the options of the current list in option order, or every place in name order.
    const QList<Entry> &entries() const { return entries_; }
    QStringList texts() const;

    // Sabores: a list chosen (Combo2_Click). Locais: unused.
    void choose(const QString &list);
    // Locais: the list filled at opening. Sabores: the current list read again.
    void refresh();

    // "Incluir": listText is the chooser's text (ignored for places). Shows the check messages and,
    // when the row cannot be added, a failure message; the entries are rebuilt. Returns where the
    // focus goes (None: the typed text stays).
    Focus incluir(const QString &listText, const QString &text);

    // Double click on entry index: asks "Excluir item ?"; on Yes deletes that entry's row and
    // rebuilds. False when nothing was deleted.
    bool remove(int index);

  private:
    const Database &db_;
    Kind kind_;
    QString list_;
    QList<Entry> entries_;
};
