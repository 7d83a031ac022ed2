#include "dayend/payouts.h"

#include <QHash>
#include <QRegularExpression>

#include "dayend/daytotals.h"
#include "platform/database.h"
#include "platform/formats.h"

namespace {
// The crew percentage by its leading digits: "12,5" and 12.5 count 12; none: -1 (no percentage).
int wholePercent(const QVariant &v) {
    if (v.isNull()) return -1;
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = digits.match(v.toString());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// "Desc" of a percentage: what stays with the house.
QString houseShare(double percent) {
    return percent < 100 ? Format::zeroPadded(100 - percent, 2) : QStringLiteral("00");
}

void productShares(const Database &db, QList<PayoutRow> &rows) {
    // One pass over consumo: the quantity of each product name, letter case counting.
    QHash<QString, double> sold;
    SqlQuery q(db, QStringLiteral("SELECT produto COLLATE BINARY, sum(quantidade) FROM consumo "
                                  "WHERE produto IS NOT NULL GROUP BY produto COLLATE BINARY"));
    if (q.exec())
        while (q.next()) sold.insert(q.value(0).toString(), q.value(1).toDouble());

    SqlQuery products(db,
                      QStringLiteral("SELECT produto, \"valor venda\", bac2 FROM produtos ORDER BY codigo"));
    if (!products.exec()) return;
    while (products.next()) {
        const int percent = wholePercent(products.value(2));
        if (percent <= 0 && numberOrZero(products.value(2)) == 0) continue;
        const double quantity = sold.value(products.value(0).toString(), 0);
        if (quantity <= 0) continue;
        const Money price = Money::fromVariant(products.value(1));
        PayoutRow row;
        row.kind = PayoutRow::Kind::Product;
        row.quantity = Format::plainNumber(quantity);
        row.description = products.value(0).toString();
        row.amount =
            price.times(quantity, Rounding::HalfEven).percent(std::max(percent, 0), Rounding::HalfEven);
        row.discount = houseShare(std::max(percent, 0));
        rows.append(row);
    }
}

void expenses(const Database &db, const QDate &day, QList<PayoutRow> &rows) {
    SqlQuery q(db, QStringLiteral("SELECT fornecedor, \"Descrição\", QuantiaGasta FROM despesas "
                                  "WHERE DataDaCompra = ? ORDER BY \"CódigoDaDespesa\""));
    q.bind(day.toString(Qt::ISODate));
    if (!q.exec()) return;
    while (q.next()) {
        PayoutRow row;
        row.kind = PayoutRow::Kind::Expense;
        row.quantity = q.value(0).toString();
        row.description = q.value(1).toString();
        row.amount = Money::fromVariant(q.value(2));
        rows.append(row);
    }
}

void partners(const Database &db, QList<PayoutRow> &rows) {
    struct Partner {
        QString name;
        double commission;
    };
    QList<Partner> paid;
    SqlQuery c(db, QStringLiteral("SELECT Nome, comissao FROM clientes WHERE paga = 1 AND Nome IS NOT NULL "
                                  "ORDER BY \"CódigoCliente\""));
    if (c.exec())
        while (c.next()) paid.append({c.value(0).toString().trimmed(), numberOrZero(c.value(1))});

    qint64 count = 0;
    Money commission;
    if (!paid.isEmpty()) {
        QHash<QString, QList<double>> byName;  // a name twice counts its tickets twice
        for (const Partner &p : paid) byName[p.name].append(p.commission);
        SqlQuery t(db, QStringLiteral("SELECT agente, \"Preço\" FROM passagens WHERE agente IS NOT NULL"));
        if (t.exec()) {
            while (t.next()) {
                const auto it = byName.constFind(t.value(0).toString().trimmed());
                if (it == byName.constEnd()) continue;
                const Money price = Money::fromVariant(t.value(1));
                for (double percent : *it) {
                    ++count;
                    commission += price.percent(percent, Rounding::HalfEven);
                }
            }
        }
    }
    PayoutRow row;
    row.kind = PayoutRow::Kind::Partners;
    row.quantity = QString::number(count);
    row.description = QStringLiteral("Tickets");
    row.amount = commission;
    // The last paid partner's percentage; nothing when none is paid on board.
    if (!paid.isEmpty()) {
        const double last = paid.last().commission;
        row.discount = Format::zeroPadded(last < 1 ? 100 - 100 * last : last, 2);
    }
    rows.append(row);
}
}  // namespace

namespace Payouts {
QList<PayoutRow> read(const Database &db, const QDate &day) {
    QList<PayoutRow> rows;
    productShares(db, rows);
    expenses(db, day, rows);
    partners(db, rows);
    return rows;
}
}  // namespace Payouts
