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

#include "registers/recordregister.h"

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

// The entry boxes of the register as the window shows them, in their texts.
struct StockItemBoxes {
    QString name;     // cliente
    QString unidade;  // Combo1
    QString setor;    // Combo2
    QString minimo;   // Text3
    QString obs;
    bool operator==(const StockItemBoxes &) const = default;
};

class StockItemRegister : public RecordRegister<StockItem, StockItemBoxes> {
  public:
    using Boxes = StockItemBoxes;

    explicit StockItemRegister(const Database &db);

    // The window becomes active: browse, the list read again, its first item current.
    using RegisterModel::activate;

    const QList<StockItem> &items() const { return rows_; }
    const StockItem *currentItem() const { return currentRow(); }

    // What the boxes show: the current item in browse, the edited one in edit; empty boxes for a
    // new item.
    static Boxes boxesOf(const StockItem &item);
    // The quantity box: "0" for a new item, else the current (or edited) item's quantity.
    QString shownQuantity() const;

    // Novo starts on a fresh read of the list. Salvar checks the boxes, says why a save is refused,
    // stores the item (a rename carries the recipes) in one transaction, re-reads the list and
    // refreshes the terminals' lists. Apagar deletes at once, without a question; the terminals'
    // lists stay. The exit caption is "Cancelar" while an item is pending.

  private:
    std::optional<QList<StockItem>> read() const override;
    Boxes shown(const StockItem &item) const override { return boxesOf(item); }
    void preparingNew() override;
    bool validate(Boxes &boxes) override;
    bool write(const Boxes &boxes) override;
    bool remove(qint64 key) override;
    void committed(Change change) override;

    // What the save's check found, for its write: the edited item as stored, the minimum.
    std::optional<StockItem> stored_;
    QVariant minimo_;
};
