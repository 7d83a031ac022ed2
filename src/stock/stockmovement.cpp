#include "stock/stockmovement.h"

#include "daylog/operatorlog.h"
#include "orders/linequantity.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"

#include <QHash>

namespace {
void tellStockMovement(const QString &message) {
    msgBox(message, MsgButtons::OK, MsgIcon::None, QString());
}

QString stockMovementText(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

// A price priceRefusal() takes, to the cent: an empty one is 0.
Money priceOf(const QString &price) {
    return Parse::amount(price).value_or(Money()).rounded(2, Rounding::HalfAwayFromZero);
}

// A text as typed: empty is the empty text, never NULL.
QVariant typedText(const QString &text) {
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// " Entrada LEITE - 0,5 - 12,5": the stored values in the regional number form.
QString goodsInLogLine(const QString &artigo, double quantidade, Money valor) {
    return LogToken::goodsIn + artigo + QStringLiteral(" - ") + Format::plainNumber(quantidade) +
           QStringLiteral(" - ") + Format::plainNumber(valor);
}

// " Saida LEITE -  .5 -  0": the sign-blank number form; an exit records no value, so the last
// part is the column's default.
QString goodsOutLogLine(const QString &artigo, double quantidade, Money) {
    return LogToken::goodsOut + artigo + QStringLiteral(" - ") + Format::signBlank(quantidade) +
           QStringLiteral(" - ") + Format::signBlank(0.0);
}
}  // namespace

const StockDirection StockDirection::goodsIn{QStringLiteral("entradas"),
                                             1,
                                             true,
                                             true,
                                             QStringLiteral("Erro ao gravar as entradas; nada foi gravado."),
                                             goodsInLogLine};
const StockDirection StockDirection::goodsOut{
    QStringLiteral("saida"), -1, false, false, QStringLiteral("Erro ao gravar as saídas; nada foi gravado."),
    goodsOutLogLine};

StockMovement::StockMovement(const Database &db, const StockDirection &direction)
    : db_(db), direction_(direction) {
    reloadItems();
}

void StockMovement::reloadItems() {
    items_ = StockItems::all(db_);
}

bool StockMovement::choose(int index) {
    if (index < 0 || index >= items_.size()) return false;
    const StockItem &s = items_.at(index);
    chosenName_ = s.artigo;
    chosenKey_ = s.codigo;
    unitWord_ = unitWordOf(s.unidade);
    return true;
}

QString StockMovement::unitWordOf(const QString &unidade) {
    if (unidade == QLatin1String("UNIDADE")) return QStringLiteral("Un");
    if (unidade == QLatin1String("LITRO")) return QStringLiteral("ml");
    if (unidade == QLatin1String("KILO")) return QStringLiteral("gr");
    return {};
}

QString StockMovement::quantityIn(const QString &typed, const QString &unitWord) {
    if (unitWord != QLatin1String("ml") && unitWord != QLatin1String("gr")) return typed;
    return Format::plainNumber(Parse::leadingNumber(typed) / 1000.0);
}

QList<StockMovementRow> StockMovement::booked() const {
    QList<StockMovementRow> found;
    if (chosenKey_ < 0) return found;
    SqlQuery q(db_, QStringLiteral("SELECT codigo, artigo, quantidade, data, valor, admin, bak, bak2, bak3 "
                                   "FROM %1 WHERE artigo = ? ORDER BY codigo")
                        .arg(direction_.table));
    q.bind(chosenName_);
    if (!q.exec()) return found;
    while (q.next()) {
        StockMovementRow r;
        r.codigo = q.value(0).toLongLong();
        r.artigo = stockMovementText(q.value(1));
        r.quantidade = q.value(2);
        r.data = QDate::fromString(stockMovementText(q.value(3)).left(10), Qt::ISODate);
        r.valor = q.value(4);
        r.admin = stockMovementText(q.value(5));
        r.bak = stockMovementText(q.value(6));
        r.bak2 = stockMovementText(q.value(7));
        r.bak3 = stockMovementText(q.value(8));
        found.append(r);
    }
    return found;
}

bool StockMovement::correct(qint64 codigo, BookedField field, const QString &typed) {
    using F = BookedField;
    static const QHash<F, QString> columns{
        {F::Artigo, QStringLiteral("artigo")}, {F::Quantidade, QStringLiteral("quantidade")},
        {F::Data, QStringLiteral("data")},     {F::Valor, QStringLiteral("valor")},
        {F::Admin, QStringLiteral("admin")},   {F::Bak, QStringLiteral("bak")},
        {F::Bak2, QStringLiteral("bak2")},     {F::Bak3, QStringLiteral("bak3")}};
    if (!columns.contains(field)) return false;
    const QString text = typed.trimmed();
    QVariant value;
    switch (field) {
        case F::Quantidade: {
            if (text.isEmpty()) {
                tellStockMovement(QStringLiteral("Quantidade não pode ser vazio"));
                return false;
            }
            // The quantity box takes digits only: never below zero.
            const std::optional<double> q = Parse::number(text);
            if (!q || *q < 0) {
                tellStockMovement(QStringLiteral("Quantidade inválida"));
                return false;
            }
            value = *q;
            break;
        }
        case F::Data: {
            const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid()) {
                tellStockMovement(QStringLiteral("Data inválida"));
                return false;
            }
            value = d.toString(Qt::ISODate);
            break;
        }
        case F::Valor: {
            // Goods in: an empty price is "0", as the price box makes it. Goods out records none.
            if (text.isEmpty() && !direction_.priced) break;
            if (const QString why = priceRefusal(text); !why.isEmpty()) {
                tellStockMovement(why);
                return false;
            }
            value = priceOf(text).toVariant();
            break;
        }
        case F::Bak:
            value = direction_.emptyPlaceIsNull && typed.isEmpty() ? QVariant() : typedText(typed);
            break;
        default:
            value = typedText(typed);
            break;
    }
    if (!db_.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE codigo = ?")
                      .arg(direction_.table, columns.value(field)),
                  {value, codigo})) {
        tellStockMovement(QStringLiteral("Erro ao gravar a correção; nada foi alterado."));
        return false;
    }
    return true;
}

QString StockMovement::priceRefusal(const QString &price) {
    return LineQuantity::typedRefusal(price, LineQuantity::kPriceMax, QStringLiteral("Valor"),
                                      LineQuantity::priceBeyond, 2);
}

bool StockMovement::incluir(const QString &quantity, const QDate &date, const QString &place,
                            const QString &price) {
    if (quantity.isEmpty()) {
        tellStockMovement(QStringLiteral("Quantidade não pode ser vazio"));
        return false;
    }
    QString valor;
    if (direction_.priced) {
        if (const QString why = priceRefusal(price); !why.isEmpty()) {
            tellStockMovement(why);
            return false;
        }
        // In the currency form the price box shows once left, also for a box never touched.
        valor = Format::currency(priceOf(price));
    }
    pending_.append({chosenKey_, chosenName_, quantityIn(quantity, unitWord_), Format::shortDate(date), valor,
                     place, emptyRowRed_});
    emptyRowRed_ = nextRed_;
    nextRed_ = !nextRed_;
    return true;
}

bool StockMovement::remove(int index) {
    if (index < 0 || index >= pending_.size()) return false;
    pending_.removeAt(index);
    return true;
}

bool StockMovement::finaliza(const QString &admin) {
    const bool priced = direction_.priced;
    const QString insert = QStringLiteral(
                               "INSERT INTO %1 (artigo, quantidade, data%2, admin, bak) "
                               "VALUES (?, ?, ?%3, ?, ?)")
                               .arg(direction_.table, priced ? QStringLiteral(", valor") : QString(),
                                    priced ? QStringLiteral(", ?") : QString());
    const QString stockChange = QStringLiteral(
                                    "UPDATE estoque SET quantidade = coalesce(quantidade, 0) %1 ?, bac = obs "
                                    "WHERE codigodoproduto = ?")
                                    .arg(direction_.sign > 0 ? QLatin1Char('+') : QLatin1Char('-'));
    QStringList logLines;
    bool ok = true;
    {
        Transaction t(db_);
        ok = t.isActive();
        for (const StockMovementLine &l : pending_) {
            if (!ok) break;
            const double quantity = Parse::number(l.quantidade).value_or(Parse::leadingNumber(l.quantidade));
            const Money valor = Parse::amount(l.valor).value_or(Money());
            const QDate date = QDate::fromString(l.data, QStringLiteral("dd/MM/yyyy"));
            QVariantList values{l.artigo, quantity,
                                date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant()};
            if (priced) values.append(valor.toVariant());
            values.append(admin);
            values.append(direction_.emptyPlaceIsNull && l.place.isEmpty() ? QVariant() : typedText(l.place));
            ok = db_.exec(insert, values);
            // The item chosen, by its key; an item without a quantity counts from 0, as the close
            // commit counts it.
            if (ok && l.item >= 0) ok = db_.exec(stockChange, {quantity, l.item});
            logLines.append(direction_.logLine(l.artigo, quantity, valor));
        }
        ok = ok && t.commit();
    }
    if (!ok) {
        tellStockMovement(direction_.failure);
        return false;
    }
    pending_.clear();
    emptyRowRed_ = false;
    for (const QString &line : logLines) OperatorLog::logimp(OperatorLog::stamped(line));
    return true;
}

bool StockMovement::confirmLeave() const {
    if (pending_.isEmpty()) return true;
    return msgBox(QStringLiteral(" Voce deseja sair sem confirmar os lançamentos ?"), MsgButtons::YesNo) ==
           MsgResult::Yes;
}
