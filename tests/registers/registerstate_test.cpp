/*
 * Tests RegisterState, which keeps a register screen's mode, current row, list visibility, button
 * states and exit caption without any widgets. activate sets the row count and returns the state
 * to browsing, search selects a row by prefix, and startNew, startEdit and finish move between
 * modes.
 */
#include <gtest/gtest.h>

#include "registers/registerstate.h"

TEST(RegisterState, PrefixSearchMakesTheFirstMatchCurrentOrHidesTheList) {
    const QStringList names{"AAA", "ABC", "ABD"};
    struct Case {
        const char *text;
        int current;
    } cases[] = {{"AB", 1}, {"ABD", 2}, {"", 0}, {"ABX", -1}, {"ab", -1}, {"ABC ", -1}};
    for (const Case &c : cases) {
        RegisterState r;
        r.activate(int(names.size()));
        EXPECT_EQ(r.search(names, c.text), c.current >= 0) << c.text;
        EXPECT_EQ(r.current(), c.current) << c.text;
        EXPECT_EQ(r.listVisible(), c.current >= 0) << c.text;
        EXPECT_EQ(r.canEdit(), c.current >= 0) << c.text;
    }
    RegisterState empty;
    empty.activate(0);
    EXPECT_FALSE(empty.search(QStringList{}, ""));
    // With no rows there is nothing to edit, so startEdit refuses.
    EXPECT_FALSE(empty.startEdit());
}

TEST(RegisterState, StatesButtonsAndTheExitCaption) {
    RegisterState r;
    r.activate(2);
    EXPECT_EQ(r.exitCaption(), "&Sair");
    EXPECT_TRUE(r.canNew());
    EXPECT_FALSE(r.canSave());
    ASSERT_TRUE(r.startNew());
    EXPECT_EQ(r.mode(), RegisterMode::New);
    EXPECT_FALSE(r.startEdit());  // only from browse
    EXPECT_FALSE(r.canDelete());
    EXPECT_EQ(r.exitCaption("Cancelar"), "Cancelar");
    r.finish();
    EXPECT_EQ(r.exitCaption(), "Sair");
    r.activate(2);
    // After finish the caption is "Sair" without its "&", and a later activate does not bring the
    // "&" back.
    EXPECT_EQ(r.exitCaption(), "Sair");  // the access key does not come back
    ASSERT_TRUE(r.startEdit());
    EXPECT_TRUE(r.canDelete());
    EXPECT_FALSE(r.startNew());
}
