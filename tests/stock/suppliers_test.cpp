/*
 * Checks SupplierRegister, the logic behind the supplier window, against a live database. activate
 * opens the register in Browse, novo and modificar move it to New or Edit, and cancel or a
 * successful apagar bring it back to Browse. Each test seeds fornecedores and despesas with plain
 * SQL, drives the register, then reads the tables back. A fixed clock set to 9 March 2024 at 10:00
 * makes the date of a new registration known in advance.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "stock/suppliers.h"
#include "support/live_db.h"
#include "support/recording_viewer.h"
#include "support/scripted_dialogs.h"

namespace {
class SuppliersTest : public LiveDbTest {
  protected:
    // The clock is kept in a member so it lives for the whole test. The 09/03/2024 registration
    // date checked later comes from it.
    void SetUp() override {
        LiveDbTest::SetUp();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
    }
    // The fixed datacadastro of 2020-01-02 keeps seeded rows apart from one registered today. An
    // ASSERT in a void helper only leaves the helper, so the calling test carries on.
    static void addSupplier(const QString &nome, const QString &cidade = "ITAJAI") {
        ASSERT_TRUE(
            db().exec("INSERT INTO fornecedores (Nome, Cidade, datacadastro) VALUES (?, ?, '2020-01-02')",
                      {nome, cidade}));
    }
    // Boxes with only the name set and every other box left default, for tests where the name
    // alone matters.
    static SupplierRegister::Boxes named(const QString &name) {
        SupplierRegister::Boxes b;
        b.name = name;
        return b;
    }
    // The register is activated before it is handed back, so each test starts in Browse on the
    // rows already seeded.
    SupplierRegister opened() {
        SupplierRegister r(db());
        r.activate();
        return r;
    }
    using State = SupplierRegister::State;
    using F = SupplierRegister::Field;
    std::unique_ptr<FixedClock> clock;
};
}  // namespace

// In Browse the exit button reads "&Sair", in New it reads "&Cancelar", and after cancel it reads
// "Sair" without the accelerator.
TEST_F(SuppliersTest, EmptyNameIsRefusedAndCancelGoesBackToBrowse) {
    SupplierRegister r = opened();
    EXPECT_EQ(r.sairCaption(), "&Sair");
    ASSERT_TRUE(r.novo());
    EXPECT_EQ(r.sairCaption(), "&Cancelar");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Campo NOME DO CLIENTE em branco", MsgResult::OK);
        EXPECT_FALSE(r.salvar({}));
        // The refusal is shown with an empty title.
        EXPECT_EQ(dialogs.messages().at(0).title, "");
    }
    EXPECT_EQ(r.state(), State::New);
    r.cancel();
    EXPECT_EQ(r.state(), State::Browse);
    EXPECT_EQ(r.sairCaption(), "Sair");
    EXPECT_EQ(count("fornecedores"), 0);
}

// The home city, state and postal code are offered only in New and only for an empty box. A
// supplier being edited keeps even an empty city.
TEST_F(SuppliersTest, NewSupplierRegisteredTodayWithTheHomeAddressOnlyInEmptyBoxes) {
    addSupplier("PEIXARIA");
    SupplierRegister r = opened();
    // A stored supplier keeps its city when tabbed through, also while edited.
    EXPECT_EQ(r.focusDefault(F::Cidade, "ITAJAI"), "ITAJAI");
    ASSERT_TRUE(r.modificar());
    EXPECT_EQ(r.focusDefault(F::Cidade, "ITAJAI"), "ITAJAI");
    EXPECT_EQ(r.focusDefault(F::Cidade, ""), "");
    r.cancel();

    ASSERT_TRUE(r.novo());
    EXPECT_EQ(r.shownBoxes().registrationDate, "09/03/2024");
    EXPECT_EQ(r.focusDefault(F::Cidade, ""), Partners::kHomeCity);
    EXPECT_EQ(r.focusDefault(F::Estado, ""), Partners::kHomeState);
    EXPECT_EQ(r.focusDefault(F::Cep, ""), Partners::kHomePostalCode);
    EXPECT_EQ(r.focusDefault(F::Cidade, "PENHA"), "PENHA");
    SupplierRegister::Boxes b = named("ACOUGUE");
    b.cidade = Partners::kHomeCity;
    b.cnpj = "123.456.789/0001-12";
    b.registrationDate = "01/01/1999";  // shown, not typed: the registration is today
    ASSERT_TRUE(r.salvar(b));
    // Saving moves the register to the first supplier by name, ACOUGUE, ahead of PEIXARIA, not to
    // the row just written.
    EXPECT_EQ(r.currentSupplier()->nome, "ACOUGUE");  // first by name
    // Key 2 is expected to be the new row, the one stored after PEIXARIA.
    const Supplier s = Suppliers::byKey(db(), 2).value();
    EXPECT_EQ(s.datacadastro, QDate(2024, 3, 9));
    EXPECT_EQ(s.cnpj, "123.456.789/0001-12");
    // An empty CPF box reads back as empty, and the untouched commission reads back as null.
    EXPECT_TRUE(s.cpf.isEmpty());
    EXPECT_TRUE(s.comissao.isNull());

    ASSERT_TRUE(r.novo());
    ASSERT_TRUE(r.salvar(named("ACOUGUE")));  // a name twice is accepted
    EXPECT_EQ(count("fornecedores"), 3);
}

TEST_F(SuppliersTest, SearchHidesTheListWithoutAMatchAndShowsItAgain) {
    for (const char *n : {"ABD", "AAA", "ABC"}) addSupplier(n);
    SupplierRegister r = opened();
    EXPECT_TRUE(r.search("AB"));
    // "AB" matches ABD and ABC, and the current one is ABC, first by name, although ABD was
    // inserted first.
    EXPECT_EQ(r.currentSupplier()->nome, "ABC");
    EXPECT_TRUE(r.listVisible());
    EXPECT_FALSE(r.search("ABX"));
    EXPECT_FALSE(r.listVisible());
    EXPECT_EQ(r.currentSupplier(), nullptr);
    // With no current supplier, modificar refuses.
    EXPECT_FALSE(r.modificar());
    EXPECT_TRUE(r.search(""));
    EXPECT_TRUE(r.listVisible());
    EXPECT_EQ(r.currentSupplier()->nome, "AAA");
}

TEST_F(SuppliersTest, RenameCarriesTheExpensesAndDeleteAsksNothing) {
    addSupplier("POSTO");
    addSupplier("MERCADO");
    addSupplier("MERCADO");
    ASSERT_TRUE(
        db().exec("INSERT INTO despesas (fornecedor, QuantiaGasta) VALUES ('POSTO', 10), "
                  "('MERCADO', 20), ('posto', 30)"));
    SupplierRegister r = opened();
    ASSERT_TRUE(r.search("POSTO"));
    ASSERT_TRUE(r.modificar());
    ASSERT_TRUE(r.salvar(named("POSTO BR")));
    // The lowercase 'posto' expense keeps its name, because the rename matches the old name with
    // its exact case.
    EXPECT_EQ(db().scalar("SELECT group_concat(fornecedor, '|') FROM despesas").toString(),
              "POSTO BR|MERCADO|posto");

    ASSERT_TRUE(r.search("MERCADO"));
    ASSERT_TRUE(r.modificar());
    ASSERT_TRUE(r.salvar(named("MERCADO NOVO")));  // the other MERCADO keeps its expenses
    EXPECT_EQ(db().scalar("SELECT fornecedor FROM despesas WHERE QuantiaGasta = 20").toString(), "MERCADO");

    // modificar again works on the row just renamed, and apagar removes it with no dialog at all.
    ASSERT_TRUE(r.modificar());
    EXPECT_TRUE(r.apagar());
    EXPECT_EQ(count("fornecedores"), 2);
    EXPECT_EQ(r.state(), State::Browse);
}

TEST_F(SuppliersTest, SheetOfASupplierWhoseNameHoldsQuotes) {
    addSupplier("D'ÁVILA \"PESCA\"");
    addSupplier("OUTRO");
    SupplierRegister r = opened();
    RecordingViewer viewer;
    r.imprimir();
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_EQ(viewer.shown[0].file, "fornecedores.rpt");
    // The sheet holds the current supplier, the first by name. Its quotes come through unchanged,
    // and no other supplier appears.
    EXPECT_TRUE(viewer.shown[0].lines.join("\n").contains("D'ÁVILA \"PESCA\""));
    EXPECT_FALSE(viewer.shown[0].lines.join("\n").contains("OUTRO"));
}

TEST_F(SuppliersTest, ARefusedDeleteOrRenameKeepsEverythingAndStaysInEdit) {
    addSupplier("MERCADO");
    ASSERT_TRUE(db().exec("INSERT INTO despesas (fornecedor, QuantiaGasta) VALUES ('MERCADO', 20)"));
    // The triggers make every delete and update of a supplier fail inside the database, after the
    // register has begun its work.
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER keep BEFORE DELETE ON fornecedores BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER fixed BEFORE UPDATE ON fornecedores BEGIN SELECT RAISE(ABORT, 'no'); END"));
    SupplierRegister r = opened();
    ASSERT_TRUE(r.modificar());
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Erro ao apagar o fornecedor no banco de dados !!", MsgResult::OK);
        EXPECT_FALSE(r.apagar());
    }
    EXPECT_EQ(r.state(), State::Edit);
    EXPECT_EQ(count("fornecedores"), 1);
    {
        // The expenses were renamed before the supplier row refused: the rename goes back with it.
        ScriptedDialogs dialogs;
        dialogs.expect("Erro ao gravar o fornecedor no banco de dados !!", MsgResult::OK);
        EXPECT_FALSE(r.salvar(named("MERCADO NOVO")));
    }
    EXPECT_EQ(r.state(), State::Edit);
    EXPECT_EQ(db().scalar("SELECT fornecedor FROM despesas").toString(), "MERCADO");
    EXPECT_EQ(r.sairCaption(), "&Cancelar");
}

TEST_F(SuppliersTest, AnEmptyBoxIsStoredAsNull) {
    SupplierRegister r = opened();
    ASSERT_TRUE(r.novo());
    SupplierRegister::Boxes b = named("ACOUGUE");
    b.endereco = QStringLiteral("");  // typed and cleared: an empty text, not a null one
    b.bairro = "CENTRO";
    ASSERT_TRUE(r.salvar(b));
    // Endereço is quoted for its accented name, and typeof shows the emptied box stored as SQL
    // null while bairro holds its text.
    EXPECT_EQ(db().scalar("SELECT typeof(\"Endereço\") || ' ' || bairro FROM fornecedores").toString(),
              "null CENTRO");
}
