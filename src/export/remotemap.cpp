#include "export/remotemap.h"

#include <QDate>
#include <QDateTime>

#include "data/schema.h"
#include "platform/money.h"

namespace {
// Remote column = local column of the same name, in the order given.
QList<RemoteColumn> same(const QStringList &names) {
    QList<RemoteColumn> columns;
    for (const QString &n : names) columns.append(RemoteColumn{n, n});
    return columns;
}

QList<RemoteColumn> consumptionColumns(bool pedido) {
    QList<RemoteColumn> c{{"ticketpas", "codigo"}};
    c += same({"ticketconsumo", "produto", "quantidade", "valor", "data", "bac1", "bac2", "vendedor", "local",
               "bac3", "bac4"});
    if (pedido) c.append(RemoteColumn{"pedido", "pedido"});
    return c;
}

RemoteTable reversal(const QString &name, const QString &box, RemoteRule rule) {
    return {name, box, false, RemoteRows::Day, {}, consumptionColumns(false), rule};
}

QList<RemoteTable> build() {
    const QStringList ledger{"ticketpas", "ticketbar", "agente", "nome",    "data",
                             "valor",     "comissao",  "motivo", "comanda", "bac2"};
    const QStringList movement{"codigo", "artigo", "quantidade", "data", "valor",
                               "admin",  "bak",    "bak2",       "bak3"};
    return {
        {"caixa", "Check_caixa", false, RemoteRows::All, "comanda",
         same({"passagem", "consumo", "taxaserv", "courver", "total", "dinheiro", "cartao", "comanda", "data",
               "bak1", "bak2", "bak3", "cedito", "pix", "vale"}),
         RemoteRule::PaymentKinds},
        {"passagens",
         "Check_passagens",
         false,
         RemoteRows::All,
         {},
         same({"numerodoticket", "agente", "DataDoticket", "Preço", "passageiros", "crianças", "nome", "pago",
               "meia", "data", "cortesia", "cartao", "comanda", "back1", "back2"})},
        {"consumo", "Check_consumo", false, RemoteRows::All, {}, consumptionColumns(true)},
        reversal("cortesia", "Check_cortesia", RemoteRule::ReasonCortesia),
        reversal("retirado", "Check_retirados", RemoteRule::Reason),
        reversal("excluido", "Check_excluido", RemoteRule::Reason),
        {"credito", "Check_credito", false, RemoteRows::Day, {}, same(ledger)},
        {"debito", "Check_debito", false, RemoteRows::Day, {}, same(ledger)},
        {"entradas", "Check_entradas", false, RemoteRows::Day, {}, same(movement)},
        {"saida", "Check_saida", false, RemoteRows::Day, {}, same(movement)},
        {"clientes",
         "Check_clientes",
         true,
         RemoteRows::All,
         {},
         same({"CódigoCliente", "Nome", "Endereço", "Cidade", "Estado", "CEP", "cnpj", "Telefone", "Ramal",
               "celular", "Email", "Observações", "bairro", "comissao", "paga"})},
        {"estoque",
         "Check_estoque",
         true,
         RemoteRows::All,
         {},
         {{"codigodoproduto", "codigodoproduto"},
          {"artigo", "artigo"},
          {"quantidade", "quantidade"},
          {"UINIDADE", "UINIDADE"},
          {"obs", "obs"},
          {"minimo", "minimo"},
          {"bac", "bac"},
          {"SETOR", "SETOR"},
          {"bac2", "BAC2"},
          {"bac3", "BAC3"}}},
        {"produtos", "Check_produtos", true, RemoteRows::All, {}, same({"produto", "valor venda", "grupo"})},
        {"usuarios",
         "Check_usuarios",
         true,
         RemoteRows::All,
         {},
         {{"nome_age", "usuario"}, {"niv_age", "nivel"}}},
        {"receita",
         "Check_receita",
         true,
         RemoteRows::All,
         {},
         same({"codigodarecita", "produto", "artigo", "quantidade", "bac1", "bac2", "bac3"})},
    };
}

// An amount as an exact decimal text, so the remote DECIMAL gets every digit.
QString decimalText(const Money &m) {
    const qint64 units = m.units();
    const quint64 a = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    return QStringLiteral("%1%2.%3")
        .arg(units < 0 ? QStringLiteral("-") : QString())
        .arg(a / Money::Scale)
        .arg(a % Money::Scale, 4, 10, QLatin1Char('0'));
}

QVariant dateValue(const QVariant &v) {
    const QString text = v.toString().trimmed();
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (d.isValid() && text.size() == 10) return d;
    const QDateTime dt =
        QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    return dt.isValid() ? QVariant(dt) : QVariant();
}

ColumnType localType(const QString &table, const QString &column) {
    const Table *t = Schema::table(table);
    const int i = t ? t->indexOf(column) : -1;
    return i < 0 ? ColumnType::Text : t->columns.at(i).type;
}
}  // namespace

RemoteRowMapper::RemoteRowMapper(const RemoteTable &table, const QSqlRecord &shape) {
    const bool paymentKinds = shape.count() > 13;
    for (const RemoteColumn &c : table.columns) {
        if (table.rule == RemoteRule::PaymentKinds && !paymentKinds &&
            (c.remote == QLatin1String("cedito") || c.remote == QLatin1String("pix")))
            continue;
        const int i = shape.indexOf(c.local);
        if (i < 0) continue;
        const ColumnType type = localType(table.name, c.local);
        Kind kind = Kind::Plain;
        if (type == ColumnType::Currency) kind = Kind::Amount;
        if (type == ColumnType::Date) kind = Kind::Date;
        // Text keeps whatever it holds; an empty text in a number column goes as none.
        const bool text = type == ColumnType::Text || type == ColumnType::Time;
        columns_.append(c.remote);
        sources_.append({i, text ? Kind::Text : kind, {}});
    }
    if (table.rule == RemoteRule::Reason || table.rule == RemoteRule::ReasonCortesia) {
        motivoIndex_ = shape.indexOf(QStringLiteral("motivo"));
        const bool shaped = motivoIndex_ >= 0 && (table.rule == RemoteRule::Reason || shape.count() == 14);
        reason_ = shaped ? Reason::FromColumn : Reason::Absent;
        columns_.append(QStringLiteral("motivo"));
    }
    dayFiltered_ = table.rows == RemoteRows::Day;
    dataIndex_ = shape.indexOf(QStringLiteral("data"));
}

QVariant RemoteRowMapper::convert(Kind kind, const QVariant &v) {
    if (kind == Kind::Text || v.isNull()) return v;
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return {};
    switch (kind) {
        case Kind::Amount:
            return decimalText(Money::fromVariant(v));
        case Kind::Date:
            return dateValue(v);
        case Kind::Plain:
        case Kind::Text:
            break;
    }
    return v;
}

QString RemoteRowMapper::dayOf(const QVariant &data) {
    const QString text = data.toString().trimmed();
    if (text.size() != 10) return {};
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

namespace RemoteMap {
const QList<RemoteTable> &tables() {
    static const QList<RemoteTable> all = build();
    return all;
}

const RemoteTable *table(const QString &name) {
    for (const RemoteTable &t : tables())
        if (t.name == name) return &t;
    return nullptr;
}

bool sends(const RemoteTable &table, const QSqlRecord &row, const QString &dayText) {
    return RemoteRowMapper(table, row).sends(row, dayText);
}

RemoteRow map(const RemoteTable &table, const QSqlRecord &row) {
    const RemoteRowMapper mapper(table, row);
    RemoteRow out;
    out.columns = mapper.columns();
    mapper.append(row, out.values);
    return out;
}
}  // namespace RemoteMap
