#pragma once
// Rebuilding the server window's shared state (state/serverlists.h) from the database: the
// settings mirror of barco and the reply lists of the terminals and the kitchen display. The
// start-up builds it before the first port listens; every save of what it mirrors (settings, day
// values, tickets) calls ServerState::rebuild(db), so nothing waits for the server window to be
// opened; the window rebuilds it whenever it becomes the active window.
// A product save rebuilds the product list with productList(db), a terminal ticket the comanda
// lists with comandaLists(db), a partner save or delete the partner list alone.
#include <QString>
#include <utility>

#include "state/serverlists.h"

class Database;

namespace ServerState {
// The mirror and every reply list, read afresh.
void rebuild(const Database &db);

SettingsMirror readMirror(const Database &db);

// "(;COCA;5,00;BEBIDA;...;)": every product with its price and terminal category.
QString productList(const Database &db);
// A product (or stock item) was stored or deleted: the terminals' product list is built again and
// the cached comanda list gets one more leading "C". The registers call this and nothing else.
void productListChanged(const Database &db);
// "*Em branco;0;ANA; 10;...;passagem;60;*": partners in name order, then the fare.
QString partnerList(const Database &db, const QString &fare);
// A partner was stored or deleted: the terminals' partner list is built again, and nothing else
// (the comanda list keeps the marks the product saves put on it).
void partnerListChanged(const Database &db);
// The comanda list "(co;; 101; 102;* 5)" and the list with names "(co; 101 - MARIA -  3;...;* 5)".
std::pair<QString, QString> comandaLists(const Database &db);
// "%,PROA,POPA%", or empty without a service place.
QString placeList(const Database &db);
// "LC; 1; 101;JOAO;14:05:09; 0;)".
QString kitchenOrderList(const Database &db);
}  // namespace ServerState
