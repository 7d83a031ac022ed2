#include "stock/goodsin.h"

#include "daylog/operatorlog.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/parse.h"

namespace {
void tellGoodsIn(const QString &message) {
    msgBox(message, MsgButtons::OK, MsgIcon::None, QString());
}

QString goodsInText(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}
}  // namespace

GoodsIn::GoodsIn(const Database &db) : db_(db) {
    reloadItems();
}

void GoodsIn::reloadItems() {
    items_ = StockItems::all(db_);
}

bool GoodsIn::choose(int index) {
    if (index < 0 || index >= items_.size()) return false;
    const StockItem &s = items_.at(index);
    chosenName_ = s.artigo;
    chosenKey_ = s.codigo;
    unitWord_ = unitWordOf(s.unidade);
    return true;
}

QString GoodsIn::unitWordOf(const QString &unidade) {
    if (unidade == QLatin1String("UNIDADE")) return QStringLiteral("Un");
    if (unidade == QLatin1String("LITRO")) return QStringLiteral("ml");
    if (unidade == QLatin1String("KILO")) return QStringLiteral("gr");
    return {};
}

QString GoodsIn::quantityIn(const QString &typed, const QString &unitWord) {
    if (unitWord != QLatin1String("ml") && unitWord != QLatin1String("gr")) return typed;
    return Format::plainNumber(Parse::leadingNumber(typed) / 1000.0);
}

QList<GoodsInEntry> GoodsIn::entries() const {
    QList<GoodsInEntry> found;
    if (chosenKey_ < 0 && chosenName_.isEmpty()) return found;
    SqlQuery q(db_, QStringLiteral("SELECT codigo, artigo, quantidade, data, valor, admin, bak FROM entradas "
                                   "WHERE artigo = ? ORDER BY codigo"));
    q.bind(chosenName_);
    if (!q.exec()) return found;
    while (q.next()) {
        GoodsInEntry e;
        e.codigo = q.value(0).toLongLong();
        e.artigo = goodsInText(q.value(1));
        e.quantidade = q.value(2);
        e.data = QDate::fromString(goodsInText(q.value(3)).left(10), Qt::ISODate);
        e.valor = q.value(4);
        e.admin = goodsInText(q.value(5));
        e.bak = goodsInText(q.value(6));
        found.append(e);
    }
    return found;
}

bool GoodsIn::incluir(const QString &quantity, const QString &price, const QDate &date,
                      const QString &origin) {
    if (quantity.isEmpty()) {
        tellGoodsIn(QStringLiteral("Quantidade não pode ser vazio"));
        return false;
    }
    const QString valor = price.isEmpty() ? QStringLiteral("0") : price;
    if (!Parse::amount(valor)) {
        tellGoodsIn(QStringLiteral("Valor inválido"));
        return false;
    }
    GoodsInLine line{chosenKey_, chosenName_, quantityIn(quantity, unitWord_), Format::shortDate(date), valor,
                     origin,     emptyRowRed_};
    pending_.append(line);
    emptyRowRed_ = nextRed_;
    nextRed_ = !nextRed_;
    return true;
}

bool GoodsIn::remove(int index) {
    if (index < 0 || index >= pending_.size()) return false;
    pending_.removeAt(index);
    return true;
}

bool GoodsIn::finaliza(const QString &admin) {
    QStringList logLines;
    bool ok = true;
    {
        Transaction t(db_);
        ok = t.isActive();
        for (const GoodsInLine &l : pending_) {
            if (!ok) break;
            const double quantity = Parse::number(l.quantidade).value_or(Parse::leadingNumber(l.quantidade));
            const Money valor = Parse::amount(l.valor).value_or(Money());
            const QDate date = QDate::fromString(l.data, QStringLiteral("dd/MM/yyyy"));
            ok = db_.exec(
                QStringLiteral("INSERT INTO entradas (artigo, quantidade, data, valor, admin, bak) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {l.artigo, quantity, date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(),
                 valor.toVariant(), admin, l.origem.isEmpty() ? QVariant() : QVariant(l.origem)});
            // An item without a quantity counts from 0, as the close commit counts it.
            if (ok && l.item >= 0)
                ok = db_.exec(
                    QStringLiteral("UPDATE estoque SET quantidade = coalesce(quantidade, 0) + ?, bac = obs "
                                   "WHERE codigodoproduto = ?"),
                    {quantity, l.item});
            logLines.append(LogToken::goodsIn + l.artigo + QStringLiteral(" - ") +
                            Format::plainNumber(quantity) + QStringLiteral(" - ") +
                            Format::plainNumber(valor));
        }
        ok = ok && t.commit();
    }
    if (!ok) {
        tellGoodsIn(QStringLiteral("Erro ao gravar as entradas; nada foi gravado."));
        return false;
    }
    pending_.clear();
    emptyRowRed_ = false;
    for (const QString &line : logLines) OperatorLog::logimp(OperatorLog::stamped(line));
    return true;
}

bool GoodsIn::confirmLeave() const {
    if (pending_.isEmpty()) return true;
    return msgBox(QStringLiteral(" Voce deseja sair sem confirmar os lançamentos ?"), MsgButtons::YesNo) ==
           MsgResult::Yes;
}
