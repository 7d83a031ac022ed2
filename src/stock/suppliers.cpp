#include "stock/suppliers.h"

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "reportengine/reports.h"

const QStringList Suppliers::kColumns{
    "CódigoCliente", "Nome",  "Endereço", "Cidade", "Estado",      "CEP",          "cpf",    "cnpj",
    "Telefone",      "Ramal", "celular",  "Email",  "Observações", "datacadastro", "bairro", "comissao"};

namespace {
const QString kSelectSuppliers = QStringLiteral(
    "SELECT \"CódigoCliente\", Nome, \"Endereço\", Cidade, Estado, CEP, cpf, cnpj, Telefone, Ramal, "
    "celular, Email, \"Observações\", datacadastro, bairro, comissao FROM fornecedores");

QString supplierText(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

QList<Supplier> supplierQuery(const Database &db, const QString &tail, const QVariantList &values = {}) {
    QList<Supplier> found;
    SqlQuery q(db, kSelectSuppliers + tail);
    for (const QVariant &v : values) q.bind(v);
    if (!q.exec()) return found;
    while (q.next()) {
        Supplier s;
        s.codigo = q.value(0).toLongLong();
        s.nome = supplierText(q.value(1));
        s.endereco = supplierText(q.value(2));
        s.cidade = supplierText(q.value(3));
        s.estado = supplierText(q.value(4));
        s.cep = supplierText(q.value(5));
        s.cpf = supplierText(q.value(6));
        s.cnpj = supplierText(q.value(7));
        s.telefone = supplierText(q.value(8));
        s.ramal = supplierText(q.value(9));
        s.celular = supplierText(q.value(10));
        s.email = supplierText(q.value(11));
        s.observacoes = supplierText(q.value(12));
        s.datacadastro = QDate::fromString(supplierText(q.value(13)), Qt::ISODate);
        s.bairro = supplierText(q.value(14));
        s.comissao = q.value(15);
        found.append(s);
    }
    return found;
}

void tellSupplier(const QString &message) {
    msgBox(message, MsgButtons::OK, MsgIcon::None, QString());
}

QVariant supplierOrNull(const QString &s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}
}  // namespace

QList<Supplier> Suppliers::all(const Database &db) {
    return supplierQuery(db, QStringLiteral(" ORDER BY Nome, \"CódigoCliente\""));
}

QList<Supplier> Suppliers::inStoredOrder(const Database &db) {
    return supplierQuery(db, QStringLiteral(" ORDER BY \"CódigoCliente\""));
}

std::optional<Supplier> Suppliers::byKey(const Database &db, qint64 codigo) {
    const QList<Supplier> found = supplierQuery(db, QStringLiteral(" WHERE \"CódigoCliente\" = ?"), {codigo});
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

QStringList Suppliers::rowTexts(const Supplier &s) {
    return {QString::number(s.codigo),
            s.nome,
            s.endereco,
            s.cidade,
            s.estado,
            s.cep,
            s.cpf,
            s.cnpj,
            s.telefone,
            s.ramal,
            s.celular,
            s.email,
            s.observacoes,
            s.datacadastro.isValid() ? Format::shortDate(s.datacadastro) : QString(),
            s.bairro,
            s.comissao.isNull() ? QString() : Format::plainNumber(s.comissao.toDouble())};
}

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

SupplierRegister::SupplierRegister(const Database &db) : db_(db) {}

void SupplierRegister::reload() {
    suppliers_ = Suppliers::all(db_);
    reg_.reload(int(suppliers_.size()));
}

void SupplierRegister::activate() {
    suppliers_ = Suppliers::all(db_);
    reg_.activate(int(suppliers_.size()));
    editing_ = -1;
}

const Supplier *SupplierRegister::currentSupplier() const {
    const int at = reg_.current();
    return at >= 0 && at < suppliers_.size() ? &suppliers_.at(at) : nullptr;
}

const Supplier *SupplierRegister::edited() const {
    for (const Supplier &s : suppliers_)
        if (s.codigo == editing_) return &s;
    return nullptr;
}

void SupplierRegister::select(int index) {
    reg_.select(index, int(suppliers_.size()));
}

bool SupplierRegister::search(const QString &text) {
    return reg_.search(suppliers_, text, [](const Supplier &s) { return s.nome; });
}

SupplierRegister::Boxes SupplierRegister::boxesOf(const Supplier &s) {
    return {s.nome,    s.endereco,
            s.cidade,  s.bairro,
            s.estado,  s.telefone,
            s.celular, s.cep,
            s.cnpj,    s.datacadastro.isValid() ? Format::shortDate(s.datacadastro) : QString(),
            s.email,   s.observacoes};
}

SupplierRegister::Boxes SupplierRegister::shownBoxes() const {
    if (reg_.mode() == State::New) {
        Boxes blank;
        blank.nascimento = Format::shortDate(stamped_);
        return blank;
    }
    const Supplier *s = reg_.mode() == State::Edit ? edited() : currentSupplier();
    return s ? boxesOf(*s) : Boxes{};
}

bool SupplierRegister::novo() {
    if (!reg_.startNew()) return false;
    editing_ = -1;
    stamped_ = Clock::today();
    return true;
}

bool SupplierRegister::modificar() {
    const Supplier *s = currentSupplier();
    if (!s) return false;
    const qint64 key = s->codigo;
    if (!reg_.startEdit()) return false;
    editing_ = key;
    return true;
}

bool SupplierRegister::salvar(const Boxes &b) {
    if (!reg_.canSave()) return false;
    if (b.cliente.isEmpty()) {
        tellSupplier(QStringLiteral("Campo NOME DO CLIENTE em branco"));
        return false;
    }
    const bool isNew = reg_.mode() == State::New;
    std::optional<Supplier> stored;
    if (!isNew) {
        stored = Suppliers::byKey(db_, editing_);
        if (!stored) {  // removed meanwhile: nothing left to update
            tellSupplier(QStringLiteral("Erro ao gravar o fornecedor no banco de dados !!"));
            return false;
        }
    }
    // A new supplier is registered today; a stored one keeps its date unless another is typed.
    QDate date = isNew ? stamped_ : stored->datacadastro;
    if (!isNew && !b.nascimento.isEmpty()) {
        date = QDate::fromString(b.nascimento, QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid()) {
            tellSupplier(QStringLiteral("Data inválida"));
            return false;
        }
    }
    QVariantList row{b.cliente,
                     supplierOrNull(b.endereco),
                     supplierOrNull(b.cidade),
                     supplierOrNull(b.estado),
                     supplierOrNull(b.cep),
                     supplierOrNull(b.cpf),
                     supplierOrNull(b.telefone),
                     supplierOrNull(b.celular),
                     supplierOrNull(b.email),
                     supplierOrNull(b.obs),
                     date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(),
                     supplierOrNull(b.bairro)};
    bool ok = false;
    {
        Transaction t(db_);
        ok = t.isActive();
        if (ok && isNew) {
            ok = db_.exec(
                QStringLiteral("INSERT INTO fornecedores (Nome, \"Endereço\", Cidade, Estado, CEP, cnpj, "
                               "Telefone, celular, Email, \"Observações\", datacadastro, bairro) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                row);
        } else if (ok) {
            // Expenses keep naming the old name while another supplier still carries it.
            if (stored->nome != b.cliente &&
                db_.scalar(
                       QStringLiteral("SELECT count(*) FROM fornecedores WHERE Nome = ? COLLATE BINARY AND "
                                      "\"CódigoCliente\" <> ?"),
                       {stored->nome, editing_})
                        .toLongLong() == 0)
                ok = db_.exec(
                    QStringLiteral("UPDATE despesas SET fornecedor = ? WHERE fornecedor = ? COLLATE BINARY"),
                    {b.cliente, stored->nome});
            row.append(editing_);
            ok = ok && db_.exec(QStringLiteral(
                                    "UPDATE fornecedores SET Nome = ?, \"Endereço\" = ?, Cidade = ?, "
                                    "Estado = ?, CEP = ?, cnpj = ?, Telefone = ?, celular = ?, Email = ?, "
                                    "\"Observações\" = ?, datacadastro = ?, bairro = ? "
                                    "WHERE \"CódigoCliente\" = ?"),
                                row);
        }
        ok = ok && t.commit();
    }
    if (!ok) {
        tellSupplier(QStringLiteral("Erro ao gravar o fornecedor no banco de dados !!"));
        return false;
    }
    reload();
    reg_.finish();
    editing_ = -1;
    return true;
}

bool SupplierRegister::apagar() {
    if (!reg_.canDelete()) return false;
    if (!db_.exec(QStringLiteral("DELETE FROM fornecedores WHERE \"CódigoCliente\" = ?"), {editing_})) {
        tellSupplier(QStringLiteral("Erro ao apagar o fornecedor no banco de dados !!"));
        return false;
    }
    reload();
    reg_.finish();
    editing_ = -1;
    return true;
}

void SupplierRegister::cancel() {
    if (reg_.browsing()) return;
    reg_.finish();
    editing_ = -1;
}

void SupplierRegister::imprimir() const {
    qint64 key = -1;
    if (reg_.mode() == State::Edit)
        key = editing_;
    else if (reg_.browsing() && currentSupplier())
        key = currentSupplier()->codigo;
    QString error;
    if (!runReport(db_, Suppliers::sheet(), {{QStringLiteral("codigo"), key}}, ReportDestination::Window,
                   &error))
        tellSupplier(QStringLiteral("Erro ao gerar o relatório: %1").arg(error));
}

QString SupplierRegister::focusDefault(Field field, const QString &text) const {
    return PartnerRegister::homeDefault(field, reg_.mode() == State::New, text);
}
