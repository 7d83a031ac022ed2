/*
 * Tests for the dialog that sets the two master passwords. answer fills the four boxes, scripts
 * the one message a refusal should show and calls save, then returns the text that was shown. The
 * first test runs the refused cases: a missing master, repeats that differ, and two equal masters.
 * Each case uses a fresh dialog and checks that no master is stored, then an accepted pair stores
 * both. The second test sets the first master beforehand, so only the second pair of boxes is
 * shown.
 */
#include <gtest/gtest.h>
#include <QLineEdit>

#include "app/ui/masterpasswords.h"
#include "platform/passwords.h"
#include "support/scripted_dialogs.h"
#include "support/temp_root.h"

namespace {
using passwords::Master;
using MasterPasswordsTest = TempRootTest;

// Types the four boxes and presses "OK"; the message shown, or empty when the dialog accepted.
QString answer(MasterPasswordsDialog &d, const QStringList &typed, const QString &expected) {
    QLineEdit *boxes[] = {d.first, d.firstAgain, d.second, d.secondAgain};
    // QStringList::value gives an empty string past the end of the list, so a shorter list clears
    // the remaining boxes.
    for (int i = 0; i < 4; ++i) boxes[i]->setText(typed.value(i));
    ScriptedDialogs dialogs;
    // An empty expected text scripts no message; callers pass it when the save should be accepted.
    if (!expected.isEmpty()) dialogs.expect(expected, MsgResult::OK);
    d.save();
    // The first message's text, or an empty QString when save showed nothing.
    return dialogs.messages().isEmpty() ? QString() : dialogs.messages().first().text;
}
}  // namespace

TEST_F(MasterPasswordsTest, EmptyMismatchedAndIdenticalPasswordsAreRefused) {
    const struct {
        QStringList typed;
        const char *message;
    } cases[] = {
        {{"", "", "segu02", "segu02"}, "As duas senhas mestras são obrigatórias."},
        {{"mest01", "mest01", "", ""}, "As duas senhas mestras são obrigatórias."},
        {{"mest01", "mest02", "segu02", "segu02"}, "As senhas repetidas não conferem."},
        {{"mest01", "mest01", "segu02", "segu03"}, "As senhas repetidas não conferem."},
        {{"mest01", "mest01", "mest01", "mest01"}, "As duas senhas mestras devem ser diferentes."},
    };
    for (const auto &c : cases) {
        // The dialog is built per case, and after every refusal neither master may be stored.
        MasterPasswordsDialog d;
        EXPECT_EQ(answer(d, c.typed, c.message), c.message) << c.typed.join('/').toStdString();
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_FALSE(passwords::masterIsSet(Master::First));
        EXPECT_FALSE(passwords::masterIsSet(Master::Second));
    }
    MasterPasswordsDialog d;
    EXPECT_EQ(answer(d, {"mest01", "mest01", "segu02", "segu02"}, ""), "");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(passwords::matchesMaster(Master::First, "mest01"));
    EXPECT_TRUE(passwords::matchesMaster(Master::Second, "segu02"));
}

TEST_F(MasterPasswordsTest, OnlyTheMasterNotSetIsAskedAndTheOtherStays) {
    passwords::setMaster(Master::First, "mest01");
    MasterPasswordsDialog d;
    // With First already stored, its boxes are hidden and answer's first two entries are left
    // empty.
    EXPECT_TRUE(d.first->isHidden());
    EXPECT_FALSE(d.second->isHidden());
    // The new one may not be the one already set.
    EXPECT_EQ(answer(d, {"", "", "mest01", "mest01"}, "As duas senhas mestras devem ser diferentes."),
              "As duas senhas mestras devem ser diferentes.");
    EXPECT_EQ(answer(d, {"", "", "segu02", "segu02"}, ""), "");
    EXPECT_TRUE(passwords::matchesMaster(Master::First, "mest01"));
    EXPECT_TRUE(passwords::matchesMaster(Master::Second, "segu02"));
    // Returns true without asking, since both masters are stored.
    EXPECT_TRUE(MasterPasswordsDialog::ensureSet());  // both set: nothing asked
}
