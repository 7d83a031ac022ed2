/*
 * Reads, writes and prints the partner register kept in the table clientes. Contacts holds the
 * sixteen columns that contact tables share: select and read agree on positions 0 to 15, so a
 * caller's extra columns start at 16. insert, update and written agree on the order of
 * kWrittenColumns followed by the caller's extra columns. Partners queries clientes with paga as
 * the extra column. PartnerRegister plugs into RecordRegister: validate runs before write and
 * leaves stored_, date_ and the commission fields for it to use, and committed tells the server
 * state that the partner list changed.
 */
#include "tickets/partners.h"

#include "data/schema.h"
#include "orders/linequantity.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "reportengine/reports.h"
#include "state/serverstate.h"

// The shared columns' names in the order select lists them, the same sixteen positions read and
// rowTexts use.
const QStringList Contacts::kColumns{
    "CódigoCliente", "Nome",  "Endereço", "Cidade", "Estado",      "CEP",          "cpf",    "cnpj",
    "Telefone",      "Ramal", "celular",  "Email",  "Observações", "datacadastro", "bairro", "comissao"};

namespace {
// The shared columns as a statement names them, in table order.
const QString kSelectedColumns = QStringLiteral(
    "\"CódigoCliente\", Nome, \"Endereço\", Cidade, Estado, CEP, cpf, cnpj, Telefone, Ramal, celular, "
    "Email, \"Observações\", datacadastro, bairro, comissao");
// The shared columns a save writes, in the order of Contacts::written.
const QStringList kWrittenColumns{"Nome",         "\"Endereço\"", "Cidade",  "Estado", "CEP",
                                  "cnpj",         "Telefone",     "celular", "Email",  "\"Observações\"",
                                  "datacadastro", "bairro"};

// A NULL column becomes an empty text, so an absent value and a blank one show alike.
QString textOf(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

// A NULL commission stays empty rather than showing 0.
QString commissionText(const QVariant &comissao) {
    return comissao.isNull() ? QString() : Format::plainNumber(comissao.toDouble());
}

// An invalid date, such as one that could not be read from storage, shows as an empty text.
QString dateText(const QDate &date) {
    return date.isValid() ? Format::shortDate(date) : QString();
}
}  // namespace

// Extra columns follow the shared sixteen, so the first of more is read at index 16; with {"paga"}
// the list ends "..., comissao, paga".
QString Contacts::select(const QString &table, const QStringList &more) {
    QString columns = kSelectedColumns;
    for (const QString &column : more) columns += QStringLiteral(", ") + column;
    return QStringLiteral("SELECT %1 FROM %2").arg(columns, table);
}

// Reads by position, so the query must have been built by select. The commission is kept as the
// raw value so that NULL stays apart from 0.
void Contacts::read(const SqlQuery &q, ContactRow &row) {
    row.codigo = q.value(0).toLongLong();
    row.nome = textOf(q.value(1));
    row.endereco = textOf(q.value(2));
    row.cidade = textOf(q.value(3));
    row.estado = textOf(q.value(4));
    row.cep = textOf(q.value(5));
    row.cpf = textOf(q.value(6));
    row.cnpj = textOf(q.value(7));
    row.telefone = textOf(q.value(8));
    row.ramal = textOf(q.value(9));
    row.celular = textOf(q.value(10));
    row.email = textOf(q.value(11));
    row.observacoes = textOf(q.value(12));
    // The date is stored as ISO text; any other text gives an invalid date.
    row.datacadastro = QDate::fromString(textOf(q.value(13)), Qt::ISODate);
    row.bairro = textOf(q.value(14));
    row.comissao = q.value(15);
}

// The texts follow kColumns one for one, with the date in the short format and the commission as a
// plain number.
QStringList Contacts::rowTexts(const ContactRow &row) {
    return {QString::number(row.codigo),
            row.nome,
            row.endereco,
            row.cidade,
            row.estado,
            row.cep,
            row.cpf,
            row.cnpj,
            row.telefone,
            row.ramal,
            row.celular,
            row.email,
            row.observacoes,
            dateText(row.datacadastro),
            row.bairro,
            commissionText(row.comissao)};
}

// The order here follows ContactBoxes, not the table; cpf, Ramal and comissao have no box.
ContactBoxes Contacts::boxesOf(const ContactRow &row) {
    return {row.nome,     row.endereco,   row.cidade, row.bairro, row.estado,
            row.telefone, row.celular,    row.cep,    row.cnpj,   dateText(row.datacadastro),
            row.email,    row.observacoes};
}

// One placeholder per column: the twelve shared ones plus more, so two extras give fourteen. The
// values must come in written's order followed by the extras.
QString Contacts::insert(const QString &table, const QStringList &more) {
    const QStringList columns = kWrittenColumns + more;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

// The key's placeholder comes after all the SET columns, so the value list must end with the key.
QString Contacts::update(const QString &table, const QStringList &more) {
    QStringList sets;
    for (const QString &column : kWrittenColumns + more) sets.append(column + QStringLiteral(" = ?"));
    return QStringLiteral("UPDATE %1 SET %2 WHERE \"CódigoCliente\" = ?")
        .arg(table, sets.join(QStringLiteral(", ")));
}

// COLLATE BINARY makes the match exact, so names that differ only in case do not collide. The row
// whose key is except is left out.
bool Contacts::nameTaken(const Database &db, const QString &table, const QString &nome, qint64 except) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Nome = ? COLLATE BINARY AND "
                                    "\"CódigoCliente\" <> ?")
                         .arg(table),
                     {nome, except})
               .toLongLong() > 0;
}

// Blank::Null stores an empty box as NULL and Blank::Text as empty text. An invalid registration
// date is stored as NULL.
QVariantList Contacts::written(const ContactBoxes &b, const QDate &registered, Blank blank) {
    const auto stored = [blank](const QString &text) {
        return blank == Blank::Null && text.isEmpty() ? QVariant() : QVariant(text);
    };
    return {b.name,  // never blank: a save refuses an empty name
            stored(b.endereco),
            stored(b.cidade),
            stored(b.estado),
            stored(b.cep),
            stored(b.cnpj),
            stored(b.telefone),
            stored(b.celular),
            stored(b.email),
            stored(b.obs),
            registered.isValid() ? QVariant(registered.toString(Qt::ISODate)) : QVariant(),
            stored(b.bairro)};
}

// The home values fill an empty city and state on save, and the city, state and postal code of a
// new row on focus.
const QString Partners::kHomeCity = QStringLiteral("BRUMEL");
const QString Partners::kHomeState = QStringLiteral("SC");
const QString Partners::kHomePostalCode = QStringLiteral("88000-000");

namespace {
// paga is the column after the shared sixteen; any nonzero value reads as yes.
Partner partnerOf(const SqlQuery &q) {
    Partner p;
    Contacts::read(q, p);
    p.paga = q.value(16).toLongLong() != 0;
    return p;
}

// tail is appended after "FROM clientes" and values are bound in order to its placeholders. A
// failed statement gives the same empty list as no match.
QList<Partner> partnerQuery(const Database &db, const QString &tail, const QVariantList &values = {}) {
    QList<Partner> found;
    SqlQuery q(db, Contacts::select(QStringLiteral("clientes"), {QStringLiteral("paga")}) + tail);
    for (const QVariant &v : values) q.bind(v);
    if (!q.exec()) return found;
    while (q.next()) found.append(partnerOf(q));
    return found;
}

// The commission box's text as its number is read: empty (or the empty two-digit mask) is 0.
QString commissionTyped(const QString &box) {
    const QString t = box.trimmed();
    // Only the exact two-underscore mask counts as empty; a half-filled mask passes on to the
    // number check.
    return t == QLatin1String("__") ? QString() : t;
}

// The rename of one agent name in the tickets and the agent ledger. The comparison is exact.
bool renameAgent(const Database &db, const QString &from, const QString &to) {
    // The three tables are updated one after another. The first failure stops the loop and returns
    // false, and tables already updated are not undone here.
    for (TableId id : {TableId::passagens, TableId::credito, TableId::debito}) {
        const QString sql = QStringLiteral("UPDATE %1 SET agente = ? WHERE agente = ? COLLATE BINARY")
                                .arg(Schema::quote(Schema::table(id).name));
        if (!db.exec(sql, {to, from})) return false;
    }
    return true;
}
}  // namespace

// The key breaks ties between equal names.
QList<Partner> Partners::all(const Database &db) {
    return partnerQuery(db, QStringLiteral(" ORDER BY Nome, \"CódigoCliente\""));
}

// Gives nullopt both when no row has the key and when the query fails.
std::optional<Partner> Partners::byKey(const Database &db, qint64 codigo) {
    const QList<Partner> found = partnerQuery(db, QStringLiteral(" WHERE \"CódigoCliente\" = ?"), {codigo});
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

// Ordered by key rather than by name.
QStringList Partners::namesInStoredOrder(const Database &db) {
    QStringList names;
    for (const Partner &p : partnerQuery(db, QStringLiteral(" ORDER BY \"CódigoCliente\"")))
        names.append(p.nome);
    return names;
}

bool Partners::nameTaken(const Database &db, const QString &nome, qint64 except) {
    return Contacts::nameTaken(db, QStringLiteral("clientes"), nome, except);
}

// Built once on the first call. The report selects by name, which validate refuses to duplicate.
const ReportDefinition &Partners::sheet() {
    using K = ReportField::Kind;
    static const ReportDefinition report{
        QStringLiteral("cliente.rpt"),
        QStringLiteral("CLIENTE"),
        QStringLiteral("SELECT * FROM clientes WHERE Nome = :nome"),
        {{QStringLiteral("nome"), QMetaType::QString}},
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
// Only the full register asks before removing; the quick one leaves the question empty.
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

// The quick register opens a new row at once, with quickName in its name box.
bool PartnerRegister::activate(const QString &quickName) {
    if (!RegisterModel::activate()) return false;
    search(QString());  // the search box is emptied
    if (kind_ == Kind::Quick) novo(quickName);
    return true;
}

PartnerRegister::Boxes PartnerRegister::boxesOf(const Partner &p) {
    return {Contacts::boxesOf(p), commissionText(p.comissao), p.paga};
}

// Empty except for the name that novo stored.
PartnerRegister::Boxes PartnerRegister::newBoxes() const {
    Boxes blank;
    blank.name = newName_;
    return blank;
}

// canNew is checked first, so newName_ is left alone when no new row can start. The full register
// always starts with an empty name.
bool PartnerRegister::novo(const QString &quickName) {
    if (!reg_.canNew()) return false;
    newName_ = kind_ == Kind::Quick ? quickName : QString();
    return RegisterModel::novo();
}

// Today becomes the registration date of the new row unless a date is typed.
void PartnerRegister::preparingNew() {
    stamped_ = Clock::today();
}

void PartnerRegister::startingEdit(int index) {
    nameBeforeEdit_ = rows_.at(index).nome;
}

// Checks run in order: empty name, commission, the stored row for an edit, the date, then the
// duplicate name. The first failure tells the user and stops. An empty city and state are filled
// in b itself, so write stores the home values.
bool PartnerRegister::validate(Boxes &b) {
    savedName_ = b.name;
    if (b.name.trimmed().isEmpty()) {
        tell(QStringLiteral("Campo NOME DO CLIENTE em branco"));
        return false;
    }
    if (b.cidade.isEmpty()) b.cidade = Partners::kHomeCity;
    if (b.estado.isEmpty()) b.estado = Partners::kHomeState;
    commissionRefused_ = false;
    if (const QString why = commissionRefusal(b.commission); !why.isEmpty()) {
        commissionRefused_ = true;
        tell(why);
        return false;
    }
    const bool isNew = reg_.mode() == State::New;
    stored_.reset();
    if (!isNew) {
        stored_ = Partners::byKey(db_, editing_);
        if (!stored_) {  // removed meanwhile: nothing left to update
            tellSaveFailed();
            return false;
        }
    }
    // With no date typed, a new row gets the stamped day and an edit keeps its stored date, which
    // write stores as NULL if it is invalid.
    date_ = isNew ? stamped_ : stored_->datacadastro;
    if (!b.registrationDate.isEmpty()) {
        // Only the dd/MM/yyyy form is accepted; a two-digit year or another separator is refused.
        date_ = QDate::fromString(b.registrationDate, QStringLiteral("dd/MM/yyyy"));
        if (!date_.isValid()) {
            tell(QStringLiteral("Data inválida"));
            return false;
        }
    }
    // A new row has no key yet, so -1 excludes nothing.
    if (Partners::nameTaken(db_, b.name, isNew ? -1 : editing_)) {
        tell(QStringLiteral("Já existe um parceiro com este nome"));
        return false;
    }
    // The refusal check has already passed; text that still does not parse counts as 0. The box
    // text kept for display becomes "0" when empty or the bare mask, and " 5 " becomes "5".
    commission_ = Parse::number(commissionTyped(b.commission)).value_or(0);
    const QString box = b.commission.trimmed();
    commissionBox_ = box.isEmpty() || box == QLatin1String("__") ? QStringLiteral("0") : box;
    return true;
}

QString PartnerRegister::commissionRefusal(const QString &box) {
    return LineQuantity::typedRefusal(commissionTyped(box), LineQuantity::kPercentMax,
                                      QStringLiteral("Comissão"), LineQuantity::percentBeyond);
}

// Values go in written's order, then comissao, then paga for a new row or a full-register edit,
// then the key for an update. A new row from the quick register is stored with paga 0.
bool PartnerRegister::write(const Boxes &b) {
    const QString table = QStringLiteral("clientes");
    QVariantList row = Contacts::written(b, date_, Contacts::Blank::Text);
    row.append(commission_);
    if (!stored_) {
        row.append(kind_ == Kind::Full && b.paidOnBoard ? 1 : 0);
        return db_.exec(Contacts::insert(table, {QStringLiteral("comissao"), QStringLiteral("paga")}), row);
    }
    // Tickets keep naming the old name while another partner still carries it.
    if (stored_->nome != b.name && !Partners::nameTaken(db_, stored_->nome, editing_) &&
        !renameAgent(db_, stored_->nome, b.name))
        return false;
    // A failed rename returns before the partner row is updated, so the partner keeps its old
    // name.
    QStringList more{QStringLiteral("comissao")};
    // The quick register has no "Pagamento a bordo": the stored value stays.
    if (kind_ == Kind::Full) {
        more.append(QStringLiteral("paga"));
        row.append(b.paidOnBoard ? 1 : 0);
    }
    // The key goes last, matching the WHERE placeholder that update puts after the SET columns.
    row.append(editing_);
    return db_.exec(Contacts::update(table, more), row);
}

// Only the partner row is deleted; tickets and ledger rows naming the partner keep the name.
bool PartnerRegister::remove(qint64 key) {
    return db_.exec(QStringLiteral("DELETE FROM clientes WHERE \"CódigoCliente\" = ?"), {key});
}

void PartnerRegister::committed(Change change) {
    ServerState::partnerListChanged(db_);
    // Only a save replaces the shown commission, using the text that validate normalised.
    if (change == Change::Saved) savedCommission_ = commissionBox_;
}

// The report opens in a window; a failure tells the user the error text.
void PartnerRegister::imprimir(const QString &name) const {
    QString error;
    if (!runReport(db_, Partners::sheet(), {{QStringLiteral("nome"), name}}, ReportDestination::Window,
                   &error))
        tell(QStringLiteral("Erro ao gerar o relatório: %1").arg(error));
}

QString PartnerRegister::focusDefault(Field field, const QString &text) const {
    return homeDefault(field, reg_.mode() == State::New, text);
}

// Only an empty box of a new row is filled, and only for the city, state and postal code; an edit
// or typed text comes back unchanged.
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

// Keeps only the digits. Ten or eleven digits are read as a two-digit area code and a number split
// before its last four: 4832221234 gives "(48) 3222-1234" and 48999991234 gives "(48) 99999-1234".
// Any other count returns the typed text unchanged.
QString Partners::phoneText(const QString &typed) {
    QString digits;
    for (QChar c : typed)
        if (c.isDigit()) digits.append(c);
    if (digits.size() != 10 && digits.size() != 11) return typed;
    const qsizetype local = digits.size() - 2;
    return QStringLiteral("(%1) %2-%3").arg(digits.left(2), digits.mid(2, local - 4), digits.right(4));
}
