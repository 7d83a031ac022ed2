#pragma once
// Goods in (the window ENTRADAS) without its widgets: the stock item chosen, the pending lines and
// their booking. A pending line keeps the key of the item it was prepared for, so the booking raises
// that item's stock even when another item carries the same name.
//
// A booking is one transaction: every entradas row and every stock raise, or nothing. Its operator
// log lines (" Entrada ") are filed after the commit, one per line.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "stock/stockitems.h"

class Database;

struct GoodsInLine {
    qint64 item = -1;    // estoque key of the item chosen; -1 when none was
    QString artigo;      // "Artigo"
    QString quantidade;  // "Quant.": litres, kilos or units with the decimal comma ("0,5")
    QString data;        // "Data": short date
    QString valor;       // "Preço (R$)": the price text as the value box showed it
    QString origem;      // "Origem"
    bool red = false;    // the row's colour on screen: the rows alternate red and white
    bool operator==(const GoodsInLine &) const = default;
};

// A booked entry as the entries list shows it.
struct GoodsInEntry {
    qint64 codigo = -1;
    QString artigo;
    QVariant quantidade;
    QDate data;
    QVariant valor;
    QString admin;
    QString bak;
};

class GoodsIn {
  public:
    explicit GoodsIn(const Database &db);

    // The stock items in name order (read again by reloadItems).
    const QList<StockItem> &items() const { return items_; }
    void reloadItems();

    // A stock item chosen from the list: its name and unit word become the next lines'. False for
    // an index out of range.
    bool choose(int index);
    // The last item chosen (its name stays after "&Incluir" and "&Cancelar"); key -1 when none.
    const QString &chosenName() const { return chosenName_; }
    qint64 chosenKey() const { return chosenKey_; }
    // The unit word of the typed quantity: "Un" for UNIDADE, "ml" for LITRO, "gr" for KILO, else "".
    const QString &unitWord() const { return unitWord_; }
    static QString unitWordOf(const QString &unidade);
    // The typed whole number in the item's unit: millilitres and grams divided by 1000.
    static QString quantityIn(const QString &typed, const QString &unitWord);

    // The booked entries of the chosen item's name, oldest key first.
    QList<GoodsInEntry> entries() const;

    // "&Incluir": refuses an empty quantity ("Quantidade não pode ser vazio") or a price that is
    // no amount ("Valor inválido"); an empty price counts "0". True when the line was added.
    bool incluir(const QString &quantity, const QString &price, const QDate &date, const QString &origin);
    const QList<GoodsInLine> &pending() const { return pending_; }
    // The colour of the empty row that waits below the pending lines.
    bool emptyRowRed() const { return emptyRowRed_; }
    // A double click on pending line `index` (0-based) takes it back. False for any other row.
    bool remove(int index);

    // "&Finaliza Lançamentos": books every pending line under `admin` (the operator). On failure
    // says "Erro ao gravar as entradas; nada foi gravado." and keeps the lines. True when booked
    // (also with no line: nothing to write).
    bool finaliza(const QString &admin);

    // "&Sair" and the close box: true when the window may go (no pending line, or Yes to the question).
    bool confirmLeave() const;

  private:
    const Database &db_;
    QList<StockItem> items_;
    QString chosenName_;
    qint64 chosenKey_ = -1;
    QString unitWord_;
    QList<GoodsInLine> pending_;
    bool nextRed_ = true;  // the colour the next empty row gets
    bool emptyRowRed_ = false;
};
