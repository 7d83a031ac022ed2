/*
 * Tests TypeAhead, which completes an editable combo's text as keys are typed. ComboEdit holds the
 * entries, the text and the selection start and length. complete changes that ComboEdit in place
 * and returns the key that should still be handled, or 0 when the key was consumed. shown draws
 * the text with its caret or selection, so each case states its whole expected result in one
 * string.
 */
#include <gtest/gtest.h>

#include "registers/typeahead.h"

namespace {
const QStringList kDrinks{"CAFE", "COCA COLA", "COCADA"};

// "text|" marks the caret, "[...]" the selection.
QString shown(const ComboEdit &e) {
    // The closing bracket is inserted first, so that selStart still points at the right place when
    // the opening bracket goes in.
    QString s = e.text;
    if (e.selLength > 0) {
        s.insert(e.selStart + e.selLength, QLatin1Char(']'));
        s.insert(e.selStart, QLatin1Char('['));
    } else {
        s.insert(e.selStart, QLatin1Char('|'));
    }
    return s;
}
}  // namespace

// Matching ignores case and tries entries from index 1 on, checking index 0 only last. "C"
// therefore finds COCA COLA at 1 even though CAFE at 0 also begins with C, while "ca" matches only
// CAFE and gives 0.
TEST(TypeAhead, FindStringTriesTheFirstEntryLast) {
    EXPECT_EQ(TypeAhead::findString(kDrinks, "C"), 1);
    EXPECT_EQ(TypeAhead::findString(kDrinks, "ca"), 0);
    EXPECT_EQ(TypeAhead::findString(kDrinks, "COCAD"), 2);
    EXPECT_EQ(TypeAhead::findString(kDrinks, "X"), -1);
    EXPECT_EQ(TypeAhead::findString({}, "C"), -1);
    EXPECT_EQ(TypeAhead::findString({"SO"}, "s"), 0);
}

// Keys are character codes: 8 is backspace and 13 is carriage return. A case's result is what
// complete returns, and its after string is the edit as shown() draws it.
TEST(TypeAhead, Keystrokes) {
    struct Case {
        const char *name;
        QStringList entries;
        ComboEdit before;  // entries filled from the case
        int key;
        int result;
        const char *after;
    } cases[] = {
        {"first letter completes from index 1", kDrinks, {{}, "", 0, 0}, 'C', 0, "C[OCA COLA]"},
        {"next letter keeps the completion", kDrinks, {{}, "COCA COLA", 1, 8}, 'O', 0, "CO[CA COLA]"},
        {"index 0 when nothing else begins so", kDrinks, {{}, "C", 1, 0}, 'A', 0, "CA[FE]"},
        {"an entry equal to the text completes nothing", kDrinks, {{}, "CAF", 3, 0}, 'E', 0, "CAFE|"},
        {"no match keeps what is before the caret",
         kDrinks,
         {{}, "COCA COLA", 2, 7},
         'X',
         'X',
         "CO[CA COLA]"},
        {"typed case stays, the tail takes the entry's", {"Bolo"}, {{}, "", 0, 0}, 'B', 0, "B[olo]"},
        {"backspace at the start is swallowed", kDrinks, {{}, "CAFE", 0, 0}, 8, 0, "|CAFE"},
        {"backspace completes again", kDrinks, {{}, "COCA COLA", 3, 6}, 8, 0, "CO[CA COLA]"},
        {"backspace to nothing leaves the box empty", kDrinks, {{}, "COCA COLA", 1, 8}, 8, 0, "|"},
        {"backspace over a selection from the start empties", kDrinks, {{}, "CAFE", 0, 4}, 8, 0, "|"},
        {"backspace to a text that begins nothing empties", kDrinks, {{}, "XY", 2, 0}, 8, 8, "|"},
        {"control keys pass untouched", kDrinks, {{}, "CAFE", 4, 0}, 13, 13, "CAFE|"},
    };
    // The before initializers leave entries empty, so each case's list is copied in before its key
    // is applied.
    for (auto &c : cases) {
        ComboEdit e = c.before;
        e.entries = c.entries;
        EXPECT_EQ(TypeAhead::complete(e, c.key), c.result) << c.name;
        EXPECT_EQ(shown(e), QString::fromLatin1(c.after)) << c.name;
    }
}
