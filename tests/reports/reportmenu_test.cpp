/*
 * Drives ReportMenu and the console entry point against a live database with two recording
 * printers, Cozinha and Relatorios, with Cozinha current at the start. Each button maps to a
 * definition that is either shown in a recording viewer or printed. plan exposes the file and
 * parameters a button would use without running it. Parameters come from the menu inputs, the
 * console's discount settings and the passenger-count choices in the server lists mirror. Prints
 * go to the reports printer set by the console's index or name, and a dialog appears when that
 * printer is missing or fails.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "reportengine/reports.h"
#include "reports/reportdefinitions.h"
#include "reports/reportmenu.h"
#include "state/serverlists.h"
#include "support/live_db.h"
#include "support/recording_viewer.h"
#include "support/scripted_dialogs.h"

namespace {
class ReportMenuTest : public LiveDbTest {
  protected:
    // Index 1 names Relatorios, so prints leave the current Cozinha printer for it. Discounts 10
    // and 5 become the desc parameter of the couvert and dezpor buttons. Every date picker starts
    // on 5 March 2024, and pickers 1 and 3 end ranges on 31 March.
    void SetUp() override {
        LiveDbTest::SetUp();
        printers = RecordingPrinters::install({"Cozinha", "Relatorios"}, "Cozinha");
        console().setReportsPrinterIndex("1");
        printReportsOnTheReportsPrinter();
        console().setCoverDiscount("10");
        console().setServiceDiscount("5");
        inputs.selectionText = "GERAL";
        inputs.selectionIndex = 0;
        for (QDate &d : inputs.pickers) d = QDate(2024, 3, 5);
        inputs.pickers[1] = inputs.pickers[3] = QDate(2024, 3, 31);
    }
    void exec(const QString &sql, const QVariantList &values = {}) {
        ASSERT_TRUE(db().exec(sql, values)) << sql.toStdString();
    }
    void counting(int full, int half, int free, int courtesy) {
        // Copies the mirror, changes which fare kinds count as passengers and stores it back, so
        // later passengerCount calls and consumption buttons see the new choice.
        SettingsMirror m = serverLists().mirror();
        m.averageFullFare = full;
        m.averageHalfFare = half;
        m.averageFree = free;
        m.averageCourtesy = courtesy;
        serverLists().setMirror(m);
    }
    ReportRun plan(const QString &button) {
        // Only builds the run, so tests can inspect its file and parameters without printing or
        // previewing.
        return ReportMenu(db()).plan(*ReportMenu::button(button), inputs);
    }

    ReportMenuInputs inputs;
    int notices = 0;
    // Counts how often the menu fires its notice; tests reset it before runs they compare.
    ReportMenu::Notice notice = [this] { ++notices; };
};
}  // namespace

TEST_F(ReportMenuTest, EveryButtonRunsItsFileWhereItShouldWithItsNotice) {
    struct Case {
        const char *button;
        const char *file;
        int documents;  // printed
        int previews;   // shown
        int notices;
    };
    // A kitchen paper made "Cozinha" current before each run: every print goes to the reports printer
    // (index 1) all the same.
    const Case cases[] = {
        {"Command5", "venda grupo", 0, 1, 0},
        {"Command17", "venda grupo", 1, 0, 1},
        {"Command8", "caixafbema", 0, 1, 0},
        {"Command7", "passagensf", 0, 1, 0},
        {"Command18", "passagensf", 1, 0, 1},
        {"Command9", "rela-pass-simples", 0, 1, 0},
        {"Command19", "rela-pass-simples", 1, 0, 1},
        {"Command10", "consumofbema", 0, 1, 0},
        {"Command11", "couveur", 0, 1, 0},
        {"Command21", "couveur", 1, 0, 1},
        {"Command12", "dezpor", 0, 1, 0},
        {"Command22", "dezpor", 1, 0, 1},
        {"Command14", "estoquebaixo", 0, 1, 0},
        {"Command23", "estoquebaixo", 1, 0, 1},
        {"Command13", "estoque", 0, 1, 0},
        {"Command24", "estoque", 1, 0, 1},
        {"Command15", "lancamentos por data", 0, 1, 0},
        {"Command25", "lancamentos por data", 1, 0, 1},
        {"Command16", "saidas por data", 0, 1, 0},
        {"Command26", "saidas por data", 1, 0, 1},
        {"Command27", "almocoentrega", 1, 0, 1},
        {"Command28", "almococozinha", 1, 0, 1},
        {"Command29", "debitofbema", 1, 0, 1},
        {"Command30", "creditofbema", 1, 0, 1},
        {"Command31", "comandas", 1, 0, 1},
        {"Command34", "produto", 1, 0, 1},
        {"Command35", "receitas", 1, 0, 1},
        {"Command6", "caixafbema", 1, 0, 1},
        {"Command20", "consumofbema", 1, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        RecordingViewer viewer;
        // Selecting Cozinha and clearing the recording before each case checks that every print
        // moves to Relatorios on its own, and that only this run's documents are counted.
        ASSERT_TRUE(printer().selectByName("Cozinha"));
        printers->clear();
        notices = 0;
        ASSERT_TRUE(ReportMenu(db()).run(c.button, inputs, notice));
        EXPECT_EQ(printers->documents().size(), c.documents);
        ASSERT_EQ(viewer.shown.size(), c.previews);
        EXPECT_EQ(notices, c.notices);
        // A preview records the definition's short name. A print is checked by its trimmed first
        // line, which must equal the definition's title.
        if (c.previews) {
            EXPECT_EQ(viewer.shown[0].file, c.file);
        } else {
            EXPECT_EQ(printers->documents()[0].printerName, "Relatorios");
            EXPECT_EQ(printers->documents()[0].lines().value(0).trimmed(),
                      reportdefinitions::find(c.file)->title);
            EXPECT_EQ(printer().deviceName(), "Relatorios");  // left current, as every printout leaves it
        }
    }
    // The case table holds 29 entries, so this check ties the table to every button the menu has.
    EXPECT_EQ(ReportMenu::buttons().size(), 29);
}

TEST_F(ReportMenuTest, ButtonsHandTheirParameters) {
    counting(1, 0, 0, 0);
    exec("INSERT INTO passagens (passageiros) VALUES (3)");
    // With only full fares counted, the single ticket of 3 gives desc 3 to both consumption
    // buttons. The discounts arrive as doubles, and the stock button takes no parameters.
    EXPECT_EQ(plan("Command10").parameters, QVariantMap({{"desc", 3}}));
    EXPECT_EQ(plan("Command20").parameters, QVariantMap({{"desc", 3}}));
    EXPECT_EQ(plan("Command11").parameters, QVariantMap({{"desc", 10.0}}));
    EXPECT_EQ(plan("Command22").parameters, QVariantMap({{"desc", 5.0}}));
    EXPECT_EQ(plan("Command25").parameters,
              QVariantMap({{"de", QDate(2024, 3, 5)}, {"ate", QDate(2024, 3, 31)}}));
    // Command16 takes its start date from picker 2, while its end stays on 31 March.
    inputs.pickers[2] = QDate(2024, 1, 2);
    EXPECT_EQ(plan("Command16").parameters,
              QVariantMap({{"de", QDate(2024, 1, 2)}, {"ate", QDate(2024, 3, 31)}}));
    // This path uses backslashes, where the sales buttons use forward slashes; lookup accepts
    // both.
    EXPECT_EQ(plan("Command16").file, "c:\\zod 2.0\\saidas por data.rpt");
    EXPECT_EQ(plan("Command24").parameters, QVariantMap());
}

TEST_F(ReportMenuTest, TheSalesFilterFollowsTheSelectionList) {
    ReportMenu menu(db());
    // A new database comes with its product groups; a file without any offers GERAL alone.
    EXPECT_EQ(menu.selectionList(),
              QStringList({"GERAL", "ALMOÇO", "PORÇOES", "BEBIDA", "ACESSORIOS", "DOCES"}));
    // With no groups left, GERAL stands alone, and the sales preview plans venda grupo with no
    // parameters.
    exec("DELETE FROM grupo");
    EXPECT_EQ(menu.selectionList(), QStringList{"GERAL"});
    EXPECT_EQ(plan("Command5").file, "c:/zod 2.0/venda grupo.rpt");
    EXPECT_TRUE(plan("Command5").parameters.isEmpty());

    for (const char *g : {"BEBIDA", "DOCES", "ALMOÇO"}) exec("INSERT INTO grupo (grupo) VALUES (?)", {g});
    exec("INSERT INTO produtos (produto, grupo) VALUES ('CERVEJA', 'BEBIDA')");
    // Groups follow in insertion order, not alphabetically, and product names come after them.
    EXPECT_EQ(menu.selectionList(), QStringList({"GERAL", "BEBIDA", "DOCES", "ALMOÇO", "CERVEJA"}));
    struct Case {
        const char *text;
        int index;
        const char *file;
        QVariantMap parameters;
    };
    // An index inside the groups picks venda grupo with grupo, and an index past them picks venda
    // produto with produto. Index −1, for typed text, is taken as a product name here, even
    // "geral" or a name with an apostrophe.
    const Case cases[] = {
        {"ALMOÇO", 3, "c:/zod 2.0/venda grupo.rpt", {{"grupo", "ALMOÇO"}}},
        {"CERVEJA", 4, "c:/zod 2.0/venda produto.rpt", {{"produto", "CERVEJA"}}},
        {"geral", -1, "c:/zod 2.0/venda produto.rpt", {{"produto", "geral"}}},
        {"O'HARA", -1, "c:/zod 2.0/venda produto.rpt", {{"produto", "O'HARA"}}},
    };
    for (const Case &c : cases) {
        inputs.selectionText = c.text;
        inputs.selectionIndex = c.index;
        EXPECT_EQ(plan("Command17").file, c.file) << c.text;
        EXPECT_EQ(plan("Command17").parameters, c.parameters) << c.text;
    }
}

TEST_F(ReportMenuTest, PassengerCountAddsTheTickedKindsAndReadsAnEmptyColumnAsNone) {
    exec("INSERT INTO passagens (passageiros, meia, \"crianças\", cortesia) VALUES (2, 1, 3, 4)");
    struct Case {
        int full, half, free, courtesy;
        int count;
    };
    // Only the ticked columns are summed: full and free give 2 + 3 = 5, all four give 2 + 1 + 3 +
    // 4 = 10, and none gives 0.
    for (const Case &c : {Case{0, 0, 0, 0, 0}, Case{1, 0, 1, 0, 5}, Case{1, 1, 1, 1, 10}}) {
        counting(c.full, c.half, c.free, c.courtesy);
        EXPECT_EQ(passengerCount(db(), serverLists().mirror()), c.count);
    }
    // A row with NULL passageiros adds nothing, so the full-fare count stays at 2.
    exec("INSERT INTO passagens (passageiros) VALUES (NULL)");
    counting(1, 0, 0, 0);
    EXPECT_EQ(passengerCount(db(), serverLists().mirror()), 2);
}

// No reports printer (an index that names none, a named one that is gone): the operator is told and
// nothing lands on the current printer. The cash print shows its notice first, the others none.
TEST_F(ReportMenuTest, WithoutAReportsPrinterEveryPrintSaysSoAndPrintsNothing) {
    struct Case {
        const char *index;
        const char *name;
        const char *button;
        int notices;
    };
    // Index 7 is out of range, an empty index and "x" name no printer, and Sumida is not
    // installed. Only the cash print, Command6, fires its notice before failing.
    const Case cases[] = {{"7", "", "Command6", 1},       {"", "", "Command6", 1},   {"x", "", "Command6", 1},
                          {"1", "Sumida", "Command6", 1}, {"7", "", "Command20", 0}, {"", "", "Command24", 0},
                          {"1", "Sumida", "Command17", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.index + " " + c.name);
        console().setReportsPrinterIndex(c.index);
        console().setReportsPrinterName(c.name);
        ScriptedDialogs dialogs;
        dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
        notices = 0;
        EXPECT_FALSE(ReportMenu(db()).run(c.button, inputs, notice));
        dialogs.verifyDone();
        EXPECT_EQ(notices, c.notices);
        // A failed run records nothing and leaves Cozinha current.
        EXPECT_TRUE(printers->documents().isEmpty());
        EXPECT_EQ(printer().deviceName(), "Cozinha");
    }
}

TEST_F(ReportMenuTest, APrinterThatFailsShowsTheMessageAndNoNotice) {
    // A printer that fails after being chosen also brings up the dialog, and no notice is counted.
    printers->setFailure("off line");
    ScriptedDialogs dialogs;
    dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
    EXPECT_FALSE(ReportMenu(db()).run("Command24", inputs, notice));
    EXPECT_EQ(notices, 0);
}

TEST_F(ReportMenuTest, TheClosingSummaryPageGoesToTheKitchenPrinterByItsStoredName) {
    // The fixed clock supplies the closing time, printed as 09/03/2024-18:05:07.
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(18, 5, 7)));
    // The stored kitchen printer name has spaces around it and still selects Relatorios.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).deviceName, " Relatorios "}}));
    ASSERT_TRUE(ReportMenu(db()).printClosingSummary(notice));
    EXPECT_EQ(notices, 1);
    ASSERT_EQ(printers->documents().size(), 1);
    const RecordedDocument &doc = printers->documents()[0];
    EXPECT_EQ(doc.printerName, "Relatorios");
    // Each rule line is 44 equals signs followed by a space.
    const QString rule = QString(44, '=') + ' ';
    EXPECT_EQ(doc.lines(),
              QStringList({"    RELATÓRIO DE FECHAMENTO", rule, "         ", rule, "",
                           " ABERTURA   :", " Operador abertura :", "", " Fechamento :09/03/2024-18:05:07",
                           " Operador fechamento:", "", rule, "", " Entradas", ""}));
    struct Font {
        double size;
        bool bold, underline;
    };
    const QList<PrintItem> texts = doc.texts();
    // The title is 11-point bold and the rule 7-point bold. ABERTURA is 9-point bold, and Entradas
    // is 9-point bold and underlined. The operator label is 9-point plain.
    const QList<std::pair<QString, Font>> expected{{"    RELATÓRIO DE FECHAMENTO", {11, true, false}},
                                                   {rule, {7, true, false}},
                                                   {" ABERTURA   :", {9, true, false}},
                                                   {" Operador abertura :", {9, false, false}},
                                                   {" Entradas", {9, true, true}}};
    for (const auto &[text, font] : expected) {
        const auto it =
            std::find_if(texts.cbegin(), texts.cend(), [&](const PrintItem &i) { return i.text == text; });
        ASSERT_NE(it, texts.cend()) << text.toStdString();
        EXPECT_EQ(it->font.pointSizeF(), font.size) << text.toStdString();
        EXPECT_EQ(it->font.bold(), font.bold) << text.toStdString();
        EXPECT_EQ(it->font.underline(), font.underline) << text.toStdString();
    }

    // A name no printer carries prints on no other printer.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).deviceName, "Combo2"}}));
    // Cozinha is made current, so a fallback to it would show up as a second recorded document.
    ASSERT_TRUE(printer().select(0));
    ScriptedDialogs dialogs;
    dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
    EXPECT_FALSE(ReportMenu(db()).printClosingSummary(notice));
    // Only the earlier summary stays recorded.
    EXPECT_EQ(printers->documents().size(), 1);
}

TEST_F(ReportMenuTest, ConsoleEntriesRunTheSameDefinitions) {
    counting(1, 0, 0, 0);
    exec("INSERT INTO passagens (passageiros) VALUES (4)");
    RecordingViewer viewer;
    // A last argument of 0 shows the report in the viewer, and a console file name ending in .rpt
    // resolves to its definition, as comissao.rpt does to comissao.
    ASSERT_TRUE(runConsoleReport(db(), "comissao.rpt", 0));
    ASSERT_TRUE(runConsoleReport(db(), "consumo.rpt", 0));
    ASSERT_EQ(viewer.shown.size(), 2);
    EXPECT_EQ(viewer.shown[0].file, "comissao");
    // A last argument of 1 prints on Relatorios instead, and the consumption print gets the
    // passenger count 4 from the full-fare setting.
    ASSERT_TRUE(runConsoleReport(db(), "consumofbema.rpt", 1));
    EXPECT_TRUE(lastLines().contains("Passageiros                                    4"));
    EXPECT_EQ(printers->documents().last().printerName, "Relatorios");
    ScriptedDialogs dialogs;
    dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
    // An unknown file brings up the printer dialog and returns false.
    EXPECT_FALSE(runConsoleReport(db(), "nada.rpt", 0));
}
