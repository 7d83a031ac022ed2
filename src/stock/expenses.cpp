#include "stock/expenses.h"

#include <algorithm>

#include "data/businessday.h"
#include "orders/linequantity.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/money.h"
#include "platform/parse.h"

const QStringList Expenses::kTypes{QStringLiteral("MANUTENÇÃO"), QStringLiteral("MELHORAMENTO"),
                                   QStringLiteral("AVULSO"), QStringLiteral("EXTRA"),
                                   QStringLiteral("AUTORIZAÇÃO")};
const QStringList Expenses::kStatuses{QStringLiteral("PAGO"), QStringLiteral("A PAGAR")};
const QStringList Expenses::kColumns{
    "CódigoDaDespesa", "fornecedor", "TipoDeDespesa", "QuantiaGasta", "Descrição",
    "DataDaCompra",    "situação",   "bak2",          "bak3",         "bak4"};

namespace {
QString text(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

void tell(const QString &message) {
    msgBox(message, MsgButtons::OK, MsgIcon::None, QString());
}

QString amountText(const QVariant &v) {
    return v.isNull() ? QString() : Format::currency(Money::fromVariant(v));
}

QVariant orNull(const QString &s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

bool noAmount(const QString &valor) {
    return valor.trimmed().isEmpty();
}
}  // namespace

Expenses::Expenses(const Database &db) : db_(db) {}

void Expenses::load() {
    chosenSupplier_.clear();
    chosenKey_ = -1;
    supplierChosen_ = false;
    newPending_ = false;
    boxesOpened_ = false;
    canStore_ = false;
    boxes_ = openingBoxes();
    reloadSuppliers();
    readExpenses();
    showCurrent();
}

void Expenses::reloadSuppliers() {
    suppliers_ = Suppliers::inStoredOrder(db_);
    if (!supplierChosen_) return;
    // The chosen supplier is found again by its key: renamed, its expenses are under the new name.
    const auto found = std::find_if(suppliers_.cbegin(), suppliers_.cend(),
                                    [&](const Supplier &s) { return s.codigo == chosenKey_; });
    if (found != suppliers_.cend()) {
        chosenSupplier_ = found->nome;
        readExpenses(current_ >= 0 ? expenses_.at(current_).codigo : -1);
        showCurrent();
        return;
    }
    // Deleted: none is chosen, and an expense being typed for it is given up. Every expense is
    // listed again with none current and the boxes cleared and unusable, until the crew picks a row:
    // nothing the boxes hold is written into an expense the crew did not choose.
    chosenSupplier_.clear();
    chosenKey_ = -1;
    supplierChosen_ = false;
    newPending_ = false;
    canStore_ = false;
    readExpenses();
    current_ = -1;
    showCurrent();
}

void Expenses::readExpenses(qint64 makeCurrent) {
    expenses_.clear();
    // The supplier's name is a bound value: any character of a name is only data here.
    SqlQuery q(
        db_, supplierChosen_
                 ? QStringLiteral("SELECT \"CódigoDaDespesa\", fornecedor, TipoDeDespesa, QuantiaGasta, "
                                  "\"Descrição\", DataDaCompra, \"situação\", bak2, bak3, bak4 FROM despesas "
                                  "WHERE fornecedor = ? ORDER BY DataDaCompra, \"CódigoDaDespesa\"")
                 : QStringLiteral("SELECT \"CódigoDaDespesa\", fornecedor, TipoDeDespesa, QuantiaGasta, "
                                  "\"Descrição\", DataDaCompra, \"situação\", bak2, bak3, bak4 FROM despesas "
                                  "ORDER BY \"CódigoDaDespesa\""));
    if (supplierChosen_) q.bind(chosenSupplier_);
    if (q.exec()) {
        while (q.next()) {
            Expense e;
            e.codigo = q.value(0).toLongLong();
            e.fornecedor = text(q.value(1));
            e.tipo = text(q.value(2));
            e.quantia = q.value(3);
            e.descricao = text(q.value(4));
            e.data = QDate::fromString(text(q.value(5)).left(10), Qt::ISODate);
            e.situacao = text(q.value(6));
            e.bak2 = text(q.value(7));
            e.bak3 = text(q.value(8));
            e.bak4 = text(q.value(9));
            expenses_.append(e);
        }
    }
    // While a new expense is typed no listed one is current: a click on any of them goes to it.
    current_ = expenses_.isEmpty() || newPending_ ? -1 : 0;
    for (int i = 0; i < expenses_.size(); ++i)
        if (expenses_.at(i).codigo == makeCurrent) current_ = i;
}

int Expenses::chosenSupplierRow() const {
    if (!supplierChosen_) return -1;
    for (int i = 0; i < suppliers_.size(); ++i)
        if (suppliers_.at(i).codigo == chosenKey_) return i;
    return -1;
}

void Expenses::showCurrent() {
    if (newPending_) return;  // the boxes keep what is being typed
    if (current_ < 0) {
        // No row (a supplier without expenses): nothing of another row stays in view over it.
        boxes_ = openingBoxes();
        return;
    }
    const Expense &e = expenses_.at(current_);
    boxes_ = {e.tipo, amountText(e.quantia), e.situacao, e.data, e.descricao};
}

bool Expenses::ready(const Boxes &b) {
    return !b.tipo.isEmpty() && !b.situacao.isEmpty() && !b.valor.isEmpty();
}

void Expenses::boxLeft(const Boxes &b) {
    boxes_ = b;
    if (ready(b)) canStore_ = true;
}

Expenses::Boxes Expenses::openingBoxes() const {
    return {kTypes.at(1), QString(), kStatuses.at(1), BusinessDay::forStamps(db_), QString()};
}

bool Expenses::saveChanges(const Boxes &b) {
    boxes_ = b;
    if (current_ < 0) return true;
    const Expense &e = expenses_.at(current_);
    const Boxes stored{e.tipo, amountText(e.quantia), e.situacao, e.data, e.descricao};
    if (b == stored) return true;
    return store(b);
}

QString Expenses::valueRefusal(const QString &valor) {
    // An expense is its amount: a stored one never loses it, and a new one is stored only with it.
    if (noAmount(valor)) return QStringLiteral("Valor não pode ser em branco");
    return LineQuantity::typedRefusal(valor, LineQuantity::kPriceMax, QStringLiteral("Valor"),
                                      LineQuantity::priceBeyond, 2);
}

bool Expenses::store(const Boxes &b) {
    if (const QString why = valueRefusal(b.valor); !why.isEmpty()) {
        tell(why);
        return false;
    }
    const QVariant amount = Parse::amount(b.valor)->rounded(2, Rounding::HalfAwayFromZero).toVariant();
    const QVariant date = b.data.isValid() ? QVariant(b.data.toString(Qt::ISODate)) : QVariant();
    bool ok = false;
    qint64 key = -1;
    if (newPending_) {
        SqlQuery q(db_,
                   QStringLiteral("INSERT INTO despesas (fornecedor, TipoDeDespesa, QuantiaGasta, "
                                  "\"Descrição\", DataDaCompra, \"situação\") VALUES (?, ?, ?, ?, ?, ?)"));
        q.bind(chosenSupplier_)
            .bind(orNull(b.tipo))
            .bind(amount)
            .bind(b.descricao)
            .bind(date)
            .bind(orNull(b.situacao));
        ok = q.exec();
        if (ok) key = q.lastInsertId().toLongLong();
    } else {
        key = expenses_.at(current_).codigo;
        ok = db_.exec(
            QStringLiteral("UPDATE despesas SET TipoDeDespesa = ?, QuantiaGasta = ?, \"Descrição\" = ?, "
                           "DataDaCompra = ?, \"situação\" = ? WHERE \"CódigoDaDespesa\" = ?"),
            {orNull(b.tipo), amount, b.descricao, date, orNull(b.situacao), key});
    }
    if (!ok) {
        tell(QStringLiteral("Erro ao gravar o lançamento no banco de dados !!"));
        return false;
    }
    newPending_ = false;
    readExpenses(key);
    showCurrent();
    return true;
}

bool Expenses::chooseSupplier(int index, const Boxes &b) {
    if (index < 0 || index >= suppliers_.size()) return false;
    if (!leaveRow(b)) return false;
    chosenSupplier_ = suppliers_.at(index).nome;
    chosenKey_ = suppliers_.at(index).codigo;
    supplierChosen_ = true;
    readExpenses();
    showCurrent();
    return true;
}

bool Expenses::leaveRow(const Boxes &b, bool newStaysTyped) {
    if (!newPending_) return saveChanges(b);
    // A new expense is stored for the supplier it was begun for: no way out moves the supplier list
    // before it is settled here.
    boxLeft(b);
    if (newStaysTyped && !ready(b)) return true;
    if (b == newOpened_) {  // nothing typed: given up
        newPending_ = false;
        return true;
    }
    if (noAmount(b.valor)) {
        // Never stored without its amount, and what is typed is given up only when the crew says so;
        // else it stays typed and the row is not left.
        if (msgBox(QStringLiteral("O lançamento novo não tem valor. Descartar?"), MsgButtons::YesNo,
                   MsgIcon::None, QString(), MsgResult::No) != MsgResult::Yes)
            return false;
        newPending_ = false;
        return true;
    }
    // Stored as a change to a stored expense is, its type or status emptied included; an amount that
    // is no amount is refused as there, and the typing stays.
    return store(b);
}

bool Expenses::chooseExpense(int index, const Boxes &b) {
    if (index < 0 || index >= expenses_.size()) return false;
    const qint64 wanted = expenses_.at(index).codigo;
    if (!leaveRow(b)) return false;
    for (int i = 0; i < expenses_.size(); ++i)
        if (expenses_.at(i).codigo == wanted) current_ = i;
    showCurrent();
    return true;
}

bool Expenses::novo(const Boxes &b) {
    if (!canStartNew()) return false;
    if (!leaveRow(b)) return false;
    newPending_ = true;
    readExpenses();
    boxesOpened_ = true;
    newOpened_ = {kTypes.at(0), QString(), kStatuses.at(0), BusinessDay::forStamps(db_), QString()};
    boxes_ = newOpened_;
    return true;
}

bool Expenses::grava(const Boxes &b) {
    boxLeft(b);
    if (!canStore_) return false;
    if (!newPending_ && current_ < 0) return false;  // nothing to store into
    return store(b);
}

bool Expenses::keepBeforeRegister(const Boxes &b) {
    return leaveRow(b, true);
}

bool Expenses::leave(const Boxes &b) {
    return leaveRow(b);
}
