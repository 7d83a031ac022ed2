#pragma once
// The order request "P" of a terminal. The message's last two characters are no fields: the first
// of them is the lunch flag ("1" = lunch order). In the rest (the order text) the fields are:
//   1 "P", 2 and 3 the terminal's own, then per item: comanda, quantity, product, option,
//   observation; then a deck-position code ending the items; the last field is the seller.
// An item is stored only when all five of its fields arrived.
//
//     ParsedOrder p = OrderRequest::parse(message);
//     PreparedOrder o = OrderRequest::prepare(db, TerminalProfile::terminal1(), p);
//     IntakeResult r = OrderIntake::take(db, o.order);
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "orders/orderintake.h"

struct TerminalProfile;

struct ParsedOrderItem {
    QString comanda;      // as received
    QString quantity;     // as received
    QString product;      // blanks trimmed
    QString option;       // blanks trimmed
    QString observation;  // blanks trimmed
};

struct ParsedOrder {
    bool lunch = false;
    bool withDetails = true;  // items carry option and observation (false: three-field items)
    QString orderText;        // the message without its last two characters (a three-field text whole)
    QString seller;
    QStringList fieldsRead;        // every field read, the ending code included
    QList<ParsedOrderItem> items;  // the complete items
    QStringList comandas;          // every comanda field read, in order (an incomplete item's too)
    QString deck;                  // the code that ended the items; empty when none did
    // The ";"-terminated field right after that code, when there is one (not in fieldsRead).
    std::optional<QString> afterDeck;
    QString logItems;  // per item read: quantity "-" product ";" option ";" observation ";"
};

namespace OrderRequest {
// The longest comanda, quantity, product, option, observation or seller a terminal's order holds.
constexpr int kFieldMax = 100;

// The eight deck-position codes.
const QStringList &deckCodes();

ParsedOrder parse(const QString &message);

// The first field of a terminal's order longer than kFieldMax, as "produto com 16384 caracteres";
// empty when every field fits.
QString overlongField(const ParsedOrder &parsed);

// Whether a quantity field is a whole number as terminals write it: decimal digits only (a comanda
// number is written so too).
bool isWholeQuantity(const QString &field);
// The first item that no terminal's order holds (a text glued to the rest of another order makes
// them): a quantity that is not a whole number ("quantidade dois") or an empty product ("produto
// vazio"); empty when every item is sound.
QString unsoundItem(const ParsedOrder &parsed);

// The first item whose quantity is beyond the line bound (orders/linequantity.h), as "quantidade
// 99999 acima de 5000" or "quantidade -1 abaixo de zero"; empty when none is. A quantity of 0 is an
// item as any other.
QString quantityOutOfBounds(const ParsedOrder &parsed);

// The fields of an order text read as they stand (no lunch flag, nothing cut off), with items of
// three fields: comanda, quantity, product. Such items list "Sem" and "sem" on the papers and store
// no option or observation.
ParsedOrder parseShortItems(const QString &orderText);

// An item whose product is not in produtos: stored without price; the desk is told.
struct Unpriced {
    QString comanda;
    QString product;
};

struct PreparedOrder {
    IncomingOrder order;
    QList<Unpriced> unpriced;
    // The first item whose value passes what an amount holds, as "valor de 10 IATE fora do limite",
    // or else the first comanda the order's lines take past its bound, as "total da comanda 12 acima
    // do limite": such an order is refused whole. Empty when every value holds.
    QString valueBeyond;
};

// Prices and routes the items and gathers everything the intake needs, the consumo rows included.
PreparedOrder prepare(const Database &db, const TerminalProfile &profile, const ParsedOrder &parsed);

// Files what the operator must know after an intake: that the order was not stored, or each item
// stored without a price.
void logShortfalls(int terminal, const PreparedOrder &prepared, const IntakeResult &taken);
}  // namespace OrderRequest
