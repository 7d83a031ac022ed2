#include "tickets/partners.h"

#include "data/schema.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "reportengine/reports.h"
#include "state/serverstate.h"

const QString Partners::kHomeCity = QStringLiteral("BRUMEL");
const QString Partners::kHomeState = QStringLiteral("SC");
const QString Partners::kHomePostalCode = QStringLiteral("88000-000");

namespace {
const QString kSelectPartners = QStringLiteral(
    "SELECT \"CódigoCliente\", Nome, \"Endereço\", Cidade, Estado, CEP, cpf, cnpj, Telefone, Ramal, "
    "celular, Email, \"Observações\", datacadastro, bairro, comissao, paga FROM clientes");

QString partnerText(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

Partner partnerOf(const SqlQuery &q) {
    Partner p;
    p.codigo = q.value(0).toLongLong();
    p.nome = partnerText(q.value(1));
    p.endereco = partnerText(q.value(2));
    p.cidade = partnerText(q.value(3));
    p.estado = partnerText(q.value(4));
    p.cep = partnerText(q.value(5));
    p.cpf = partnerText(q.value(6));
    p.cnpj = partnerText(q.value(7));
    p.telefone = partnerText(q.value(8));
    p.ramal = partnerText(q.value(9));
    p.celular = partnerText(q.value(10));
    p.email = partnerText(q.value(11));
    p.observacoes = partnerText(q.value(12));
    p.datacadastro = QDate::fromString(partnerText(q.value(13)), Qt::ISODate);
    p.bairro = partnerText(q.value(14));
    p.comissao = q.value(15);
    p.paga = q.value(16).toLongLong() != 0;
    return p;
}

QList<Partner> partnerQuery(const Database &db, const QString &tail, const QVariantList &values = {}) {
    QList<Partner> found;
    SqlQuery q(db, kSelectPartners + tail);
    for (const QVariant &v : values) q.bind(v);
    if (!q.exec()) return found;
    while (q.next()) found.append(partnerOf(q));
    return found;
}

// The commission box read as a number: empty (or the empty two-digit mask) is 0.
std::optional<double> commissionOf(const QString &box) {
    const QString t = box.trimmed();
    if (t.isEmpty() || t == QLatin1String("__")) return 0.0;
    return Parse::number(t);
}

// The rename of one agent name in the tickets and the agent ledger. The comparison is exact.
bool renameAgent(const Database &db, const QString &from, const QString &to) {
    for (TableId id : {TableId::passagens, TableId::credito, TableId::debito}) {
        const QString sql = QStringLiteral("UPDATE %1 SET agente = ? WHERE agente = ? COLLATE BINARY")
                                .arg(Schema::quote(Schema::table(id).name));
        if (!db.exec(sql, {to, from})) return false;
    }
    return true;
}
}  // namespace

QList<Partner> Partners::all(const Database &db) {
    return partnerQuery(db, QStringLiteral(" ORDER BY Nome, \"CódigoCliente\""));
}

std::optional<Partner> Partners::byKey(const Database &db, qint64 codigo) {
    const QList<Partner> found = partnerQuery(db, QStringLiteral(" WHERE \"CódigoCliente\" = ?"), {codigo});
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

QStringList Partners::namesInStoredOrder(const Database &db) {
    QStringList names;
    for (const Partner &p : partnerQuery(db, QStringLiteral(" ORDER BY \"CódigoCliente\"")))
        names.append(p.nome);
    return names;
}

bool Partners::nameTaken(const Database &db, const QString &nome, qint64 except) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM clientes WHERE Nome = ? COLLATE BINARY AND "
                                    "\"CódigoCliente\" <> ?"),
                     {nome, except})
               .toLongLong() > 0;
}

const ReportDefinition &Partners::sheet() {
    using K = ReportField::Kind;
    static const ReportDefinition report{
        QStringLiteral("cliente.rpt"),
        QStringLiteral("CLIENTE"),
        QStringLiteral("SELECT * FROM clientes WHERE \"CódigoCliente\" = :codigo"),
        {{QStringLiteral("codigo"), QMetaType::LongLong}},
        {{QStringLiteral("Cliente"), QStringLiteral("Nome")},
         {QStringLiteral("Endereço"), QStringLiteral("Endereço")},
         {QStringLiteral("Bairro"), QStringLiteral("bairro")},
         {QStringLiteral("Cidade"), QStringLiteral("Cidade")},
         {QStringLiteral("Estado"), QStringLiteral("Estado")},
         {QStringLiteral("CEP"), QStringLiteral("CEP")},
         {QStringLiteral("CPF"), QStringLiteral("cpf")},
         {QStringLiteral("CNPJ"), QStringLiteral("cnpj")},
         {QStringLiteral("Telefone"), QStringLiteral("Telefone")},
         {QStringLiteral("Ramal"), QStringLiteral("Ramal")},
         {QStringLiteral("Celular"), QStringLiteral("celular")},
         {QStringLiteral("Email"), QStringLiteral("Email")},
         {QStringLiteral("Observações"), QStringLiteral("Observações")},
         {QStringLiteral("Data Nasc."), QStringLiteral("datacadastro"), K::Date},
         {QStringLiteral("Comissão"), QStringLiteral("comissao"), K::Number},
         {QStringLiteral("Pagamento a bordo"), QStringLiteral("paga"), K::YesNo}},
        ReportDefinition::Layout::Sheet};
    return report;
}

namespace {
RegisterModel::Setup partnerSetup(PartnerRegister::Kind kind) {
    RegisterModel::Setup setup;
    setup.saveFailed = QStringLiteral("Erro ao gravar o cliente no banco de dados !!");
    setup.removeFailed = QStringLiteral("Erro ao apagar o cliente no banco de dados !!");
    if (kind == PartnerRegister::Kind::Full)
        setup.removeQuestion = QStringLiteral("Quer realmente apagar este cliente?");
    return setup;
}
}  // namespace

PartnerRegister::PartnerRegister(const Database &db, Kind kind)
    : RecordRegister(db, &Partner::nome, partnerSetup(kind)), kind_(kind) {}

std::optional<QList<Partner>> PartnerRegister::read() const {
    return Partners::all(db_);
}

void PartnerRegister::activate(const QString &quickName) {
    RegisterModel::activate();
    search(QString());  // the search box is emptied
    if (kind_ == Kind::Quick) novo(quickName);
}

PartnerRegister::Boxes PartnerRegister::boxesOf(const Partner &p) {
    Boxes b;
    b.name = p.nome;
    b.endereco = p.endereco;
    b.cidade = p.cidade;
    b.bairro = p.bairro;
    b.estado = p.estado;
    b.telefone = p.telefone;
    b.celular = p.celular;
    b.cep = p.cep;
    b.cnpj = p.cnpj;
    b.registrationDate = p.datacadastro.isValid() ? Format::shortDate(p.datacadastro) : QString();
    b.email = p.email;
    b.obs = p.observacoes;
    b.commission = p.comissao.isNull() ? QString() : Format::plainNumber(p.comissao.toDouble());
    b.paidOnBoard = p.paga;
    return b;
}

PartnerRegister::Boxes PartnerRegister::newBoxes() const {
    Boxes blank;
    blank.name = newName_;
    return blank;
}

bool PartnerRegister::novo(const QString &quickName) {
    if (!reg_.canNew()) return false;
    newName_ = kind_ == Kind::Quick ? quickName : QString();
    return RegisterModel::novo();
}

void PartnerRegister::preparingNew() {
    stamped_ = Clock::today();
}

void PartnerRegister::startingEdit(int index) {
    nameBeforeEdit_ = rows_.at(index).nome;
}

bool PartnerRegister::validate(Boxes &b) {
    savedName_ = b.name;
    if (b.name.trimmed().isEmpty()) {
        tell(QStringLiteral("Campo NOME DO CLIENTE em branco"));
        return false;
    }
    if (b.cidade.isEmpty()) b.cidade = Partners::kHomeCity;
    if (b.estado.isEmpty()) b.estado = Partners::kHomeState;
    const std::optional<double> commission = commissionOf(b.commission);
    if (!commission) {
        tell(QStringLiteral("Comissão inválida"));
        return false;
    }
    const bool isNew = reg_.mode() == State::New;
    stored_.reset();
    if (!isNew) {
        stored_ = Partners::byKey(db_, editing_);
        if (!stored_) {  // removed meanwhile: nothing left to update
            tell(QStringLiteral("Erro ao gravar o cliente no banco de dados !!"));
            return false;
        }
    }
    date_ = isNew ? stamped_ : stored_->datacadastro;
    if (!b.registrationDate.isEmpty()) {
        date_ = QDate::fromString(b.registrationDate, QStringLiteral("dd/MM/yyyy"));
        if (!date_.isValid()) {
            tell(QStringLiteral("Data inválida"));
            return false;
        }
    }
    if (Partners::nameTaken(db_, b.name, isNew ? -1 : editing_)) {
        tell(QStringLiteral("Já existe um parceiro com este nome"));
        return false;
    }
    commission_ = *commission;
    const QString box = b.commission.trimmed();
    commissionBox_ = box.isEmpty() || box == QLatin1String("__") ? QStringLiteral("0") : box;
    return true;
}

bool PartnerRegister::write(const Boxes &b) {
    QVariantList row{b.name,
                     b.endereco,
                     b.cidade,
                     b.estado,
                     b.cep,
                     b.cnpj,
                     b.telefone,
                     b.celular,
                     b.email,
                     b.obs,
                     date_.isValid() ? QVariant(date_.toString(Qt::ISODate)) : QVariant(),
                     b.bairro,
                     commission_};
    const QString columns = QStringLiteral(
        "Nome, \"Endereço\", Cidade, Estado, CEP, cnpj, Telefone, celular, Email, \"Observações\", "
        "datacadastro, bairro, comissao");
    if (!stored_) {
        row.append(kind_ == Kind::Full && b.paidOnBoard ? 1 : 0);
        return db_.exec(
            QStringLiteral("INSERT INTO clientes (%1, paga) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?)")
                .arg(columns),
            row);
    }
    // Tickets keep naming the old name while another partner still carries it.
    if (stored_->nome != b.name && !Partners::nameTaken(db_, stored_->nome, editing_) &&
        !renameAgent(db_, stored_->nome, b.name))
        return false;
    QString sets = QStringLiteral(
        "Nome = ?, \"Endereço\" = ?, Cidade = ?, Estado = ?, CEP = ?, cnpj = ?, Telefone = ?, "
        "celular = ?, Email = ?, \"Observações\" = ?, datacadastro = ?, bairro = ?, comissao = ?");
    // The quick register has no "Pagamento a bordo": the stored value stays.
    if (kind_ == Kind::Full) {
        sets += QStringLiteral(", paga = ?");
        row.append(b.paidOnBoard ? 1 : 0);
    }
    row.append(editing_);
    return db_.exec(QStringLiteral("UPDATE clientes SET %1 WHERE \"CódigoCliente\" = ?").arg(sets), row);
}

bool PartnerRegister::remove(qint64 key) {
    return db_.exec(QStringLiteral("DELETE FROM clientes WHERE \"CódigoCliente\" = ?"), {key});
}

void PartnerRegister::committed(Change change) {
    ServerState::rebuild(db_);  // the terminals' partner list
    if (change == Change::Saved) savedCommission_ = commissionBox_;
}

void PartnerRegister::imprimir() const {
    QString error;
    if (!runReport(db_, Partners::sheet(), {{QStringLiteral("codigo"), shownKey()}},
                   ReportDestination::Window, &error))
        tell(QStringLiteral("Erro ao gerar o relatório: %1").arg(error));
}

QString PartnerRegister::focusDefault(Field field, const QString &text) const {
    return homeDefault(field, reg_.mode() == State::New, text);
}

QString PartnerRegister::homeDefault(Field field, bool newRow, const QString &text) {
    if (!newRow || !text.isEmpty()) return text;
    switch (field) {
        case Field::Cidade:
            return Partners::kHomeCity;
        case Field::Estado:
            return Partners::kHomeState;
        case Field::Cep:
            return Partners::kHomePostalCode;
    }
    return text;
}

QString Partners::phoneText(const QString &typed) {
    QString digits;
    for (QChar c : typed)
        if (c.isDigit()) digits.append(c);
    if (digits.size() != 10 && digits.size() != 11) return typed;
    const qsizetype local = digits.size() - 2;
    return QStringLiteral("(%1) %2-%3").arg(digits.left(2), digits.mid(2, local - 4), digits.right(4));
}
