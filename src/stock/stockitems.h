#pragma once
// The stock items (table estoque) without their widgets: the list in name order, and the register
// of the window artigo with its three states (browse, new, edit), the search, save, delete and
// cancel. The quantity is shown here but never typed: goods in and out and the close commit's
// recipe deduction change it.
//
// A save also refreshes two replies the terminals fetch: the product list is rebuilt from the
// products, and the cached comanda list gets the lunch products appended and one more leading "C".
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "registers/registerstate.h"

class Database;

struct StockItem {
    qint64 codigo = -1;  // codigodoproduto; -1 for an item not stored yet
    QString artigo;
    QString unidade;      // UINIDADE: "KILO", "LITRO", "UNIDADE" or as typed
    QVariant quantidade;  // null when never set
    QString obs;
    QVariant minimo;  // null when never set
    QString bac;
    QString setor;  // SETOR: "BAR", "COZINHA", "OUTROS" or as typed
};

namespace StockItems {
extern const QStringList kUnits;    // "KILO", "LITRO", "UNIDADE"
extern const QStringList kSectors;  // "BAR", "COZINHA", "OUTROS"

// Every item in name order (as the database orders names), then by key.
QList<StockItem> all(const Database &db);
std::optional<StockItem> byKey(const Database &db, qint64 codigo);
// A quantity as the boxes and lists show it: "0,5", "12"; empty for none.
QString quantityText(const QVariant &v);

// What a stock-item save does to the terminals' replies: the product list rebuilt; the comanda
// list with the name of each product of group "ALMOÇO" and ";" appended, then one "C" in front.
void refreshTerminalLists(const Database &db);
}  // namespace StockItems

class StockItemRegister {
  public:
    using State = RegisterMode;

    // The entry boxes as the window shows them, in their texts.
    struct Boxes {
        QString produto;  // cliente
        QString unidade;  // Combo1
        QString setor;    // Combo2
        QString minimo;   // Text3
        QString obs;
        bool operator==(const Boxes &) const = default;
    };

    explicit StockItemRegister(const Database &db);

    State state() const { return reg_.mode(); }
    const RegisterState &states() const { return reg_; }

    // The window becomes active: browse, the list read again, its first item current.
    void activate();

    const QList<StockItem> &items() const { return items_; }
    int current() const { return reg_.current(); }
    const StockItem *currentItem() const;
    void select(int index);
    // Each change of the search text; see RegisterState::search. While an item is pending the
    // boxes keep showing it.
    bool search(const QString &text);

    // What the boxes show: the current item in browse and edit; empty boxes for a new item.
    Boxes shownBoxes() const;
    // The quantity box: "0" for a new item, else the current item's quantity.
    QString shownQuantity() const;
    static Boxes boxesOf(const StockItem &item);

    // Novo: a new item with empty boxes and quantity 0. False outside browse.
    bool novo();
    // Modificar: edits the current item. False when none is current or outside browse.
    bool modificar();
    // Salvar: checks the boxes, says why a save is refused, stores the item (a rename carries the
    // recipes) in one transaction, re-reads the list and refreshes the terminals' lists.
    bool salvar(const Boxes &boxes);
    // Apagar (edit only): deletes at once, without a question. The terminals' lists stay.
    bool apagar();
    // The cancel of new or edit: nothing stored, back to browse.
    void cancel();

    // "Cancelar" while an item is pending; in browse "&Sair", then "Sair" once a save, cancel or
    // delete has happened.
    QString sairCaption() const { return reg_.exitCaption(QStringLiteral("Cancelar")); }

  private:
    void reload();

    const Database &db_;
    RegisterState reg_;
    QList<StockItem> items_;
    qint64 editing_ = -1;
};
