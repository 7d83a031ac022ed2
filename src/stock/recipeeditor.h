#pragma once
// The recipe editor (table receita) without its widgets: the product list and its search, the
// open product's recipe lines, the entry units a stock item offers, the conversion of a typed
// quantity into the stored text, adding and deleting lines.
//
// A recipe quantity is stored as text with "." as its decimal point, in the stock item's own unit
// (kilos, litres, units): the close commit reads it with the leading-number reading and deducts
// quantity sold × it from the stock item of that name.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/money.h"

class Database;

struct RecipeProduct {
    qint64 codigo = 0;
    QString produto;
    Money valorVenda;
    QString grupo;
};

struct RecipeLine {
    qint64 key = 0;  // codigodarecita
    QString produto;
    QString artigo;
    QString quantidade;
    QString bac1, bac2, bac3;
};

namespace Recipes {
// The entry units of a stock item's unit ("KILO": "kg", "gr"; "LITRO": "lt", "ml"; "UNIDADE": "Un";
// anything else none), the first being the one selected.
QStringList entryUnits(const QString &uinidade);
// The stored text of a typed quantity ("." as decimal point) in an entry unit: "gr" and "ml" are
// divided by 1000; the result in its shortest form ("0.25", "1.5", "1", "0.0025"). Nothing for an
// empty text or one that is no number ("1.2.3").
std::optional<QString> storedQuantity(const QString &typed, const QString &entryUnit);
}  // namespace Recipes

class RecipeEditor {
  public:
    explicit RecipeEditor(const Database &db);

    // Form_Load: the products in name order and the stock item names in name order.
    void load();
    const QList<RecipeProduct> &products() const { return products_; }
    const QStringList &stockItems() const { return items_; }

    // The product the list stands on; -1 when none.
    int current() const { return current_; }
    void select(int index);
    // Each change of the search text: the first product whose name begins with the text (case
    // counts); an empty text the first product; without a match none. With no products nothing
    // changes.
    void search(const QString &text);

    // Opens the product the list stands on: its name and lines. False when none is current.
    bool open();
    // "Voltar": back to the product list; the lines stay until another product is opened.
    void close() { open_ = false; }
    bool isOpen() const { return open_; }
    const QString &openProduct() const { return openName_; }
    // The open product's lines in stock-item order; empty until a product is opened.
    const QList<RecipeLine> &lines() const { return lines_; }

    // The unit stored for a stock item ("KILO" ...), read afresh; nothing when no item has the name.
    std::optional<QString> unitOf(const QString &artigo) const;

    // "Incluir": one line for the open product from what the boxes show. Refuses (with a message) an
    // empty or unknown stock item and an empty quantity or one that is no number.
    bool add(const QString &artigo, const QString &typedQuantity, const QString &entryUnit);
    // A line marked for deletion: asks first; true when it was deleted.
    bool remove(qint64 key);
    // A quantity edited in the list, in the item's own unit. Refuses as add does.
    bool setQuantity(qint64 key, const QString &typedQuantity);

  private:
    bool reloadLines();

    const Database &db_;
    QList<RecipeProduct> products_;
    QStringList items_;
    int current_ = -1;
    bool open_ = false;
    QString openName_;
    QList<RecipeLine> lines_;
};
