#pragma once
// The consumption manager `venda` without its widgets: the day list of comandas with its orderings
// and search, the open comanda with its lines and totals, the entry of a line, and the reversal of
// a line. The window hands each operator action to it and shows it again.
//
// Two modes: list mode (the day list is usable) and comanda mode (a comanda is open, the list is
// locked on it). Activations in comanda mode change nothing, so coming back from the password
// prompt or the reason dialog keeps the open comanda as it was.
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "consumption/comandarows.h"
#include "consumption/reversal.h"
#include "orders/orderprintout.h"
#include "platform/money.h"

class Database;

class ConsumptionManager {
  public:
    enum class Mode { List, Comanda };
    // The two views of the lines: "Totalizado" hides the line grid, "Detalhado" shows it.
    enum class View { Totalizado, Detalhado };
    // Where the focus goes after an entry step.
    enum class Focus { Stay, Product, Quantity, Price };

    // The window's load: list mode, the day `day`, the entry boxes empty.
    void load(const QDate &day);
    const QDate &day() const { return day_; }
    Mode mode() const { return mode_; }
    View view() const { return view_; }
    // The view options. "Totalizado" hides the line grid in list mode only; "Detalhado" shows it.
    void setView(View view);
    bool gridShown() const { return gridShown_; }

    // ---- The day list ----
    // The activation: in list mode only, the product names, the open comandas of the day, their
    // count, empty line values of the listed comandas stored as 0, "Totalizado". False in comanda
    // mode, where nothing is done.
    bool activate(const Database &db);
    // The ordering options: every ticket of the day by comanda ("Comanda") or by name ("Nome").
    void orderBy(const Database &db, ComandaRows::DayList list);
    const QList<ComandaTicket> &tickets() const { return tickets_; }
    const QString &count() const { return count_; }  // Label14
    // The list's position: -1 before the first row, tickets().size() after the last; a current
    // row only in between.
    int position() const { return position_; }
    bool hasCurrentRow() const { return position_ >= 0 && position_ < tickets_.size(); }
    void setPosition(int row);
    // Down and Up in the search box: they move the list, they open nothing.
    void moveDown();
    void moveUp();

    // The search box (Text26): digits and Backspace only.
    static bool searchKeyAccepted(QChar c);
    const QString &searchText() const { return search_; }
    // Every change of the search box's text: the first row whose comanda begins with the text
    // becomes current (the first row for an empty text); none matching leaves no current row.
    void typeSearch(const Database &db, const QString &text);
    // Enter in the search box: a comanda equal to the text (compared as texts) is opened; none
    // shows "Comanda Inexistente" and empties the box. Enter on an empty box or 0 does nothing.
    // True when a comanda was opened.
    bool searchEnter(const Database &db);

    // ---- The open comanda ----
    // Opens the comanda of day-list row `row` (the operator moved the list to it). A closed ticket
    // is refused with "Esta comanda já esta fechada". True when it was opened.
    bool openRow(const Database &db, int row);
    // "Fecha <F1>": back to list mode.
    void closeComanda(const Database &db);
    // "Apagar": enabled when a comanda is opened, disabled by its use.
    bool deleteEnabled() const { return deleteEnabled_; }  // apaga
    // "Apagar": the ticket of the comanda opened last goes with its lines, behind the removal
    // password (`password` returns the authorising user's name, or "nao"). After a deletion the
    // window is back in list mode, since the comanda on display no longer exists. True when deleted.
    bool apagar(const Database &db, const std::function<QString()> &password);

    const QString &comanda() const { return comanda_; }            // Text25, Text6
    const QString &lastOpened() const { return lastOpened_; }      // Text16
    const QString &customerName() const { return customerName_; }  // Text24
    const QList<ComandaLine> &lines() const { return lines_; }
    const QString &subtotalText() const { return subtotal_; }  // Text9
    const QString &totalText() const { return total_; }        // Text17
    // The widest texts Text9 and Text17 show: those of a comanda at its bound (orders/linequantity.h).
    static QString largestSubtotalText();
    static QString largestTotalText();
    // The line grid's current row, -1 for none.
    int lineRow() const { return lineRow_; }
    void setLineRow(int row) { lineRow_ = row; }

    // ---- The entry of a line ----
    const QStringList &productNames() const { return products_; }  // Combo2's list
    QString product;                                               // Combo2's text
    QString quantity;                                              // Text7
    QString price;                                                 // Text8
    const QString &group() const { return group_; }                // grupo

    // Enter in the product box: the product by its exact name (its group kept), or the question
    // for an unknown one (OK: the price is typed; Cancel: the box is emptied and stays focused).
    Focus productEnter(const Database &db);
    // Leaving the product box: the price (and group) of the product named, or the same question.
    void productLeft(const Database &db);
    // Enter in the quantity box: an empty quantity becomes 1.
    Focus quantityEnter();
    // Enter in the price box: the line is recorded, or refused with a message.
    Focus priceEnter(const Database &db, const QString &seller);

    // Product and group of every line recorded while the window is loaded (the whole-order lists).
    const QStringList &recordedProducts() const { return recordedProducts_; }  // List2
    const QStringList &recordedGroups() const { return recordedGroups_; }      // List4
    // The lines recorded for one comanda while the window is loaded, for its whole-order paper.
    QList<WholeOrderLine> wholeOrder(const QString &comanda) const;
    // The comanda the manager is positioned on (the open one, else the list's current row) and its
    // passenger name; an empty comanda when there is none.
    QString selectedComanda() const;
    QString selectedName() const;
    // That comanda's ticket row (passagens.codigo): the one opened, else the list's current row.
    std::optional<qint64> selectedTicketKey() const;

    // ---- The reversal of a line ----
    struct ReversalHooks {
        // The removal password prompt: the granting user's name, or "nao".
        std::function<QString()> password;
        // The reason dialog for a line with order number `pedido` of comanda `source`: the choice,
        // or none for "Volta".
        std::function<std::optional<ReversalChoice>(const QString &pedido, const QString &source)> reason;
    };
    // The line grid moved to line `row`: password, reason, the reversal, and the totals again.
    // True when a reversal was made.
    bool reverseLine(const Database &db, int row, const ReversalHooks &hooks);

  private:
    void readList(const Database &db);
    void readLines(const Database &db);
    // None when the lines sum past what an amount holds.
    std::optional<Money> linesTotal() const;
    // The lines of the open comanda and the totals as the opening shows them.
    void showComanda(const Database &db);
    // Text9 and Text17 in the one money form ("R$ 40,00") after an opening, a line or a reversal;
    // "acima do limite" for a subtotal that could not be had.
    void setTotals(const std::optional<Money> &subtotal);

    QDate day_;
    Mode mode_ = Mode::List;
    View view_ = View::Totalizado;
    bool gridShown_ = false;
    ComandaRows::DayList list_ = ComandaRows::DayList::OpenByComanda;
    QList<ComandaTicket> tickets_;
    QString count_;
    int position_ = -1;
    QString search_;

    QString comanda_;
    qint64 openedKey_ = 0;  // the ticket row of comanda_
    QString lastOpened_;
    bool deleteEnabled_ = false;
    QString customerName_;
    QList<ComandaLine> lines_;
    std::optional<Money> subtotalAmount_ = Money();  // what Text9 shows, as an amount
    QString subtotal_;
    QString total_;
    int lineRow_ = -1;

    QStringList products_;
    QString group_;
    QStringList recordedProducts_;
    QStringList recordedGroups_;
    QStringList recordedComandas_;  // the comanda of each entry of recordedProducts_
};
