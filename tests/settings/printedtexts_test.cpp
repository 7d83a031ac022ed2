/*
 * Tests that PrintedTexts saves the comanda header, comanda footer and report header into the
 * Barco fields exactly as typed, blanks and empty text included, without touching the row's
 * switches, and loads the same three texts back.
 */
#include <gtest/gtest.h>

#include "settings/printedtexts.h"
#include "settings_db.h"

using PrintedTextsTest = SettingsDbTest;

TEST_F(PrintedTextsTest, TheThreeTextsGoToRowSevenAsTyped) {
    // The switches are set first so the save can be seen to keep them.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::serviceSwitch, 1}, {Barco::coverSwitch, 1}}));
    const PrintedTexts typed{"  ESCUNA AZUL  ", "Volte sempre!", ""};
    ASSERT_TRUE(typed.save(db()));
    EXPECT_EQ(Barco::field(db(), Barco::comandaHeader).toString(), "  ESCUNA AZUL  ");
    EXPECT_EQ(Barco::field(db(), Barco::comandaFooter).toString(), "Volte sempre!");
    EXPECT_EQ(Barco::field(db(), Barco::reportHeader).toString(), "");
    EXPECT_EQ(Barco::field(db(), Barco::serviceSwitch).toInt(), 1);  // the switches of the row stay
    const PrintedTexts back = PrintedTexts::load(db());
    EXPECT_EQ(back.comandaHeader, typed.comandaHeader);
    EXPECT_EQ(back.comandaFooter, typed.comandaFooter);
    EXPECT_EQ(back.reportHeader, typed.reportHeader);
}
