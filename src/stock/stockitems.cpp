#include "stock/stockitems.h"

#include "platform/database.h"
#include "platform/dialogs.h"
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

void tellStockItem(const QString &message) {
    msgBox(message, MsgButtons::OK, MsgIcon::None, QString());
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

StockItemRegister::StockItemRegister(const Database &db) : db_(db) {}

void StockItemRegister::reload() {
    items_ = StockItems::all(db_);
    reg_.reload(int(items_.size()));
}

void StockItemRegister::activate() {
    items_ = StockItems::all(db_);
    reg_.activate(int(items_.size()));
    editing_ = -1;
}

const StockItem *StockItemRegister::currentItem() const {
    const int at = reg_.current();
    return at >= 0 && at < items_.size() ? &items_.at(at) : nullptr;
}

void StockItemRegister::select(int index) {
    reg_.select(index, int(items_.size()));
}

bool StockItemRegister::search(const QString &text) {
    return reg_.search(items_, text, [](const StockItem &s) { return s.artigo; });
}

StockItemRegister::Boxes StockItemRegister::boxesOf(const StockItem &item) {
    return {item.artigo, item.unidade, item.setor, StockItems::quantityText(item.minimo), item.obs};
}

StockItemRegister::Boxes StockItemRegister::shownBoxes() const {
    if (reg_.mode() == State::New) return {};
    if (reg_.mode() == State::Edit) {
        for (const StockItem &s : items_)
            if (s.codigo == editing_) return boxesOf(s);
    }
    const StockItem *s = currentItem();
    return s ? boxesOf(*s) : Boxes{};
}

QString StockItemRegister::shownQuantity() const {
    if (reg_.mode() == State::New) return QStringLiteral("0");
    if (reg_.mode() == State::Edit) {
        for (const StockItem &s : items_)
            if (s.codigo == editing_) return StockItems::quantityText(s.quantidade);
    }
    const StockItem *s = currentItem();
    return s ? StockItems::quantityText(s->quantidade) : QString();
}

bool StockItemRegister::novo() {
    if (!reg_.canNew()) return false;
    reload();  // a new row starts on a fresh read
    editing_ = -1;
    return reg_.startNew();
}

bool StockItemRegister::modificar() {
    const StockItem *s = currentItem();
    if (!s) return false;
    const qint64 key = s->codigo;
    if (!reg_.startEdit()) return false;
    editing_ = key;
    return true;
}

bool StockItemRegister::salvar(const Boxes &b) {
    if (!reg_.canSave()) return false;
    if (b.produto.isEmpty()) {
        tellStockItem(QStringLiteral("Campo NOME DO PRODUTO em branco"));
        return false;
    }
    const std::optional<QVariant> minimo = optionalNumber(b.minimo);
    if (!minimo) {
        tellStockItem(QStringLiteral("Estoque minimo inválido"));
        return false;
    }
    const bool isNew = reg_.mode() == State::New;
    std::optional<StockItem> stored;
    if (!isNew) {
        stored = StockItems::byKey(db_, editing_);
        if (!stored) {  // removed meanwhile: nothing left to update
            tellStockItem(QStringLiteral("Erro ao gravar o produto no banco de dados !!"));
            return false;
        }
    }
    const QVariantList values{b.produto, stockOrNull(b.unidade), stockOrNull(b.obs), *minimo,
                              stockOrNull(b.setor)};
    bool ok = false;
    {
        Transaction t(db_);
        ok = t.isActive();
        if (ok && isNew) {
            QVariantList row = values;
            row.append(0);
            ok = db_.exec(
                QStringLiteral("INSERT INTO estoque (artigo, UINIDADE, obs, minimo, SETOR, quantidade) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                row);
        } else if (ok) {
            // The close commit deducts a recipe's ingredient by the item's name (compared as the
            // column compares): the recipes follow a rename unless another item keeps the old name.
            if (stored->artigo != b.produto &&
                db_.scalar(QStringLiteral(
                               "SELECT count(*) FROM estoque WHERE artigo = ? AND codigodoproduto <> ?"),
                           {stored->artigo, editing_})
                        .toLongLong() == 0)
                ok = db_.exec(QStringLiteral("UPDATE receita SET artigo = ? WHERE artigo = ?"),
                              {b.produto, stored->artigo});
            QVariantList row = values;
            row.append(editing_);
            ok = ok &&
                 db_.exec(QStringLiteral("UPDATE estoque SET artigo = ?, UINIDADE = ?, obs = ?, minimo = ?, "
                                         "SETOR = ? WHERE codigodoproduto = ?"),
                          row);
        }
        ok = ok && t.commit();
    }
    if (!ok) {
        tellStockItem(QStringLiteral("Erro ao gravar o produto no banco de dados !!"));
        return false;
    }
    reload();
    reg_.finish();
    editing_ = -1;
    StockItems::refreshTerminalLists(db_);
    return true;
}

bool StockItemRegister::apagar() {
    if (!reg_.canDelete()) return false;
    if (!db_.exec(QStringLiteral("DELETE FROM estoque WHERE codigodoproduto = ?"), {editing_})) {
        tellStockItem(QStringLiteral("Erro ao apagar o produto no banco de dados !!"));
        return false;
    }
    reload();
    reg_.finish();
    editing_ = -1;
    return true;
}

void StockItemRegister::cancel() {
    if (reg_.browsing()) return;
    reg_.finish();
    editing_ = -1;
}
