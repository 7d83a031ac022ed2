#include "orders/ordernumbering.h"

#include "data/businessday.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/parse.h"

int OrderNumbering::next(const Database &db) {
    SqlQuery q(db, QStringLiteral("SELECT COALESCE(MAX(pedido_numero), 0) + 1 FROM pedidos"));
    if (!q.exec() || !q.next()) return 0;
    return q.value(0).toInt();
}

bool OrderNumbering::store(const Database &db, const PedidoRow &row) {
    const QString comanda = row.comanda.trimmed();
    SqlQuery q(db, QStringLiteral("INSERT INTO pedidos (pedido_numero, comanda, vendedor, data, hora, bac) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"));
    q.bind(row.number)
        .bind(comanda.isEmpty() ? QVariant() : QVariant(wholePart(Parse::leadingNumber(comanda))))
        .bind(row.seller)
        .bind(BusinessDay::forStamps(db).toString(Qt::ISODate))
        .bind(Format::longTime(Clock::time()))
        .bind(row.lunch);
    return q.exec();
}

std::optional<int> OrderNumbering::takeAndStore(const Database &db, PedidoRow row,
                                                const std::function<bool(int)> &storeRows) {
    Transaction t(db);
    if (!t.isActive()) return std::nullopt;
    row.number = next(db);
    if (row.number <= 0) return std::nullopt;
    if (storeRows && !storeRows(row.number)) return std::nullopt;
    if (!store(db, row) || !t.commit()) return std::nullopt;
    return row.number;
}
