#include "settlement/closecommit.h"

#include <QHash>
#include <map>

#include "data/schema.h"
#include "daylog/operatorlog.h"
#include "orders/linequantity.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"

namespace {
QString isoDate(const QDate &d) {
    return d.toString(Qt::ISODate);
}

bool insertCaixa(const Database &db, const ClosingComanda &c, const CaixaPayment &p, const QDate &deskDate) {
    const ClosingFigures &f = c.figures;
    SqlQuery q(db, QStringLiteral("INSERT INTO caixa (passagem, consumo, taxaserv, courver, total, dinheiro, "
                                  "cartao, cedito, pix, vale, comanda, data, bak1, bak2) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (Money m : {f.passagem, f.consumo, f.taxaserv, f.courver, f.total, p.dinheiro, p.cartao, p.cedito,
                    p.pix, p.vale})
        q.bind(m.toVariant());
    q.bind(c.comanda.toLongLong());
    q.bind(isoDate(deskDate));
    q.bind(f.bak1.toVariant());
    q.bind(f.bak2.toVariant());
    return q.exec();
}

// The ledger row of the ticket: its partner's commission on the price when the passage is charged
// on board, what the passenger paid at the partner's inn when it was sold on the partner's account.
bool insertLedger(const Database &db, const ClosingComanda &c, const QDate &today) {
    const SettlementTicket &t = c.ticket;
    QString table;
    Money valor;
    if (t.pago == QLatin1String("COBRAR")) {
        table = QStringLiteral("credito");
        valor = t.preco.percent(c.commission, Rounding::HalfEven);
    } else if (t.pago == QLatin1String("DEBITAR")) {
        table = QStringLiteral("debito");
        valor = t.back1;
    } else {
        return true;  // "PARCIAL" books nothing
    }
    SqlQuery q(db,
               QStringLiteral("INSERT INTO %1 (ticketpas, ticketbar, agente, nome, data, valor, comissao, "
                              "motivo) VALUES (?, 0, ?, ?, ?, ?, ?, 'PASSAGEM')")
                   .arg(Schema::quote(table)));
    q.bind(t.numerodoticket).bind(t.agente).bind(t.nome).bind(isoDate(today)).bind(valor.toVariant());
    q.bind(c.commission);
    return q.exec();
}

bool markClosed(const Database &db, qint64 ticketKey) {
    SqlQuery q(db, QStringLiteral("UPDATE passagens SET cartao = 1 WHERE codigo = ? AND cartao = 0"));
    q.bind(ticketKey);
    return q.exec() && q.rowsAffected() == 1;
}

// Every line's quantity times each recipe line's quantity comes off the first stock item of that
// name. A product without a recipe, or a recipe item not in stock, deducts nothing. The recipe of a
// product is read once per close, and each stock item is written once with all it loses.
bool deductStock(const Database &db, const QList<ConsumptionLine> &lines) {
    struct Use {
        QVariant item;  // the stock row, null when the item is not in stock
        double perUnit = 0;
    };
    const QString receitaKey = Schema::quote(Schema::table(TableId::receita).keyColumn());
    const QString estoqueKey = Schema::quote(Schema::table(TableId::estoque).keyColumn());
    const QString recipeSql =
        QStringLiteral(
            "SELECT (SELECT e.%2 FROM estoque e WHERE e.artigo = r.artigo ORDER BY e.%2 LIMIT 1), "
            "r.quantidade FROM receita r WHERE r.produto = ? ORDER BY r.%1")
            .arg(receitaKey, estoqueKey);
    QHash<QString, QList<Use>> recipes;
    std::map<qint64, double> used;
    for (const ConsumptionLine &line : lines) {
        auto recipe = recipes.find(line.produto);
        if (recipe == recipes.end()) {
            SqlQuery q(db, recipeSql);
            q.bind(line.produto);
            if (!q.exec()) return false;
            QList<Use> uses;
            // The recipe quantity is text with "." as its decimal point.
            while (q.next()) uses.append({q.value(0), Parse::leadingNumber(q.value(1).toString())});
            recipe = recipes.insert(line.produto, uses);
        }
        for (const Use &u : *recipe)
            if (!u.item.isNull()) used[u.item.toLongLong()] += line.quantidade * u.perUnit;
    }
    for (const auto &[item, quantity] : used) {
        SqlQuery update(
            db, QStringLiteral("UPDATE estoque SET quantidade = coalesce(quantidade, 0) - ? WHERE %1 = ?")
                    .arg(estoqueKey));
        update.bind(quantity).bind(item);
        if (!update.exec()) return false;
    }
    return true;
}
}  // namespace

bool CloseCommit::sameLines(const QList<ConsumptionLine> &a, const QList<ConsumptionLine> &b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ConsumptionLine &x = a.at(i);
        const ConsumptionLine &y = b.at(i);
        if (x.key != y.key || x.produto != y.produto || x.quantidade != y.quantidade ||
            x.valor.value_or(Money()) != y.valor.value_or(Money()))
            return false;
    }
    return true;
}

bool CloseCommit::storable(const ClosingComanda &c, const CaixaPayment &p) {
    const ClosingFigures &f = c.figures;
    for (Money m : {f.passagem, f.consumo, f.taxaserv, f.courver, f.total, f.bak1, f.bak2, p.dinheiro,
                    p.cartao, p.cedito, p.pix, p.vale})
        if (m.abs() > LineQuantity::kAmountMax) return false;
    // Within the bound, none of these sums can leave what an amount holds.
    const Money due = f.total - f.bak2;  // below zero: paid back
    const Money paid = p.dinheiro + p.cartao + p.cedito + p.pix + p.vale;
    const bool refund = due < Money();
    const bool cashAgainst = refund ? p.dinheiro > Money() : p.dinheiro < Money();
    const bool shortOfDue = refund ? paid > due : paid < due;
    return !(cashAgainst && shortOfDue);
}

CloseResult CloseCommit::run(const Database &db, const ClosingComanda &c, const CaixaPayment &p,
                             const QDate &deskDate, const QDate &today) {
    if (!storable(c, p)) return CloseResult::Refused;
    Transaction tx(db);
    if (!tx.isActive()) return CloseResult::Failed;
    const std::optional<QList<ConsumptionLine>> now = SettlementRows::readLines(db, c.ticket);
    if (!now) return CloseResult::Failed;
    if (!sameLines(*now, c.lines)) return CloseResult::LinesChanged;
    if (!insertCaixa(db, c, p, deskDate) || !insertLedger(db, c, today) || !markClosed(db, c.ticket.key) ||
        !deductStock(db, *now))
        return CloseResult::Failed;
    return tx.commit() ? CloseResult::Closed : CloseResult::Failed;
}

QString CloseCommit::logLine(const QTime &time, const QString &comanda, Money total, Money dinheiro,
                             Money cartao) {
    return Format::shortTime(time) + LogToken::settled +
           Format::signBlank(Money::fromReais(comanda.toLongLong())) + QStringLiteral(" T:") +
           Format::signBlank(total) + QStringLiteral(" D:") + Format::signBlank(dinheiro) +
           QStringLiteral(" C:") + Format::signBlank(cartao);
}
