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

// A charge of each comanda (one caixa column), its total and the discount on it.
ReportDefinition discountReport(const QString &file, const QString &title, const QString &column,
                                const QString &what) {
    return {.file = file,
            .title = title,
            .sql = QStringLiteral("SELECT comanda, %1 FROM caixa ORDER BY comanda, codigo").arg(column),
            .parameters = {{QStringLiteral("desc"), QMetaType::Double}},
            .layout = L::Columns,
            .columns = {{QStringLiteral("Comanda"), QStringLiteral("comanda"), K::Number, 10},
                        {what.at(0).toUpper() + what.mid(1), column, K::Amount, 14, true}},
            .width = kReceipt,
            .summary = discountSummary(column, what)};
}

QStringList period(const QVariantMap &params) {
    return {QStringLiteral("Período: %1 a %2")
                .arg(Format::shortDate(params.value(QStringLiteral("de")).toDate()),
                     Format::shortDate(params.value(QStringLiteral("ate")).toDate()))};
}

// The agent ledgers: one line per row, grouped by agent.
ReportDefinition ledger(const QString &file, const QString &table, const QString &title) {
    return {.file = file,
            .title = title,
            .sql = QStringLiteral("SELECT COALESCE(agente, '') AS agente, comanda, nome, valor, "
                                  "comissao FROM %1 ORDER BY agente, codigo")
                       .arg(table),
            .layout = L::Columns,
            .columns = {{QStringLiteral("Comanda"), QStringLiteral("comanda"), K::Number, 7},
                        {QStringLiteral("Nome"), QStringLiteral("nome"), K::Text, 20},
                        {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 11, true},
                        {QStringLiteral("Comis."), QStringLiteral("comissao"), K::Number, 7}},
            .width = kReceipt,
            .groupColumn = QStringLiteral("agente")};
}

// Every settled comanda: the charges and the payment kinds summed, then the number of comandas.
QStringList cashSummary(const ReportSums &sums, const QVariantMap &) {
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
}

// The consumption total, the passengers typed and the average per passenger.
QStringList consumptionSummary(const ReportSums &sums, const QVariantMap &params) {
    const Money total = sums.amounts.value(QStringLiteral("valor"));
    const double persons = params.value(QStringLiteral("desc")).toDouble();
    const QString average =
        persons > 0 ? money(total.times(1.0 / persons, Rounding::HalfAwayFromZero)) : QStringLiteral("-");
    return QStringList{reportLine(QStringLiteral("Total consumo"), money(total), kReceipt),
                       reportLine(QStringLiteral("Passageiros"), Format::plainNumber(persons), kReceipt),
                       reportLine(QStringLiteral("Média por passageiro"), average, kReceipt)};
}

// A column only summed, not shown.
ReportColumn summed(const char *column) {
    return ReportColumn{QString(), QString::fromLatin1(column), K::Amount, 0, true};
}

// Passengers of a ticket of every kind; an empty column counts 0.
const QString kPersons = QStringLiteral(
    "COALESCE(passageiros, 0) + COALESCE(meia, 0) + COALESCE(\"crianças\", 0) + COALESCE(cortesia, 0)");

// Every report, one entry each.
QList<ReportDefinition> table() {
    // The product's group as the register holds it (the first product of that exact name).
    const QString groupOf = QStringLiteral(
        "COALESCE(NULLIF((SELECT p.grupo FROM produtos p WHERE p.produto COLLATE BINARY = c.produto "
        "ORDER BY p.codigo LIMIT 1), ''), 'SEM GRUPO')");
    const QList<ReportParameter> dateRange{{QStringLiteral("de"), QMetaType::QDate},
                                           {QStringLiteral("ate"), QMetaType::QDate}};
    const QList<ReportParameter> desc{{QStringLiteral("desc"), QMetaType::Double}};

    return {
        {.file = QStringLiteral("venda grupo"),
         .title = QStringLiteral("VENDAS POR GRUPO"),
         .sql =
             QStringLiteral("SELECT grupo, produto, quantidade, valor FROM (SELECT %1 AS grupo, c.produto, "
                            "c.quantidade, c.valor, c.codigo FROM consumo c) "
                            "WHERE grupo = COALESCE(:grupo, grupo) ORDER BY grupo, produto, codigo")
                 .arg(groupOf),
         .parameters = {{QStringLiteral("grupo"), QMetaType::QString, true}},
         .layout = L::Columns,
         .columns = {{QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 50},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 12, true},
                     {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 14, true}},
         .groupColumn = QStringLiteral("grupo"),
         .merge = true,
         .header =
             [](const QVariantMap &params) {
                 const QVariant g = params.value(QStringLiteral("grupo"));
                 return QStringList{g.isValid() ? QStringLiteral("Grupo: ") + g.toString()
                                                : QStringLiteral("Todos os grupos")};
             }},
        {.file = QStringLiteral("venda produto"),
         .title = QStringLiteral("VENDAS POR PRODUTO"),
         .sql = QStringLiteral("SELECT ticketconsumo, vendedor, quantidade, valor, local, bac4 FROM consumo "
                               "WHERE produto COLLATE BINARY = :produto ORDER BY codigo"),
         .parameters = {{QStringLiteral("produto"), QMetaType::QString}},
         .layout = L::Columns,
         .columns = {{QStringLiteral("Comanda"), QStringLiteral("ticketconsumo"), K::Text, 10},
                     {QStringLiteral("Hora"), QStringLiteral("vendedor"), K::Text, 10},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 10, true},
                     {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 14, true},
                     {QStringLiteral("Local"), QStringLiteral("local"), K::Text, 15},
                     {QStringLiteral("Vendedor"), QStringLiteral("bac4"), K::Text, 25}},
         .header =
             [](const QVariantMap &params) {
                 return QStringList{QStringLiteral("Produto: ") +
                                    params.value(QStringLiteral("produto")).toString()};
             }},
        {.file = QStringLiteral("caixafbema"),
         .title = QStringLiteral("CAIXA"),
         .sql = QStringLiteral(
             "SELECT comanda, passagem, consumo, taxaserv, courver, bak1, bak2, total, dinheiro, "
             "cartao, cedito, pix, vale FROM caixa ORDER BY comanda, codigo"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Comanda"), QStringLiteral("comanda"), K::Number, 8},
                     {QStringLiteral("Passagem"), QStringLiteral("passagem"), K::Amount, 12, true},
                     {QStringLiteral("Consumo"), QStringLiteral("consumo"), K::Amount, 12, true},
                     {QStringLiteral("Total"), QStringLiteral("total"), K::Amount, 13, true},
                     summed("taxaserv"),
                     summed("courver"),
                     summed("bak1"),
                     summed("bak2"),
                     summed("dinheiro"),
                     summed("cartao"),
                     summed("cedito"),
                     summed("pix"),
                     summed("vale")},
         .width = kReceipt,
         .summary = cashSummary},
        {.file = QStringLiteral("passagensf"),
         .title = QStringLiteral("PASSAGENS"),
         .sql = QStringLiteral(
             "SELECT comanda, nome, passageiros, meia, \"crianças\" AS free, cortesia, "
             "\"Preço\" AS preco, pago, CASE WHEN cartao <> 0 THEN 'S' ELSE 'N' END AS fechada "
             "FROM passagens ORDER BY comanda, codigo"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Com."), QStringLiteral("comanda"), K::Number, 5},
                     {QStringLiteral("Nome"), QStringLiteral("nome"), K::Text, 10},
                     {QStringLiteral("Int"), QStringLiteral("passageiros"), K::Number, 3, true},
                     {QStringLiteral("Mei"), QStringLiteral("meia"), K::Number, 3, true},
                     {QStringLiteral("Fre"), QStringLiteral("free"), K::Number, 3, true},
                     {QStringLiteral("Cor"), QStringLiteral("cortesia"), K::Number, 3, true},
                     {QStringLiteral("Preço"), QStringLiteral("preco"), K::Amount, 9, true},
                     {QStringLiteral("Pag"), QStringLiteral("pago"), K::Text, 3},
                     {QStringLiteral("F"), QStringLiteral("fechada"), K::Text, 1}},
         .width = kReceipt,
         .countLabel = QStringLiteral("tickets")},
        {.file = QStringLiteral("rela-pass-simples"),
         .title = QStringLiteral("PASSAGEIROS POR AGENTE"),
         .sql = QStringLiteral("SELECT COALESCE(agente, '') AS agente, 1 AS tickets, passageiros, meia, "
                               "\"crianças\" AS free, cortesia FROM passagens ORDER BY agente, codigo"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Agente"), QStringLiteral("agente"), K::Text, 17},
                     {QStringLiteral("Tickets"), QStringLiteral("tickets"), K::Number, 7, true},
                     {QStringLiteral("Int"), QStringLiteral("passageiros"), K::Number, 4, true},
                     {QStringLiteral("Meia"), QStringLiteral("meia"), K::Number, 4, true},
                     {QStringLiteral("Free"), QStringLiteral("free"), K::Number, 4, true},
                     {QStringLiteral("Cort"), QStringLiteral("cortesia"), K::Number, 4, true}},
         .width = kReceipt,
         .merge = true},
        {.file = QStringLiteral("consumofbema"),
         .title = QStringLiteral("CONSUMO"),
         .sql = QStringLiteral("SELECT produto, quantidade, valor FROM consumo ORDER BY produto, codigo"),
         .parameters = desc,
         .layout = L::Columns,
         .columns = {{QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 28},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 7, true},
                     {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 11, true}},
         .width = kReceipt,
         .merge = true,
         .summary = consumptionSummary},
        discountReport(QStringLiteral("couveur"), QStringLiteral("COUVERT"), QStringLiteral("courver"),
                       QStringLiteral("couvert")),
        discountReport(QStringLiteral("dezpor"), QStringLiteral("TAXA DE SERVIÇO"),
                       QStringLiteral("taxaserv"), QStringLiteral("serviço")),
        {.file = QStringLiteral("estoquebaixo"),
         .title = QStringLiteral("ESTOQUE BAIXO"),
         .sql = QStringLiteral(
             "SELECT artigo, UINIDADE, COALESCE(quantidade, 0) AS quantidade, "
             "COALESCE(minimo, 0) AS minimo, COALESCE(minimo, 0) - COALESCE(quantidade, 0) AS falta "
             "FROM estoque WHERE COALESCE(quantidade, 0) <= COALESCE(minimo, 0) "
             "ORDER BY artigo, codigodoproduto"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Artigo"), QStringLiteral("artigo"), K::Text, 40},
                     {QStringLiteral("Unidade"), QStringLiteral("UINIDADE"), K::Text, 10},
                     {QStringLiteral("Estoque"), QStringLiteral("quantidade"), K::Number, 12},
                     {QStringLiteral("Mínimo"), QStringLiteral("minimo"), K::Number, 12},
                     {QStringLiteral("Falta"), QStringLiteral("falta"), K::Number, 12}},
         .countLabel = QStringLiteral("itens")},
        {.file = QStringLiteral("estoque"),
         .title = QStringLiteral("ESTOQUE ATUAL"),
         .sql = QStringLiteral("SELECT COALESCE(SETOR, '') AS setor, artigo, UINIDADE, quantidade, minimo "
                               "FROM estoque ORDER BY setor, artigo, codigodoproduto"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Artigo"), QStringLiteral("artigo"), K::Text, 45},
                     {QStringLiteral("Unidade"), QStringLiteral("UINIDADE"), K::Text, 10},
                     {QStringLiteral("Estoque"), QStringLiteral("quantidade"), K::Number, 14},
                     {QStringLiteral("Mínimo"), QStringLiteral("minimo"), K::Number, 14}},
         .groupColumn = QStringLiteral("setor"),
         .countLabel = QStringLiteral("itens")},
        {.file = QStringLiteral("lancamentos por data"),
         .title = QStringLiteral("ENTRADAS DE MERCADORIA"),
         .sql = QStringLiteral("SELECT data, artigo, quantidade, valor, bak, admin FROM entradas "
                               "WHERE data >= :de AND data <= :ate ORDER BY data, codigo"),
         .parameters = dateRange,
         .layout = L::Columns,
         .columns = {{QStringLiteral("Artigo"), QStringLiteral("artigo"), K::Text, 30},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 10},
                     {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 14, true},
                     {QStringLiteral("Origem"), QStringLiteral("bak"), K::Text, 18},
                     {QStringLiteral("Operador"), QStringLiteral("admin"), K::Text, 14}},
         .groupColumn = QStringLiteral("data"),
         .groupKind = K::Date,
         .header = period},
        {.file = QStringLiteral("saidas por data"),
         .title = QStringLiteral("SAÍDAS DE MERCADORIA"),
         .sql = QStringLiteral("SELECT data, artigo, quantidade, bak, admin FROM saida "
                               "WHERE data >= :de AND data <= :ate ORDER BY data, codigo"),
         .parameters = dateRange,
         .layout = L::Columns,
         .columns = {{QStringLiteral("Artigo"), QStringLiteral("artigo"), K::Text, 35},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 10},
                     {QStringLiteral("Destino"), QStringLiteral("bak"), K::Text, 25},
                     {QStringLiteral("Operador"), QStringLiteral("admin"), K::Text, 17}},
         .groupColumn = QStringLiteral("data"),
         .groupKind = K::Date,
         .countLabel = QStringLiteral("saídas"),
         .header = period},
        {.file = QStringLiteral("almocoentrega"),
         .title = QStringLiteral("ALMOÇO - ENTREGA"),
         .sql = QStringLiteral(
             "SELECT 'Comanda ' || COALESCE(c.ticketconsumo, '') || ' - ' || "
             "COALESCE((SELECT p.nome FROM passagens p WHERE CAST(p.comanda AS TEXT) = c.ticketconsumo "
             "ORDER BY p.codigo LIMIT 1), '') || ' - ' || COALESCE(c.local, '') AS comanda, "
             "c.produto, c.sabor, c.obs, c.quantidade FROM consumo c WHERE c.alm = 1 "
             "ORDER BY CAST(c.ticketconsumo AS INTEGER), c.ticketconsumo, c.codigo"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 32},
                     {QStringLiteral("Opção"), QStringLiteral("sabor"), K::Text, 20},
                     {QStringLiteral("Observação"), QStringLiteral("obs"), K::Text, 25},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 10, true}},
         .groupColumn = QStringLiteral("comanda")},
        {.file = QStringLiteral("almococozinha"),
         .title = QStringLiteral("ALMOÇO - COZINHA"),
         .sql =
             QStringLiteral("SELECT produto, COALESCE(sabor, '') AS sabor, quantidade FROM consumo "
                            "WHERE alm = 1 AND bac3 COLLATE BINARY IN ('PORÇOES', 'ALMOÇO', 'RESTAURANTE') "
                            "ORDER BY produto, sabor, codigo"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 28},
                     {QStringLiteral("Opção"), QStringLiteral("sabor"), K::Text, 12},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 6, true}},
         .width = kReceipt,
         .merge = true},
        ledger(QStringLiteral("debitofbema"), QStringLiteral("debito"), QStringLiteral("TICKETS A RECEBER")),
        ledger(QStringLiteral("creditofbema"), QStringLiteral("credito"), QStringLiteral("TICKETS A PAGAR")),
        {.file = QStringLiteral("comandas"),
         .title = QStringLiteral("COMANDAS"),
         .sql = QStringLiteral("SELECT comanda, nome, agente, %1 AS pessoas, "
                               "CASE WHEN cartao <> 0 THEN 'Fech.' ELSE 'Aberta' END AS situacao "
                               "FROM passagens ORDER BY comanda, codigo")
                    .arg(kPersons),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Comanda"), QStringLiteral("comanda"), K::Number, 7},
                     {QStringLiteral("Nome"), QStringLiteral("nome"), K::Text, 15},
                     {QStringLiteral("Agente"), QStringLiteral("agente"), K::Text, 12},
                     {QStringLiteral("Pes"), QStringLiteral("pessoas"), K::Number, 4, true},
                     {QStringLiteral("Sit."), QStringLiteral("situacao"), K::Text, 6}},
         .width = kReceipt,
         .countLabel = QStringLiteral("comandas")},
        {.file = QStringLiteral("produto"),
         .title = QStringLiteral("CARDÁPIO"),
         .sql = QStringLiteral(
             "SELECT COALESCE(NULLIF(grupo, ''), 'SEM GRUPO') AS grupo, bac1, produto, "
             "\"valor venda\" AS preco, CASE WHEN disponivel <> 0 THEN 'Sim' ELSE 'Não' END AS disp "
             "FROM produtos ORDER BY grupo, produto, codigo"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Número"), QStringLiteral("bac1"), K::Number, 8},
                     {QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 50},
                     {QStringLiteral("Preço"), QStringLiteral("preco"), K::Amount, 14},
                     {QStringLiteral("Disponível"), QStringLiteral("disp"), K::Text, 10}},
         .groupColumn = QStringLiteral("grupo"),
         .countLabel = QStringLiteral("produtos")},
        {.file = QStringLiteral("receitas"),
         .title = QStringLiteral("RECEITAS"),
         .sql = QStringLiteral("SELECT COALESCE(r.produto, '') AS produto, r.artigo, r.quantidade, "
                               "(SELECT e.UINIDADE FROM estoque e WHERE e.artigo COLLATE BINARY = r.artigo "
                               "ORDER BY e.codigodoproduto LIMIT 1) AS unidade "
                               "FROM receita r ORDER BY produto, r.codigodarecita"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Artigo"), QStringLiteral("artigo"), K::Text, 28},
                     {QStringLiteral("Quant."), QStringLiteral("quantidade"), K::Text, 10},
                     {QStringLiteral("Unidade"), QStringLiteral("unidade"), K::Text, 8}},
         .width = kReceipt,
         .groupColumn = QStringLiteral("produto")},
        {.file = QStringLiteral("consumo"),
         .title = QStringLiteral("CONSUMO POR COMANDA"),
         .sql = QStringLiteral(
             "SELECT 'Comanda ' || COALESCE(ticketconsumo, '') AS comanda, produto, quantidade, "
             "valor, vendedor, local, bac4 FROM consumo "
             "ORDER BY CAST(ticketconsumo AS INTEGER), ticketconsumo, codigo"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Produto"), QStringLiteral("produto"), K::Text, 32},
                     {QStringLiteral("Qtd"), QStringLiteral("quantidade"), K::Number, 8, true},
                     {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 14, true},
                     {QStringLiteral("Hora"), QStringLiteral("vendedor"), K::Text, 8},
                     {QStringLiteral("Local"), QStringLiteral("local"), K::Text, 10},
                     {QStringLiteral("Vendedor"), QStringLiteral("bac4"), K::Text, 14}},
         .groupColumn = QStringLiteral("comanda")},
        {.file = QStringLiteral("comissao"),
         .title = QStringLiteral("COMISSÕES"),
         .sql = QStringLiteral(
             "SELECT agente, tipo, comanda, nome, valor, comissao FROM ("
             "SELECT COALESCE(agente, '') AS agente, 'Crédito' AS tipo, 1 AS ordem, codigo, comanda, "
             "nome, valor, comissao FROM credito UNION ALL "
             "SELECT COALESCE(agente, '') AS agente, 'Débito' AS tipo, 2 AS ordem, codigo, comanda, "
             "nome, valor, comissao FROM debito) ORDER BY agente, ordem, codigo"),
         .layout = L::Columns,
         .columns = {{QStringLiteral("Tipo"), QStringLiteral("tipo"), K::Text, 8},
                     {QStringLiteral("Comanda"), QStringLiteral("comanda"), K::Number, 8},
                     {QStringLiteral("Nome"), QStringLiteral("nome"), K::Text, 35},
                     {QStringLiteral("Valor"), QStringLiteral("valor"), K::Amount, 14, true},
                     {QStringLiteral("Comissão"), QStringLiteral("comissao"), K::Number, 10}},
         .groupColumn = QStringLiteral("agente")},
    };
}

QHash<QString, ReportDefinition> build() {
    QHash<QString, ReportDefinition> all;
    for (const ReportDefinition &r : table()) all.insert(r.file, r);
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
