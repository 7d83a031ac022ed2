#pragma once
// The console's preview of a stored order: its kitchen lines (sector "RESTAURANTE") and its bar
// lines (sector "BAR"), each under a header in the layout of the printed copies. Every header value
// comes from the order's first line, whichever sector it belongs to; the name is that of the first
// ticket of the first line's comanda. Nothing is printed, written or stored.
#include <QStringList>

class Database;

struct OrderPreview {
    QStringList kitchen;  // for the console's kitchen list; empty when the order has no kitchen line
    QStringList bar;      // for the console's bar list
};

// The order number as the order list shows it; a text that is no number previews nothing.
OrderPreview previewOrder(const Database &db, const QString &orderNumber);
