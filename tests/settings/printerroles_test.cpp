/*
 * Tests PrinterRoles, which holds five printer-role rows, each with an enable box, a button
 * captioned "Alterar" or "Grava", a list and a stored index, and its test printout. Checking a box
 * enables its button; "Alterar" turns it to "Grava" and enables the list while every other button
 * is disabled, and "Grava" or leaving the list stores the selected index. printTest chooses a
 * printer by the shown name or else by index, prints the role's test line on a recording printer
 * and reports any failure in a dialog.
 */
#include <gtest/gtest.h>
#include <QTimer>

#include "data/roleprinting.h"
#include "platform/paperoutcomes.h"
#include "settings/printerroles.h"
#include "support/recording_printer.h"
#include "support/scripted_dialogs.h"

namespace {
// Role indexes as used here; role 3 has no constant, and its test text names the comanda printer.
constexpr int Bar = 0, Kitchen = 1, Reports = 2, General = 4;

void expectButtons(const PrinterRoles &roles, std::initializer_list<bool> enabled) {
    int r = 0;
    // Compares each role's button state in order and names the role on a mismatch.
    for (bool on : enabled) EXPECT_EQ(roles.role(r++).buttonEnabled, on) << "role " << r - 1;
}
}  // namespace

TEST(PrinterRoles, EnableBoxDecidesTheButton) {
    PrinterRoles roles;
    expectButtons(roles, {false, false, false, false, false});
    roles.setChecked(Kitchen, true);
    expectButtons(roles, {false, true, false, false, false});
    EXPECT_EQ(roles.role(Kitchen).caption, "Alterar");
    // Checking the box enables only the button; the list waits for "Alterar".
    EXPECT_FALSE(roles.role(Kitchen).listEnabled);
    roles.setChecked(Kitchen, false);
    expectButtons(roles, {false, false, false, false, false});
}

TEST(PrinterRoles, AlterarThenGravaStoresTheSelectedPositionAndFreesTheOthers) {
    PrinterRoles roles;
    roles.setChecked(Bar, true);
    roles.setChecked(Reports, true);
    roles.clickButton(Bar, 0);
    EXPECT_EQ(roles.role(Bar).caption, "Grava");
    EXPECT_TRUE(roles.role(Bar).listEnabled);
    // While one role is choosing, every other button is disabled, Reports included although its
    // box is checked.
    expectButtons(roles, {true, false, false, false, false});

    // The second click stores the selection as text and returns the row to "Alterar".
    roles.clickButton(Bar, 2);  // the third printer of the list
    EXPECT_EQ(roles.role(Bar).index, "2");
    EXPECT_EQ(roles.role(Bar).caption, "Alterar");
    EXPECT_FALSE(roles.role(Bar).listEnabled);
    // All four others, also those whose enable box is clear.
    expectButtons(roles, {true, true, true, true, true});

    // The button of an unchecked role is enabled after the store, so General can be clicked
    // without checking its box.
    roles.clickButton(General, -1);
    roles.clickButton(General, -1);
    EXPECT_EQ(roles.role(General).index, "-1");  // nothing selected (no printer installed)
}

TEST(PrinterRoles, LeavingTheListStoresTheIndexButKeepsChoosing) {
    PrinterRoles roles;
    roles.setChecked(Bar, true);
    roles.clickButton(Bar, 0);
    // Losing focus stores the index but leaves the row choosing: caption "Grava", others still
    // disabled.
    roles.listLostFocus(Bar, 1);
    EXPECT_EQ(roles.role(Bar).index, "1");
    EXPECT_FALSE(roles.role(Bar).listEnabled);
    EXPECT_EQ(roles.role(Bar).caption, "Grava");
    expectButtons(roles, {true, false, false, false, false});
}

TEST(PrinterRoles, ClearingTheBoxWhileChoosingDisablesTheButtonKeepingGrava) {
    PrinterRoles roles;
    roles.setChecked(Bar, true);
    roles.clickButton(Bar, 0);
    // Clearing the box only disables the button; the row stays in its choosing state.
    roles.setChecked(Bar, false);
    EXPECT_FALSE(roles.role(Bar).buttonEnabled);
    EXPECT_EQ(roles.role(Bar).caption, "Grava");
    EXPECT_TRUE(roles.role(Bar).listEnabled);
}

class PrinterTestPrintout : public RecordingPrinterTest {};

TEST_F(PrinterTestPrintout, EachRolePrintsItsLineOnThePrinterAtItsIndexWhenNoNameIsShown) {
    printers = RecordingPrinters::install({"Bar", "Cozinha", "Caixa"}, "Bar");
    const QStringList expected = {
        "  Impressora do Bar          Teste OK  !!!!!",
        "    Impressora do Cozinha        Teste OK  !!!!!",
        "      Impressora de relatórios      Teste OK  !!!!!",
        "    Impressora de comandas        Teste OK  !!!!!",
        "       Impressora geral     Teste OK  !!!!!",
    };
    const int lengths[] = {44, 48, 51, 49, 43};
    // Each role's line keeps its own leading blanks, which the length checks pin down.
    for (int r = 0; r < PrinterRoles::kRoles; ++r) {
        EXPECT_EQ(PrinterRoles::testText(r), expected[r]);
        EXPECT_EQ(PrinterRoles::testText(r).size(), lengths[r]);
        printers->clear();
        // No name and index "2" select the third installed printer, "Caixa", not the default
        // "Bar".
        ASSERT_TRUE(PrinterRoles::printTest(r, "", "2"));
        ASSERT_EQ(printers->documents().size(), 1);
        EXPECT_EQ(printers->documents().first().printerName, "Caixa");
        EXPECT_TRUE(printers->documents().first().ended);
        EXPECT_EQ(lastLines(), QStringList{expected[r]});
    }
    // The tested printer stays the current one.
    EXPECT_EQ(printer().deviceName(), "Caixa");
}

TEST_F(PrinterTestPrintout, TheNameInTheListWinsOverTheIndex) {
    printers = RecordingPrinters::install({"Bar", "Cozinha"}, "Bar");
    // A shown name is used instead of index 0, including "PDF".
    for (const char *name : {"Cozinha", "PDF"}) {
        printers->clear();
        ASSERT_TRUE(PrinterRoles::printTest(Bar, name, "0")) << name;
        ASSERT_EQ(printers->documents().size(), 1);
        EXPECT_EQ(printers->documents().first().printerName, name);
    }
}

TEST_F(PrinterTestPrintout, APrinterNotInTheListIsReportedAndPrintsNothing) {
    printers = RecordingPrinters::install({"Bar"}, "Bar");
    forgetAbsentPrinters();
    // Empty, negative, non-numeric and out-of-range indexes all fail without a name, as does a
    // name the list lacks.
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},
        {"", "-1"},
        {"", "x"},
        {"", "7"},
        // A name the list does not hold, as the window shows it and as typed: never the index's.
        {"Cozinha (ausente)", "0"},
        {"Cozinha", "0"}};
    for (const auto &[name, index] : cases) {
        ScriptedDialogs dialogs;
        dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
        // Each failure shows the check-your-printer message and prints nothing.
        EXPECT_FALSE(PrinterRoles::printTest(Bar, name, index)) << name << index;
    }
    EXPECT_TRUE(printers->documents().isEmpty());
}

TEST_F(PrinterTestPrintout, APrinterThatFailsIsReported) {
    printers = RecordingPrinters::install({"Bar"}, "Bar");
    // A failing printer gets the same message and a false result.
    printers->setFailure("off line");
    ScriptedDialogs dialogs;
    dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
    EXPECT_FALSE(PrinterRoles::printTest(Bar, "Bar", "0"));
}

// The printer's answer within the test's wait: a refusal is a failure; a paper whose printing is not
// confirmed may be out, so the operator is told to look before testing again, and it is no failure.
TEST_F(PrinterTestPrintout, ThePrintersAnswerDecidesWhatIsSaid) {
    printers = RecordingPrinters::install({"Bar"}, "Bar");
    // Papers are held without an outcome until the timer settles them.
    printers->holdOutcomes(true);
    const struct {
        const char *what;
        PaperOutcome answer;
        QString said;  // empty: nothing
        bool ok;
    } cases[] = {
        {"taken", {PaperOutcome::Taken, {}}, "", true},
        {"refused",
         {PaperOutcome::NotPrinted, "sem papel"},
         "Falha na impressora do bar: sem papel\nVoce deve verificar sua impressora",
         false},
        {"not confirmed", PaperOutcomes::unconfirmed(),
         "Impressão não confirmada na impressora do bar: verifique antes de reimprimir", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Answered once the test waits for it.
        QTimer::singleShot(0, [&] { PaperOutcomes::settle(printers->heldPapers().last(), c.answer); });
        ScriptedDialogs dialogs;
        if (!c.said.isEmpty()) dialogs.expect(c.said, MsgResult::OK);
        // A refusal returns false; a taken paper and an unconfirmed one both return true.
        EXPECT_EQ(PrinterRoles::printTest(Bar, "Bar", "0"), c.ok);
        // Fails if an expected dialog was never shown.
        dialogs.verifyDone();
    }
}
