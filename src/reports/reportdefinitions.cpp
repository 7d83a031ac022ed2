#include "reports/reportdefinitions.h"

#include <QDate>
#include <QHash>

#include "platform/formats.h"
#include "reportengine/reports.h"

namespace {
using K = ReportColumn::Kind;
using L = ReportDefinition::Layout;

constexpr int kReceipt = 48;

QString money(Money m) {
    return Format::fixed2(m);
}

// A Columns definition; the caller fills in what else it needs.
ReportDefinition columns(const QString &file, const QString &title, const QString &sql,
                         const QList<ReportColumn> &cols, int width = 90) {
    ReportDefinition r;
    r.file = file;
    r.title = title;
    r.sql = sql;
    r.columns = cols;
    r.layout = L::Columns;
    r.width = width;
    return r;
}

// The total, a discount percentage of it and what is left: the cover and service charge reports.
std::function<QStringList(const ReportSums &, const QVariantMap &)> discountSummary(const QString &column,
                                                                                    const QString &what) {
    return [column, what](const ReportSums &sums, const QVariantMap &params) {
        const Money total = sums.amounts.value(column);
        const double desc = params.value(QStringLiteral("desc")).toDouble();
        const Money discount = total.percent(desc, Rounding::HalfAwayFromZero);
        return QStringList{reportLine(QStringLiteral("Total ") + what, money(total), kReceipt),
                           reportLine(QStringLiteral("Desconto %"), Format::plainNumber(desc), kReceipt),
                           reportLine(QStringLiteral("Desconto"), money(discount), kReceipt),
                           reportLine(QStringLiteral("Líquido"), money(total - discount), kReceipt)};
    };
}

QString period(const QVariantMap &params) {
    return QStringLiteral("Período: %1 a %2")
        .arg(Format::shortDate(params.value(QStringLiteral("de")).toDate()),
             Format::shortDate(params.value(QStringLiteral("ate")).toDate()));
}

// The agent ledgers: one line per row, grouped by agent.
ReportDefinition ledger(const QString &file, const QString &table, const QString &title) {
    ReportDefinition r =
        columns(file, title,
                QStringLiteral("SELECT COALESCE(agente, '') AS agente, comanda, nome, valor, "
                               "comissao FROM %1 ORDER BY agente, codigo")
                    .arg(table),
                {{QStringLiteral("Comanda"), QStringLiteral("comanda"), K::Number, 7},
                 {QStringLiteral("Nome"), QStringLiteral("nome"), K::Text, 20},
                 {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 11, true},
                 {QStringLiteral("Comis."), QStringLiteral("comissao"), K::Number, 7}},
                kReceipt);
    r.groupColumn = QStringLiteral("agente");
    return r;
}

// Passengers of a ticket of every kind; an empty column counts 0.
const QString kPersons = QStringLiteral(
    "COALESCE(passageiros, 0) + COALESCE(meia, 0) + COALESCE(\"crianças\", 0) + COALESCE(cortesia, 0)");

QHash<QString, ReportDefinition> build() {
    QHash<QString, ReportDefinition> all;
    auto add = [&all](const ReportDefinition &r) { all.insert(r.file, r); };

    // The product's group as the register holds it (the first product of that exact name).
    const QString groupOf = QStringLiteral(
        "COALESCE(NULLIF((SELECT p.grupo FROM produtos p WHERE p.produto COLLATE BINARY = c.produto "
        "ORDER BY p.codigo LIMIT 1), ''), 'SEM GRUPO')");

    {
        ReportDefinition r = columns(
            QStringLiteral("venda grupo"), QStringLiteral("VENDAS POR GRUPO"),
            QStringLiteral("SELECT grupo, produto, quantidade, valor FROM (SELECT %1 AS grupo, c.produto, "
                           "c.quantidade, c.valor, c.codigo FROM consumo c) "
                           "WHERE grupo = COALESCE(:grupo, grupo) ORDER BY grupo, produto, codigo")
                .arg(groupOf),
            {{QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 50},
             {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 12, true},
             {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 14, true}});
        r.parameters = {{QStringLiteral("grupo"), QMetaType::QString, true}};
        r.groupColumn = QStringLiteral("grupo");
        r.merge = true;
        r.header = [](const QVariantMap &params) {
            const QVariant g = params.value(QStringLiteral("grupo"));
            return QStringList{g.isValid() ? QStringLiteral("Grupo: ") + g.toString()
                                           : QStringLiteral("Todos os grupos")};
        };
        add(r);
    }
    {
        ReportDefinition r = columns(
            QStringLiteral("venda produto"), QStringLiteral("VENDAS POR PRODUTO"),
            QStringLiteral("SELECT ticketconsumo, vendedor, quantidade, valor, local, bac4 FROM consumo "
                           "WHERE produto COLLATE BINARY = :produto ORDER BY codigo"),
            {{QStringLiteral("Comanda"), QStringLiteral("ticketconsumo"), K::Text, 10},
             {QStringLiteral("Hora"), QStringLiteral("vendedor"), K::Text, 10},
             {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 10, true},
             {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 14, true},
             {QStringLiteral("Local"), QStringLiteral("local"), K::Text, 15},
             {QStringLiteral("Vendedor"), QStringLiteral("bac4"), K::Text, 25}});
        r.parameters = {{QStringLiteral("produto"), QMetaType::QString}};
        r.header = [](const QVariantMap &params) {
            return QStringList{QStringLiteral("Produto: ") +
                               params.value(QStringLiteral("produto")).toString()};
        };
        add(r);
    }
    {
        // Every settled comanda; the charges and the payment kinds are summed, not listed.
        auto hidden = [](const char *column) {
            return ReportColumn{QString(), QString::fromLatin1(column), K::Amount, 0, true};
        };
        ReportDefinition r =
            columns(QStringLiteral("caixafbema"), QStringLiteral("CAIXA"),
                    QStringLiteral(
                        "SELECT comanda, passagem, consumo, taxaserv, courver, bak1, bak2, total, dinheiro, "
                        "cartao, cedito, pix, vale FROM caixa ORDER BY comanda, codigo"),
                    {{QStringLiteral("Comanda"), QStringLiteral("comanda"), K::Number, 8},
                     {QStringLiteral("Passagem"), QStringLiteral("passagem"), K::Amount, 12, true},
                     {QStringLiteral("Consumo"), QStringLiteral("consumo"), K::Amount, 12, true},
                     {QStringLiteral("Total"), QStringLiteral("total"), K::Amount, 13, true},
                     hidden("taxaserv"),
                     hidden("courver"),
                     hidden("bak1"),
                     hidden("bak2"),
                     hidden("dinheiro"),
                     hidden("cartao"),
                     hidden("cedito"),
                     hidden("pix"),
                     hidden("vale")},
                    kReceipt);
        r.summary = [](const ReportSums &sums, const QVariantMap &) {
            auto line = [&sums](const QString &label, const char *column) {
                return reportLine(label, money(sums.amounts.value(QString::fromLatin1(column))), kReceipt);
            };
            return QStringList{line(QStringLiteral("Passagens"), "passagem"),
                               line(QStringLiteral("Consumo"), "consumo"),
                               line(QStringLiteral("Taxa de serviço"), "taxaserv"),
                               line(QStringLiteral("Couvert"), "courver"),
                               line(QStringLiteral("Taxa de turismo"), "bak1"),
                               line(QStringLiteral("Crédito de agente"), "bak2"),
                               line(QStringLiteral("Total"), "total"),
                               QString(),
                               line(QStringLiteral("Dinheiro"), "dinheiro"),
                               line(QStringLiteral("Cartão de débito"), "cartao"),
                               line(QStringLiteral("Cartão de crédito"), "cedito"),
                               line(QStringLiteral("PIX"), "pix"),
                               line(QStringLiteral("Vale"), "vale"),
                               QString(),
                               reportLine(QStringLiteral("Comandas"), QString::number(sums.lines), kReceipt)};
        };
        add(r);
    }
    {
        ReportDefinition r = columns(
            QStringLiteral("passagensf"), QStringLiteral("PASSAGENS"),
            QStringLiteral("SELECT comanda, nome, passageiros, meia, \"crianças\" AS free, cortesia, "
                           "\"Preço\" AS preco, pago, CASE WHEN cartao <> 0 THEN 'S' ELSE 'N' END AS fechada "
                           "FROM passagens ORDER BY comanda, codigo"),
            {{QStringLiteral("Com."), QStringLiteral("comanda"), K::Number, 5},
             {QStringLiteral("Nome"), QStringLiteral("nome"), K::Text, 10},
             {QStringLiteral("Int"), QStringLiteral("passageiros"), K::Number, 3, true},
             {QStringLiteral("Mei"), QStringLiteral("meia"), K::Number, 3, true},
             {QStringLiteral("Fre"), QStringLiteral("free"), K::Number, 3, true},
             {QStringLiteral("Cor"), QStringLiteral("cortesia"), K::Number, 3, true},
             {QStringLiteral("Preço"), QStringLiteral("preco"), K::Amount, 9, true},
             {QStringLiteral("Pag"), QStringLiteral("pago"), K::Text, 3},
             {QStringLiteral("F"), QStringLiteral("fechada"), K::Text, 1}},
            kReceipt);
        r.countLabel = QStringLiteral("tickets");
        add(r);
    }
    {
        ReportDefinition r =
            columns(QStringLiteral("rela-pass-simples"), QStringLiteral("PASSAGEIROS POR AGENTE"),
                    QStringLiteral("SELECT COALESCE(agente, '') AS agente, 1 AS tickets, passageiros, meia, "
                                   "\"crianças\" AS free, cortesia FROM passagens ORDER BY agente, codigo"),
                    {{QStringLiteral("Agente"), QStringLiteral("agente"), K::Text, 17},
                     {QStringLiteral("Tickets"), QStringLiteral("tickets"), K::Number, 7, true},
                     {QStringLiteral("Int"), QStringLiteral("passageiros"), K::Number, 4, true},
                     {QStringLiteral("Meia"), QStringLiteral("meia"), K::Number, 4, true},
                     {QStringLiteral("Free"), QStringLiteral("free"), K::Number, 4, true},
                     {QStringLiteral("Cort"), QStringLiteral("cortesia"), K::Number, 4, true}},
                    kReceipt);
        r.merge = true;
        add(r);
    }
    {
        ReportDefinition r =
            columns(QStringLiteral("consumofbema"), QStringLiteral("CONSUMO"),
                    QStringLiteral("SELECT produto, quantidade, valor FROM consumo ORDER BY produto, codigo"),
                    {{QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 28},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 7, true},
                     {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 11, true}},
                    kReceipt);
        r.parameters = {{QStringLiteral("desc"), QMetaType::Double}};
        r.merge = true;
        r.summary = [](const ReportSums &sums, const QVariantMap &params) {
            const Money total = sums.amounts.value(QStringLiteral("valor"));
            const double persons = params.value(QStringLiteral("desc")).toDouble();
            const QString average = persons > 0
                                        ? money(total.times(1.0 / persons, Rounding::HalfAwayFromZero))
                                        : QStringLiteral("-");
            return QStringList{
                reportLine(QStringLiteral("Total consumo"), money(total), kReceipt),
                reportLine(QStringLiteral("Passageiros"), Format::plainNumber(persons), kReceipt),
                reportLine(QStringLiteral("Média por passageiro"), average, kReceipt)};
        };
        add(r);
    }
    for (const auto &[file, title, column, what] :
         {std::tuple{"couveur", "COUVERT", "courver", "couvert"},
          std::tuple{"dezpor", "TAXA DE SERVIÇO", "taxaserv", "serviço"}}) {
        const QString col = QString::fromLatin1(column);
        ReportDefinition r =
            columns(QString::fromLatin1(file), QString::fromUtf8(title),
                    QStringLiteral("SELECT comanda, %1 FROM caixa ORDER BY comanda, codigo").arg(col),
                    {{QStringLiteral("Comanda"), QStringLiteral("comanda"), K::Number, 10},
                     {QString::fromUtf8(what).at(0).toUpper() + QString::fromUtf8(what).mid(1), col,
                      K::Amount, 14, true}},
                    kReceipt);
        r.parameters = {{QStringLiteral("desc"), QMetaType::Double}};
        r.summary = discountSummary(col, QString::fromUtf8(what));
        add(r);
    }
    {
        ReportDefinition r = columns(
            QStringLiteral("estoquebaixo"), QStringLiteral("ESTOQUE BAIXO"),
            QStringLiteral(
                "SELECT artigo, UINIDADE, COALESCE(quantidade, 0) AS quantidade, "
                "COALESCE(minimo, 0) AS minimo, COALESCE(minimo, 0) - COALESCE(quantidade, 0) AS falta "
                "FROM estoque WHERE COALESCE(quantidade, 0) <= COALESCE(minimo, 0) "
                "ORDER BY artigo, codigodoproduto"),
            {{QStringLiteral("Artigo"), QStringLiteral("artigo"), K::Text, 40},
             {QStringLiteral("Unidade"), QStringLiteral("UINIDADE"), K::Text, 10},
             {QStringLiteral("Estoque"), QStringLiteral("quantidade"), K::Number, 12},
             {QStringLiteral("Mínimo"), QStringLiteral("minimo"), K::Number, 12},
             {QStringLiteral("Falta"), QStringLiteral("falta"), K::Number, 12}});
        r.countLabel = QStringLiteral("itens");
        add(r);
    }
    {
        ReportDefinition r = columns(
            QStringLiteral("estoque"), QStringLiteral("ESTOQUE ATUAL"),
            QStringLiteral("SELECT COALESCE(SETOR, '') AS setor, artigo, UINIDADE, quantidade, minimo "
                           "FROM estoque ORDER BY setor, artigo, codigodoproduto"),
            {{QStringLiteral("Artigo"), QStringLiteral("artigo"), K::Text, 45},
             {QStringLiteral("Unidade"), QStringLiteral("UINIDADE"), K::Text, 10},
             {QStringLiteral("Estoque"), QStringLiteral("quantidade"), K::Number, 14},
             {QStringLiteral("Mínimo"), QStringLiteral("minimo"), K::Number, 14}});
        r.groupColumn = QStringLiteral("setor");
        r.countLabel = QStringLiteral("itens");
        add(r);
    }
    {
        ReportDefinition r =
            columns(QStringLiteral("lancamentos por data"), QStringLiteral("ENTRADAS DE MERCADORIA"),
                    QStringLiteral("SELECT data, artigo, quantidade, valor, bak, admin FROM entradas "
                                   "WHERE data >= :de AND data <= :ate ORDER BY data, codigo"),
                    {{QStringLiteral("Artigo"), QStringLiteral("artigo"), K::Text, 30},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 10},
                     {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 14, true},
                     {QStringLiteral("Origem"), QStringLiteral("bak"), K::Text, 18},
                     {QStringLiteral("Operador"), QStringLiteral("admin"), K::Text, 14}});
        r.parameters = {{QStringLiteral("de"), QMetaType::QDate}, {QStringLiteral("ate"), QMetaType::QDate}};
        r.groupColumn = QStringLiteral("data");
        r.groupKind = K::Date;
        r.header = [](const QVariantMap &params) { return QStringList{period(params)}; };
        add(r);
    }
    {
        ReportDefinition r =
            columns(QStringLiteral("saidas por data"), QStringLiteral("SAÍDAS DE MERCADORIA"),
                    QStringLiteral("SELECT data, artigo, quantidade, bak, admin FROM saida "
                                   "WHERE data >= :de AND data <= :ate ORDER BY data, codigo"),
                    {{QStringLiteral("Artigo"), QStringLiteral("artigo"), K::Text, 35},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 10},
                     {QStringLiteral("Destino"), QStringLiteral("bak"), K::Text, 25},
                     {QStringLiteral("Operador"), QStringLiteral("admin"), K::Text, 17}});
        r.parameters = {{QStringLiteral("de"), QMetaType::QDate}, {QStringLiteral("ate"), QMetaType::QDate}};
        r.groupColumn = QStringLiteral("data");
        r.groupKind = K::Date;
        r.countLabel = QStringLiteral("saídas");
        r.header = [](const QVariantMap &params) { return QStringList{period(params)}; };
        add(r);
    }
    {
        ReportDefinition r = columns(
            QStringLiteral("almocoentrega"), QStringLiteral("ALMOÇO - ENTREGA"),
            QStringLiteral(
                "SELECT 'Comanda ' || COALESCE(c.ticketconsumo, '') || ' - ' || "
                "COALESCE((SELECT p.nome FROM passagens p WHERE CAST(p.comanda AS TEXT) = c.ticketconsumo "
                "ORDER BY p.codigo LIMIT 1), '') || ' - ' || COALESCE(c.local, '') AS comanda, "
                "c.produto, c.sabor, c.obs, c.quantidade FROM consumo c WHERE c.alm = 1 "
                "ORDER BY CAST(c.ticketconsumo AS INTEGER), c.ticketconsumo, c.codigo"),
            {{QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 32},
             {QStringLiteral("Opção"), QStringLiteral("sabor"), K::Text, 20},
             {QStringLiteral("Observação"), QStringLiteral("obs"), K::Text, 25},
             {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 10, true}});
        r.groupColumn = QStringLiteral("comanda");
        add(r);
    }
    {
        ReportDefinition r = columns(
            QStringLiteral("almococozinha"), QStringLiteral("ALMOÇO - COZINHA"),
            QStringLiteral("SELECT produto, COALESCE(sabor, '') AS sabor, quantidade FROM consumo "
                           "WHERE alm = 1 AND bac3 COLLATE BINARY IN ('PORÇOES', 'ALMOÇO', 'RESTAURANTE') "
                           "ORDER BY produto, sabor, codigo"),
            {{QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 28},
             {QStringLiteral("Opção"), QStringLiteral("sabor"), K::Text, 12},
             {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 6, true}},
            kReceipt);
        r.merge = true;
        add(r);
    }
    add(ledger(QStringLiteral("debitofbema"), QStringLiteral("debito"), QStringLiteral("TICKETS A RECEBER")));
    add(ledger(QStringLiteral("creditofbema"), QStringLiteral("credito"), QStringLiteral("TICKETS A PAGAR")));
    {
        ReportDefinition r =
            columns(QStringLiteral("comandas"), QStringLiteral("COMANDAS"),
                    QStringLiteral("SELECT comanda, nome, agente, %1 AS pessoas, "
                                   "CASE WHEN cartao <> 0 THEN 'Fech.' ELSE 'Aberta' END AS situacao "
                                   "FROM passagens ORDER BY comanda, codigo")
                        .arg(kPersons),
                    {{QStringLiteral("Comanda"), QStringLiteral("comanda"), K::Number, 7},
                     {QStringLiteral("Nome"), QStringLiteral("nome"), K::Text, 15},
                     {QStringLiteral("Agente"), QStringLiteral("agente"), K::Text, 12},
                     {QStringLiteral("Pes"), QStringLiteral("pessoas"), K::Number, 4, true},
                     {QStringLiteral("Sit."), QStringLiteral("situacao"), K::Text, 6}},
                    kReceipt);
        r.countLabel = QStringLiteral("comandas");
        add(r);
    }
    {
        ReportDefinition r = columns(
            QStringLiteral("produto"), QStringLiteral("CARDÁPIO"),
            QStringLiteral(
                "SELECT COALESCE(NULLIF(grupo, ''), 'SEM GRUPO') AS grupo, bac1, produto, "
                "\"valor venda\" AS preco, CASE WHEN disponivel <> 0 THEN 'Sim' ELSE 'Não' END AS disp "
                "FROM produtos ORDER BY grupo, produto, codigo"),
            {{QStringLiteral("Número"), QStringLiteral("bac1"), K::Number, 8},
             {QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 50},
             {QStringLiteral("Preço"), QStringLiteral("preco"), K::Amount, 14},
             {QStringLiteral("Disponível"), QStringLiteral("disp"), K::Text, 10}});
        r.groupColumn = QStringLiteral("grupo");
        r.countLabel = QStringLiteral("produtos");
        add(r);
    }
    {
        ReportDefinition r = columns(
            QStringLiteral("receitas"), QStringLiteral("RECEITAS"),
            QStringLiteral("SELECT COALESCE(r.produto, '') AS produto, r.artigo, r.quantidade, "
                           "(SELECT e.UINIDADE FROM estoque e WHERE e.artigo COLLATE BINARY = r.artigo "
                           "ORDER BY e.codigodoproduto LIMIT 1) AS unidade "
                           "FROM receita r ORDER BY produto, r.codigodarecita"),
            {{QStringLiteral("Artigo"), QStringLiteral("artigo"), K::Text, 28},
             {QStringLiteral("Quant."), QStringLiteral("quantidade"), K::Text, 10},
             {QStringLiteral("Unidade"), QStringLiteral("unidade"), K::Text, 8}},
            kReceipt);
        r.groupColumn = QStringLiteral("produto");
        add(r);
    }
    {
        ReportDefinition r =
            columns(QStringLiteral("consumo"), QStringLiteral("CONSUMO POR COMANDA"),
                    QStringLiteral(
                        "SELECT 'Comanda ' || COALESCE(ticketconsumo, '') AS comanda, produto, quantidade, "
                        "valor, vendedor, local, bac4 FROM consumo "
                        "ORDER BY CAST(ticketconsumo AS INTEGER), ticketconsumo, codigo"),
                    {{QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 32},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 8, true},
                     {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 14, true},
                     {QStringLiteral("Hora"), QStringLiteral("vendedor"), K::Text, 8},
                     {QStringLiteral("Local"), QStringLiteral("local"), K::Text, 10},
                     {QStringLiteral("Vendedor"), QStringLiteral("bac4"), K::Text, 14}});
        r.groupColumn = QStringLiteral("comanda");
        add(r);
    }
    {
        ReportDefinition r = columns(
            QStringLiteral("comissao"), QStringLiteral("COMISSÕES"),
            QStringLiteral(
                "SELECT agente, tipo, comanda, nome, valor, comissao FROM ("
                "SELECT COALESCE(agente, '') AS agente, 'Crédito' AS tipo, 1 AS ordem, codigo, comanda, "
                "nome, valor, comissao FROM credito UNION ALL "
                "SELECT COALESCE(agente, '') AS agente, 'Débito' AS tipo, 2 AS ordem, codigo, comanda, "
                "nome, valor, comissao FROM debito) ORDER BY agente, ordem, codigo"),
            {{QStringLiteral("Tipo"), QStringLiteral("tipo"), K::Text, 8},
             {QStringLiteral("Comanda"), QStringLiteral("comanda"), K::Number, 8},
             {QStringLiteral("Nome"), QStringLiteral("nome"), K::Text, 35},
             {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 14, true},
             {QStringLiteral("Comissão"), QStringLiteral("comissao"), K::Number, 10}});
        r.groupColumn = QStringLiteral("agente");
        add(r);
    }
    return all;
}

const QHash<QString, ReportDefinition> &definitions() {
    static const QHash<QString, ReportDefinition> all = build();
    return all;
}

// The console's older files, printed by their twins.
const QHash<QString, QString> &twins() {
    static const QHash<QString, QString> all{
        {QStringLiteral("caixaf"), QStringLiteral("caixafbema")},
        {QStringLiteral("passagens"), QStringLiteral("passagensf")},
        {QStringLiteral("passagensfbema"), QStringLiteral("passagensf")},
        {QStringLiteral("consumof"), QStringLiteral("consumofbema")},
        {QStringLiteral("creditof"), QStringLiteral("creditofbema")},
        {QStringLiteral("debitof"), QStringLiteral("debitofbema")},
    };
    return all;
}
}  // namespace

namespace reportdefinitions {
QString bareName(const QString &file) {
    QString name = file;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0) name = name.mid(slash + 1);
    if (name.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive)) name.chop(4);
    return name;
}

const ReportDefinition *find(const QString &file) {
    const QString name = bareName(file);
    const auto it = definitions().constFind(twins().value(name, name));
    return it == definitions().constEnd() ? nullptr : &it.value();
}

QStringList names() {
    QStringList all = definitions().keys();
    all.sort();
    return all;
}
}  // namespace reportdefinitions
