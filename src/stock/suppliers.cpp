/*
 * Reads supplier rows from fornecedores through one shared query helper and carries out the
 * supplier register's save, delete and print through the RecordRegister hooks it overrides.
 * newBoxes shows the date that preparingNew stamped. validate reads the edited row into stored_
 * and settles date_, and write relies on both: an empty stored_ means an insert, a filled one an
 * update. A rename first moves the matching despesas.fornecedor values to the new name, unless
 * another supplier still carries the old name.
 */
#include "stock/suppliers.h"

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "reportengine/reports.h"

namespace {
// Appends the tail to the contact select of fornecedores and binds the values in order. A failed
// exec returns an empty list, just as a query with no rows does.
QList<Supplier> supplierQuery(const Database &db, const QString &tail, const QVariantList &values = {}) {
    QList<Supplier> found;
    SqlQuery q(db, Contacts::select(QStringLiteral("fornecedores")) + tail);
    for (const QVariant &v : values) q.bind(v);
    if (!q.exec()) return found;
    while (q.next()) {
        Supplier s;
        Contacts::read(q, s);
        found.append(s);
    }
    return found;
}
}  // namespace

// Ties on the name fall back to the key, so suppliers with equal names keep a fixed order.
QList<Supplier> Suppliers::all(const Database &db) {
    return supplierQuery(db, QStringLiteral(" ORDER BY Nome, \"CódigoCliente\""));
}

QList<Supplier> Suppliers::inStoredOrder(const Database &db) {
    return supplierQuery(db, QStringLiteral(" ORDER BY \"CódigoCliente\""));
}

// No such key, or a failed query, gives nullopt; otherwise the single row read.
std::optional<Supplier> Suppliers::byKey(const Database &db, qint64 codigo) {
    const QList<Supplier> found = supplierQuery(db, QStringLiteral(" WHERE \"CódigoCliente\" = ?"), {codigo});
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

// The definition is built once, on the first call, and shared by reference afterwards. The
// LongLong parameter codigo fills :codigo, and each pair maps a sheet label to a column of the
// selected row, with Cadastro shown as a date.
const ReportDefinition &Suppliers::sheet() {
    using K = ReportField::Kind;
    static const ReportDefinition report{
        QStringLiteral("fornecedores.rpt"),
        QStringLiteral("FORNECEDOR"),
        QStringLiteral("SELECT * FROM fornecedores WHERE \"CódigoCliente\" = :codigo"),
        {{QStringLiteral("codigo"), QMetaType::LongLong}},
        {{QStringLiteral("Fornecedor"), QStringLiteral("Nome")},
         {QStringLiteral("Endereço"), QStringLiteral("Endereço")},
         {QStringLiteral("Bairro"), QStringLiteral("bairro")},
         {QStringLiteral("Cidade"), QStringLiteral("Cidade")},
         {QStringLiteral("Estado"), QStringLiteral("Estado")},
         {QStringLiteral("CEP"), QStringLiteral("CEP")},
         {QStringLiteral("CNPJ"), QStringLiteral("cnpj")},
         {QStringLiteral("Telefone"), QStringLiteral("Telefone")},
         {QStringLiteral("Celular"), QStringLiteral("celular")},
         {QStringLiteral("Email"), QStringLiteral("Email")},
         {QStringLiteral("Observações"), QStringLiteral("Observações")},
         {QStringLiteral("Cadastro"), QStringLiteral("datacadastro"), K::Date}},
        ReportDefinition::Layout::Sheet};
    return report;
}

namespace {
// Only the two failure messages are set; every other Setup member keeps its default.
RegisterModel::Setup supplierSetup() {
    RegisterModel::Setup setup;
    setup.saveFailed = QStringLiteral("Erro ao gravar o fornecedor no banco de dados !!");
    setup.removeFailed = QStringLiteral("Erro ao apagar o fornecedor no banco de dados !!");
    return setup;
}
}  // namespace

SupplierRegister::SupplierRegister(const Database &db)
    : RecordRegister(db, &Supplier::nome, supplierSetup()) {}

std::optional<QList<Supplier>> SupplierRegister::read() const {
    return Suppliers::all(db_);
}

// Only the registration date is filled in: the day preparingNew stamped, in short date form.
SupplierRegister::Boxes SupplierRegister::newBoxes() const {
    Boxes blank;
    blank.registrationDate = Format::shortDate(stamped_);
    return blank;
}

void SupplierRegister::preparingNew() {
    stamped_ = Clock::today();
}

// stored_ is cleared before each check, so a row read for an earlier edit cannot turn a new
// supplier's write into an update. An empty name is refused before anything is read.
bool SupplierRegister::validate(Boxes &b) {
    if (b.name.isEmpty()) {
        tell(QStringLiteral("Campo NOME DO CLIENTE em branco"));
        return false;
    }
    const bool isNew = reg_.mode() == State::New;
    stored_.reset();
    if (!isNew) {
        stored_ = Suppliers::byKey(db_, editing_);
        if (!stored_) {  // removed meanwhile: nothing left to update
            tellSaveFailed();
            return false;
        }
    }
    // A new supplier is registered today; a stored one keeps its date unless another is typed.
    date_ = isNew ? stamped_ : stored_->datacadastro;
    if (!isNew && !b.registrationDate.isEmpty()) {
        date_ = QDate::fromString(b.registrationDate, QStringLiteral("dd/MM/yyyy"));
        if (!date_.isValid()) {
            tell(QStringLiteral("Data inválida"));
            return false;
        }
    }
    return true;
}

bool SupplierRegister::write(const Boxes &b) {
    const QString table = QStringLiteral("fornecedores");
    QVariantList row = Contacts::written(b, date_, Contacts::Blank::Null);
    // No stored row means validate ran for a new supplier, so the row is inserted.
    if (!stored_) return db_.exec(Contacts::insert(table), row);
    // Expenses keep naming the old name while another supplier still carries it.
    if (stored_->nome != b.name && !Contacts::nameTaken(db_, table, stored_->nome, editing_) &&
        !db_.exec(QStringLiteral("UPDATE despesas SET fornecedor = ? WHERE fornecedor = ? COLLATE BINARY"),
                  {b.name, stored_->nome}))
        return false;
    // Reached when the name is unchanged, when another supplier still carries the old name, or
    // after the expenses moved. COLLATE BINARY moves only the names that are equal byte for byte.
    // The edited key follows the column values in the bound list.
    row.append(editing_);
    return db_.exec(Contacts::update(table), row);
}

// Deletes at once by key; the result only says whether the statement ran.
bool SupplierRegister::remove(qint64 key) {
    return db_.exec(QStringLiteral("DELETE FROM fornecedores WHERE \"CódigoCliente\" = ?"), {key});
}

// A failed report shows the report engine's error text in the message.
void SupplierRegister::imprimir() const {
    QString error;
    if (!runReport(db_, Suppliers::sheet(), {{QStringLiteral("codigo"), shownKey()}},
                   ReportDestination::Window, &error))
        tell(QStringLiteral("Erro ao gerar o relatório: %1").arg(error));
}

// The partner register's rule decides, told whether a new supplier is being typed.
QString SupplierRegister::focusDefault(Field field, const QString &text) const {
    return PartnerRegister::homeDefault(field, reg_.mode() == State::New, text);
}
