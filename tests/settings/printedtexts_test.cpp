#include <gtest/gtest.h>

#include "settings/printedtexts.h"
#include "settings_db.h"

using PrintedTextsTest = SettingsDbTest;

TEST_F(PrintedTextsTest, TheThreeTextsGoToRowSevenAsTyped) {
    ASSERT_TRUE(Barco::setFields(db(), 7, {{2, 1}, {4, 1}}));
    const PrintedTexts typed{"  ESCUNA AZUL  ", "Volte sempre!", ""};
    ASSERT_TRUE(typed.save(db()));
    EXPECT_EQ(Barco::field(db(), 7, 6).toString(), "  ESCUNA AZUL  ");
    EXPECT_EQ(Barco::field(db(), 7, 5).toString(), "Volte sempre!");
    EXPECT_EQ(Barco::field(db(), 7, 1).toString(), "");
    EXPECT_EQ(Barco::field(db(), 7, 2).toInt(), 1);  // the switches of the row stay
    EXPECT_EQ(Barco::field(db(), 8, 6).toString(), "");
    const PrintedTexts back = PrintedTexts::load(db());
    EXPECT_EQ(back.comandaHeader, typed.comandaHeader);
    EXPECT_EQ(back.comandaFooter, typed.comandaFooter);
    EXPECT_EQ(back.reportHeader, typed.reportHeader);
}
