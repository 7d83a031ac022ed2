/*
 * Declares every table of the database in one list, built once on first use, and turns tables and
 * indexes into the SQL that creates or reads them. Table and column lookups by name ignore letter
 * case. TableId reaches its table through kTableIdNames, whose order has to follow the enum.
 * Schema::check lists every name there or in dayTables that has no table, and flags barco when its
 * column count differs from Barco::kFields. Table and column names go into SQL through
 * Schema::quote, while index terms go in as written so they can carry expressions and collations.
 */
#include "data/schema.h"

#include <iterator>

#include "data/barco.h"

namespace {
using T = ColumnType;

// Spare columns are never read or written by position; they are kept as text.
constexpr T Spare = T::Text;

// Shared by consumo and the four reversal tables, so a change here changes the first thirteen
// columns of all five.
QList<Column> consumoHead() {
    return {
        {"codigo", T::Key},    {"ticketpas", T::Integer},  {"ticketconsumo", T::Text},
        {"produto", T::Text},  {"quantidade", T::Numeric}, {"valor", T::Currency},
        {"data", T::Date},     {"bac1", T::Integer},       {"bac2", Spare},
        {"vendedor", T::Time}, {"local", T::Text},         {"bac3", T::Text},
        {"bac4", T::Text},
    };
}

// motivo becomes the fourteenth column, after the consumo head.
Table reversal(const QString &name) {
    Table t{name, consumoHead()};
    t.columns.append({"motivo", T::Text});
    return t;
}

// Both credito and debito use this shape, so their columns always match.
Table ledger(const QString &name) {
    return {name,
            {{"codigo", T::Key},
             {"ticketpas", T::Integer},
             {"ticketbar", T::Integer},
             {"agente", T::Text},
             {"nome", T::Text},
             {"data", T::Date},
             {"valor", T::Currency},
             {"comissao", T::Numeric},
             {"motivo", T::Text},
             {"comanda", T::Integer},
             {"bac2", Spare}}};
}

// Shared by entradas and saida.
Table movement(const QString &name) {
    return {name,
            {{"codigo", T::Key},
             {"artigo", T::Text},
             {"quantidade", T::Numeric},
             {"data", T::Date},
             {"valor", T::Currency},
             {"admin", T::Text},
             {"bak", T::Text},
             {"bak2", Spare},
             {"bak3", Spare}}};
}

// Shared by clientes and fornecedores. clientes appends paga after these sixteen columns.
QList<Column> partnerColumns() {
    return {
        {"CódigoCliente", T::Key}, {"Nome", T::Text},         {"Endereço", T::Text}, {"Cidade", T::Text},
        {"Estado", T::Text},       {"CEP", T::Text},          {"cpf", T::Text},      {"cnpj", T::Text},
        {"Telefone", T::Text},     {"Ramal", T::Text},        {"celular", T::Text},  {"Email", T::Text},
        {"Observações", T::Text},  {"datacadastro", T::Date}, {"bairro", T::Text},   {"comissao", T::Numeric},
    };
}

// The order of appends here is the order Schema::tables() returns and the order tables are found
// by name.
QList<Table> buildTables() {
    QList<Table> all;
    all.append({"passagens",
                {{"codigo", T::Key},
                 {"numerodoticket", T::Integer},
                 {"agente", T::Text},
                 {"DataDoticket", T::Text},  // dd/MM/yyyy kept as text: day queries compare it as text
                 {"Preço", T::Currency},
                 {"passageiros", T::Integer},
                 {"crianças", T::Integer},
                 {"nome", T::Text},
                 {"pago", T::Text},
                 {"meia", T::Integer},
                 {"data", T::Date},
                 {"cortesia", T::Integer},
                 {"cartao", T::Boolean},  // comanda closed; a new ticket reads open
                 {"comanda", T::Integer},
                 {"back1", T::Numeric},
                 {"back2", T::Numeric},
                 {"Passagens", T::Text}}});

    // Thirteen head columns followed by the five that only consumo has.
    Table consumo{"consumo", consumoHead()};
    consumo.columns.append({{"pedido", T::Integer},
                            {"temp", T::Integer},
                            {"alm", T::Integer},
                            {"sabor", T::Text},
                            {"obs", T::Text}});
    all.append(consumo);

    // valor and credito are addressed by name only; they follow the sixteen positional columns so
    // that every position keeps its meaning. credito is never written: the credit-card amount is cedito.
    all.append({"caixa",
                {{"codigo", T::Key},
                 {"passagem", T::Currency},
                 {"consumo", T::Currency},
                 {"taxaserv", T::Currency},
                 {"courver", T::Currency},
                 {"total", T::Currency},
                 {"dinheiro", T::Currency},
                 {"cartao", T::Currency},
                 {"comanda", T::Integer},
                 {"data", T::Date},
                 {"bak1", T::Currency},
                 {"bak2", T::Currency},
                 {"bak3", Spare},
                 {"cedito", T::Currency},
                 {"pix", T::Currency},
                 {"vale", T::Currency},
                 {"valor", T::Currency},
                 {"credito", T::Currency}}});

    all.append(ledger("credito"));
    all.append(ledger("debito"));

    all.append({"pedidos",
                {{"Código", T::Key},
                 {"pedido_numero", T::Integer},
                 {"comanda", T::Integer},
                 {"vendedor", T::Text},
                 {"data", T::Date},
                 {"hora", T::Time},
                 {"bac", T::Integer},
                 {"bac2", Spare},
                 {"bac3", Spare}}});

    all.append(reversal("cortesia"));
    all.append(reversal("retirado"));
    all.append(reversal("devolvido"));
    all.append(reversal("excluido"));

    all.append(movement("entradas"));
    all.append(movement("saida"));

    all.append({"despesas",
                {{"CódigoDaDespesa", T::Key},
                 {"fornecedor", T::Text},
                 {"TipoDeDespesa", T::Text},
                 {"QuantiaGasta", T::Currency},
                 {"Descrição", T::Text},
                 {"DataDaCompra", T::Date},
                 {"situação", T::Text},
                 {"bak2", Spare},
                 {"bak3", Spare},
                 {"bak4", Spare}}});

    all.append({"produtos",
                {{"codigo", T::Key},
                 {"produto", T::Text},
                 {"valor venda", T::Currency},
                 {"grupo", T::Text},
                 {"observ", T::Text},
                 {"restbar", T::Integer},
                 {"imprimi", T::Integer},
                 {"bac1", T::Integer},
                 {"recibo", T::Integer},
                 {"disponivel", T::Integer},
                 {"bac2", T::Numeric},
                 {"imagem", T::Text},
                 {"bac3", T::Integer},
                 {"opcao", T::Integer}}});

    all.append({"grupo", {{"codigo", T::Key}, {"grupo", T::Text}}});
    // sabor has no Key column, like reservas, so keyColumn() answers rowid and its ordered reads
    // follow the insertion row id.
    all.append({"sabor", {{"produto", T::Text}, {"lista", T::Text}}});

    all.append({"receita",
                {{"codigodarecita", T::Key},
                 {"produto", T::Text},
                 {"artigo", T::Text},
                 {"quantidade", T::Text},  // written with "." as decimal separator, kept as text
                 {"bac1", Spare},
                 {"bac2", Spare},
                 {"bac3", Spare}}});

    all.append({"estoque",
                {{"codigodoproduto", T::Key},
                 {"artigo", T::Text},
                 {"UINIDADE", T::Text},
                 {"quantidade", T::Numeric},
                 {"obs", T::Text},
                 {"minimo", T::Numeric},
                 {"bac", T::Text},
                 {"SETOR", T::Text},
                 {"BAC2", Spare},
                 {"BAC3", Spare}}});

    Table clientes{"clientes", partnerColumns()};
    clientes.columns.append({"paga", T::Boolean});
    all.append(clientes);
    all.append({"fornecedores", partnerColumns()});

    all.append({"usuarios",
                {{"codigo", T::Key},
                 {"usuario", T::Text},
                 {"senhavenda", T::Text},
                 {"nivel", T::Integer},
                 {"senhaadmin", T::Text}}});

    all.append({"locais", {{"codigo", T::Key}, {"local", T::Text}}});

    // Seven columns: Schema::check compares this count with Barco::kFields.
    all.append({"barco",
                {{"codigo", T::Key},
                 {"nome do barco", T::Text},
                 {"ativo", T::Integer},
                 {"passagem", T::Numeric},
                 {"couvert", T::Numeric},
                 {"bac1", T::Text},
                 {"bac2", T::Text}}});

    // Written by the outside synchronisation program; positions 8 and 9 are not read.
    all.append({"reservas",
                {{"tic_cod", T::Integer},
                 {"nome", T::Text},
                 {"adulto", T::Integer},
                 {"meia", T::Integer},
                 {"free", T::Integer},
                 {"cod_age", T::Text},
                 {"telefone", T::Text},
                 {"status", T::Text},
                 {"bak1", T::Text},
                 {"bak2", T::Text},
                 {"extra", T::Text}}});

    all.append({"temp",
                {{"codigo", T::Key},
                 {"quantidade", T::Numeric},
                 {"produto", T::Text},
                 {"sabor", T::Text},
                 {"setor", T::Text},
                 {"bak", Spare},
                 {"valor", T::Currency}}});

    // The business day: one row, written when the day tables are emptied, with its opening (the
    // day's first login: the date and time as barco keeps a login, and the user), the user who
    // closed it and when, and the closed day's copies as they are made; see data/businessday.h.
    all.append({"diacomercial",
                {{"codigo", T::Key},
                 {"dia", T::Date},
                 {"abertura", T::Text},
                 {"operador", T::Text},
                 {"operadorfechamento", T::Text},
                 {"fechamento", T::Text},            // the closing moment, yyyy-MM-dd HH:mm:ss
                 {"copiabackup", T::Text},           // the copy made in backup/, its file name
                 {"copiaenviar", T::Text},           // the copy made in enviar/
                 {"copiasavisadas", T::Boolean}}});  // a start-up told that they are missing
    return all;
}
}  // namespace

// Text columns compare under PTBR, a collation name SQLite does not define itself, so the
// connection has to provide it. Date and Time columns are plain TEXT with the default collation.
// Boolean is NOT NULL DEFAULT 0, so a row inserted without it reads 0.
QString Column::definition() const {
    const QString q = Schema::quote(name);
    switch (type) {
        case ColumnType::Key:
            return q + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnType::Text:
            return q + QStringLiteral(" TEXT COLLATE PTBR");
        case ColumnType::Integer:
            return q + QStringLiteral(" INTEGER");
        case ColumnType::Numeric:
            return q + QStringLiteral(" NUMERIC");
        case ColumnType::Currency:
            return q + QStringLiteral(" REAL");
        case ColumnType::Date:
        case ColumnType::Time:
            return q + QStringLiteral(" TEXT");
        case ColumnType::Boolean:
            return q + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    }
    // Reached only for a value outside the enum: the bare quoted name, with no type.
    return q;
}

QStringList Table::columnNames() const {
    QStringList names;
    names.reserve(columns.size());
    for (const Column &c : columns) names.append(c.name);
    return names;
}

// The first column whose name matches, ignoring case, so "preço" finds "Preço". The answer is -1
// when none matches.
int Table::indexOf(const QString &column) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The first Key column. Tables without one fall back to SQLite's implicit rowid.
QString Table::keyColumn() const {
    for (const Column &c : columns)
        if (c.type == ColumnType::Key) return c.name;
    return QStringLiteral("rowid");
}

// Columns appear in schema order, so positions in the table match indexOf().
QString Table::createSql(bool ifNotExists) const {
    QStringList defs;
    defs.reserve(columns.size());
    for (const Column &c : columns) defs.append(c.definition());
    return QStringLiteral("CREATE TABLE %1%2 (%3)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), Schema::quote(name),
             defs.join(QStringLiteral(", ")));
}

// The columns are listed explicitly rather than with *, so result position i is always columns[i],
// whatever order the file's columns are in.
QString Table::selectOrderedSql() const {
    QStringList cols;
    cols.reserve(columns.size());
    for (const Column &c : columns) cols.append(Schema::quote(c.name));
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
        .arg(cols.join(QStringLiteral(", ")), Schema::quote(name), Schema::quote(keyColumn()));
}

// One placeholder, bound to the last key read. Rows come back in key order with keys strictly
// above it: after key 40, the next read starts at 41 or higher.
QString Table::selectAfterKeySql() const {
    QStringList cols;
    cols.reserve(columns.size());
    for (const Column &c : columns) cols.append(Schema::quote(c.name));
    const QString key = Schema::quote(keyColumn());
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 > ? ORDER BY %3")
        .arg(cols.join(QStringLiteral(", ")), Schema::quote(name), key);
}

// terms is inserted unquoted so it can hold CAST or COLLATE expressions, while the index and table
// names are quoted. IF NOT EXISTS lets an index be built on every open without failing on a file
// that already has it.
QString Index::createSql() const {
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(Schema::quote(name), Schema::quote(table), terms);
}

// Built on first call and kept for the program's life, so the pointers and references that table()
// hands out stay valid.
const QList<Table> &Schema::tables() {
    static const QList<Table> all = buildTables();
    return all;
}

// Returns a pointer into the static list, or nullptr when no table has the name in any letter
// case.
const Table *Schema::table(const QString &name) {
    for (const Table &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Each entry is name, table and the indexed terms.
const QList<Index> &Schema::indexes() {
    static const QList<Index> all{
        // The ticket of a comanda: orders, "T", the bill. comanda is a number: no collation.
        {"passagens_comanda", "passagens", "comanda"},
        // The comanda queries compare the comanda as text.
        {"passagens_comanda_text", "passagens", "CAST(comanda AS TEXT)"},
        // The lines of a comanda, compared under the column's own PTBR collation.
        {"consumo_ticketconsumo", "consumo", "ticketconsumo"},
        // Products are looked up by their exact name, letter case counting.
        {"produtos_produto_exact", "produtos", "produto COLLATE BINARY"},
        // The next order number.
        {"pedidos_numero", "pedidos", "pedido_numero"},
        // Tables never emptied, read by one day at the close: expenses, reversals, goods in and out.
        {"despesas_data", "despesas", "\"DataDaCompra\""},
        {"retirado_data", "retirado", "data"},
        {"cortesia_data", "cortesia", "data"},
        {"devolvido_data", "devolvido", "data"},
        {"entradas_data", "entradas", "data"},
        {"saida_data", "saida", "data"},
    };
    return all;
}

namespace {
// Position i must be the name of TableId value i. The static_assert checks only the count, not the
// order.
constexpr const char *kTableIdNames[] = {
    "passagens", "consumo",   "caixa",    "credito",  "debito",   "pedidos",      "cortesia",
    "retirado",  "devolvido", "excluido", "entradas", "saida",    "despesas",     "produtos",
    "grupo",     "sabor",     "receita",  "estoque",  "clientes", "fornecedores", "usuarios",
    "locais",    "barco",     "reservas", "temp",
};
constexpr int kTableIds = int(std::size(kTableIdNames));
static_assert(kTableIds == int(TableId::temp) + 1, "one name per TableId");
}  // namespace

const Table &Schema::table(TableId id) {
    // Resolved once. A name with no table is stored as null and stops the program only when that
    // id is asked for.
    static const QList<const Table *> byId = [] {
        QList<const Table *> out;
        for (const char *name : kTableIdNames) out.append(table(QLatin1String(name)));
        return out;
    }();
    const Table *t = byId.at(int(id));
    // qFatal ends the program, so a caller never receives a dangling reference.
    if (!t) qFatal("no table %s in the schema", kTableIdNames[int(id)]);
    return *t;
}

// Collects every problem instead of stopping at the first. An empty list means each id name, each
// day table and barco's width agree with the schema.
QStringList Schema::check() {
    QStringList problems;
    for (const char *name : kTableIdNames)
        if (!table(QLatin1String(name)))
            problems.append(QStringLiteral("no table %1").arg(QLatin1String(name)));
    for (const QString &name : dayTables())
        if (!table(name)) problems.append(QStringLiteral("no day table %1").arg(name));
    const Table *barco = table(QStringLiteral("barco"));
    if (barco && barco->columns.size() != Barco::kFields)
        problems.append(
            QStringLiteral("barco has %1 columns, not %2").arg(barco->columns.size()).arg(Barco::kFields));
    return problems;
}

// Six table names in a fixed order: walking the list meets caixa first and pedidos last.
const QStringList &Schema::dayTables() {
    static const QStringList order{QStringLiteral("caixa"),     QStringLiteral("consumo"),
                                   QStringLiteral("credito"),   QStringLiteral("debito"),
                                   QStringLiteral("passagens"), QStringLiteral("pedidos")};
    return order;
}

// Inner double quotes are doubled, so ab"c becomes "ab""c". Names with spaces or accents, such as
// "valor venda" or "Preço", only work in SQL quoted this way.
QString Schema::quote(const QString &identifier) {
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
