#include "stock/goodsout.h"

#include "daylog/operatorlog.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "stock/goodsin.h"

namespace {
void tellGoodsOut(const QString &message) {
    msgBox(message, MsgButtons::OK, MsgIcon::None, QString());
}

QString goodsOutText(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}
}  // namespace

GoodsOut::GoodsOut(const Database &db) : db_(db) {
    reloadItems();
}

void GoodsOut::reloadItems() {
    items_ = StockItems::all(db_);
}

bool GoodsOut::choose(int index) {
    if (index < 0 || index >= items_.size()) return false;
    const StockItem &s = items_.at(index);
    chosenName_ = s.artigo;
    chosenKey_ = s.codigo;
    unitWord_ = GoodsIn::unitWordOf(s.unidade);
    return true;
}

QList<GoodsOutExit> GoodsOut::exits() const {
    QList<GoodsOutExit> found;
    if (chosenKey_ < 0) return found;
    SqlQuery q(db_, QStringLiteral("SELECT codigo, artigo, quantidade, data, valor, admin, bak FROM saida "
                                   "WHERE artigo = ? ORDER BY codigo"));
    q.bind(chosenName_);
    if (!q.exec()) return found;
    while (q.next()) {
        GoodsOutExit e;
        e.codigo = q.value(0).toLongLong();
        e.artigo = goodsOutText(q.value(1));
        e.quantidade = q.value(2);
        e.data = QDate::fromString(goodsOutText(q.value(3)).left(10), Qt::ISODate);
        e.valor = q.value(4);
        e.admin = goodsOutText(q.value(5));
        e.bak = goodsOutText(q.value(6));
        found.append(e);
    }
    return found;
}

bool GoodsOut::incluir(const QString &quantity, const QString &destino, const QDate &date) {
    if (quantity.isEmpty()) {
        tellGoodsOut(QStringLiteral("Quantidade não pode ser vazio"));
        return false;
    }
    pending_.append({chosenKey_, chosenName_, GoodsIn::quantityIn(quantity, unitWord_),
                     Format::shortDate(date), destino, emptyRowRed_});
    emptyRowRed_ = nextRed_;
    nextRed_ = !nextRed_;
    return true;
}

QString GoodsOut::logLine(const QString &artigo, double quantidade) {
    return LogToken::goodsOut + artigo + QStringLiteral(" - ") + Format::signBlank(quantidade) +
           QStringLiteral(" - ") + Format::signBlank(0.0);
}

bool GoodsOut::finaliza(const QString &admin) {
    QStringList logLines;
    bool ok = true;
    {
        Transaction t(db_);
        ok = t.isActive();
        for (const GoodsOutLine &l : pending_) {
            if (!ok) break;
            const double quantity = Parse::number(l.quantidade).value_or(Parse::leadingNumber(l.quantidade));
            const QDate date = QDate::fromString(l.data, QStringLiteral("dd/MM/yyyy"));
            ok = db_.exec(
                QStringLiteral("INSERT INTO saida (artigo, quantidade, data, admin, bak) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {l.artigo, quantity, date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(),
                 admin, l.destino});
            // The item chosen, by its key; an item without a quantity counts from 0.
            if (ok && l.item >= 0)
                ok = db_.exec(QStringLiteral("UPDATE estoque SET quantidade = coalesce(quantidade, 0) - ?, "
                                             "bac = obs WHERE codigodoproduto = ?"),
                              {quantity, l.item});
            logLines.append(logLine(l.artigo, quantity));
        }
        ok = ok && t.commit();
    }
    if (!ok) {
        tellGoodsOut(QStringLiteral("Erro ao gravar as saídas; nada foi gravado."));
        return false;
    }
    pending_.clear();
    emptyRowRed_ = false;
    for (const QString &line : logLines) OperatorLog::logimp(OperatorLog::stamped(line));
    return true;
}

bool GoodsOut::confirmLeave() const {
    if (pending_.isEmpty()) return true;
    return msgBox(QStringLiteral(" Voce deseja sair sem confirmar os lançamentos ?"), MsgButtons::YesNo) ==
           MsgResult::Yes;
}
