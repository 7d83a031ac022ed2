#pragma once
// Goods out (the window saidas) without its widgets, in the shape of goods in: the stock item
// chosen, the pending lines and their booking. A pending line keeps the key of the item it was
// prepared for, so the booking lowers that item's stock even when another item carries the same
// name; an item deleted meanwhile gets its exit row and log line and no stock change.
//
// A booking is one transaction: every saida row and every stock decrease, or nothing. Its operator
// log lines (" Saida ") are filed after the commit, one per line.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "stock/stockitems.h"

class Database;

struct GoodsOutLine {
    qint64 item = -1;    // estoque key of the item chosen
    QString artigo;      // "Artigo"
    QString quantidade;  // "Quant.": litres, kilos or units with the decimal comma ("0,5")
    QString data;        // "Data": short date
    QString destino;     // "Destino", as typed
    bool red = false;    // the row's colour on screen: the rows alternate red and white
    bool operator==(const GoodsOutLine &) const = default;
};

// A booked exit as the exits list shows it.
struct GoodsOutExit {
    qint64 codigo = -1;
    QString artigo;
    QVariant quantidade;
    QDate data;
    QVariant valor;
    QString admin;
    QString bak;
};

class GoodsOut {
  public:
    explicit GoodsOut(const Database &db);

    // The stock items in name order (read again by reloadItems).
    const QList<StockItem> &items() const { return items_; }
    void reloadItems();

    // A stock item chosen from the list: its name, key and entry unit become the next line's.
    // False for an index out of range.
    bool choose(int index);
    const QString &chosenName() const { return chosenName_; }
    qint64 chosenKey() const { return chosenKey_; }
    // The entry unit of the typed quantity (as goods in): "Un", "ml", "gr" or "".
    const QString &unitWord() const { return unitWord_; }

    // The booked exits of the chosen item's name, oldest key first.
    QList<GoodsOutExit> exits() const;

    // "&Incluir": refuses an empty quantity ("Quantidade não pode ser vazio"); millilitres and grams
    // become litres and kilos. True when the line was added.
    bool incluir(const QString &quantity, const QString &destino, const QDate &date);
    const QList<GoodsOutLine> &pending() const { return pending_; }
    // The colour of the empty row that waits below the pending lines.
    bool emptyRowRed() const { return emptyRowRed_; }

    // "&Finaliza Lançamentos": books every pending line under `admin` (the operator). On failure
    // says "Erro ao gravar as saídas; nada foi gravado." and keeps the lines. True when booked
    // (also with no line: nothing to write).
    bool finaliza(const QString &admin);

    // "&Sair" and the close box: true when the window may go (no pending line, or Yes to the question).
    bool confirmLeave() const;

    // The operator log line of one exit, without its time: " Saida LEITE -  .5 -  0" (an exit
    // records no value).
    static QString logLine(const QString &artigo, double quantidade);

  private:
    const Database &db_;
    QList<StockItem> items_;
    QString chosenName_;
    qint64 chosenKey_ = -1;
    QString unitWord_;
    QList<GoodsOutLine> pending_;
    bool nextRed_ = true;  // the colour the next empty row gets
    bool emptyRowRed_ = false;
};
