#include "stock/goodsout.h"

#include <QSqlRecord>

#include "orders/operatorlog.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"

QList<StockListRow> GoodsOut::stockList(const Database &db) {
    QList<StockListRow> rows;
    SqlQuery q(db, QStringLiteral("SELECT * FROM estoque ORDER BY artigo, codigodoproduto"));
    if (!q.exec()) return rows;
    while (q.next()) {
        StockListRow r;
        r.key = q.value(QStringLiteral("codigodoproduto")).toLongLong();
        r.artigo = q.value(QStringLiteral("artigo")).toString();
        r.unidade = q.value(QStringLiteral("UINIDADE")).toString();
        for (int c = 0; c < q.raw().record().count(); ++c) r.values.append(q.value(c));
        rows.append(r);
    }
    return rows;
}

QList<ExitRow> GoodsOut::exitsOf(const Database &db, const QString &artigo) {
    QList<ExitRow> rows;
    SqlQuery q(db, QStringLiteral("SELECT * FROM saida WHERE artigo = ? COLLATE BINARY ORDER BY codigo"));
    q.bind(artigo);
    if (!q.exec()) return rows;
    while (q.next()) {
        ExitRow r;
        for (int c = 0; c < q.raw().record().count(); ++c) r.append(q.value(c));
        rows.append(r);
    }
    return rows;
}

QString GoodsOut::entryUnit(const QString &unidade) {
    if (unidade == QLatin1String("UNIDADE")) return QStringLiteral("Un");
    if (unidade == QLatin1String("LITRO")) return QStringLiteral("ml");
    if (unidade == QLatin1String("KILO")) return QStringLiteral("gr");
    return {};
}

std::optional<double> GoodsOut::quantityOf(const QString &typed, const QString &entryUnit) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = t.toDouble(&ok);  // the box takes digits only
    if (!ok) return std::nullopt;
    if (entryUnit == QLatin1String("ml") || entryUnit == QLatin1String("gr")) v /= 1000;
    return v;
}

bool GoodsOut::add(const StockListRow &item, const QString &typed, const QString &entryUnit,
                   const QString &destino, const QDate &today) {
    const std::optional<double> quantity = quantityOf(typed, entryUnit);
    if (!quantity) {
        msgBox(QStringLiteral("Quantidade não pode ser vazio"), MsgButtons::OK, MsgIcon::None, QString());
        return false;
    }
    pending_.append({item.key, item.artigo, *quantity, today, destino});
    return true;
}

QString GoodsOut::logLine(const PendingExit &line) {
    return OperatorLog::stamped(LogToken::goodsOut + line.artigo + QStringLiteral(" - ") +
                                Format::signBlank(line.quantidade) + QStringLiteral(" - ") +
                                Format::signBlank(0.0));
}

bool GoodsOut::commit(const Database &db, const QString &admin) {
    if (pending_.isEmpty()) return true;
    bool ok = false;
    {
        Transaction t(db);
        ok = t.isActive();
        for (const PendingExit &line : pending_) {
            if (!ok) break;
            ok =
                db.exec(QStringLiteral("INSERT INTO saida (artigo, quantidade, data, admin, bak) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {line.artigo, line.quantidade, line.data.toString(Qt::ISODate), admin, line.destino});
            // The item chosen, by its key; one deleted meanwhile changes no stock.
            ok = ok && db.exec(QStringLiteral("UPDATE estoque SET quantidade = coalesce(quantidade, 0) - ?, "
                                              "bac = obs WHERE codigodoproduto = ?"),
                               {line.quantidade, line.item});
        }
        ok = ok && t.commit();
    }
    if (!ok) {
        msgBox(QStringLiteral("Erro ao gravar as saídas; nada foi gravado."), MsgButtons::OK, MsgIcon::None,
               QString());
        return false;
    }
    const QList<PendingExit> booked = pending_;
    pending_.clear();
    for (const PendingExit &line : booked) OperatorLog::logimp(logLine(line));
    return true;
}
