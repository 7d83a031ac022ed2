/*
 * Tests the settings window's data side. `SettingsWindowRows::store` and `load` map each named
 * control to a cell of the `barco` table, and `refused` checks the number boxes.
 * `salvarConfiguracao` validates, stores the rows, writes the connection file and copies values to
 * the console, and `copyExitStubToConsole` copies one switch. `Controls` is the test's own
 * control-to-cell map. `sample(phase)` gives every control a value, and the two phases differ in
 * every one of them. `untouchedCells` puts a recognisable value in every other cell, so the tests
 * can show that storing writes only the window's cells. The recording printer list holds the names
 * the samples use, so those printers count as present.
 */
#include <gtest/gtest.h>
#include <QDir>

#include "settings/settingsfile.h"
#include "settings/settingswindow.h"
#include "settings_db.h"
#include "support/scripted_dialogs.h"

namespace {
const QString Written = QStringLiteral("Arquivo de configuração gerado com sucesso !!");

// The test's own table of every control of the window and its barco cell.
struct Expected {
    const char *control;
    BarcoField cell;
};
using K = PassengerKind;
constexpr Barco::RoleFields Bar = Barco::role(PrinterRole::Bar), Kitchen = Barco::role(PrinterRole::Kitchen),
                            Reports = Barco::role(PrinterRole::Reports),
                            Comandas = Barco::role(PrinterRole::Comandas),
                            General = Barco::role(PrinterRole::General);
// Each control appears once. The order matters to `sample`, whose switch counter steps only over
// "Check" entries.
const Expected Controls[] = {
    {"Check1", Bar.enabled},
    {"Combo1", Bar.deviceName},
    {"bar", Bar.index},
    {"Check2", Kitchen.enabled},
    {"Combo2", Kitchen.deviceName},
    {"coz", Kitchen.index},
    {"Check3", Reports.enabled},
    {"Combo3", Reports.deviceName},
    {"rel", Reports.index},
    {"Check4", Comandas.enabled},
    {"Combo4", Comandas.deviceName},
    {"com", Comandas.index},
    {"Check5", General.enabled},
    {"Combo5", General.deviceName},
    {"ger", General.index},
    {"Check6", Barco::serviceSwitch},
    {"Check7", Barco::coverSwitch},
    {"Check8", Barco::touristFeeSwitch},
    {"Text5", Barco::touristFee},
    {"Text2", Barco::serviceDiscount},
    {"Text1", Barco::coverDiscount},
    {"Check9", Barco::exitStubSwitch},
    {"Check10", Barco::coverChargedFor(K::Adulto)},
    {"Check23", Barco::coverOptionalLine},
    {"Check11", Barco::coverChargedFor(K::Meia)},
    {"Check12", Barco::coverChargedFor(K::Free)},
    {"Check13", Barco::coverChargedFor(K::Cortesia)},
    {"Check14", Barco::averageCounts(K::Adulto)},
    {"Check15", Barco::averageCounts(K::Meia)},
    {"Check16", Barco::averageCounts(K::Free)},
    {"Check17", Barco::averageCounts(K::Cortesia)},
    {"Check21", Barco::touristFeeFor(K::Adulto)},
    {"Check20", Barco::touristFeeFor(K::Meia)},
    {"Check19", Barco::touristFeeFor(K::Free)},
    {"Check18", Barco::touristFeeFor(K::Cortesia)},
    {"Check22", Barco::touristFeePerVoucher},
};

// A cell the window neither shows nor saves (row 8's switch copies are saved).
bool savedByTheWindow(const BarcoField &cell) {
    // A linear scan comparing cells with `operator==` against every entry of `Controls`.
    for (const Expected &e : Controls)
        if (e.cell == cell) return true;
    // The row 8 copies have no control of their own, but they are written along with row 7's two
    // switches.
    return cell == Barco::serviceSwitchCopy || cell == Barco::coverSwitchCopy;
}

// Every control with a value of its own: switches alternate by `phase`, texts carry their name.
SettingsValues sample(int phase) {
    SettingsValues v;
    // `i` counts switches only. Check1, at i = 0, gets (0+0)%2 = 0, so "0" in phase 0 and "1" in
    // phase 1. Check2 is the reverse, and so on.
    int i = 0;
    for (const Expected &e : Controls) {
        const QString c = QLatin1String(e.control);
        // The three number boxes carry decimals with a comma, such as "2,5", to exercise that
        // separator.
        if (c.startsWith("Check"))
            v[c] = (i++ + phase) % 2 ? "1" : "0";
        else if (c == "Text5")
            v[c] = phase ? "2,5" : "3";
        else if (c == "Text2")
            v[c] = phase ? "10" : "7,5";
        else if (c == "Text1")
            v[c] = phase ? "5" : "12,5";
        else
            v[c] = c + QString::number(phase);
    }
    return v;
}

class SettingsRowsTest : public SettingsDbTest {
  protected:
    // The printer lists' sample texts name printers of the list.
    void SetUp() override {
        SettingsDbTest::SetUp();
        QStringList names;
        // Ten printer names, Combo10 to Combo51, match every Combo value `sample` can produce.
        for (int r = 1; r <= 5; ++r)
            for (int phase : {0, 1}) names.append(QStringLiteral("Combo%1%2").arg(r).arg(phase));
        printers = RecordingPrinters::install(names);
    }
    // Every cell of the table that the window does not save gets a value of its own: rows 1 and 9,
    // the printed texts, the point-of-sale name, the fields no row names.
    static QList<std::pair<BarcoField, QVariant>> untouchedCells() {
        QList<std::pair<BarcoField, QVariant>> cells;
        // Rows run from 1 to `kRows` and fields from 1 to below `kFields`, skipping cells the
        // window saves.
        for (int row = 1; row <= Barco::kRows; ++row) {
            for (int field = 1; field < Barco::kFields; ++field) {
                const BarcoField cell(row, field);
                if (savedByTheWindow(cell)) continue;
                // A number column gets row × 10 + field, so row 9 field 3 holds 93. A text column
                // gets "r9f3".
                cells.append({cell, Barco::isNumberColumn(cell)
                                        ? QVariant(row * 10 + field)
                                        : QVariant(QStringLiteral("r%1f%2").arg(row).arg(field))});
            }
        }
        return cells;
    }
    void markUntouchedFields() { ASSERT_TRUE(Barco::setFields(db(), untouchedCells())); }
    void expectUntouchedFields() {
        for (const auto &[cell, value] : untouchedCells())
            EXPECT_EQ(Barco::field(db(), cell).toString(), value.toString()) << cell.row << "/" << cell.field;
    }
};
}  // namespace

TEST_F(SettingsRowsTest, EveryControlGoesToItsFieldAndComesBack) {
    markUntouchedFields();
    // Two phases let every switch be written as both "0" and "1" and every other value change.
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        const SettingsValues values = sample(phase);
        ASSERT_TRUE(SettingsWindowRows::store(db(), values));
        for (const Expected &e : Controls) {
            SCOPED_TRACE(e.control);
            const QVariant stored = Barco::field(db(), e.cell);
            const QString c = QLatin1String(e.control);
            if (c == "Text5" || c == "Text2") {
                // Text5 and Text2 are stored as numbers, so the comparison turns "2,5" into 2.5.
                // Text1 is compared as the text typed.
                EXPECT_EQ(stored.toDouble(), QString(values[c]).replace(',', '.').toDouble());
            } else {
                EXPECT_EQ(stored.toString(), values[c]);
                if (c.startsWith("Check") && !Barco::isNumberColumn(e.cell)) {  // a switch in a text column
                    // A switch kept in a text column must go in as a string, not as an integer.
                    EXPECT_EQ(stored.typeId(), QMetaType::QString);
                }
            }
        }
        // Row 8 carries row 7's two switches.
        EXPECT_EQ(Barco::field(db(), Barco::serviceSwitchCopy).toString(), values["Check6"]);
        EXPECT_EQ(Barco::field(db(), Barco::coverSwitchCopy).toString(), values["Check7"]);
        // `load` returns exactly the map that was stored.
        EXPECT_EQ(SettingsWindowRows::load(db()), values);
        expectUntouchedFields();
    }
}

TEST_F(SettingsRowsTest, AStoredPrinterThatIsGoneShowsAbsentAndIsKeptBySalvar) {
    const Barco::RoleFields kitchen = Barco::role(PrinterRole::Kitchen);
    ASSERT_TRUE(Barco::setFields(db(), {{kitchen.deviceName, "cozinha"}, {kitchen.index, "3"}}));
    SettingsValues values = SettingsWindowRows::load(db());
    // A stored printer missing from the list shows with " (ausente)", and storing strips the mark
    // so the name survives unchanged.
    EXPECT_EQ(values.value("Combo2"), "cozinha (ausente)");
    EXPECT_EQ(values.value("coz"), "3");
    ASSERT_TRUE(SettingsWindowRows::store(db(), values));
    EXPECT_EQ(Barco::field(db(), kitchen.deviceName).toString(), "cozinha");
    EXPECT_EQ(Barco::field(db(), kitchen.index).toString(), "3");
    // "PDF" is always there.
    ASSERT_TRUE(Barco::setFields(db(), {{kitchen.deviceName, "PDF"}}));
    // "PDF" shows without a mark though it is not in the recorded list.
    EXPECT_EQ(SettingsWindowRows::load(db()).value("Combo2"), "PDF");
}

// What a list shows behind a name never reaches the row, wherever it stands.
TEST_F(SettingsRowsTest, APrinterNameIsStoredWithoutAnyMark) {
    const struct {
        QString shown, stored;
    } cases[] = {
        {"cozinha (ausente)", "cozinha"},
        {"cozinha (pausada)", "cozinha"},
        {"cozinha (rejeitando)", "cozinha"},
        {"cozinha (pausada, rejeitando)", "cozinha"},
        {"comum (ausente)cozinhanova", "comumcozinhanova"},
        {" (pausada)cozinha (rejeitando)", "cozinha"},
        {"cozinha", "cozinha"},
    };
    // Every parenthesised mark is removed wherever it stands, even mid-name: "comum
    // (ausente)cozinhanova" becomes "comumcozinhanova".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        SettingsValues values = sample(0);
        values.insert("Combo2", c.shown);
        ASSERT_TRUE(SettingsWindowRows::store(db(), values));
        EXPECT_EQ(Barco::field(db(), Barco::role(PrinterRole::Kitchen).deviceName).toString(), c.stored);
    }
}

TEST_F(SettingsRowsTest, UntickedBoxesWriteZeroIntoNumberAndTextFields) {
    SettingsValues values = sample(1);
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().startsWith("Check")) it.value() = "0";
    // Storing `sample(0)` first leaves some switches at "1", so every "0" below is a real change.
    ASSERT_TRUE(SettingsWindowRows::store(db(), sample(0)));
    ASSERT_TRUE(SettingsWindowRows::store(db(), values));
    for (const Expected &e : Controls) {
        if (QLatin1String(e.control).startsWith(QLatin1String("Check"))) {
            EXPECT_EQ(Barco::field(db(), e.cell).toString(), "0") << e.control;
        }
    }
    // Both row 8 copies follow their switches down to "0".
    for (BarcoField copy : {Barco::serviceSwitchCopy, Barco::coverSwitchCopy})
        EXPECT_EQ(Barco::field(db(), copy).toString(), "0");
}

TEST_F(SettingsRowsTest, UnreadableFieldsAreLeftOutOfTheLoadedValues) {
    // Null cells are left out of the loaded map instead of being given a default, while the index
    // "1" beside them still loads.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Bar).enabled, QVariant()},
                                        {Barco::role(PrinterRole::Bar).deviceName, QVariant()},
                                        {Barco::role(PrinterRole::Bar).index, "1"}}));
    // Switch cells holding "x" or "2" are left out as well.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::coverChargedFor(PassengerKind::Free), "x"},
                                        {Barco::coverChargedFor(PassengerKind::Cortesia), "2"}}));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::touristFee, QVariant()}}));
    const SettingsValues loaded = SettingsWindowRows::load(db());
    EXPECT_FALSE(loaded.contains("Check1"));
    EXPECT_FALSE(loaded.contains("Combo1"));
    EXPECT_EQ(loaded.value("bar"), "1");
    EXPECT_FALSE(loaded.contains("Check12"));
    EXPECT_FALSE(loaded.contains("Check13"));
    EXPECT_FALSE(loaded.contains("Text5"));
}

TEST_F(SettingsRowsTest, SalvarWritesFileRowsAndConsoleCopies) {
    connectionSettings().server = "srv";
    connectionSettings().user = "us";
    connectionSettings().password = "pw";
    connectionSettings().databaseName = "base";
    SettingsValues values = sample(1);
    values["Text3"] = "Text3";
    values["Text4"] = "Text4";
    values["Check9"] = "1";
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Written, MsgResult::OK);
        // Salvar asks nothing first; only the success box is expected.
        ASSERT_TRUE(salvarConfiguracao(db(), values));
    }
    // The file line is server;user;password;database, then Text1 ("5") and Text2 ("10") from
    // `sample(1)`, then Text3, Text4 and a trailing separator.
    EXPECT_EQ(SettingsFile::read(), "srv;us;pw;base;5;10;Text3;Text4;");
    EXPECT_FALSE(connectionSettings().writtenLine.isEmpty());
    EXPECT_EQ(SettingsWindowRows::load(db()).value("Combo3"), "Combo31");

    const ConsoleState &s = console();
    EXPECT_EQ(s.kitchenPrinterIndex(), "coz1");  // kitchen
    EXPECT_EQ(s.barPrinterIndex(), "bar1");      // bar
    EXPECT_EQ(s.comandaPrinterIndex(), "com1");  // comandas, row 5
    EXPECT_EQ(s.reportsPrinterIndex(), "rel1");  // reports, row 4
    EXPECT_EQ(s.kitchenPrinterName(), "Combo21");
    EXPECT_EQ(s.barPrinterName(), "Combo11");
    EXPECT_EQ(s.comandaPrinterName(), "Combo41");
    EXPECT_EQ(s.reportsPrinterName(), "Combo31");
    EXPECT_EQ(s.coverDiscount(), "5");
    EXPECT_EQ(s.serviceDiscount(), "10");
    EXPECT_TRUE(s.printExitStub());
}

TEST_F(SettingsRowsTest, SalvarWithABadNumberStoresNothing) {
    const SettingsValues before = SettingsWindowRows::load(db());
    // The tourist fee is charged per person as the cover charge is: up to the bound of a unit price.
    const QString fee = "Valor inválido em \"Sustentabilidade\"";
    const QString feeBeyond = "Sustentabilidade acima do limite (no máximo R$ 99.999,99)";
    const QString cover = "Valor inválido em \"Desconto Couver em %\"";
    const QString service = "Valor inválido em \"Desconto Serviço em %\"";
    const struct {
        const char *box;
        QStringList typed;
        QString message;
    } cases[] = {{"Text5", {"", "abc", "1,2,3", "-5", "50.00", "50 reais"}, fee},
                 {"Text5", {"99999999999999", "100000"}, feeBeyond},
                 {"Text1", {"", "abc", "1,2,3", "101", "100,5", "-1"}, cover},
                 {"Text2", {"", "abc", "1,2,3", "101", "-1"}, service}};
    // Each typing is refused with its box's message: commas only as the decimal mark for the fee,
    // 0 to 100 for the two discounts, and the fee capped at 99.999,99.
    for (const auto &[box, typings, message] : cases) {
        for (const QString &typed : typings) {
            SettingsValues values = sample(1);
            values[box] = typed;
            // `value_or` gives a `Refusal` with an empty control when nothing is refused, so a
            // value that passes fails the comparison.
            EXPECT_EQ(SettingsWindowRows::refused(values).value_or(SettingsWindowRows::Refusal{}).control,
                      box)
                << typed.toStdString();
            ScriptedDialogs dialogs;
            dialogs.expect(message, MsgResult::OK);
            EXPECT_FALSE(salvarConfiguracao(db(), values)) << box << typed.toStdString();
        }
    }
    // After every refusal there is no file, the rows are as before and the console has received no
    // copy.
    EXPECT_FALSE(QFile::exists(SettingsFile::path()));
    EXPECT_EQ(SettingsWindowRows::load(db()), before);
    EXPECT_TRUE(console().reportsPrinterIndex().isEmpty());
}

TEST_F(SettingsRowsTest, SalvarWithAValueTheFileCannotHoldStoresNothing) {
    const SettingsValues before = SettingsWindowRows::load(db());
    connectionSettings().password = "Senha;forte=1";
    {
        ScriptedDialogs dialogs;
        // A ';' in the password is refused under the label "pw svr" before anything is stored.
        dialogs.expect("O campo \"pw svr\" não pode conter \";\" nem quebra de linha. Nada foi gravado.",
                       MsgResult::OK);
        EXPECT_FALSE(salvarConfiguracao(db(), sample(1)));
    }
    connectionSettings().password = "pw";
    SettingsValues values = sample(1);
    values["Text4"] = "um;dois";
    {
        ScriptedDialogs dialogs;
        // The same holds for Text4, a field of the file line; only the start of the message is
        // matched.
        dialogs.expectContaining("O campo \"Text4\"", MsgResult::OK);
        EXPECT_FALSE(salvarConfiguracao(db(), values));
    }
    EXPECT_FALSE(QFile::exists(SettingsFile::path()));
    EXPECT_EQ(SettingsWindowRows::load(db()), before);
}

// The rows stored, the console prints by them too (it took their copies in the same step).
TEST_F(SettingsRowsTest, SalvarReportsAFileThatCannotBeWrittenAfterTheRowsAndNoSuccess) {
    // A folder at the file's path makes the file write fail after the rows and console copies are
    // done.
    ASSERT_TRUE(QDir().mkpath(SettingsFile::path()));
    ScriptedDialogs dialogs;
    dialogs.expect("Erro ao gravar o arquivo de configuração !!", MsgResult::OK);
    EXPECT_FALSE(salvarConfiguracao(db(), sample(1)));
    EXPECT_EQ(SettingsWindowRows::load(db()).value("Combo3"), "Combo31");
    EXPECT_EQ(console().kitchenPrinterIndex(), "coz1");
    EXPECT_EQ(console().reportsPrinterName(), "Combo31");
}

TEST_F(SettingsRowsTest, SalvarWritesNoFileWhenTheRowsCannotBeStored) {
    const SettingsValues before = SettingsWindowRows::load(db());
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON barco BEGIN SELECT RAISE(ABORT, 'x'); END"));
    ScriptedDialogs dialogs;
    dialogs.expect("Erro ao gravar as configurações no banco de dados !!", MsgResult::OK);
    EXPECT_FALSE(salvarConfiguracao(db(), sample(1)));
    EXPECT_FALSE(QFile::exists(SettingsFile::path()));
    EXPECT_EQ(SettingsWindowRows::load(db()), before);
    EXPECT_TRUE(console().kitchenPrinterIndex().isEmpty());
}

TEST_F(SettingsRowsTest, ShowingCopiesTheExitStubSwitchToTheConsole) {
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::exitStubSwitch, "1"}}));
    // Loading and copying twice, with "1" then "0", shows the copy both sets and clears the
    // console's flag.
    copyExitStubToConsole(SettingsWindowRows::load(db()));
    EXPECT_TRUE(console().printExitStub());
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::exitStubSwitch, "0"}}));
    copyExitStubToConsole(SettingsWindowRows::load(db()));
    EXPECT_FALSE(console().printExitStub());
}
