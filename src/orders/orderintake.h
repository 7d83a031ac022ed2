#pragma once
// The one place an order goes through: the terminal order requests, the external order text and
// the keyboard order screen each gather an IncomingOrder and hand it to OrderIntake::take, which
//   1. takes the next order number and stores the order's own rows (storeRows, with that number)
//      and its pedidos row, in one transaction;
//   2. for an order of the server window: leaves the order in the server window's hand-over
//      (comanda line, name, deck position, seller, bar items, number) in place of the last one;
//   3. files the order's operator log line;
//   4. prints the kitchen paper (once, however many kitchen routing texts) and pushes each kitchen
//      routing text to the kitchen display; then the bar paper. The papers are printed from the
//      order and its number; the hand-over gets their copy lines and status.
// Once the program's end has begun (platform/programend.h) it takes no order.
//
//     IncomingOrder o;
//     o.comanda = "3"; o.seller = "JOAO"; o.deck = "bor";
//     o.kitchen = {{"1", "BATATA"}};
//     o.kitchenTexts = {OrderIntake::routingText("3", {{1, "BATATA"}})};
//     o.logLine = OperatorLog::stamped(LogToken::terminalOrder(1) + ...);
//     o.storeRows = [&](const Database &db, int number) { return storeConsumo(db, number); };
//     IntakeResult r = OrderIntake::take(PdvDb::live(), o);
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "orders/orderprintout.h"
#include "state/serverlists.h"

class Database;

struct IncomingOrder {
    enum class Source {
        Server,  // terminals and external order text: the server window's papers and hand-over
        Screen,  // the keyboard order screen: its own papers, no hand-over, no kitchen display
    };
    Source source = Source::Server;

    QString comanda;      // stored into pedidos (as a number)
    QString comandaLine;  // printed comanda line; empty: comanda, "   Pedido num.:> ", number
    QString name;         // passenger name
    QString seller;
    QString printedSeller;  // the seller the server window's papers show; empty: seller
    bool lunch = false;
    QString deck;       // deck-position code
    int pedidoBac = 0;  // the pedidos row's lunch column (the server window always stores 0)
    QList<OrderItem> kitchen;
    QList<OrderItem> bar;
    // Server orders: the kitchen routing texts (the portion text, then the lunch text), each pushed
    // to the kitchen display; the kitchen paper runs when there is at least one. The bar paper runs
    // when barText is not empty. Screen orders print both papers whatever these hold.
    QStringList kitchenTexts;
    QString barText;
    QString logLine;       // the operator log line; empty: none
    QStringList logLines;  // further log lines (one per line of a screen order), filed after logLine
    // The order's own rows (consumo), stored with the number inside the same transaction.
    std::function<bool(const Database &db, int number)> storeRows;
    // Called once the order is committed, before its log line, papers and window work: a terminal
    // hears "ok" as soon as its order is safe.
    std::function<void(int number)> committed;
};

struct IntakeResult {
    bool stored = false;  // false: nothing was stored, logged or printed
    int number = 0;
    OrderPaperResult kitchen;
    OrderPaperResult bar;
    int pushes = 0;  // messages the kitchen display took
};

namespace OrderIntake {
IntakeResult take(const Database &db, const IncomingOrder &order);

// The routing text of one sector: "P", the comanda, ";;", per item the quantity, " - ", the
// product and "/", then ";". Numbers in sign-blank form: "P 3;; 1 - SUCO/;".
QString routingText(const QString &comanda, const QList<std::pair<double, QString>> &items);

// The kitchen display message for a routing text and an order number: the text up to its first
// ";", the number, the rest without the final ";". "P 3;; 1 - SUCO/;" and 8 give "P 3;8; 1 - SUCO/".
// Empty for a text without ";" (nothing is sent then).
QString kitchenDisplayMessage(const QString &routingText, const QString &number);

// The comanda line of a screen order's papers: the comanda and the number in sign-blank form with
// "   Pedido num.:> " between them (" 7   Pedido num.:>  12").
QString screenComandaLine(const QString &comanda, int number);

// The short bar paper of the order in the server window's hand-over (terminal 4's reprint).
OrderPaperResult reprintBarShort();
}  // namespace OrderIntake
