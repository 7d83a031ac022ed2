/*
 * Renders the report definitions against a live database and compares their text lines exactly,
 * column spacing included. The fixture's helpers insert rows into produtos, consumo and passagens,
 * filling the columns they don't vary with fixed values. render looks a definition up, runs
 * renderReport with the given parameters and returns the document's lines. When no definition is
 * found or rendering fails, it records a test failure and returns an empty list. Each test seeds
 * only the rows the report under test reads.
 */
#include <gtest/gtest.h>

#include "reportengine/reports.h"
#include "reports/reportdefinitions.h"
#include "support/live_db.h"
#include "support/recording_viewer.h"

namespace {
class ReportDefinitionsTest : public LiveDbTest {
  protected:
    void exec(const QString &sql, const QVariantList &values = {}) {
        ASSERT_TRUE(db().exec(sql, values)) << sql.toStdString();
    }
    // Every product gets bac1 7 and disponivel 1; only name, group and sale price vary.
    void product(const QString &name, const QString &group, double price = 10) {
        exec(
            "INSERT INTO produtos (produto, grupo, \"valor venda\", bac1, disponivel) VALUES (?, ?, ?, 7, 1)",
            {name, group, price});
    }
    // The reports show the fixed vendedor value under Hora and bac4 under Vendedor, as the
    // single-product test expects. alm, bac3 and sabor carry the lunch flag, the sector and the
    // option that the kitchen report filters and shows.
    void line(const QString &comanda, const QString &name, double qty, double value, int alm = 0,
              const QString &sector = {}, const QString &option = {}) {
        exec(
            "INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, vendedor, local, bac3, bac4, "
            "alm, "
            "sabor) VALUES (?, ?, ?, ?, '12:00:00', 'PROA', ?, 'ANA', ?, ?)",
            {comanda, name, qty, value, sector, alm, option});
    }
    // Passing QVariant() leaves a passenger column NULL; every ticket costs 100, and cartao holds
    // 1 only for closed ones.
    void ticket(int comanda, const QString &name, const QString &agent, QVariant full, QVariant half,
                QVariant free, QVariant courtesy, bool closed = false) {
        exec(
            "INSERT INTO passagens (comanda, nome, agente, passageiros, meia, \"crianças\", cortesia, "
            "\"Preço\", "
            "pago, cartao) VALUES (?, ?, ?, ?, ?, ?, ?, 100, 'DIN', ?)",
            {comanda, name, agent, full, half, free, courtesy, closed ? 1 : 0});
    }
    // A missing definition or a failed render yields an empty list, so the comparisons that follow
    // fail rather than see stale lines.
    QStringList render(const QString &file, const QVariantMap &params = {}) {
        const ReportDefinition *r = reportdefinitions::find(file);
        EXPECT_NE(r, nullptr) << file.toStdString();
        if (!r) return {};
        QString error;
        const std::optional<ReportDocument> doc = renderReport(db(), *r, params, &error);
        EXPECT_TRUE(doc) << error.toStdString();
        return doc ? doc->lines : QStringList();
    }
};
}  // namespace

// Lookup drops the directory, with either kind of slash, and the .rpt extension, so the paths the
// menu passes find their definitions. Older file names resolve to the definitions listed as their
// twins, and an unknown name yields nullptr.
TEST_F(ReportDefinitionsTest, FilesAreFoundByTheNamesTheSystemGivesThemAndOlderFilesRunTheirTwins) {
    EXPECT_EQ(reportdefinitions::find("c:/zod 2.0/venda grupo.rpt")->file, "venda grupo");
    EXPECT_EQ(reportdefinitions::find("c:\\zod 2.0\\saidas por data.rpt")->file, "saidas por data");
    for (const auto &[older, twin] : {std::pair{"caixaf.rpt", "caixafbema"},
                                      {"passagens.rpt", "passagensf"},
                                      {"passagensfbema.rpt", "passagensf"},
                                      {"consumof.rpt", "consumofbema"},
                                      {"creditof.rpt", "creditofbema"},
                                      {"debitof.rpt", "debitofbema"}})
        EXPECT_EQ(reportdefinitions::find(older)->file, twin) << older;
    EXPECT_EQ(reportdefinitions::find("nada.rpt"), nullptr);
}

TEST_F(ReportDefinitionsTest, SalesByGroupSumProductsWithinGroupsAsMoneyAndKeepUnknownProductsApart) {
    product("CERVEJA", "BEBIDA");
    product("D'ÁGUA", "BEBIDA");
    product("PEIXE", "ALMOÇO");
    // Line values are summed as stored, not multiplied by quantity: CERVEJA's 0.1 and 0.2 print as
    // 0,30, and the grand total is 45,50 + 3,30 + 1,00 = 49,80.
    line("1", "CERVEJA", 2, 0.1);
    line("2", "CERVEJA", 1, 0.2);
    line("2", "D'ÁGUA", 1, 3);
    line("3", "PEIXE", 1, 45.5);
    // SUMIDO has no produtos row, so it lands under SEM GRUPO, after the named groups, which come
    // in alphabetical order.
    line("3", "SUMIDO", 1, 1);
    const QStringList all = render("venda grupo");
    EXPECT_EQ(all, QStringList({
                       QString(37, ' ') + "VENDAS POR GRUPO",
                       "Todos os grupos",
                       "",
                       "Produto                                                     Qtd          Valor",
                       QString(90, '-'),
                       "ALMOÇO",
                       "PEIXE                                                         1          45,50",
                       "Total ALMOÇO                                                  1          45,50",
                       "",
                       "BEBIDA",
                       "CERVEJA                                                       3           0,30",
                       "D'ÁGUA                                                        1           3,00",
                       "Total BEBIDA                                                  4           3,30",
                       "",
                       "SEM GRUPO",
                       "SUMIDO                                                        1           1,00",
                       "Total SEM GRUPO                                               1           1,00",
                       "",
                       "TOTAL                                                         6          49,80",
                   }));
    const QStringList one = render("venda grupo", {{"grupo", "BEBIDA"}});
    EXPECT_EQ(one[1], "Grupo: BEBIDA");
    EXPECT_EQ(one.last(), "TOTAL                                                         4           3,30");
}

TEST_F(ReportDefinitionsTest, SalesOfOneProductMatchItsNameExactly) {
    line("1", "D'ÁGUA", 2, 6);
    // The lowercase twin is left out, so the product filter compares case by case; the apostrophe
    // also tests how the parameter is quoted.
    line("4", "d'água", 1, 3);
    const QStringList lines = render("venda produto", {{"produto", "D'ÁGUA"}});
    EXPECT_EQ(
        lines.mid(1),
        QStringList({"Produto: D'ÁGUA", "",
                     "Comanda    Hora              Qtd          Valor Local           Vendedor",
                     QString(90, '-'), "1          12:00:00            2           6,00 PROA            ANA",
                     QString(90, '-'), "TOTAL                          2           6,00"}));
}

TEST_F(ReportDefinitionsTest, TheCashReportListsComandasAndSumsEveryChargeAndPaymentKind) {
    exec(
        "INSERT INTO caixa (comanda, passagem, consumo, taxaserv, courver, bak1, bak2, total, dinheiro, "
        "cartao, "
        "cedito, pix, vale) VALUES (7, 100, 50.1, 5.01, 10, 2, 0, 167.11, 100, 67.11, 0, 0, 0), "
        "(3, 0, 20, 2, 0, 0, 5, 17, 0, 0, 10, 7, 0)");
    // The cash report is laid out for 48 columns, and its comandas come in ascending order, 3
    // before 7, whatever the insertion order.
    const QStringList lines = render("caixafbema");
    for (const QString &l : lines) EXPECT_LE(l.size(), 48) << l.toStdString();
    EXPECT_EQ(lines.mid(2, 5),
              QStringList({" Comanda     Passagem      Consumo         Total", QString(48, '-'),
                           "       3         0,00        20,00         17,00",
                           "       7       100,00        50,10        167,11", QString(48, '-')}));
    // The sums span both rows: taxaserv 5,01 + 2 gives 7,01, and the comanda count is 2.
    EXPECT_TRUE(lines.contains("Taxa de serviço                             7,01"));
    EXPECT_TRUE(lines.contains("Crédito de agente                           5,00"));
    EXPECT_TRUE(lines.contains("PIX                                         7,00"));
    EXPECT_TRUE(lines.contains("Comandas                                       2"));
}

TEST_F(ReportDefinitionsTest, ConsumptionAveragesOverThePassengerCountAndShowsADashForNone) {
    line("1", "CERVEJA", 2, 10);
    line("2", "CERVEJA", 1, 5);
    line("2", "PEIXE", 1, 30);
    // desc carries the passenger count: 45,00 over 4 passengers gives 11,25 per passenger.
    QStringList lines = render("consumofbema", {{"desc", 4}});
    EXPECT_EQ(lines.mid(4), QStringList({"CERVEJA                            3       15,00",
                                         "PEIXE                              1       30,00", QString(48, '-'),
                                         "TOTAL                              4       45,00", "",
                                         "Total consumo                              45,00",
                                         "Passageiros                                    4",
                                         "Média por passageiro                       11,25"}));
    // With zero passengers the average prints as a dash instead of being divided by zero.
    lines = render("consumofbema", {{"desc", 0}});
    EXPECT_EQ(lines.last(), "Média por passageiro                           -");
}

TEST_F(ReportDefinitionsTest, CoverChargeTakesTheDiscountPercentage) {
    exec("INSERT INTO caixa (comanda, courver) VALUES (1, 30), (2, 20)");
    // Here desc is a percentage: 10 % of the 50,00 couvert is 5,00, which leaves 45,00.
    const QStringList lines = render("couveur", {{"desc", 10}});
    EXPECT_EQ(lines.mid(lines.size() - 4), QStringList({"Total couvert                              50,00",
                                                        "Desconto %                                    10",
                                                        "Desconto                                    5,00",
                                                        "Líquido                                    45,00"}));
}

TEST_F(ReportDefinitionsTest, GoodsOutByDateIncludeBothEndsOfTheRange) {
    for (const char *day : {"2024-03-04", "2024-03-05", "2024-03-31", "2024-04-01"})
        exec(
            "INSERT INTO saida (artigo, quantidade, data, admin, bak) VALUES ('ARROZ', 2, ?, 'ANA', "
            "'COZINHA')",
            {QString::fromLatin1(day)});
    // Rows dated 4 March and 1 April fall outside the range, while both 5 and 31 March stay in.
    // Each kept day gets its own heading and a count of outflows.
    const QStringList lines =
        render("saidas por data", {{"de", QDate(2024, 3, 5)}, {"ate", QDate(2024, 3, 31)}});
    EXPECT_EQ(
        lines.mid(1),
        QStringList({"Período: 05/03/2024 a 31/03/2024", "",
                     "Artigo                                     Qtd Destino                   Operador",
                     QString(90, '-'), "05/03/2024",
                     "ARROZ                                        2 COZINHA                   ANA",
                     "Total 05/03/2024 (1 saídas)", "", "31/03/2024",
                     "ARROZ                                        2 COZINHA                   ANA",
                     "Total 31/03/2024 (1 saídas)", "", "TOTAL (2 saídas)"}));
}

TEST_F(ReportDefinitionsTest, KitchenLunchTakesOnlyLunchLinesOfTheThreeKitchenWords) {
    // Only lines with alm 1 and sector ALMOÇO, RESTAURANTE or PORÇOES count. PEIXE sums 2 + 1 = 3
    // from the first two sectors, and the BAR line and the alm 0 line drop out. ISCA, which has no
    // option, shows an empty option column.
    line("1", "PEIXE", 2, 0, 1, "ALMOÇO", "GRELHADO");
    line("2", "PEIXE", 1, 0, 1, "RESTAURANTE", "GRELHADO");
    line("2", "PEIXE", 1, 0, 1, "BAR", "GRELHADO");
    line("3", "PEIXE", 1, 0, 0, "ALMOÇO", "GRELHADO");
    line("3", "ISCA", 1, 0, 1, "PORÇOES");
    const QStringList lines = render("almococozinha");
    EXPECT_EQ(lines.mid(4), QStringList({"ISCA                                           1",
                                         "PEIXE                        GRELHADO          3", QString(48, '-'),
                                         "TOTAL                                          4"}));
}

TEST_F(ReportDefinitionsTest, TicketsCountEmptyPassengerColumnsAsNone) {
    // NULL passenger columns add as zero: MARIA counts 2 + 1 = 3 and JOÃO 1 + 1 = 2. The closed
    // flag chooses between Fech. and Aberta.
    ticket(5, "MARIA", "AGENCIA", 2, QVariant(), 1, QVariant(), true);
    ticket(6, "JOÃO", "AGENCIA", 1, 1, QVariant(), QVariant());
    const QStringList lines = render("comandas");
    EXPECT_EQ(lines.mid(4), QStringList({"      5 MARIA           AGENCIA         3 Fech.",
                                         "      6 JOÃO            AGENCIA         2 Aberta", QString(48, '-'),
                                         "TOTAL (2 comandas)                      5"}));
    const QStringList agents = render("rela-pass-simples");
    // The agent line shows two comandas, then the four passenger columns summed over both tickets:
    // 3, 1, 1 and 0.
    EXPECT_EQ(agents.mid(4, 1), QStringList({"AGENCIA                 2    3    1    1    0"}));
}

TEST_F(ReportDefinitionsTest, ATotalsLabelLongerThanItsRoomIsNeverCut) {
    // "TOTAL (5 tickets)" is longer than the two columns before the sums: it stands above them.
    for (int c = 1; c <= 5; ++c) ticket(c, "ANA", "AGENCIA", 1, 0, 0, 0);
    // Five tickets at 100 each total 500,00. The label is wider than the columns before the sums,
    // so it takes a line of its own and the sums follow on the next line.
    const QStringList lines = render("passagensf");
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.mid(lines.size() - 2),
              QStringList({"TOTAL (5 tickets)", "                   5   0   0   0    500,00"}));
}

// Every definition runs on a day with a row in each table, and no line passes its width.
TEST_F(ReportDefinitionsTest, EveryDefinitionRendersWithinItsWidth) {
    product("PEIXE", "ALMOÇO");
    exec("INSERT INTO grupo (grupo) VALUES ('ALMOÇO')");
    line("1", "PEIXE", 1, 45, 1, "ALMOÇO");
    ticket(1, "O'HARA", "AGENCIA", 1, 0, 0, 0);
    exec("INSERT INTO caixa (comanda, total) VALUES (1, 45)");
    exec(
        "INSERT INTO estoque (artigo, UINIDADE, quantidade, minimo, SETOR) VALUES ('ARROZ', 'KILO', 1, 5, "
        "'COZ')");
    exec("INSERT INTO entradas (artigo, quantidade, data, valor) VALUES ('ARROZ', 1, '2024-03-05', 10)");
    exec("INSERT INTO receita (produto, artigo, quantidade) VALUES ('PEIXE', 'ARROZ', '0.2')");
    exec(
        "INSERT INTO credito (agente, comanda, nome, valor, comissao) VALUES ('AGENCIA', 1, 'O''HARA', 10, "
        "5)");
    exec(
        "INSERT INTO debito (agente, comanda, nome, valor, comissao) VALUES ('AGENCIA', 1, 'O''HARA', 10, "
        "5)");
    // One map serves every definition. The de/ate range spans March, so the entrada dated
    // 2024-03-05 falls inside it, and desc 1 keeps the per-passenger average from being a division
    // by zero.
    const QVariantMap params{
        {"produto", "PEIXE"}, {"desc", 1}, {"de", QDate(2024, 3, 1)}, {"ate", QDate(2024, 3, 31)}};
    for (const QString &name : reportdefinitions::names()) {
        const ReportDefinition *r = reportdefinitions::find(name);
        const QStringList lines = render(name, params);
        // Each render must give more than four lines, and every line is checked against that
        // definition's own width, such as the 48 or 90 columns seen above.
        EXPECT_GT(lines.size(), 4) << name.toStdString();
        for (const QString &l : lines)
            EXPECT_LE(l.size(), r->width) << name.toStdString() << ": " << l.toStdString();
    }
}

TEST_F(ReportDefinitionsTest, LedgersGroupByAgentAndStockBySector) {
    exec(
        "INSERT INTO debito (agente, comanda, nome, valor, comissao) VALUES ('ZECA', 3, 'O''HARA', 10.1, 5), "
        "('ANA', 1, 'MARIA', 20, 10), ('ZECA', 4, 'JOÃO', 5, 5)");
    // Debits group by agent in alphabetical order, ANA before ZECA, each with its subtotal: 10,10
    // + 5,00 = 15,10 for ZECA, and 20,00 + 15,10 = 35,10 overall.
    EXPECT_EQ(render("debitofbema").mid(4),
              QStringList({"ANA", "      1 MARIA                      20,00      10",
                           "Total ANA                          20,00", "", "ZECA",
                           "      3 O'HARA                     10,10       5",
                           "      4 JOÃO                        5,00       5",
                           "Total ZECA                         15,10", "",
                           "TOTAL                              35,10"}));
    exec(
        "INSERT INTO estoque (artigo, UINIDADE, quantidade, minimo, SETOR) VALUES ('ARROZ', 'KILO', 2, 5, "
        "'COZ'), "
        "('CERVEJA', 'UNIDADE', 48, 24, 'BAR'), ('FEIJAO', 'KILO', 5, 5, 'COZ')");
    // Stock groups by sector, BAR before COZ, counting items per sector and overall.
    const QStringList stock = render("estoque");
    EXPECT_EQ(
        stock.mid(4, 5),
        QStringList({"BAR",
                     "CERVEJA                                       UNIDADE                48             24",
                     "Total BAR (1 itens)", "", "COZ"}));
    EXPECT_EQ(stock.last(), "TOTAL (3 itens)");
    // The low-stock report keeps items at or below their minimum and shows the shortfall: ARROZ 5
    // − 2 = 3 and FEIJAO 5 − 5 = 0. CERVEJA, at 48 against a minimum of 24, is left out.
    const QStringList low = render("estoquebaixo");
    EXPECT_EQ(
        low.mid(4),
        QStringList(
            {"ARROZ                                    KILO                  2            5            3",
             "FEIJAO                                   KILO                  5            5            0",
             QString(90, '-'), "TOTAL (2 itens)"}));
}

TEST_F(ReportDefinitionsTest, AProductWithAnEmptyGroupCountsUnderSemGrupo) {
    product("BALA", "");
    line("1", "BALA", 1, 2);
    // An empty group name is treated like a missing product and lands under SEM GRUPO. value(5)
    // gives an empty string rather than going out of range if fewer lines come back.
    EXPECT_EQ(render("venda grupo").value(5), "SEM GRUPO");
}
