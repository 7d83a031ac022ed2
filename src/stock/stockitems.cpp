#include "stock/stockitems.h"

#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "state/serverlists.h"
#include "state/serverstate.h"

const QStringList StockItems::kUnits{QStringLiteral("KILO"), QStringLiteral("LITRO"),
                                     QStringLiteral("UNIDADE")};
const QStringList StockItems::kSectors{QStringLiteral("BAR"), QStringLiteral("COZINHA"),
                                       QStringLiteral("OUTROS")};

namespace {
const QString kSelectStockItems = QStringLiteral(
    "SELECT codigodoproduto, artigo, UINIDADE, quantidade, obs, minimo, bac, SETOR FROM estoque");

QString stockText(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

QList<StockItem> stockQuery(const Database &db, const QString &tail, const QVariantList &values = {}) {
    QList<StockItem> found;
    SqlQuery q(db, kSelectStockItems + tail);
    for (const QVariant &v : values) q.bind(v);
    if (!q.exec()) return found;
    while (q.next()) {
        StockItem s;
        s.codigo = q.value(0).toLongLong();
        s.artigo = stockText(q.value(1));
        s.unidade = stockText(q.value(2));
        s.quantidade = q.value(3);
        s.obs = stockText(q.value(4));
        s.minimo = q.value(5);
        s.bac = stockText(q.value(6));
        s.setor = stockText(q.value(7));
        found.append(s);
    }
    return found;
}

// An empty box stores nothing (null); anything else must read as a number.
std::optional<QVariant> optionalNumber(const QString &box) {
    if (box.trimmed().isEmpty()) return QVariant();
    const std::optional<double> n = Parse::number(box);
    if (!n) return std::nullopt;
    return QVariant(*n);
}

QVariant stockOrNull(const QString &s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}
}  // namespace

QList<StockItem> StockItems::all(const Database &db) {
    return stockQuery(db, QStringLiteral(" ORDER BY artigo, codigodoproduto"));
}

std::optional<StockItem> StockItems::byKey(const Database &db, qint64 codigo) {
    const QList<StockItem> found = stockQuery(db, QStringLiteral(" WHERE codigodoproduto = ?"), {codigo});
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

QString StockItems::quantityText(const QVariant &v) {
    return v.isNull() ? QString() : Format::plainNumber(v.toDouble());
}

void StockItems::refreshTerminalLists(const Database &db) {
    // The product list and the leading "C", as a product save does them.
    ServerState::productListChanged(db);
    QString lunch;
    SqlQuery q(db,
               QStringLiteral("SELECT produto FROM produtos WHERE grupo = ? COLLATE BINARY ORDER BY codigo"));
    q.bind(QStringLiteral("ALMOÇO"));
    if (q.exec())
        while (q.next()) lunch += stockText(q.value(0)) + QLatin1Char(';');
    ServerLists &s = serverLists();
    s.setComandaLists(s.replies().comandaList + lunch, s.replies().comandaNameList);
}

namespace {
RegisterModel::Setup stockItemSetup() {
    RegisterModel::Setup setup;
    setup.saveFailed = QStringLiteral("Erro ao gravar o produto no banco de dados !!");
    setup.removeFailed = QStringLiteral("Erro ao apagar o produto no banco de dados !!");
    setup.cancelCaption = QStringLiteral("Cancelar");
    return setup;
}
}  // namespace

StockItemRegister::StockItemRegister(const Database &db)
    : RecordRegister(db, &StockItem::artigo, stockItemSetup()) {}

std::optional<QList<StockItem>> StockItemRegister::read() const {
    return StockItems::all(db_);
}

StockItemRegister::Boxes StockItemRegister::boxesOf(const StockItem &item) {
    return {item.artigo, item.unidade, item.setor, StockItems::quantityText(item.minimo), item.obs};
}

QString StockItemRegister::shownQuantity() const {
    if (state() == State::New) return QStringLiteral("0");
    const StockItem *s = state() == State::Edit ? editedRow() : currentRow();
    return s ? StockItems::quantityText(s->quantidade) : QString();
}

void StockItemRegister::preparingNew() {
    reload();  // a new row starts on a fresh read
}

bool StockItemRegister::validate(Boxes &b) {
    if (b.name.isEmpty()) {
        tell(QStringLiteral("Campo NOME DO PRODUTO em branco"));
        return false;
    }
    const std::optional<QVariant> minimo = optionalNumber(b.minimo);
    if (!minimo) {
        tell(QStringLiteral("Estoque minimo inválido"));
        return false;
    }
    minimo_ = *minimo;
    stored_.reset();
    if (state() == State::Edit) {
        stored_ = StockItems::byKey(db_, editing_);
        if (!stored_) {  // removed meanwhile: nothing left to update
            tellSaveFailed();
            return false;
        }
    }
    return true;
}

bool StockItemRegister::write(const Boxes &b) {
    QVariantList row{b.name, stockOrNull(b.unidade), stockOrNull(b.obs), minimo_, stockOrNull(b.setor)};
    if (!stored_) {
        row.append(0);
        return db_.exec(
            QStringLiteral("INSERT INTO estoque (artigo, UINIDADE, obs, minimo, SETOR, quantidade) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            row);
    }
    // The close commit deducts a recipe's ingredient by the item's name (compared as the column
    // compares): the recipes follow a rename unless another item keeps the old name.
    if (stored_->artigo != b.name &&
        db_.scalar(QStringLiteral("SELECT count(*) FROM estoque WHERE artigo = ? AND codigodoproduto <> ?"),
                   {stored_->artigo, editing_})
                .toLongLong() == 0 &&
        !db_.exec(QStringLiteral("UPDATE receita SET artigo = ? WHERE artigo = ?"),
                  {b.name, stored_->artigo}))
        return false;
    row.append(editing_);
    return db_.exec(QStringLiteral("UPDATE estoque SET artigo = ?, UINIDADE = ?, obs = ?, minimo = ?, "
                                   "SETOR = ? WHERE codigodoproduto = ?"),
                    row);
}

bool StockItemRegister::remove(qint64 key) {
    return db_.exec(QStringLiteral("DELETE FROM estoque WHERE codigodoproduto = ?"), {key});
}

void StockItemRegister::committed(Change change) {
    if (change == Change::Saved) StockItems::refreshTerminalLists(db_);
}
