/*
 * Tests the UserMaintenance controller on a live database, driving it only through activate,
 * loadUser, chooseLevel and the three button presses, and writing the boxes straight into its c
 * fields. The checks cover its four states with each state's enabled flags and captions, the
 * new-user checks with their messages and focus, level texts and fixed masks on loading, duplicate
 * names, and password changes. Rows are read back from usuarios in codigo order, so an index into
 * rows() is insertion order, while rowOf indexes the controller's name-sorted list.
 */
#include <gtest/gtest.h>

#include "app/usermaintenance.h"
#include "data/pdvdb.h"
#include "platform/passwords.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"

namespace {
using S = UserMaintenance::State;
using F = UserMaintenance::Focus;

class UserMaintenanceTest : public LiveDbTest {
  protected:
    // Stores the sales password through passwords::salesCode and the admin password through
    // passwords::hash, as the controller's own saves are checked to do, while a null admin stays
    // NULL.
    void addUser(const QString &name, const QString &sales, int nivel, const QVariant &admin) {
        ASSERT_TRUE(
            db().exec("INSERT INTO usuarios (usuario, senhavenda, nivel, senhaadmin) VALUES (?, ?, ?, ?)",
                      {name, passwords::salesCode(sales), nivel,
                       admin.isNull() ? admin : QVariant(passwords::hash(admin.toString()))}));
    }
    // The two password columns are kept as QVariant so a NULL column can be told apart from an
    // empty string.
    struct Row {
        qint64 codigo;
        QString usuario;
        QVariant senhavenda;
        int nivel;
        QVariant senhaadmin;
    };
    QList<Row> rows() {
        QList<Row> out;
        SqlQuery q(db(),
                   "SELECT codigo, usuario, senhavenda, nivel, senhaadmin FROM usuarios ORDER BY codigo");
        EXPECT_TRUE(q.exec());
        while (q.next())
            out.append(
                {q.value(0).toLongLong(), q.value(1).toString(), q.value(2), q.value(3).toInt(), q.value(4)});
        return out;
    }
    // userNames is in name order, for example BIA, LIA, ZE whatever the insertion order, so tests
    // look a user up by name; an absent name gives -1.
    static int rowOf(const UserMaintenance &w, const QString &name) {
        return static_cast<int>(w.c.userNames.indexOf(name));
    }
};

// What each state shows: list, boxes, buttons.
struct StateView {
    S state;
    // These are the enabled flags of the user list and of the name, level, sales and admin
    // password boxes, in the order expectView compares them.
    bool list, name, level, sales, admin;
    QString command1;
    bool command1On;
    QString command2;
    bool command2On;
    // The leave button is compared only by caption, since it is expected enabled in every state.
    QString command3;
};

void expectView(const UserMaintenance &w, const StateView &v) {
    // The two captions in the trace tell which expected state a failing comparison belongs to.
    SCOPED_TRACE(v.command1.toStdString() + " / " + v.command2.toStdString());
    EXPECT_EQ(w.state(), v.state);
    EXPECT_EQ(w.c.userListEnabled, v.list);
    EXPECT_EQ(w.c.nameEnabled, v.name);
    EXPECT_EQ(w.c.levelEnabled, v.level);
    EXPECT_EQ(w.c.salesPasswordEnabled, v.sales);
    EXPECT_EQ(w.c.adminPasswordEnabled, v.admin);
    EXPECT_EQ(w.c.userButtonCaption, v.command1);
    EXPECT_EQ(w.c.userButtonEnabled, v.command1On);
    EXPECT_EQ(w.c.passwordButtonCaption, v.command2);
    EXPECT_EQ(w.c.passwordButtonEnabled, v.command2On);
    EXPECT_EQ(w.c.leaveButtonCaption, v.command3);
}

const StateView kIdle{S::Idle,        true, false,          false, false, false,
                      "Novo Usuario", true, "Trocar Senha", false, "Sair"};
const StateView kNew{S::NewUser,      false, true,           true,  true,      false,
                     "Salva Usuario", true,  "Trocar Senha", false, "Cancelar"};
// Once a user is loaded, every box is locked and the first button turns into a delete button.
const StateView kLoaded{S::Loaded,        false, false,          false, false,     false,
                        "Apagar Usuario", true,  "Trocar Senha", true,  "Cancelar"};
// This view holds for a Gerente, whose admin password box opens; for an Administrador that box
// stays disabled.
const StateView kChangeGerente{S::PasswordChange, false, false,         false, true,      true,
                               "Apagar Usuario",  false, "Salva Senha", true,  "Cancelar"};

// Returning to idle must clear every text, including the stored password copies, acceptedUser and
// loadedName.
void expectIdleAndEmpty(const UserMaintenance &w) {
    expectView(w, kIdle);
    for (const QString &box :
         {w.c.name, w.c.levelText(), w.c.salesPassword, w.c.adminPassword, w.c.storedSalesPassword,
          w.c.storedAdminPassword, w.c.acceptedUser, w.c.loadedName})
        EXPECT_EQ(box, "");
}
}  // namespace

TEST_F(UserMaintenanceTest, StateTableAndEveryReturnToIdle) {
    addUser("MARIA", "abc", 1, "gerente1");
    UserMaintenance w(db());
    w.c.acceptedUser = "ADMIN";  // written by the prompt before the window opens
    w.activate();
    // Even acceptedUser, set to ADMIN just before, reads empty after activate.
    expectIdleAndEmpty(w);
    EXPECT_EQ(w.c.userNames, QStringList{"MARIA"});

    // Pressing a button whose state disables it changes nothing.
    w.pressPasswordButton();  // disabled in idle
    expectView(w, kIdle);

    w.pressUserButton();
    expectView(w, kNew);
    EXPECT_EQ(w.c.levelText(), "Usuario");
    EXPECT_EQ(w.c.levelItems, QStringList({"Administrador", "Gerente", "Usuario"}));
    EXPECT_EQ(w.c.focus, F::Name);
    // Level indexes follow the item order: 1 is Gerente, which needs an admin password, and 2 is
    // Usuario, which has none.
    w.chooseLevel(1);
    EXPECT_TRUE(w.c.adminPasswordEnabled);
    w.chooseLevel(2);
    EXPECT_FALSE(w.c.adminPasswordEnabled);
    EXPECT_FALSE(w.pressLeaveButton());  // "Cancelar" never closes
    expectIdleAndEmpty(w);

    w.loadUser(0);
    expectView(w, kLoaded);
    EXPECT_EQ(w.c.name, "MARIA");
    EXPECT_EQ(w.c.loadedName, "MARIA");
    EXPECT_EQ(w.c.levelText(), "Gerente");
    w.pressLeaveButton();
    expectIdleAndEmpty(w);

    w.loadUser(0);
    w.pressPasswordButton();
    expectView(w, kChangeGerente);
    EXPECT_EQ(w.c.focus, F::SalesPassword);
    w.pressLeaveButton();
    expectIdleAndEmpty(w);

    w.loadUser(0);
    // No dialog is scripted, so deleting asks nothing: the row goes, and the list empties.
    w.pressUserButton();  // delete at once, no question
    expectIdleAndEmpty(w);
    EXPECT_TRUE(w.c.userNames.isEmpty());
    EXPECT_TRUE(w.pressLeaveButton());  // "Sair" only in idle
}

TEST_F(UserMaintenanceTest, NewUserValidationTable) {
    struct Case {
        QString name, sales;
        int level;
        QString admin, message;
        F focus;
    };
    // Empty sales with an empty admin password at level 0 reports the sales message, so the sales
    // check runs before the admin check. A name of blanks counts as blank, "Bia" clashes with BIA
    // regardless of case, and 50 characters pass where 51 fail.
    const QList<Case> cases{
        {"", "abc", 2, "", "Nome do usuario não pode ser em branco", F::Name},
        {"ANA", "ab", 2, "", "Senha de venda não tem 3 caracteres!", F::SalesPassword},
        {"ANA", "abcd", 2, "", "Senha de venda não tem 3 caracteres!", F::SalesPassword},
        {"ANA", "", 0, "", "Senha de venda não tem 3 caracteres!", F::SalesPassword},
        {"ANA", "a1b", 1, "xy", "Senha do admin tem menos de 3 caracteres!", F::AdminPassword},
        {"ANA", "a1b", 0, "", "Senha do admin tem menos de 3 caracteres!", F::AdminPassword},
        {"ANA", "a1b", 1, "xyz", "", F::None},
        {"   ", "a b", 2, "", "Nome do usuario não pode ser em branco", F::Name},
        {QString(51, 'N'), "a b", 2, "", "Nome do usuario tem mais de 50 caracteres!", F::Name},
        {"Bia", "a b", 2, "", "Já existe um usuario com este nome!", F::Name},  // BIA is there
        {"ANA", "123", 2, "", "Este código de vendas já pertence a outro usuário.",
         F::SalesPassword},                             // BIA's
        {QString(50, 'N'), "a b", 2, "", "", F::None},  // any characters are a password
        {"ANA", "a1b", 2, "xyz", "", F::None},          // a Usuario gets no admin password
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name.toStdString() + "/" + k.sales.toStdString() + "/" + k.admin.toStdString());
        // Every case starts from BIA alone, with sales code 123, so the name and sales-code
        // clashes are checked against her.
        ASSERT_TRUE(db().exec("DELETE FROM usuarios"));
        addUser("BIA", "123", 2, QVariant());
        ScriptedDialogs dialogs;
        // A message is expected only for failing cases, and verifyDone checks that the expected
        // one was shown.
        if (!k.message.isEmpty()) dialogs.expect(k.message, MsgResult::OK);
        UserMaintenance w(db());
        w.pressUserButton();
        w.chooseLevel(k.level);
        w.c.name = k.name;
        w.c.salesPassword = k.sales;
        w.c.adminPassword = k.admin;
        w.pressUserButton();
        dialogs.verifyDone();
        if (!k.message.isEmpty()) {
            EXPECT_EQ(dialogs.messages().value(0).title, "");
            // A refused save stays in NewUser, puts focus on the box at fault and writes no row,
            // leaving only BIA.
            EXPECT_EQ(w.state(), S::NewUser);
            EXPECT_EQ(w.c.focus, k.focus);
            EXPECT_EQ(rows().size(), 1);
            continue;
        }
        expectIdleAndEmpty(w);
        const QList<Row> r = rows();
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[1].usuario, k.name);
        EXPECT_EQ(r[1].nivel, k.level);
        EXPECT_EQ(r[1].senhavenda.toString(), passwords::salesCode(k.sales));
        // The stored sales password is its salesCode, never the typed text.
        EXPECT_NE(r[1].senhavenda.toString(), k.sales);
        // A Usuario gets NULL even when an admin password was typed, as does an empty one.
        if (k.admin.isEmpty() || k.level == 2)
            EXPECT_TRUE(r[1].senhaadmin.isNull());
        else
            EXPECT_TRUE(passwords::matches(k.admin, r[1].senhaadmin.toString()));
    }
}

TEST_F(UserMaintenanceTest, LoadingShowsLevelTextsAndFixedMasks) {
    addUser("ZE", "abc", 0, "a");          // short admin password: the mask hides its length
    addUser("LIA", "xyz", 7, QVariant());  // a level the system does not know
    addUser("BIA", "123", 2, QVariant());
    UserMaintenance w(db());
    w.activate();
    EXPECT_EQ(w.c.userNames, QStringList({"BIA", "LIA", "ZE"}));

    w.loadUser(rowOf(w, "ZE"));
    EXPECT_EQ(w.c.levelText(), "Adminstrador");
    // The mask is one fixed string, so the one-character password "a" shows neither its length nor
    // its content.
    EXPECT_EQ(w.c.salesPassword, UserMaintenance::mask());
    EXPECT_EQ(w.c.adminPassword, UserMaintenance::mask());
    EXPECT_FALSE(w.c.adminPassword.contains("a"));
    w.pressLeaveButton();

    w.loadUser(rowOf(w, "LIA"));
    // An unknown level such as 7 shows an empty level text.
    EXPECT_EQ(w.c.levelText(), "");
    EXPECT_EQ(w.c.adminPassword, "");  // no admin password: nothing to mask
    w.pressLeaveButton();

    // A name no longer in the table loads nothing.
    ASSERT_TRUE(db().exec("DELETE FROM usuarios WHERE usuario = 'BIA'"));
    // userNames is not reread after the delete, so index 0 still names BIA, yet the load finds no
    // row and the view stays idle, as it does for -1.
    w.loadUser(0);
    expectView(w, kIdle);
    w.loadUser(-1);
    expectView(w, kIdle);
}

TEST_F(UserMaintenanceTest, EachEntryOfAnOlderTableWithOneNameTwiceLoadsItsOwnUser) {
    addUser("JOAO", "aaa", 2, QVariant());
    addUser("JOAO", "bbb", 1, "ger");
    UserMaintenance w(db());
    w.activate();
    EXPECT_EQ(w.c.userNames, QStringList({"JOAO", "JOAO"}));
    // Loading goes by position: index 1 loads the second JOAO, the Gerente, and the delete removes
    // only that row, leaving the Usuario with nivel 2.
    w.loadUser(1);
    EXPECT_EQ(w.c.levelText(), "Gerente");
    w.pressUserButton();
    const QList<Row> r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].nivel, 2);
}

TEST_F(UserMaintenanceTest, AUsuarioKeepsNoAdminPasswordTypedBeforeTheLevelChanged) {
    addUser("OLD", "abc", 2, "legacy");  // written before Usuarios lost theirs
    UserMaintenance w(db());
    w.activate();
    w.pressUserButton();
    w.c.name = "ANA";
    w.c.salesPassword = "a1b";
    // The admin password is typed while the level is Gerente, then the level goes back to Usuario
    // before the save.
    w.chooseLevel(1);
    w.c.adminPassword = "secret";
    w.chooseLevel(2);
    w.pressUserButton();
    w.loadUser(rowOf(w, "OLD"));
    w.pressPasswordButton();
    // The first press opens the password change and the second saves it untouched, which for a
    // Usuario clears the legacy admin hash too.
    w.pressPasswordButton();
    for (const Row &r : rows()) EXPECT_TRUE(r.senhaadmin.isNull()) << r.usuario.toStdString();
}

TEST_F(UserMaintenanceTest, PasswordChange) {
    addUser("ADM", "abc", 0, "admin1");
    addUser("GER", "def", 1, "gerente");
    addUser("USU", "ghi", 2, QVariant());
    const QList<Row> before = rows();
    UserMaintenance w(db());
    w.activate();

    // Untouched boxes keep both passwords exactly as stored.
    for (const char *name : {"ADM", "GER", "USU"}) {
        w.loadUser(rowOf(w, name));
        w.pressPasswordButton();
        // Saving with untouched masked boxes keeps the stored values, so the mask is never written
        // as a password.
        w.pressPasswordButton();
        expectView(w, kIdle);
    }
    const QList<Row> untouched = rows();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(untouched[i].senhavenda, before[i].senhavenda);
        EXPECT_EQ(untouched[i].senhaadmin, before[i].senhaadmin);
    }
    EXPECT_TRUE(untouched[2].senhaadmin.isNull());

    // An Administrador: only the sales password; the level and the admin password stay.
    w.loadUser(rowOf(w, "ADM"));
    w.pressPasswordButton();
    // For an Administrador only the sales password can change, and the level and admin hash stay
    // as they were.
    EXPECT_FALSE(w.c.adminPasswordEnabled);
    w.c.salesPassword = "zz9";
    w.pressPasswordButton();
    Row adm = rows()[0];
    EXPECT_EQ(adm.senhavenda.toString(), passwords::salesCode("zz9"));
    EXPECT_TRUE(passwords::matches("admin1", adm.senhaadmin.toString()));
    EXPECT_EQ(adm.nivel, 0);

    // Another user's sales code is refused; a user's own code may be typed again.
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Este código de vendas já pertence a outro usuário.", MsgResult::OK);
        w.loadUser(rowOf(w, "USU"));
        w.pressPasswordButton();
        w.c.salesPassword = "zz9";
        // "zz9" is now ADM's code, so it is refused with focus on the sales box, while USU's own
        // "ghi" is accepted on the next press.
        w.pressPasswordButton();
        EXPECT_EQ(w.state(), S::PasswordChange);
        EXPECT_EQ(w.c.focus, F::SalesPassword);
        w.c.salesPassword = "ghi";
        w.pressPasswordButton();
        expectView(w, kIdle);
    }
    EXPECT_EQ(rows()[2].senhavenda.toString(), passwords::salesCode("ghi"));

    // A Gerente: the checks, then both passwords.
    {
        ScriptedDialogs dialogs;
        // The two messages are expected in this order: first for the two-character sales password,
        // then for the empty admin password.
        dialogs.expect("Senha de venda não tem 3 caracteres!", MsgResult::OK)
            .expect("Senha do admin tem menos de 3 caracteres!", MsgResult::OK);
        w.loadUser(rowOf(w, "GER"));
        w.pressPasswordButton();
        w.c.salesPassword = "12";
        w.pressPasswordButton();
        EXPECT_EQ(w.c.focus, F::SalesPassword);
        w.c.salesPassword = "123";
        w.c.adminPassword = "";
        w.pressPasswordButton();
        EXPECT_EQ(w.c.focus, F::AdminPassword);
        EXPECT_EQ(w.state(), S::PasswordChange);
        w.c.adminPassword = "novo";
        // "novo" has four characters, enough to pass the admin check, and the save stores both
        // passwords.
        w.pressPasswordButton();
        expectView(w, kIdle);
    }
    Row ger = rows()[1];
    EXPECT_EQ(ger.senhavenda.toString(), passwords::salesCode("123"));
    EXPECT_TRUE(passwords::matches("novo", ger.senhaadmin.toString()));
}
