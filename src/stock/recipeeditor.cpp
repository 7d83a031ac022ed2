#include "stock/recipeeditor.h"

#include <QLocale>
#include <QRegularExpression>

#include "platform/database.h"
#include "platform/dialogs.h"
#include "stock/stockitems.h"

namespace {
const QString kRefused = QStringLiteral("Informe a matéria prima e a quantidade.");

void tellRecipe(const QString &message) {
    msgBox(message, MsgButtons::OK, MsgIcon::None, QString());
}

// Digits with at most one decimal point ("," taken as one), at least one digit.
std::optional<double> readQuantity(QString text) {
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The shortest "." decimal, never in exponent form (the close commit reads the leading number).
QString pointDecimal(double v) {
    QString s = QString::number(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}
}  // namespace

QStringList Recipes::entryUnits(const QString &uinidade) {
    if (uinidade == QLatin1String("KILO")) return {QStringLiteral("kg"), QStringLiteral("gr")};
    if (uinidade == QLatin1String("LITRO")) return {QStringLiteral("lt"), QStringLiteral("ml")};
    if (uinidade == QLatin1String("UNIDADE")) return {QStringLiteral("Un")};
    return {};
}

std::optional<QString> Recipes::storedQuantity(const QString &typed, const QString &entryUnit) {
    std::optional<double> v = readQuantity(typed);
    if (!v) return std::nullopt;
    if (entryUnit == QLatin1String("gr") || entryUnit == QLatin1String("ml")) *v /= 1000;
    return pointDecimal(*v);
}

RecipeEditor::RecipeEditor(const Database &db) : db_(db) {}

void RecipeEditor::load() {
    products_.clear();
    SqlQuery p(db_, QStringLiteral("SELECT codigo, produto, \"valor venda\", grupo FROM produtos "
                                   "ORDER BY produto, codigo"));
    if (p.exec())
        while (p.next())
            products_.append({p.value(0).toLongLong(), p.value(1).toString(), Money::fromVariant(p.value(2)),
                              p.value(3).toString()});
    items_.clear();
    for (const StockItem &i : StockItems::all(db_)) items_.append(i.artigo);
    current_ = products_.isEmpty() ? -1 : 0;
}

void RecipeEditor::select(int index) {
    if (index >= 0 && index < products_.size()) current_ = index;
}

void RecipeEditor::search(const QString &text) {
    if (products_.isEmpty()) return;
    current_ = -1;
    for (int i = 0; i < products_.size(); ++i)
        if (products_.at(i).produto.startsWith(text)) {
            current_ = i;
            return;
        }
}

bool RecipeEditor::open() {
    if (current_ < 0 || current_ >= products_.size()) return false;
    openName_ = products_.at(current_).produto;
    open_ = true;
    return reloadLines();
}

bool RecipeEditor::reloadLines() {
    lines_.clear();
    // The name is bound: a product named with a double quote opens its own lines.
    SqlQuery q(db_, QStringLiteral("SELECT codigodarecita, produto, artigo, quantidade, bac1, bac2, bac3 "
                                   "FROM receita WHERE produto = ? COLLATE BINARY "
                                   "ORDER BY artigo, codigodarecita"));
    q.bind(openName_);
    if (!q.exec()) return false;
    while (q.next())
        lines_.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                       q.value(6).toString()});
    return true;
}

std::optional<QString> RecipeEditor::unitOf(const QString &artigo) const {
    SqlQuery q(db_, QStringLiteral("SELECT UINIDADE FROM estoque WHERE artigo = ? COLLATE BINARY "
                                   "ORDER BY artigo, codigodoproduto LIMIT 1"));
    q.bind(artigo);
    if (!q.exec() || !q.next()) return std::nullopt;
    return q.value(0).toString();
}

bool RecipeEditor::add(const QString &artigo, const QString &typedQuantity, const QString &entryUnit) {
    if (!open_) return false;
    const std::optional<QString> quantity = Recipes::storedQuantity(typedQuantity, entryUnit);
    if (artigo.isEmpty() || !unitOf(artigo) || !quantity) {
        tellRecipe(kRefused);
        return false;
    }
    SqlQuery insert(db_,
                    QStringLiteral("INSERT INTO receita (produto, artigo, quantidade) VALUES (?, ?, ?)"));
    insert.bind(openName_).bind(artigo).bind(*quantity);
    if (!insert.exec()) {
        tellRecipe(QStringLiteral("Erro ao gravar a receita."));
        return false;
    }
    // The new line shows at the end until the list is read again.
    lines_.append({insert.lastInsertId().toLongLong(), openName_, artigo, *quantity, {}, {}, {}});
    return true;
}

bool RecipeEditor::remove(qint64 key) {
    if (msgBox(QStringLiteral("Deseja realmente excluir este item ?"), MsgButtons::OKCancel, MsgIcon::None,
               QString()) != MsgResult::OK)
        return false;
    if (!db_.exec(QStringLiteral("DELETE FROM receita WHERE codigodarecita = ?"), {key})) return false;
    reloadLines();
    return true;
}

bool RecipeEditor::setQuantity(qint64 key, const QString &typedQuantity) {
    const std::optional<QString> quantity = Recipes::storedQuantity(typedQuantity, QString());
    if (!quantity) {
        tellRecipe(kRefused);
        return false;
    }
    if (!db_.exec(QStringLiteral("UPDATE receita SET quantidade = ? WHERE codigodarecita = ?"),
                  {*quantity, key}))
        return false;
    for (RecipeLine &l : lines_)
        if (l.key == key) l.quantidade = *quantity;
    return true;
}
