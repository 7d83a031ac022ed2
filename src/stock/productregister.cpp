#include "stock/productregister.h"

#include <QFileInfo>

#include "consumption/products.h"
#include "platform/database.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "state/serverstate.h"
#include "state/terminalstates.h"

namespace {
constexpr int kOrderTerminals = 4;

void tellProduct(const QString &message) {
    msgBox(message, MsgButtons::OK, MsgIcon::None, QString());
}

// Crew percentage: empty or a number.
bool validPercentage(const QString &text) {
    return text.trimmed().isEmpty() || Parse::number(text).has_value();
}

// Option list: empty (none) or a whole number 0 to 10.
bool validOptionList(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n >= 0 && n <= 10;
}
}  // namespace

ProductRegister::ProductRegister(const Database &db) : db_(db) {}

void ProductRegister::load() {
    groups_ = ProductRows::groups(db_);
    reload();
    reg_.activate(int(products_.size()));
}

bool ProductRegister::reload() {
    const auto rows =
        ProductRows::all(db_, codeOrder_ ? ProductRows::Order::ByCode : ProductRows::Order::ByName);
    if (!rows) return false;
    products_ = *rows;
    return true;
}

const ProductRow *ProductRegister::currentProduct() const {
    const int i = reg_.current();
    return i >= 0 && i < products_.size() ? &products_.at(i) : nullptr;
}

void ProductRegister::select(int index) {
    if (reg_.browsing()) reg_.select(index, int(products_.size()));
}

void ProductRegister::selectKey(qint64 codigo) {
    for (int i = 0; i < products_.size(); ++i)
        if (products_.at(i).codigo == codigo) {
            reg_.select(i, int(products_.size()));
            return;
        }
    reg_.search(QStringList(), QString());  // none current
}

bool ProductRegister::search(const QString &text) {
    return reg_.search(products_, text, [](const ProductRow &p) { return p.produto; });
}

ProductRegister::Boxes ProductRegister::boxesOf(const ProductRow &p) {
    Boxes b;
    b.cliente = p.produto;
    b.vlrvenda = p.codigo < 0 ? QString() : Format::priceBox(p.valorVenda);
    b.Combo1 = p.grupo;
    b.obs = p.observ;
    b.Check1 = p.disponivel;
    b.Check2 = p.restbar;
    b.Check3 = p.imprimi;
    b.Check4 = p.recibo;
    b.Text6 = p.crewPercent;
    b.Combo2 = p.codigo < 0 ? QString() : p.opcao;
    b.Text5 = p.imagem;
    return b;
}

ProductRegister::Boxes ProductRegister::shownBoxes() const {
    if (reg_.pending()) return boxesOf(pending_);
    const ProductRow *p = currentProduct();
    return p ? boxesOf(*p) : Boxes{};
}

void ProductRegister::novo() {
    if (!reg_.canNew()) return;
    before_ = currentProduct() ? currentProduct()->codigo : -1;
    codeOrder_ = true;
    reload();
    selectKey(before_);
    newNumber_ = ProductRows::nextNumber(db_);
    pending_ = ProductRow{};
    pending_.number = newNumber_;
    reg_.startNew();
}

bool ProductRegister::modificar() {
    if (!reg_.canEdit() || !currentProduct()) return false;
    pending_ = *currentProduct();
    before_ = pending_.codigo;
    return reg_.startEdit();
}

bool ProductRegister::salvar(const Boxes &typed) {
    if (!reg_.canSave()) return false;
    const bool isNew = state() == State::New;
    const QString name = isNew ? typed.cliente : pending_.produto;
    if (name.trimmed().isEmpty()) {
        tellProduct(QStringLiteral("Campo NOME DO PRODUTO em branco"));
        return false;
    }
    if (typed.Combo1.trimmed().isEmpty()) {
        tellProduct(QStringLiteral("Campo grupo em branco"));
        return false;
    }
    const std::optional<Money> price = Parse::amount(typed.vlrvenda);
    if (!price) {
        tellProduct(QStringLiteral("Preço inválido"));
        return false;
    }
    if (!validPercentage(typed.Text6)) {
        tellProduct(QStringLiteral("Porcentagem inválida"));
        return false;
    }
    if (!validOptionList(typed.Combo2)) {
        tellProduct(QStringLiteral("Lista de opções inválida"));
        return false;
    }
    // Lines, recipes and terminals find a product by its name: two of one name cannot be told apart.
    if (isNew && Products::byName(db_, name)) {
        tellProduct(QStringLiteral("Já existe um produto com este nome"));
        return false;
    }

    ProductRow p = pending_;
    p.produto = name;
    p.valorVenda = *price;
    p.grupo = typed.Combo1;
    p.observ = typed.obs;
    p.disponivel = typed.Check1;
    p.restbar = typed.Check2;
    p.imprimi = typed.Check3;
    p.recibo = typed.Check4;
    p.crewPercent = typed.Text6.trimmed();
    p.imagem = typed.Text5;
    p.opcao = typed.Combo2.trimmed().isEmpty() ? QStringLiteral("0") : typed.Combo2.trimmed();

    bool ok = false;
    {
        Transaction t(db_);
        ok = t.isActive() &&
             (isNew ? ProductRows::insert(db_, p).has_value() : ProductRows::update(db_, p)) &&
             ProductRows::reprice(db_, p.produto, p.valorVenda) && t.commit();
    }
    if (!ok) {
        tellProduct(QStringLiteral("Erro ao gravar o produto; nada foi gravado."));
        return false;
    }
    reload();
    reg_.reload(int(products_.size()));
    reg_.finish();
    refreshTerminals();
    return true;
}

bool ProductRegister::apagar() {
    if (!reg_.canDelete()) return false;
    if (msgBox(QStringLiteral("Quer realmente apagar este produto?"), MsgButtons::OKCancel) != MsgResult::OK)
        return false;
    if (!ProductRows::remove(db_, pending_.codigo)) {
        tellProduct(QStringLiteral("Erro ao apagar o produto."));
        return false;
    }
    reload();
    reg_.reload(int(products_.size()));
    reg_.finish();
    refreshTerminals();
    return true;
}

void ProductRegister::cancel() {
    if (!reg_.pending()) return;
    selectKey(before_);
    reg_.finish();
}

QString ProductRegister::sairCaption() const {
    return reg_.exitCaption(QStringLiteral("Cancelar"));
}

void ProductRegister::refreshTerminals() {
    ServerState::productListChanged(db_);
    for (int t = 1; t <= kOrderTerminals; ++t) terminalStates().requestDrop(t);
}

QString ProductRegister::picturePath(const QString &imagem) {
    const QString none = DataRoot::file(QStringLiteral("imagens/Sem Imagem.jpg"));
    const QString fallback = QFileInfo::exists(none) ? none : QString();
    if (imagem.isEmpty() || imagem.contains(QLatin1Char('/')) || imagem.contains(QLatin1Char('\\')) ||
        imagem == QLatin1String("..") || imagem == QLatin1String("."))
        return fallback;
    const QString path = DataRoot::file(QStringLiteral("imagens/") + imagem);
    return QFileInfo(path).isFile() ? path : fallback;
}
