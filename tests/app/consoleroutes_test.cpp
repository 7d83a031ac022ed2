/*
 * Checks the consoleroutes lookups: toolbar positions, menu keys and function key codes each
 * return a route entry or nullptr, each toolbar position has a fixed menu size, and the final
 * report file set follows the printer text exactly as given.
 */
#include <gtest/gtest.h>

#include "app/consoleroutes.h"

TEST(ConsoleRoutes, LookupsFindEachRouteAndNothingElse) {
    EXPECT_EQ(consoleroutes::toolbar(13)->action, RouteAction::ExitSequence);
    EXPECT_EQ(consoleroutes::toolbar(2)->action, RouteAction::Nothing);
    EXPECT_EQ(consoleroutes::toolbar(14), nullptr);
    EXPECT_EQ(consoleroutes::menuEntry("cais")->window, "venda1");
    EXPECT_EQ(consoleroutes::menuEntry("cais")->action, RouteAction::Disabling);
    EXPECT_EQ(consoleroutes::menuEntry("Cais"), nullptr);  // keys compare exactly
    EXPECT_EQ(consoleroutes::functionKey(118)->window, "finaliza");
    EXPECT_EQ(consoleroutes::functionKey(119), nullptr);

    // Summing every position's menu counts each entry once; 2 + 3 + 6 + 18 already make 29, so the
    // positions not checked by size hold no entries.
    int entries = 0;
    for (int position = 1; position <= consoleroutes::toolbarPositions; ++position)
        entries += int(consoleroutes::menuOf(position).size());
    EXPECT_EQ(consoleroutes::menuOf(1).size(), 2);
    EXPECT_EQ(consoleroutes::menuOf(7).size(), 3);
    EXPECT_EQ(consoleroutes::menuOf(9).size(), 6);
    EXPECT_EQ(consoleroutes::menuOf(11).size(), 18);
    EXPECT_EQ(entries, 29);
}

TEST(ConsoleRoutes, FinalReportSetDependsOnTheExactPrinterText) {
    EXPECT_EQ(consoleroutes::finalReportFiles("bema"),
              (QStringList{"caixafbema.rpt", "passagensfbema.rpt", "consumofbema.rpt", "creditofbema.rpt",
                           "debitofbema.rpt"}));
    EXPECT_EQ(consoleroutes::finalReportFiles("vox"),
              (QStringList{"caixaf.rpt", "passagensf.rpt", "consumof.rpt", "creditof.rpt", "debitof.rpt"}));
    // The lookup neither folds case nor trims, so these near misses give an empty list rather than
    // the plain set that "vox" gets.
    EXPECT_TRUE(consoleroutes::finalReportFiles("Bema").isEmpty());
    EXPECT_TRUE(consoleroutes::finalReportFiles("bema ").isEmpty());
}
