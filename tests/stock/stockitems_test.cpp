/*
 * Tests StockItemRegister, the stock-item form, through its Browse, New and Edit states. novo and
 * modificar open a state; salvar validates the boxes and writes, returning to Browse; cancel
 * discards; apagar deletes. A save also rebuilds the terminal product list and marks the comanda
 * list held by serverLists. A rename carries recipe lines to the new name unless another item
 * still has the old name. Search and select move the current item, which modificar needs.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "state/serverlists.h"
#include "stock/stockitems.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"

namespace {
class StockItemsTest : public LiveDbTest {
  protected:
    // Every test item gets unit LITRO.
    static void addItem(const QString &name, const QVariant &quantity = 0) {
        ASSERT_TRUE(db().exec("INSERT INTO estoque (artigo, UINIDADE, quantidade) VALUES (?, 'LITRO', ?)",
                              {name, quantity}));
    }
    static void addProduct(const QString &name, double price, const QString &group) {
        ASSERT_TRUE(db().exec("INSERT INTO produtos (produto, \"valor venda\", grupo) VALUES (?, ?, ?)",
                              {name, price, group}));
    }
    // Builds boxes with only the name filled in, the rest left at their defaults.
    static StockItemRegister::Boxes named(const QString &name) {
        StockItemRegister::Boxes b;
        b.name = name;
        return b;
    }
    // activate loads the items before the register is handed back by value.
    StockItemRegister opened() {
        StockItemRegister r(db());
        r.activate();
        return r;
    }
    using State = StockItemRegister::State;
};
}  // namespace

TEST_F(StockItemsTest, EmptyNameIsRefusedAndCancelDiscardsTheNewItem) {
    addItem("LEITE");
    StockItemRegister r = opened();
    ASSERT_TRUE(r.novo());
    // A new item shows empty boxes and quantity 0, and the exit button reads Cancelar until the
    // state returns to Browse.
    EXPECT_EQ(r.shownBoxes(), StockItemRegister::Boxes{});
    EXPECT_EQ(r.shownQuantity(), "0");
    EXPECT_EQ(r.sairCaption(), "Cancelar");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Campo NOME DO PRODUTO em branco", MsgResult::OK);
        EXPECT_FALSE(r.salvar({}));
        dialogs.verifyDone();
        // The message box carries an empty title.
        EXPECT_EQ(dialogs.messages().at(0).title, "");
    }
    // A refused save stays in New so the boxes can be corrected.
    EXPECT_EQ(r.state(), State::New);
    r.cancel();
    EXPECT_EQ(r.state(), State::Browse);
    EXPECT_EQ(r.sairCaption(), "Sair");
    EXPECT_EQ(count("estoque"), 1);
}

TEST_F(StockItemsTest, NewItemsStartAtZeroAndTheFirstByNameIsCurrentAfterSaveAndDelete) {
    addItem("OVOS", 3);
    StockItemRegister r = opened();
    ASSERT_TRUE(r.novo());
    StockItemRegister::Boxes b = named("PEIXE");
    b.minimo = "2,5";
    b.obs = "FRESCO";
    ASSERT_TRUE(r.salvar(b));
    ASSERT_TRUE(r.novo());
    ASSERT_TRUE(r.salvar(named("PEIXE")));  // a name twice is accepted
    ASSERT_EQ(r.items().size(), 3);
    // After the saves the first item by name, OVOS, is current again.
    EXPECT_EQ(r.currentItem()->artigo, "OVOS");
    const StockItem p = r.items().at(1);
    EXPECT_EQ(p.quantidade.toDouble(), 0);
    // A new item's quantity is stored as 0, not left null.
    EXPECT_FALSE(p.quantidade.isNull());
    // The typed 2,5 is stored as 2.5.
    EXPECT_EQ(p.minimo.toDouble(), 2.5);
    EXPECT_EQ(p.unidade, "");  // nothing chosen: nothing stored
    EXPECT_EQ(p.setor, "");

    r.select(2);
    ASSERT_TRUE(r.modificar());
    EXPECT_EQ(r.shownQuantity(), "0");
    EXPECT_TRUE(r.apagar());  // no question
    EXPECT_EQ(r.state(), State::Browse);
    EXPECT_EQ(r.currentItem()->artigo, "OVOS");
    EXPECT_EQ(count("estoque"), 2);
}

TEST_F(StockItemsTest, EditKeepsTheQuantityAndRefusesAMinimumThatIsNoNumber) {
    addItem("LEITE", 7.5);
    StockItemRegister r = opened();
    ASSERT_TRUE(r.modificar());
    StockItemRegister::Boxes b = r.shownBoxes();
    b.unidade = "KILO";
    b.setor = "BAR";
    b.minimo = "dois";
    {
        ScriptedDialogs dialogs;
        // A minimum that is no number is refused, and the form stays in Edit.
        dialogs.expect("Estoque minimo inválido", MsgResult::OK);
        EXPECT_FALSE(r.salvar(b));
    }
    EXPECT_EQ(r.state(), State::Edit);
    // An empty minimum is stored as null, and editing leaves the 7.5 quantity untouched.
    b.minimo = "";
    ASSERT_TRUE(r.salvar(b));
    const StockItem s = r.items().at(0);
    EXPECT_EQ(s.quantidade.toDouble(), 7.5);
    EXPECT_EQ(s.unidade, "KILO");
    EXPECT_EQ(s.setor, "BAR");
    EXPECT_TRUE(s.minimo.isNull());
}

// Items are listed as AAA, ABC, ABD. "AB" picks ABC, the first name beginning with the text. A
// search with no match clears the current item, so modificar is refused.
TEST_F(StockItemsTest, SearchByTheStartOfTheNameAndTheButtonsThatNeedACurrentItem) {
    for (const char *n : {"ABD", "AAA", "ABC"}) addItem(n);
    StockItemRegister r = opened();
    EXPECT_TRUE(r.search("AB"));
    EXPECT_EQ(r.currentItem()->artigo, "ABC");
    EXPECT_FALSE(r.search("ABX"));
    EXPECT_EQ(r.currentItem(), nullptr);
    EXPECT_FALSE(r.modificar());
    ASSERT_TRUE(r.search(""));
    EXPECT_EQ(r.currentItem()->artigo, "AAA");

    // A search while an item is edited leaves the boxes on that item.
    r.select(2);
    ASSERT_TRUE(r.modificar());
    r.search("AA");
    EXPECT_EQ(r.shownBoxes().name, "ABD");
}

TEST_F(StockItemsTest, SaveRebuildsTheTerminalProductListAndMarksTheComandaList) {
    addProduct("X", 15, "ALMOÇO");
    addProduct("Y", 5.5, "BEBIDA");
    addProduct("Z", 30, "OUTROS");
    // Sets the comanda lists first so the marking a save adds can be compared.
    serverLists().setComandaLists("co;; 101", "co; 101 - ANA -  2;");
    StockItemRegister r = opened();
    ASSERT_TRUE(r.novo());
    ASSERT_TRUE(r.salvar(named("LEITE")));
    // Prices show a decimal comma and two places. The groups here appear as ALMOÇO to PORÇOES,
    // BEBIDA to BEBIDA and OUTROS to BEBIDA.
    EXPECT_EQ(serverLists().replies().productList, "(;X;15,00;PORÇOES;Y;5,50;BEBIDA;Z;30,00;BEBIDA;)");
    // Each save prefixes C to the comanda list and appends X; while the name list stays as set.
    // Three saves give CCC and three X;.
    EXPECT_EQ(serverLists().replies().comandaList, "Cco;; 101X;");
    EXPECT_EQ(serverLists().replies().comandaNameList, "co; 101 - ANA -  2;");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(r.modificar());
        ASSERT_TRUE(r.salvar(named("LEITE")));
    }
    EXPECT_EQ(serverLists().replies().comandaList, "CCCco;; 101X;X;X;");

    // A delete leaves the lists alone.
    serverLists().setProductList("(;)");
    ASSERT_TRUE(r.modificar());
    ASSERT_TRUE(r.apagar());
    EXPECT_EQ(serverLists().replies().productList, "(;)");
}

TEST_F(StockItemsTest, ProductListWithoutProductsAndAPriceBelowOne) {
    serverLists().setComandaLists("co;", "co;");
    StockItemRegister r = opened();
    ASSERT_TRUE(r.novo());
    ASSERT_TRUE(r.salvar(named("LEITE")));
    // With no products the list is just (;).
    EXPECT_EQ(serverLists().replies().productList, "(;)");
    EXPECT_EQ(serverLists().replies().comandaList, "Cco;");
    addProduct("BALA", 0.5, "DOCES");
    ASSERT_TRUE(r.modificar());
    ASSERT_TRUE(r.salvar(named("LEITE")));
    // A price below one shows as ,50 with no leading zero, and group DOCES appears as ACESSORIOS.
    EXPECT_EQ(serverLists().replies().productList, "(;BALA;,50;ACESSORIOS;)");
}

TEST_F(StockItemsTest, RenameCarriesTheRecipesUnlessAnotherItemKeepsTheOldName) {
    addItem("LEITE");
    addItem("OVOS");
    ASSERT_TRUE(
        db().exec("INSERT INTO receita (produto, artigo, quantidade) VALUES ('CAFE', 'LEITE', '0.1'), "
                  "('BOLO', 'OVOS', '2')"));
    StockItemRegister r = opened();
    ASSERT_TRUE(r.modificar());  // LEITE
    ASSERT_TRUE(r.salvar(named("LEITE INTEGRAL")));
    // The only LEITE is renamed, so its recipe line follows the new name.
    EXPECT_EQ(db().scalar("SELECT artigo FROM receita WHERE produto = 'CAFE'").toString(), "LEITE INTEGRAL");

    addItem("OVOS");  // a second OVOS: the recipe keeps deducting from it
    // activate reloads the items so the second OVOS is listed.
    r.activate();
    ASSERT_TRUE(r.search("OVOS"));
    ASSERT_TRUE(r.modificar());
    ASSERT_TRUE(r.salvar(named("OVOS CAIPIRA")));
    // Another OVOS still exists, so the recipe keeps the old name.
    EXPECT_EQ(db().scalar("SELECT artigo FROM receita WHERE produto = 'BOLO'").toString(), "OVOS");
}
