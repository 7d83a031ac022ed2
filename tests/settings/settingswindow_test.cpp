#include <gtest/gtest.h>
#include <QDir>

#include "settings/settingsfile.h"
#include "settings/settingswindow.h"
#include "settings_db.h"
#include "support/scripted_dialogs.h"

namespace {
const QString Written = QStringLiteral("Arquivo de configuração gerado com sucesso !!");

// The test's own table of every control of the window: row, field, and whether the field is a text
// column (switches there are stored as "0"/"1").
struct Expected {
    const char *control;
    int row;
    int field;
};
const Expected Controls[] = {
    {"Check1", 2, 2},   {"Combo1", 2, 5},   {"bar", 2, 6},      {"Check2", 3, 2},   {"Combo2", 3, 5},
    {"coz", 3, 6},      {"Check3", 4, 2},   {"Combo3", 4, 5},   {"rel", 4, 6},      {"Check4", 5, 2},
    {"Combo4", 5, 5},   {"com", 5, 6},      {"Check5", 6, 2},   {"Combo5", 6, 5},   {"ger", 6, 6},
    {"Check6", 7, 2},   {"Check7", 7, 4},   {"Check8", 10, 2},  {"Text5", 10, 3},   {"Text2", 10, 4},
    {"Text1", 10, 5},   {"Check9", 10, 6},  {"Check10", 11, 2}, {"Check23", 11, 3}, {"Check11", 11, 4},
    {"Check12", 11, 5}, {"Check13", 11, 6}, {"Check14", 12, 2}, {"Check15", 12, 4}, {"Check16", 12, 5},
    {"Check17", 12, 6}, {"Check21", 13, 2}, {"Check20", 13, 4}, {"Check19", 13, 5}, {"Check18", 13, 6},
    {"Check22", 13, 3},
};

// Every control with a value of its own: switches alternate by `phase`, texts carry their name.
SettingsValues sample(int phase) {
    SettingsValues v;
    int i = 0;
    for (const Expected &e : Controls) {
        const QString c = QLatin1String(e.control);
        if (c.startsWith("Check"))
            v[c] = (i++ + phase) % 2 ? "1" : "0";
        else if (c == "Text5")
            v[c] = phase ? "2,5" : "3";
        else if (c == "Text2")
            v[c] = phase ? "10" : "7,5";
        else
            v[c] = c + QString::number(phase);
    }
    return v;
}

class SettingsRowsTest : public SettingsDbTest {
  protected:
    void markUntouchedFields() {
        ASSERT_TRUE(Barco::setFields(db(), 1, {{1, "operador"}, {5, "09/03/2024 08:00:00"}}));
        ASSERT_TRUE(Barco::setFields(db(), 7, {{1, "relatorio"}, {5, "rodape"}, {6, "cabecalho"}}));
        ASSERT_TRUE(Barco::setFields(db(), 8, {{1, "Ponto 1"}}));
        ASSERT_TRUE(Barco::setFields(db(), 9, {{2, 5}, {5, "nove"}}));
        ASSERT_TRUE(Barco::setFields(db(), 12, {{3, 7}}));
    }
    void expectUntouchedFields() {
        EXPECT_EQ(Barco::field(db(), 1, 1).toString(), "operador");
        EXPECT_EQ(Barco::field(db(), 1, 5).toString(), "09/03/2024 08:00:00");
        EXPECT_EQ(Barco::field(db(), 7, 1).toString(), "relatorio");
        EXPECT_EQ(Barco::field(db(), 7, 5).toString(), "rodape");
        EXPECT_EQ(Barco::field(db(), 7, 6).toString(), "cabecalho");
        EXPECT_EQ(Barco::field(db(), 8, 1).toString(), "Ponto 1");
        EXPECT_EQ(Barco::field(db(), 9, 2).toInt(), 5);
        EXPECT_EQ(Barco::field(db(), 9, 5).toString(), "nove");
        EXPECT_EQ(Barco::field(db(), 12, 3).toInt(), 7);
    }
};
}  // namespace

TEST_F(SettingsRowsTest, EveryControlGoesToItsFieldAndComesBack) {
    markUntouchedFields();
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        const SettingsValues values = sample(phase);
        ASSERT_TRUE(SettingsWindowRows::store(db(), values));
        for (const Expected &e : Controls) {
            SCOPED_TRACE(e.control);
            const QVariant stored = Barco::field(db(), e.row, e.field);
            const QString c = QLatin1String(e.control);
            if (c == "Text5" || c == "Text2") {
                EXPECT_EQ(stored.toDouble(), QString(values[c]).replace(',', '.').toDouble());
            } else {
                EXPECT_EQ(stored.toString(), values[c]);
                if (c.startsWith("Check") && e.field >= 5) {  // a switch in a text column
                    EXPECT_EQ(stored.typeId(), QMetaType::QString);
                }
            }
        }
        // Row 8 carries row 7's two switches.
        EXPECT_EQ(Barco::field(db(), 8, 2).toString(), values["Check6"]);
        EXPECT_EQ(Barco::field(db(), 8, 4).toString(), values["Check7"]);
        EXPECT_EQ(SettingsWindowRows::load(db()), values);
        expectUntouchedFields();
    }
}

TEST_F(SettingsRowsTest, UntickedBoxesWriteZeroIntoNumberAndTextFields) {
    SettingsValues values = sample(1);
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().startsWith("Check")) it.value() = "0";
    ASSERT_TRUE(SettingsWindowRows::store(db(), sample(0)));
    ASSERT_TRUE(SettingsWindowRows::store(db(), values));
    for (const Expected &e : Controls) {
        if (QLatin1String(e.control).startsWith(QLatin1String("Check"))) {
            EXPECT_EQ(Barco::field(db(), e.row, e.field).toString(), "0") << e.control;
        }
    }
    for (int field : {2, 4}) EXPECT_EQ(Barco::field(db(), 8, field).toString(), "0");
}

TEST_F(SettingsRowsTest, UnreadableFieldsAreLeftOutOfTheLoadedValues) {
    ASSERT_TRUE(Barco::setFields(db(), 2, {{2, QVariant()}, {5, QVariant()}, {6, "1"}}));
    ASSERT_TRUE(Barco::setFields(db(), 11, {{5, "x"}, {6, "2"}}));
    ASSERT_TRUE(Barco::setFields(db(), 10, {{3, QVariant()}}));
    const SettingsValues loaded = SettingsWindowRows::load(db());
    EXPECT_FALSE(loaded.contains("Check1"));
    EXPECT_FALSE(loaded.contains("Combo1"));
    EXPECT_EQ(loaded.value("bar"), "1");
    EXPECT_FALSE(loaded.contains("Check12"));
    EXPECT_FALSE(loaded.contains("Check13"));
    EXPECT_FALSE(loaded.contains("Text5"));
}

TEST_F(SettingsRowsTest, SalvarWritesFileRowsAndConsoleCopies) {
    connectionSettings().ip = "srv";
    connectionSettings().us = "us";
    connectionSettings().pw = "pw";
    connectionSettings().db = "base";
    SettingsValues values = sample(1);
    values["Text3"] = "Text3";
    values["Text4"] = "Text4";
    values["Check9"] = "1";
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Written, MsgResult::OK);
        ASSERT_TRUE(salvarConfiguracao(db(), values));
    }
    EXPECT_EQ(SettingsFile::read(), "srv;us;pw;base;Text11;10;Text3;Text4;");
    EXPECT_FALSE(connectionSettings().Text7.isEmpty());
    EXPECT_EQ(SettingsWindowRows::load(db()).value("Combo3"), "Combo31");

    const ConsoleState &s = console();
    EXPECT_EQ(s.Label28, "coz1");  // kitchen
    EXPECT_EQ(s.Label29, "bar1");  // bar
    EXPECT_EQ(s.Label30, "com1");  // comandas, row 5
    EXPECT_EQ(s.Label31, "rel1");  // reports, row 4
    EXPECT_EQ(s.couver, "Text11");
    EXPECT_EQ(s.servico, "10");
    EXPECT_TRUE(s.Check4);
}

TEST_F(SettingsRowsTest, SalvarWithABadNumberStoresNothing) {
    const SettingsValues before = SettingsWindowRows::load(db());
    for (const char *box : {"Text5", "Text2"}) {
        for (const char *typed : {"", "abc", "1,2,3"}) {
            SettingsValues values = sample(1);
            values[box] = typed;
            ScriptedDialogs dialogs;
            dialogs.expectContaining("Valor inválido", MsgResult::OK);
            EXPECT_FALSE(salvarConfiguracao(db(), values)) << box << typed;
        }
    }
    EXPECT_FALSE(QFile::exists(SettingsFile::path()));
    EXPECT_EQ(SettingsWindowRows::load(db()), before);
    EXPECT_TRUE(console().Label31.isEmpty());
}

TEST_F(SettingsRowsTest, SalvarStopsWhenTheFileCannotBeWritten) {
    const SettingsValues before = SettingsWindowRows::load(db());
    ASSERT_TRUE(QDir().mkpath(SettingsFile::path()));
    ScriptedDialogs dialogs;
    dialogs.expect("Erro ao gravar o arquivo de configuração !!", MsgResult::OK);
    EXPECT_FALSE(salvarConfiguracao(db(), sample(1)));
    EXPECT_EQ(SettingsWindowRows::load(db()), before);
    EXPECT_TRUE(console().Label28.isEmpty());
}

TEST_F(SettingsRowsTest, ShowingCopiesTheExitStubSwitchToTheConsole) {
    ASSERT_TRUE(Barco::setFields(db(), 10, {{6, "1"}}));
    copyExitStubToConsole(SettingsWindowRows::load(db()));
    EXPECT_TRUE(console().Check4);
    ASSERT_TRUE(Barco::setFields(db(), 10, {{6, "0"}}));
    copyExitStubToConsole(SettingsWindowRows::load(db()));
    EXPECT_FALSE(console().Check4);
}
