/*
 * Tests OptionListEditor in its two kinds: Sabores, whose rows in sabor pair an option text with a
 * list number, and Locais, whose rows in locais hold place names. incluir checks its input,
 * inserts a row and returns which control should take focus; choose picks the list whose options
 * texts shows; remove asks "Excluir item ?" and deletes the row shown at the given index. A change
 * to places is also sent at once to the terminals' place list in serverLists.
 */
#include <gtest/gtest.h>

#include "data/pdvdb.h"
#include "settings/optionlists.h"
#include "state/serverlists.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"

namespace {
using K = OptionListEditor::Kind;
using F = OptionListEditor::Focus;

class OptionListsTest : public LiveDbTest {
  protected:
    void add(OptionListEditor &e, const QString &list, const QString &text) {
        // EntryText is the focus returned after a successful add, so any refusal fails the helper.
        ASSERT_EQ(e.incluir(list, text), F::EntryText);
    }
    // Joins the first two columns of each row as "first:second" for compact comparison.
    QStringList table(const QString &sql) {
        QStringList out;
        SqlQuery q(db(), sql);
        EXPECT_TRUE(q.exec());
        while (q.next()) out.append(q.value(0).toString() + ":" + q.value(1).toString());
        return out;
    }
};
}  // namespace

TEST_F(OptionListsTest, ChecksBeforeAdding) {
    OptionListEditor e(db(), K::Sabores);
    {
        ScriptedDialogs dialogs;
        dialogs.expect("lista de opçoes não selecionada", MsgResult::OK)
            .expect("opção em branco", MsgResult::OK);
        // A missing list number is checked before the text and sends focus to the list chooser.
        EXPECT_EQ(e.incluir("", "UVA"), F::ListChooser);
        EXPECT_EQ(e.incluir("3", ""), F::EntryText);
        // Input checks show the application's title, unlike deletion.
        EXPECT_EQ(dialogs.messages().value(0).title, applicationTitle());
    }
    EXPECT_TRUE(table("SELECT produto, lista FROM sabor").isEmpty());

    OptionListEditor places(db(), K::Locais);
    ScriptedDialogs dialogs;
    dialogs.expect("opção em branco", MsgResult::OK);
    // Places have no list number, so only the blank text is refused.
    EXPECT_EQ(places.incluir("", ""), F::EntryText);
}

TEST_F(OptionListsTest, AListShowsOnlyItsOptionsInOptionOrder) {
    OptionListEditor e(db(), K::Sabores);
    e.choose("3");
    add(e, "3", "UVA");
    add(e, "1", "LIMAO");
    EXPECT_EQ(e.list(), "1");  // adding to a typed list number shows that list
    EXPECT_EQ(e.texts(), QStringList{"LIMAO"});
    add(e, "3", "ABACAXI");
    add(e, "3", "UVA");  // twice in one list is allowed
    // Options are shown sorted by text, duplicates included.
    EXPECT_EQ(e.texts(), QStringList({"ABACAXI", "UVA", "UVA"}));
    e.choose("10");
    // A list with no rows shows nothing.
    EXPECT_TRUE(e.texts().isEmpty());
}

TEST_F(OptionListsTest, SameTextInTwoListsDeletedFromOne) {
    OptionListEditor e(db(), K::Sabores);
    add(e, "1", "MORANGO");
    add(e, "2", "MORANGO");
    add(e, "2", "KIWI");
    e.choose("2");
    ScriptedDialogs dialogs;
    dialogs.expect("Excluir item ?", MsgResult::Yes);
    EXPECT_TRUE(e.remove(e.texts().indexOf("MORANGO")));
    // The deletion question uses its own title.
    EXPECT_EQ(dialogs.messages().value(0).title, "Lista de Opções");
    EXPECT_EQ(e.texts(), QStringList{"KIWI"});
    // Only the chosen list's MORANGO row goes; list 1 keeps its own.
    EXPECT_EQ(table("SELECT produto, lista FROM sabor ORDER BY lista, produto"),
              QStringList({"MORANGO:1", "KIWI:2"}));
}

TEST_F(OptionListsTest, SeveralDeletionsInARowEachRemoveTheClickedRow) {
    OptionListEditor e(db(), K::Sabores);
    for (const char *t : {"A", "B", "C", "D", "E"}) add(e, "5", t);
    add(e, "4", "AA");  // a row of another list between them in the table's order
    e.choose("5");
    ScriptedDialogs dialogs;
    dialogs.expect("Excluir item ?", MsgResult::Yes)
        .expect("Excluir item ?", MsgResult::Yes)
        .expect("Excluir item ?", MsgResult::No)
        .expect("Excluir item ?", MsgResult::Yes);
    // Indexes refer to the list as shown after each deletion: with B gone, A C D E remain and
    // index 2 is D.
    EXPECT_TRUE(e.remove(1));   // B
    EXPECT_TRUE(e.remove(2));   // D
    EXPECT_FALSE(e.remove(0));  // No: nothing changes
    // A row added meanwhile (from elsewhere) does not shift what a click deletes.
    ASSERT_TRUE(db().exec("INSERT INTO sabor (produto, lista) VALUES ('0', '5')"));
    // remove deletes the row shown at the index, not whatever now sits at that position after the
    // outside insert.
    EXPECT_TRUE(e.remove(e.texts().indexOf("E")));
    // The externally added "0" shows up once the list is read again and sorts first.
    EXPECT_EQ(e.texts(), QStringList({"0", "A", "C"}));
    EXPECT_EQ(table("SELECT produto, lista FROM sabor WHERE lista = '4'"), QStringList{"AA:4"});
}

TEST_F(OptionListsTest, PlacesListEveryRowInNameOrder) {
    ASSERT_TRUE(db().exec("INSERT INTO locais (local) VALUES ('PROA')"));
    OptionListEditor places(db(), K::Locais);
    EXPECT_EQ(places.texts(), QStringList{"PROA"});
    // The list argument is ignored for places.
    add(places, "", "CONVES");
    add(places, "", "POPA");
    EXPECT_EQ(places.texts(), QStringList({"CONVES", "POPA", "PROA"}));
    ScriptedDialogs dialogs;
    dialogs.expect("Excluir item ?", MsgResult::Yes);
    EXPECT_TRUE(places.remove(1));
    EXPECT_EQ(places.texts(), QStringList({"CONVES", "PROA"}));
}

// The terminals' list of service places follows every change at once.
TEST_F(OptionListsTest, APlaceAddedOrDeletedReachesTheTerminalsAtOnce) {
    serverLists().reset();
    OptionListEditor places(db(), K::Locais);
    add(places, "", "PROA");
    add(places, "", "POPA");
    // The reply lists PROA before POPA, the order they were added, though the window shows name
    // order.
    EXPECT_EQ(serverLists().replies().placeList, "%,PROA,POPA%");
    ScriptedDialogs dialogs;
    dialogs.expect("Excluir item ?", MsgResult::Yes);
    ASSERT_TRUE(places.remove(1));  // "PROA", the list being in name order
    EXPECT_EQ(serverLists().replies().placeList, "%,POPA%");
    // The shared server lists are reset so the places sent here do not reach other tests.
    serverLists().reset();
}
