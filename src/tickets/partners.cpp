#include "tickets/partners.h"

#include "data/schema.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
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

void tellPartner(const QString &message) {
    msgBox(message, MsgButtons::OK, MsgIcon::None, QString());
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

PartnerRegister::PartnerRegister(const Database &db, Kind kind) : db_(db), kind_(kind) {}

void PartnerRegister::reload() {
    partners_ = Partners::all(db_);
    reg_.reload(int(partners_.size()));
}

void PartnerRegister::toBrowse() {
    reg_.finish();
    editing_ = -1;
}

void PartnerRegister::activate(const QString &quickName) {
    partners_ = Partners::all(db_);
    reg_.activate(int(partners_.size()));
    search(QString());  // the search box is emptied
    editing_ = -1;
    if (kind_ == Kind::Quick) novo(quickName);
}

const Partner *PartnerRegister::currentPartner() const {
    const int at = reg_.current();
    return at >= 0 && at < partners_.size() ? &partners_.at(at) : nullptr;
}

void PartnerRegister::select(int index) {
    reg_.select(index, int(partners_.size()));
}

bool PartnerRegister::search(const QString &text) {
    return reg_.search(partners_, text, [](const Partner &p) { return p.nome; });
}

PartnerRegister::Boxes PartnerRegister::boxesOf(const Partner &p) {
    Boxes b;
    b.cliente = p.nome;
    b.endereco = p.endereco;
    b.cidade = p.cidade;
    b.bairro = p.bairro;
    b.estado = p.estado;
    b.telefone = p.telefone;
    b.celular = p.celular;
    b.cep = p.cep;
    b.cpf = p.cnpj;
    b.nascimento = p.datacadastro.isValid() ? Format::shortDate(p.datacadastro) : QString();
    b.email = p.email;
    b.obs = p.observacoes;
    b.id = p.comissao.isNull() ? QString() : Format::plainNumber(p.comissao.toDouble());
    b.paga = p.paga;
    return b;
}

PartnerRegister::Boxes PartnerRegister::shownBoxes() const {
    if (reg_.mode() == State::New) {
        Boxes blank;
        blank.cliente = newName_;
        return blank;
    }
    const Partner *p = currentPartner();
    return p ? boxesOf(*p) : Boxes{};
}

void PartnerRegister::novo(const QString &quickName) {
    if (!reg_.startNew()) return;
    newName_ = kind_ == Kind::Quick ? quickName : QString();
    editing_ = -1;
    stamped_ = Clock::today();
}

bool PartnerRegister::modificar() {
    const Partner *p = currentPartner();
    if (!p || !reg_.startEdit()) return false;
    atual_ = p->nome;
    editing_ = p->codigo;
    return true;
}

bool PartnerRegister::salvar(Boxes b) {
    if (!reg_.canSave()) return false;
    modificado_ = b.cliente;
    if (b.cliente.trimmed().isEmpty()) {
        tellPartner(QStringLiteral("Campo NOME DO CLIENTE em branco"));
        return false;
    }
    if (b.cidade.isEmpty()) b.cidade = Partners::kHomeCity;
    if (b.estado.isEmpty()) b.estado = Partners::kHomeState;
    const std::optional<double> commission = commissionOf(b.id);
    if (!commission) {
        tellPartner(QStringLiteral("Comissão inválida"));
        return false;
    }
    const bool isNew = reg_.mode() == State::New;
    std::optional<Partner> stored;
    if (!isNew) {
        stored = Partners::byKey(db_, editing_);
        if (!stored) {  // removed meanwhile: nothing left to update
            tellPartner(QStringLiteral("Erro ao gravar o cliente no banco de dados !!"));
            return false;
        }
    }
    QDate date = isNew ? stamped_ : stored->datacadastro;
    if (!b.nascimento.isEmpty()) {
        date = QDate::fromString(b.nascimento, QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid()) {
            tellPartner(QStringLiteral("Data inválida"));
            return false;
        }
    }
    if (Partners::nameTaken(db_, b.cliente, isNew ? -1 : editing_)) {
        tellPartner(QStringLiteral("Já existe um parceiro com este nome"));
        return false;
    }

    const QVariantList values{b.cliente,
                              b.endereco,
                              b.cidade,
                              b.estado,
                              b.cep,
                              b.cpf,
                              b.telefone,
                              b.celular,
                              b.email,
                              b.obs,
                              date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(),
                              b.bairro,
                              *commission};
    bool ok = false;
    {
        Transaction t(db_);
        ok = t.isActive();
        // Tickets keep naming the old name while another partner still carries it.
        if (ok && !isNew && stored->nome != b.cliente && !Partners::nameTaken(db_, stored->nome, editing_))
            ok = renameAgent(db_, stored->nome, b.cliente);
        const QString columns = QStringLiteral(
            "Nome, \"Endereço\", Cidade, Estado, CEP, cnpj, Telefone, celular, Email, \"Observações\", "
            "datacadastro, bairro, comissao");
        if (ok && isNew) {
            QVariantList row = values;
            QString sql = QStringLiteral(
                              "INSERT INTO clientes (%1, paga) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?)")
                              .arg(columns);
            row.append(kind_ == Kind::Full && b.paga ? 1 : 0);
            ok = db_.exec(sql, row);
        } else if (ok) {
            QVariantList row = values;
            QString sets = QStringLiteral(
                "Nome = ?, \"Endereço\" = ?, Cidade = ?, Estado = ?, CEP = ?, cnpj = ?, Telefone = ?, "
                "celular = ?, Email = ?, \"Observações\" = ?, datacadastro = ?, bairro = ?, comissao = ?");
            // The quick register has no "Pagamento a bordo": the stored value stays.
            if (kind_ == Kind::Full) {
                sets += QStringLiteral(", paga = ?");
                row.append(b.paga ? 1 : 0);
            }
            row.append(editing_);
            ok =
                db_.exec(QStringLiteral("UPDATE clientes SET %1 WHERE \"CódigoCliente\" = ?").arg(sets), row);
        }
        ok = ok && t.commit();
    }
    if (!ok) {
        tellPartner(QStringLiteral("Erro ao gravar o cliente no banco de dados !!"));
        return false;
    }
    ServerState::rebuild(db_);  // the terminals' partner list
    const QString box = b.id.trimmed();
    savedCommission_ = box.isEmpty() || box == QLatin1String("__") ? QStringLiteral("0") : box;
    reload();
    toBrowse();
    return true;
}

bool PartnerRegister::apagar() {
    if (!reg_.canDelete()) return false;
    if (kind_ == Kind::Full &&
        msgBox(QStringLiteral("Quer realmente apagar este cliente?"), MsgButtons::OKCancel) != MsgResult::OK)
        return false;
    if (!db_.exec(QStringLiteral("DELETE FROM clientes WHERE \"CódigoCliente\" = ?"), {editing_})) {
        tellPartner(QStringLiteral("Erro ao apagar o cliente no banco de dados !!"));
        return false;
    }
    ServerState::rebuild(db_);
    reload();
    toBrowse();
    return true;
}

void PartnerRegister::cancel() {
    if (reg_.browsing()) return;
    toBrowse();
}

void PartnerRegister::imprimir() const {
    qint64 key = -1;
    if (reg_.mode() == State::Edit)
        key = editing_;
    else if (reg_.browsing() && currentPartner())
        key = currentPartner()->codigo;
    QString error;
    if (!runReport(db_, Partners::sheet(), {{QStringLiteral("codigo"), key}}, ReportDestination::Window,
                   &error))
        tellPartner(QStringLiteral("Erro ao gerar o relatório: %1").arg(error));
}

QString PartnerRegister::sairCaption() const {
    return reg_.exitCaption();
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
