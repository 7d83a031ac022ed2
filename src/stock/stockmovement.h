#pragma once
// A stock movement without its widgets: goods in (the window ENTRADAS) and goods out (the window
// saidas) are one and the same work in two directions. The stock item chosen, the pending lines
// and their booking. A pending line keeps the key of the item it was prepared for, so the booking
// moves that item's stock even when another item carries the same name; an item deleted meanwhile
// gets its row and log line and no stock change.
//
// A booking is one transaction: every row of the direction's table and every stock change, or
// nothing. Its operator log lines (" Entrada ", " Saida ") are filed after the commit, one per line.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/money.h"
#include "stock/stockitems.h"

class Database;

// What tells goods in from goods out.
struct StockDirection {
    QString table;  // entradas or saida
    int sign = 1;   // +1 raises the item's stock, -1 lowers it
    // Goods in carries the line's price (entradas.valor, the pending column "Preço (R$)"); goods
    // out records none.
    bool priced = false;
    // Goods in leaves bak empty (NULL) for an empty origin; goods out stores the destination as
    // typed, '' when empty.
    bool emptyPlaceIsNull = false;
    QString failure;  // the message of a failed booking
    // The operator log line of one booked line, without its time.
    QString (*logLine)(const QString &artigo, double quantidade, Money valor) = nullptr;

    static const StockDirection goodsIn;
    static const StockDirection goodsOut;
};

struct StockMovementLine {
    qint64 item = -1;    // estoque key of the item chosen; -1 when none was
    QString artigo;      // "Artigo"
    QString quantidade;  // "Quant.": litres, kilos or units with the decimal comma ("0,5")
    QString data;        // "Data": short date
    QString valor;       // "Preço (R$)": the price in the currency form ("R$ 12,50"); goods in only
    QString place;       // "Origem" (goods in) or "Destino" (goods out), as typed
    bool red = false;    // the row's colour on screen: the rows alternate red and white
    bool operator==(const StockMovementLine &) const = default;
};

// A booked row (entradas or saida) as the booked list shows it.
struct StockMovementRow {
    qint64 codigo = -1;
    QString artigo;
    QVariant quantidade;
    QDate data;
    QVariant valor;
    QString admin;
    QString bak;  // the origin or the destination
    QString bak2, bak3;
};

// A column of a booked row, as the booked lists show and correct it.
enum class BookedField { Codigo, Artigo, Quantidade, Data, Valor, Admin, Bak, Bak2, Bak3 };

class StockMovement {
  public:
    StockMovement(const Database &db, const StockDirection &direction);

    const StockDirection &direction() const { return direction_; }

    // The stock items in name order (read again by reloadItems).
    const QList<StockItem> &items() const { return items_; }
    void reloadItems();

    // A stock item chosen from the list: its name, key and entry unit become the next lines'.
    // False for an index out of range.
    bool choose(int index);
    // The last item chosen (its name stays after "&Incluir" and "&Cancelar"); key -1 when none.
    const QString &chosenName() const { return chosenName_; }
    qint64 chosenKey() const { return chosenKey_; }
    // The unit word of the typed quantity: "Un" for UNIDADE, "ml" for LITRO, "gr" for KILO, else "".
    const QString &unitWord() const { return unitWord_; }
    static QString unitWordOf(const QString &unidade);
    // The typed whole number in the item's unit: millilitres and grams divided by 1000.
    static QString quantityIn(const QString &typed, const QString &unitWord);

    // The booked rows of the chosen item's name, oldest key first; none before an item is chosen.
    QList<StockMovementRow> booked() const;
    // A booked row corrected in place: only that row's field changes, never the stock. The typed
    // text is checked as the boxes check it (a quantity, a date, a price as priceRefusal() takes it,
    // stored to the cent); a refused text says why and changes nothing. The key is never corrected.
    // True when stored.
    bool correct(qint64 codigo, BookedField field, const QString &typed);

    // Why a price typed into the price box ("Valor") or a booked row's valor is refused; empty when
    // it is taken. An empty price counts "0". A price is an amount up to the bound of a unit price
    // (orders/linequantity.h; the pending list's "Preço (R$)" shows it whole), counted to the cent as
    // the pending list shows it: "Valor inválido em \"Valor\"" for a text that is no amount or a
    // negative one, "Valor acima do limite (no máximo R$ 99.999,99)" past the bound.
    static QString priceRefusal(const QString &price);

    // "&Incluir": refuses an empty quantity ("Quantidade não pode ser vazio"); goods in also a price
    // that priceRefusal() refuses; goods out takes no price. True when the line was added.
    bool incluir(const QString &quantity, const QDate &date, const QString &place, const QString &price = {});
    const QList<StockMovementLine> &pending() const { return pending_; }
    // The colour of the empty row that waits below the pending lines.
    bool emptyRowRed() const { return emptyRowRed_; }
    // Pending line `index` (0-based) taken back. False for any other row.
    bool remove(int index);

    // "&Finaliza Lançamentos": books every pending line under `admin` (the operator). On failure
    // says the direction's failure message and keeps the lines. True when booked (also with no
    // line: nothing to write).
    bool finaliza(const QString &admin);

    // "&Sair" and the close box: true when the window may go (no pending line, or Yes to the question).
    bool confirmLeave() const;

  private:
    const Database &db_;
    const StockDirection &direction_;
    QList<StockItem> items_;
    QString chosenName_;
    qint64 chosenKey_ = -1;
    QString unitWord_;
    QList<StockMovementLine> pending_;
    bool nextRed_ = true;  // the colour the next empty row gets
    bool emptyRowRed_ = false;
};
