#include "stock/productrows.h"

#include <QHash>
#include <QSet>

#include "orders/linequantity.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"

namespace {
ProductRow rowOf(const SqlQuery &q) {
    ProductRow p;
    p.codigo = q.value(QStringLiteral("codigo")).toLongLong();
    p.produto = q.value(QStringLiteral("produto")).toString();
    p.valorVenda = Money::fromVariant(q.value(QStringLiteral("valor venda")));
    p.grupo = q.value(QStringLiteral("grupo")).toString();
    p.observ = q.value(QStringLiteral("observ")).toString();
    p.restbar = q.value(QStringLiteral("restbar")).toLongLong() != 0;
    p.imprimi = q.value(QStringLiteral("imprimi")).toLongLong() != 0;
    p.recibo = q.value(QStringLiteral("recibo")).toLongLong() != 0;
    p.disponivel = q.value(QStringLiteral("disponivel")).toLongLong() != 0;
    const QVariant number = q.value(QStringLiteral("bac1"));
    if (!number.isNull()) p.number = number.toLongLong();
    const QVariant crew = q.value(QStringLiteral("bac2"));
    if (!crew.isNull() && !crew.toString().isEmpty()) p.crewPercent = Format::plainNumber(crew.toDouble());
    p.imagem = q.value(QStringLiteral("imagem")).toString();
    const QVariant opcao = q.value(QStringLiteral("opcao"));
    p.opcao = opcao.isNull() ? QStringLiteral("0") : opcao.toString();
    return p;
}

// The values of the stored columns, in the order of kColumns.
const QString kColumns = QStringLiteral(
    "produto, \"valor venda\", grupo, observ, restbar, imprimi, bac1, recibo, disponivel, bac2, imagem, "
    "opcao");

void bindRow(SqlQuery &q, const ProductRow &p) {
    q.bind(p.produto).bind(p.valorVenda.toVariant()).bind(p.grupo).bind(p.observ);
    q.bind(int(p.restbar)).bind(int(p.imprimi));
    q.bind(p.number ? QVariant(*p.number) : QVariant());
    q.bind(int(p.recibo)).bind(int(p.disponivel));
    const std::optional<double> crew = Parse::number(p.crewPercent);
    q.bind(crew ? QVariant(*crew) : QVariant());
    q.bind(p.imagem);
    q.bind(p.opcao.isEmpty() ? 0 : p.opcao.toLongLong());
}
}  // namespace

std::optional<QList<ProductRow>> ProductRows::all(const Database &db, Order order) {
    SqlQuery q(db, order == Order::ByName ? QStringLiteral("SELECT * FROM produtos ORDER BY produto, codigo")
                                          : QStringLiteral("SELECT * FROM produtos ORDER BY codigo"));
    if (!q.exec()) return std::nullopt;
    QList<ProductRow> rows;
    while (q.next()) rows.append(rowOf(q));
    return rows;
}

QStringList ProductRows::groups(const Database &db) {
    QStringList names;
    SqlQuery q(db, QStringLiteral("SELECT grupo FROM grupo ORDER BY grupo, codigo"));
    if (q.exec())
        while (q.next()) names.append(q.value(0).toString());
    return names;
}

qint64 ProductRows::nextNumber(const Database &db) {
    SqlQuery q(db, QStringLiteral("SELECT bac1 FROM produtos ORDER BY codigo"));
    if (!q.exec()) return 1;
    QSet<qint64> taken;
    std::optional<qint64> newest;
    bool any = false;
    while (q.next()) {
        any = true;
        const QVariant v = q.value(0);
        newest = v.isNull() ? std::optional<qint64>() : v.toLongLong();
        if (newest) taken.insert(*newest);
    }
    if (!any) return 1;
    qint64 candidate = newest.value_or(0) + 1;
    while (taken.contains(candidate)) ++candidate;
    return candidate;
}

std::optional<qint64> ProductRows::insert(const Database &db, const ProductRow &p) {
    SqlQuery q(db, QStringLiteral("INSERT INTO produtos (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(kColumns));
    bindRow(q, p);
    if (!q.exec()) return std::nullopt;
    return q.lastInsertId().toLongLong();
}

bool ProductRows::update(const Database &db, const ProductRow &p) {
    SqlQuery q(db, QStringLiteral("UPDATE produtos SET (%1) = (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                  "WHERE codigo = ?")
                       .arg(kColumns));
    bindRow(q, p);
    q.bind(p.codigo);
    return q.exec() && q.rowsAffected() == 1;
}

bool ProductRows::remove(const Database &db, qint64 codigo) {
    SqlQuery q(db, QStringLiteral("DELETE FROM produtos WHERE codigo = ?"));
    q.bind(codigo);
    return q.exec();
}

namespace {
// The lines a repricing sets, each with its value at the new price, and the first comanda it would
// take past its bound.
struct Repricing {
    bool read = false;  // the lines were read and every value holds
    QList<std::pair<qint64, Money>> values;
    QString beyond;
};

Repricing repricing(const Database &db, const QString &produto, Money price) {
    Repricing r;
    SqlQuery lines(
        db,
        QStringLiteral("SELECT c.codigo, c.quantidade, c.ticketconsumo, c.valor FROM consumo c "
                       "WHERE c.produto = ? COLLATE BINARY "
                       "AND NOT EXISTS (SELECT 1 FROM passagens p WHERE CAST(p.comanda AS TEXT) = "
                       "c.ticketconsumo AND p.cartao <> 0) "
                       "AND NOT (coalesce(c.valor, 0) = 0 AND EXISTS (SELECT 1 FROM cortesia k "
                       "WHERE k.ticketconsumo IS c.ticketconsumo AND k.produto = c.produto COLLATE BINARY "
                       "AND k.quantidade IS c.quantidade AND k.data IS c.data "
                       "AND k.vendedor IS c.vendedor)) ORDER BY c.codigo"));
    lines.bind(produto);
    if (!lines.exec()) return r;
    QStringList comandas;  // in the order of their first line
    QHash<QString, QList<Money>> changes;
    while (lines.next()) {
        const std::optional<Money> valor =
            LineQuantity::value(price, lines.value(1).toDouble(), Rounding::HalfEven);
        if (!valor) return r;
        const QString comanda = lines.value(2).toString();
        r.values.append({lines.value(0).toLongLong(), *valor});
        if (!changes.contains(comanda)) comandas.append(comanda);
        changes[comanda] << *valor << -Money::fromVariant(lines.value(3));
    }
    for (const QString &comanda : comandas) {
        const std::optional<Money> change = LineQuantity::sum(changes.value(comanda));
        if (!change || !LineQuantity::comandaTakes(db, comanda, *change)) {
            r.beyond = comanda;
            break;
        }
    }
    r.read = true;
    return r;
}
}  // namespace

QString ProductRows::repricingBeyond(const Database &db, const QString &produto, Money price) {
    return repricing(db, produto, price).beyond;
}

bool ProductRows::reprice(const Database &db, const QString &produto, Money price) {
    const Repricing r = repricing(db, produto, price);
    if (!r.read || !r.beyond.isEmpty()) return false;
    for (const auto &[codigo, valor] : r.values) {
        SqlQuery set(db, QStringLiteral("UPDATE consumo SET valor = ? WHERE codigo = ?"));
        set.bind(valor.toVariant()).bind(codigo);
        if (!set.exec()) return false;
    }
    return true;
}
