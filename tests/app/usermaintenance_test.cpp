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
    void addUser(const QString &name, const QString &sales, int nivel, const QVariant &admin) {
        ASSERT_TRUE(
            db().exec("INSERT INTO usuarios (usuario, senhavenda, nivel, senhaadmin) VALUES (?, ?, ?, ?)",
                      {name, passwords::salesCode(sales), nivel,
                       admin.isNull() ? admin : QVariant(passwords::hash(admin.toString()))}));
    }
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
    static int rowOf(const UserMaintenance &w, const QString &name) {
        return static_cast<int>(w.c.List1.indexOf(name));
    }
};

// What each state shows: list, boxes, buttons.
struct StateView {
    S state;
    bool list, name, level, sales, admin;
    QString command1;
    bool command1On;
    QString command2;
    bool command2On;
    QString command3;
};

void expectView(const UserMaintenance &w, const StateView &v) {
    SCOPED_TRACE(v.command1.toStdString() + " / " + v.command2.toStdString());
    EXPECT_EQ(w.state(), v.state);
    EXPECT_EQ(w.c.List1Enabled, v.list);
    EXPECT_EQ(w.c.Text1Enabled, v.name);
    EXPECT_EQ(w.c.Combo1Enabled, v.level);
    EXPECT_EQ(w.c.Text2Enabled, v.sales);
    EXPECT_EQ(w.c.Text3Enabled, v.admin);
    EXPECT_EQ(w.c.Command1Caption, v.command1);
    EXPECT_EQ(w.c.Command1Enabled, v.command1On);
    EXPECT_EQ(w.c.Command2Caption, v.command2);
    EXPECT_EQ(w.c.Command2Enabled, v.command2On);
    EXPECT_EQ(w.c.Command3Caption, v.command3);
}

const StateView kIdle{S::Idle,        true, false,          false, false, false,
                      "Novo Usuario", true, "Trocar Senha", false, "Sair"};
const StateView kNew{S::NewUser,      false, true,           true,  true,      false,
                     "Salva Usuario", true,  "Trocar Senha", false, "Cancelar"};
const StateView kLoaded{S::Loaded,        false, false,          false, false,     false,
                        "Apagar Usuario", true,  "Trocar Senha", true,  "Cancelar"};
const StateView kChangeGerente{S::PasswordChange, false, false,         false, true,      true,
                               "Apagar Usuario",  false, "Salva Senha", true,  "Cancelar"};

void expectIdleAndEmpty(const UserMaintenance &w) {
    expectView(w, kIdle);
    for (const QString &box :
         {w.c.Text1, w.c.levelText(), w.c.Text2, w.c.Text3, w.c.Text4, w.c.Text5, w.c.Text6, w.c.Text7})
        EXPECT_EQ(box, "");
}
}  // namespace

TEST_F(UserMaintenanceTest, StateTableAndEveryReturnToIdle) {
    addUser("MARIA", "abc", 1, "gerente1");
    UserMaintenance w(db());
    w.c.Text6 = "ADMIN";  // written by the prompt before the window opens
    w.Form_Activate();
    expectIdleAndEmpty(w);
    EXPECT_EQ(w.c.List1, QStringList{"MARIA"});

    w.Command2_Click();  // disabled in idle
    expectView(w, kIdle);

    w.Command1_Click();
    expectView(w, kNew);
    EXPECT_EQ(w.c.levelText(), "Usuario");
    EXPECT_EQ(w.c.Combo1Items, QStringList({"Administrador", "Gerente", "Usuario"}));
    EXPECT_EQ(w.c.focus, F::Text1);
    w.Combo1_Click(1);
    EXPECT_TRUE(w.c.Text3Enabled);
    w.Combo1_Click(2);
    EXPECT_FALSE(w.c.Text3Enabled);
    EXPECT_FALSE(w.Command3_Click());  // "Cancelar" never closes
    expectIdleAndEmpty(w);

    w.List1_DblClick(0);
    expectView(w, kLoaded);
    EXPECT_EQ(w.c.Text1, "MARIA");
    EXPECT_EQ(w.c.Text7, "MARIA");
    EXPECT_EQ(w.c.levelText(), "Gerente");
    w.Command3_Click();
    expectIdleAndEmpty(w);

    w.List1_DblClick(0);
    w.Command2_Click();
    expectView(w, kChangeGerente);
    EXPECT_EQ(w.c.focus, F::Text2);
    w.Command3_Click();
    expectIdleAndEmpty(w);

    w.List1_DblClick(0);
    w.Command1_Click();  // delete at once, no question
    expectIdleAndEmpty(w);
    EXPECT_TRUE(w.c.List1.isEmpty());
    EXPECT_TRUE(w.Command3_Click());  // "Sair" only in idle
}

TEST_F(UserMaintenanceTest, NewUserValidationTable) {
    struct Case {
        QString name, sales;
        int level;
        QString admin, message;
        F focus;
    };
    const QList<Case> cases{
        {"", "abc", 2, "", "Nome do usuario não pode ser em branco", F::Text1},
        {"ANA", "ab", 2, "", "Senha de venda não tem 3 caracteres!", F::Text2},
        {"ANA", "abcd", 2, "", "Senha de venda não tem 3 caracteres!", F::Text2},
        {"ANA", "", 0, "", "Senha de venda não tem 3 caracteres!", F::Text2},
        {"ANA", "a1b", 1, "xy", "Senha do admin tem menos de 3 caracteres!", F::Text3},
        {"ANA", "a1b", 0, "", "Senha do admin tem menos de 3 caracteres!", F::Text3},
        {"ANA", "a1b", 1, "xyz", "", F::None},
        {"   ", "a b", 2, "", "Nome do usuario não pode ser em branco", F::Text1},
        {QString(51, 'N'), "a b", 2, "", "Nome do usuario tem mais de 50 caracteres!", F::Text1},
        {"Bia", "a b", 2, "", "Já existe um usuario com este nome!", F::Text1},  // BIA is there
        {"ANA", "123", 2, "", "Este código de vendas já pertence a outro usuário.", F::Text2},  // BIA's
        {QString(50, 'N'), "a b", 2, "", "", F::None},  // any characters are a password
        {"ANA", "a1b", 2, "xyz", "", F::None},          // a Usuario gets no admin password
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name.toStdString() + "/" + k.sales.toStdString() + "/" + k.admin.toStdString());
        ASSERT_TRUE(db().exec("DELETE FROM usuarios"));
        addUser("BIA", "123", 2, QVariant());
        ScriptedDialogs dialogs;
        if (!k.message.isEmpty()) dialogs.expect(k.message, MsgResult::OK);
        UserMaintenance w(db());
        w.Command1_Click();
        w.Combo1_Click(k.level);
        w.c.Text1 = k.name;
        w.c.Text2 = k.sales;
        w.c.Text3 = k.admin;
        w.Command1_Click();
        dialogs.verifyDone();
        if (!k.message.isEmpty()) {
            EXPECT_EQ(dialogs.messages().value(0).title, "");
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
        EXPECT_NE(r[1].senhavenda.toString(), k.sales);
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
    w.Form_Activate();
    EXPECT_EQ(w.c.List1, QStringList({"BIA", "LIA", "ZE"}));

    w.List1_DblClick(rowOf(w, "ZE"));
    EXPECT_EQ(w.c.levelText(), "Adminstrador");
    EXPECT_EQ(w.c.Text2, UserMaintenance::mask());
    EXPECT_EQ(w.c.Text3, UserMaintenance::mask());
    EXPECT_FALSE(w.c.Text3.contains("a"));
    w.Command3_Click();

    w.List1_DblClick(rowOf(w, "LIA"));
    EXPECT_EQ(w.c.levelText(), "");
    EXPECT_EQ(w.c.Text3, "");  // no admin password: nothing to mask
    w.Command3_Click();

    // A name no longer in the table loads nothing.
    ASSERT_TRUE(db().exec("DELETE FROM usuarios WHERE usuario = 'BIA'"));
    w.List1_DblClick(0);
    expectView(w, kIdle);
    w.List1_DblClick(-1);
    expectView(w, kIdle);
}

TEST_F(UserMaintenanceTest, EachEntryOfAnOlderTableWithOneNameTwiceLoadsItsOwnUser) {
    addUser("JOAO", "aaa", 2, QVariant());
    addUser("JOAO", "bbb", 1, "ger");
    UserMaintenance w(db());
    w.Form_Activate();
    EXPECT_EQ(w.c.List1, QStringList({"JOAO", "JOAO"}));
    w.List1_DblClick(1);
    EXPECT_EQ(w.c.levelText(), "Gerente");
    w.Command1_Click();
    const QList<Row> r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].nivel, 2);
}

TEST_F(UserMaintenanceTest, AUsuarioKeepsNoAdminPasswordTypedBeforeTheLevelChanged) {
    addUser("OLD", "abc", 2, "legacy");  // written before Usuarios lost theirs
    UserMaintenance w(db());
    w.Form_Activate();
    w.Command1_Click();
    w.c.Text1 = "ANA";
    w.c.Text2 = "a1b";
    w.Combo1_Click(1);
    w.c.Text3 = "secret";
    w.Combo1_Click(2);
    w.Command1_Click();
    w.List1_DblClick(rowOf(w, "OLD"));
    w.Command2_Click();
    w.Command2_Click();
    for (const Row &r : rows()) EXPECT_TRUE(r.senhaadmin.isNull()) << r.usuario.toStdString();
}

TEST_F(UserMaintenanceTest, PasswordChange) {
    addUser("ADM", "abc", 0, "admin1");
    addUser("GER", "def", 1, "gerente");
    addUser("USU", "ghi", 2, QVariant());
    const QList<Row> before = rows();
    UserMaintenance w(db());
    w.Form_Activate();

    // Untouched boxes keep both passwords exactly as stored.
    for (const char *name : {"ADM", "GER", "USU"}) {
        w.List1_DblClick(rowOf(w, name));
        w.Command2_Click();
        w.Command2_Click();
        expectView(w, kIdle);
    }
    const QList<Row> untouched = rows();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(untouched[i].senhavenda, before[i].senhavenda);
        EXPECT_EQ(untouched[i].senhaadmin, before[i].senhaadmin);
    }
    EXPECT_TRUE(untouched[2].senhaadmin.isNull());

    // An Administrador: only the sales password; the level and the admin password stay.
    w.List1_DblClick(rowOf(w, "ADM"));
    w.Command2_Click();
    EXPECT_FALSE(w.c.Text3Enabled);
    w.c.Text2 = "zz9";
    w.Command2_Click();
    Row adm = rows()[0];
    EXPECT_EQ(adm.senhavenda.toString(), passwords::salesCode("zz9"));
    EXPECT_TRUE(passwords::matches("admin1", adm.senhaadmin.toString()));
    EXPECT_EQ(adm.nivel, 0);

    // Another user's sales code is refused; a user's own code may be typed again.
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Este código de vendas já pertence a outro usuário.", MsgResult::OK);
        w.List1_DblClick(rowOf(w, "USU"));
        w.Command2_Click();
        w.c.Text2 = "zz9";
        w.Command2_Click();
        EXPECT_EQ(w.state(), S::PasswordChange);
        EXPECT_EQ(w.c.focus, F::Text2);
        w.c.Text2 = "ghi";
        w.Command2_Click();
        expectView(w, kIdle);
    }
    EXPECT_EQ(rows()[2].senhavenda.toString(), passwords::salesCode("ghi"));

    // A Gerente: the checks, then both passwords.
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Senha de venda não tem 3 caracteres!", MsgResult::OK)
            .expect("Senha do admin tem menos de 3 caracteres!", MsgResult::OK);
        w.List1_DblClick(rowOf(w, "GER"));
        w.Command2_Click();
        w.c.Text2 = "12";
        w.Command2_Click();
        EXPECT_EQ(w.c.focus, F::Text2);
        w.c.Text2 = "123";
        w.c.Text3 = "";
        w.Command2_Click();
        EXPECT_EQ(w.c.focus, F::Text3);
        EXPECT_EQ(w.state(), S::PasswordChange);
        w.c.Text3 = "novo";
        w.Command2_Click();
        expectView(w, kIdle);
    }
    Row ger = rows()[1];
    EXPECT_EQ(ger.senhavenda.toString(), passwords::salesCode("123"));
    EXPECT_TRUE(passwords::matches("novo", ger.senhaadmin.toString()));
}
