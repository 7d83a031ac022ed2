#include "stock/productregister.h"

#include <QFileInfo>

#include "consumption/products.h"
#include "orders/linequantity.h"
#include "platform/database.h"
#include "platform/dataroot.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "state/serverstate.h"
#include "state/terminalstates.h"

namespace {
constexpr int kOrderTerminals = 4;

// Option list: empty (none) or a whole number 0 to 10.
bool validOptionList(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n >= 0 && n <= 10;
}

RegisterModel::Setup productSetup() {
    RegisterModel::Setup setup;
    setup.saveFailed = QStringLiteral("Erro ao gravar o produto; nada foi gravado.");
    setup.removeFailed = QStringLiteral("Erro ao apagar o produto.");
    setup.removeQuestion = QStringLiteral("Quer realmente apagar este produto?");
    setup.cancelCaption = QStringLiteral("Cancelar");
    setup.chooseInBrowseOnly = true;
    return setup;
}
}  // namespace

ProductRegister::ProductRegister(const Database &db)
    : RecordRegister(db, &ProductRow::produto, productSetup()) {}

void ProductRegister::load() {
    groups_ = ProductRows::groups(db_);
    activate();
}

std::optional<QList<ProductRow>> ProductRegister::read() const {
    return ProductRows::all(db_, codeOrder_ ? ProductRows::Order::ByCode : ProductRows::Order::ByName);
}

void ProductRegister::selectKey(qint64 codigo) {
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).codigo == codigo) {
            reg_.select(i, int(rows_.size()));
            return;
        }
    reg_.search(QStringList(), QString());  // none current
}

ProductRegister::Boxes ProductRegister::boxesOf(const ProductRow &p) {
    Boxes b;
    b.name = p.produto;
    b.price = p.codigo < 0 ? QString() : Format::priceBox(p.valorVenda);
    b.group = p.grupo;
    b.obs = p.observ;
    b.available = p.disponivel;
    b.noServiceCharge = p.restbar;
    b.noOrderSlip = p.imprimi;
    b.printsReceipt = p.recibo;
    b.crewPercentage = p.crewPercent;
    b.optionList = p.codigo < 0 ? QString() : p.opcao;
    b.picture = p.imagem;
    return b;
}

void ProductRegister::preparingNew() {
    before_ = currentProduct() ? currentProduct()->codigo : -1;
    codeOrder_ = true;
    readRows();
    selectKey(before_);
    newNumber_ = ProductRows::nextNumber(db_);
    pending_ = ProductRow{};
    pending_.number = newNumber_;
}

void ProductRegister::startingEdit(int index) {
    pending_ = rows_.at(index);
    before_ = pending_.codigo;
}

QString ProductRegister::crewRefusal(const QString &text) {
    return LineQuantity::typedRefusal(text, LineQuantity::kPercentMax,
                                      QStringLiteral("Porcentagem paga à tripulação"),
                                      LineQuantity::percentBeyond);
}

bool ProductRegister::validate(Boxes &typed) {
    crewRefused_ = false;
    const bool isNew = state() == State::New;
    const QString name = isNew ? typed.name : pending_.produto;
    if (name.trimmed().isEmpty()) {
        tell(QStringLiteral("Campo NOME DO PRODUTO em branco"));
        return false;
    }
    if (typed.group.trimmed().isEmpty()) {
        tell(QStringLiteral("Campo grupo em branco"));
        return false;
    }
    const std::optional<Money> price = Parse::amount(typed.price);
    if (!price) {
        tell(QStringLiteral("Preço inválido"));
        return false;
    }
    // A negative price would take money off every bill it is sold on.
    if (price->isNegative()) {
        tell(QStringLiteral("Preço não pode ser negativo"));
        return false;
    }
    if (!LineQuantity::priceAcceptable(*price)) {
        tell(LineQuantity::priceBeyond());
        return false;
    }
    if (const QString why = crewRefusal(typed.crewPercentage); !why.isEmpty()) {
        crewRefused_ = true;
        tell(why);
        return false;
    }
    if (!validOptionList(typed.optionList)) {
        tell(QStringLiteral("Lista de opções inválida"));
        return false;
    }
    // Lines, recipes and terminals find a product by its name: two of one name cannot be told apart.
    if (isNew && Products::byName(db_, name)) {
        tell(QStringLiteral("Já existe um produto com este nome"));
        return false;
    }
    // The open lines of the product take the new price with the save.
    if (const QString comanda = ProductRows::repricingBeyond(db_, name, *price); !comanda.isEmpty()) {
        tell(QStringLiteral("%1: comanda %2").arg(LineQuantity::comandaBeyond(), comanda));
        return false;
    }
    typed.name = name;  // the name of a stored product is not typed
    return true;
}

bool ProductRegister::write(const Boxes &typed) {
    ProductRow p = pending_;
    p.produto = typed.name;
    p.valorVenda = *Parse::amount(typed.price);
    p.grupo = typed.group;
    p.observ = typed.obs;
    p.disponivel = typed.available;
    p.restbar = typed.noServiceCharge;
    p.imprimi = typed.noOrderSlip;
    p.recibo = typed.printsReceipt;
    p.crewPercent = typed.crewPercentage.trimmed();
    p.imagem = typed.picture;
    p.opcao = typed.optionList.trimmed().isEmpty() ? QStringLiteral("0") : typed.optionList.trimmed();
    const bool stored =
        state() == State::New ? ProductRows::insert(db_, p).has_value() : ProductRows::update(db_, p);
    return stored && ProductRows::reprice(db_, p.produto, p.valorVenda);
}

bool ProductRegister::remove(qint64 key) {
    return ProductRows::remove(db_, key);
}

void ProductRegister::cancelled() {
    selectKey(before_);
}

void ProductRegister::committed(Change) {
    ServerState::productListChanged(db_);
    for (int t = 1; t <= kOrderTerminals; ++t) terminalStates().requestDrop(t);
}

QString ProductRegister::picturePath(const QString &imagem) {
    // A database file behind a picture's name (a link) is never shown: it is not opened here.
    const auto shown = [](const QString &path) {
        return QFileInfo(path).isFile() && !DataRoot::isDatabaseFile(path);
    };
    const QString none = DataRoot::file(QStringLiteral("imagens/Sem Imagem.jpg"));
    const QString fallback = shown(none) ? none : QString();
    if (imagem.isEmpty() || imagem.contains(QLatin1Char('/')) || imagem.contains(QLatin1Char('\\')) ||
        imagem == QLatin1String("..") || imagem == QLatin1String("."))
        return fallback;
    const QString path = DataRoot::file(QStringLiteral("imagens/") + imagem);
    return shown(path) ? path : fallback;
}
