#pragma once
// The keyboard order screen pdv2 without its widgets: the menu and the open comandas, the comanda
// pick, the product lookup by code, the order lines, the comanda's summary, the commit and the
// reset. The window hands every key to it and shows it again.
//
//     OrderScreen s(PdvDb::live());
//     s.open();
//     s.comandaChanged("007");             // picks comanda 7 on the third character
//     s.codeChanged("12");                 // the product numbered 12
//     s.quantityEntered("12", "2", s.productName());
//     s.codeEntered("");                   // " Finaliza Lançamentos ? ", Yes commits
//
// The order is stored through the order intake (orders/orderintake.h): its consumo rows, its
// number and its pedidos row in one transaction, then the log lines and the kitchen and bar papers.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "consumption/products.h"
#include "platform/money.h"

class Database;

// One row of a two-column grid (the menu, the open comandas): two cell pairs.
using TwoColumnRow = std::array<QString, 4>;

// The two-column rule: the listed pairs, numbered k = 1, 2 ..., stand in the left pair while
// k <= total / 2 (with its fraction) and go down the right pair from the first row otherwise.
// total is the count the rule splits on, which may count rows that are not listed.
QList<TwoColumnRow> twoColumnLayout(const QList<std::pair<QString, QString>> &listed, int total);

// One order line as the grid shows it.
struct OrderLine {
    QString quantity;  // as typed ("1" when left empty)
    QString product;   // the name box when the line was added
    Money total;       // quantity x unit price, to the cent
    QString group;     // the product's group: decides the kitchen or bar paper

    double quantityValue() const;
    QString totalText() const;  // "currency"
};

namespace ComandaSummary {
// What the comanda has consumed: one line per product name (exact text) in the order of its first
// line, the quantities summed, written "04 CERVEJA". A total with a fraction keeps it ("02,5 SUCO").
QStringList lines(const Database &db, const QString &comanda);
QString quantityText(double total);
}  // namespace ComandaSummary

class OrderScreen {
  public:
    enum class Layout { Comanda, Entry };
    enum class Pick { Waiting, Picked, NotFound };
    enum class CodeEnter {
        Nothing,     // no product for the code: stay in the code box
        ToQuantity,  // the price is shown, on to the quantity
        Committed,   // the order went through (or there was none): back to the comanda
        NotStored,   // the order could not be stored: its lines stay for another try
        Resumed,     // No: back to the code box
        Cancelled,   // Cancel: lines dropped, back to the comanda
    };
    enum class Add { Added, NoCode, NoProduct, BadQuantity };

    explicit OrderScreen(const Database &db) : db_(db) {}

    // The opening: the reset, then the menu and the open comandas as the tables stand now.
    void open();
    // Back to the comanda layout: no comanda, no line. The summary, the bands and the comanda list
    // keep their state.
    void reset();

    Layout layout() const { return layout_; }
    bool comandaListShown() const { return comandaListShown_; }  // grid2
    bool bandsShown() const { return bandsShown_; }              // Shape1, Shape2
    const QList<TwoColumnRow> &menu() const { return menu_; }    // grid9
    const QList<TwoColumnRow> &comandas() const { return comandas_; }

    // The comanda box: a change picks on its third character (the leading number of the text), Enter
    // picks on the exact text. A failed pick shows " Comanda nao encontrada"; the box is then emptied.
    Pick comandaChanged(const QString &text);
    Pick comandaEntered(const QString &text);

    QString comanda() const { return comanda_; }            // Label94: the picked comanda
    QString nameLabel() const { return nameLabel_; }        // Label92: agent or name
    QString customerName() const { return customerName_; }  // Text111
    QString comandaLine() const {
        return comandaLine_;
    }  // Text98: the comanda, after a commit with its order
    const QStringList &summary() const { return summary_; }  // List1

    // The code box changed: the first product (table order) numbered as its leading number.
    void codeChanged(const QString &code);
    QString productName() const { return productName_; }  // what the name box takes
    QString group() const { return group_; }              // Text96
    QString priceText() const { return priceText_; }      // Text95
    const std::optional<Product> &product() const { return product_; }

    // Enter in the code box: the price and on to the quantity; or, on an empty box, the closing
    // question " Finaliza Lançamentos ? ".
    CodeEnter codeEntered(const QString &code, const QString &name);
    // Enter in the quantity box: adds the line (an empty quantity counts 1) for the product found
    // for the code, under the name the name box holds. A quantity beyond the line bound, or a line
    // value beyond what an amount holds, or one that takes the comanda with this order's lines past
    // its bound, is said in a box and adds nothing (BadQuantity). A quantity below 0 too.
    Add quantityEntered(const QString &code, const QString &quantity, const QString &name);
    // The quantity box takes digits, the comma, Backspace, line feed and Enter.
    static bool quantityKeyAccepted(QChar key);
    // Removes order line `index` (0 the first); false, and nothing changes, for any other row.
    bool removeLine(int index);
    const QList<OrderLine> &lines() const { return lines_; }

    // Asks " Este pedido é para almoço ? " and stores the order; an order without lines stores
    // nothing. Then back to the comanda layout with the comanda list shown. False, with the lines
    // kept, when the order could not be stored, or would take the comanda past its bound.
    bool commit();
    bool lunch() const { return lunch_; }  // checkalm
    // Label96: "imprimindo....." while the order's papers wait for their printers, then what became
    // of them (printedCaption: "Pedido impresso", "Falha na impressora", "Impressão não
    // confirmada"); captionChanged is called then.
    QString statusCaption() const { return statusCaption_; }
    std::function<void()> captionChanged;

  private:
    Pick pick(const QString &where, const QVariant &value, bool onThirdCharacter);
    void showWhenTaken(const QList<quint64> &papers);
    // Whether the comanda as stored takes this order's lines and `added` (orders/linequantity.h).
    bool fitsComanda(Money added) const;
    QString seller() const;

    const Database &db_;
    Layout layout_ = Layout::Comanda;
    bool comandaListShown_ = true;
    bool bandsShown_ = false;
    QList<TwoColumnRow> menu_;
    QList<TwoColumnRow> comandas_;

    QString comanda_;
    QString nameLabel_;
    QString customerName_;
    QString comandaLine_;
    QVariant ticketNumber_;  // numerodoticket of the picked ticket
    QStringList summary_;

    QString productName_;
    QString group_;
    QString priceText_;
    std::optional<Product> product_;
    QList<OrderLine> lines_;

    bool lunch_ = false;
    QString statusCaption_ = QStringLiteral("Quantidade");
    // Alive as long as the screen: what the papers' outcomes do later asks it first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int paperRound_ = 0;  // the last order's papers: an earlier order's outcome no longer shows
};
