/*
 * Tests the password prompts as one family through the table kPrompts. Each entry opens its prompt
 * via forms(), names the master it accepts and the one it refuses, says how it hides typing and
 * whether its refusal message has an empty title, and unloads it. PromptsTest stores both masters
 * before each test, and afterwards unloads every form and clears session().loginmestre. enter
 * leaves the prompt loaded so that result(), typed(), Text1 and visibility can still be read. Each
 * block then unloads it, so the next open gets a fresh prompt.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/ui/Senharetirada.h"
#include "app/ui/Senhaticket.h"
#include "app/ui/senhas.h"
#include "app/ui/senhasfechamento.h"
#include "app/ui/senhasusuarios.h"
#include "app/ui/senhaszerar.h"
#include "platform/ui/forms.h"
#include "state/session.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"

namespace {
struct Prompt {
    const char *name;
    std::function<PasswordPrompt *()> open;
    const char *master;
    const char *otherMaster;
    // True: Text1 shows one asterisk per character while typed() keeps the real text. False: Text1
    // is in Password echo mode instead.
    bool privateTyping;
    // Whether the "Senha não confere" message has an empty title, checked against
    // dialogs.messages().
    bool emptyTitle;
    std::function<void()> unload;
};

// The first four accept "mest01" and refuse "segu02"; the last two swap these. Tests below pick
// entries by index: 0 is the login, 2 the user-maintenance prompt and 4 the ticket prompt.
const Prompt kPrompts[] = {
    {"senhas", [] { return &forms().form<senhas>(); }, "mest01", "segu02", true, true,
     [] { forms().unload<senhas>(); }},
    {"senhasfechamento", [] { return &forms().form<senhasfechamento>(); }, "mest01", "segu02", true, true,
     [] { forms().unload<senhasfechamento>(); }},
    {"senhasusuarios", [] { return &forms().form<senhasusuarios>(); }, "mest01", "segu02", true, true,
     [] { forms().unload<senhasusuarios>(); }},
    {"senhaszerar", [] { return &forms().form<senhaszerar>(); }, "mest01", "segu02", true, true,
     [] { forms().unload<senhaszerar>(); }},
    {"Senhaticket", [] { return &forms().form<Senhaticket>(); }, "segu02", "mest01", false, false,
     [] { forms().unload<Senhaticket>(); }},
    {"Senharetirada", [] { return &forms().form<Senharetirada>(); }, "segu02", "mest01", false, false,
     [] { forms().unload<Senharetirada>(); }},
};

class PromptsTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        QApplication::setQuitOnLastWindowClosed(false);
        passwords::setMaster(passwords::Master::First, "mest01");
        passwords::setMaster(passwords::Master::Second, "segu02");
    }
    void TearDown() override {
        forms().unloadAll();
        QCoreApplication::processEvents();
        session().loginmestre = false;
        LiveDbTest::TearDown();
    }
    // Insertion order matters: BIA and CAIO share "chave", so the first match gives BIA, and a
    // master gives ANA as the first stored user.
    void addUsers() {
        addUser("ANA", 2, QVariant());  // no administrator password
        addUser("BIA", 1, "chave");
        addUser("CAIO", 0, "chave");
    }
    void addUser(const QString &name, int level, const QVariant &admin) {
        // A null admin value is inserted as NULL; any other value is stored as passwords::hash of
        // its text.
        ASSERT_TRUE(db().exec(
            "INSERT INTO usuarios (usuario, nivel, senhaadmin) VALUES (?, ?, ?)",
            {name, level, admin.isNull() ? QVariant() : QVariant(passwords::hash(admin.toString()))}));
    }
    // Shows the prompt, types the text and presses Enter; the prompt stays loaded for inspection.
    PasswordPrompt *enter(const Prompt &p, const QString &text) {
        PasswordPrompt *w = p.open();
        w->show();
        QTest::keyClicks(w->Text1, text);
        QTest::keyClick(w->Text1, Qt::Key_Return);
        return w;
    }
};
}  // namespace

// The family as one table: match, mismatch, master, first match wins, refusal value, "Sair".
TEST_F(PromptsTest, Family) {
    addUsers();
    for (const Prompt &p : kPrompts) {
        SCOPED_TRACE(p.name);
        {  // the first user holding the password wins
            // "chave" matches both BIA and CAIO; the result is BIA, the earlier row.
            PasswordPrompt *w = enter(p, "chave");
            EXPECT_EQ(w->result(), "BIA");
            EXPECT_FALSE(w->isVisible());
            p.unload();
        }
        {  // a wrong password: the message, the box emptied, the prompt still open
            ScriptedDialogs dialogs;
            dialogs.expect("Senha não confere", MsgResult::OK);
            // Differs from "chave" only in case, and is refused with the refusal value "nao".
            PasswordPrompt *w = enter(p, "CHAVE");
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->Text1->text(), "");
            EXPECT_EQ(w->typed(), "");
            EXPECT_EQ(w->result(), "nao");
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.messages()[0].title.isEmpty(), p.emptyTitle);
            p.unload();
        }
        {  // its master names the first stored user; the other master is refused
            // Gives ANA, whose administrator password is NULL, because a master names the first
            // stored user whoever it is.
            PasswordPrompt *w = enter(p, p.master);
            EXPECT_EQ(w->result(), "ANA");
            p.unload();
            ScriptedDialogs dialogs;
            dialogs.expect("Senha não confere", MsgResult::OK);
            EXPECT_EQ(enter(p, p.otherMaster)->result(), "nao");
            p.unload();
        }
        {  // a user without a password is not opened by typing "Nulo"
            ScriptedDialogs dialogs;
            dialogs.expect("Senha não confere", MsgResult::OK);
            // Typing "Nulo" does not match ANA's NULL administrator password.
            EXPECT_EQ(enter(p, "Nulo")->result(), "nao");
            p.unload();
        }
        {  // "Sair" closes with the refusal
            PasswordPrompt *w = p.open();
            w->show();
            // Command2 is "Sair". QDialog::result is qualified because PasswordPrompt's own
            // result() returns the name or "nao".
            QTest::mouseClick(w->Command2, Qt::LeftButton);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(w->result(), "nao");
            EXPECT_EQ(w->QDialog::result(), QDialog::Rejected);
            p.unload();
        }
    }
}

TEST_F(PromptsTest, BackspaceCorrectsAndEscapeRefusesInEveryPrompt) {
    addUsers();
    for (const Prompt &p : kPrompts) {
        SCOPED_TRACE(p.name);
        PasswordPrompt *w = p.open();
        w->show();
        // "chx" and two Backspaces leave "ch", then "have" makes "chave", so typed() must track
        // deletions as well as additions.
        QTest::keyClicks(w->Text1, "chx");
        QTest::keyClick(w->Text1, Qt::Key_Backspace);
        QTest::keyClick(w->Text1, Qt::Key_Backspace);
        QTest::keyClicks(w->Text1, "have");
        EXPECT_EQ(w->typed(), "chave");
        if (p.privateTyping)
            EXPECT_EQ(w->Text1->text(), "*****");
        else
            EXPECT_EQ(w->Text1->echoMode(), QLineEdit::Password);
        // Escape acts like "Sair": hidden, "nao", and a Rejected dialog result.
        QTest::keyClick(w->Text1, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), "nao");
        EXPECT_EQ(w->QDialog::result(), QDialog::Rejected);
        p.unload();
    }
}

TEST_F(PromptsTest, TicketAndLinePromptsKeepTheLabelUnderTheirHeading) {
    // The cast to the common base gives the initializer list a single element type.
    for (PasswordPrompt *w : {static_cast<PasswordPrompt *>(&forms().form<Senhaticket>()),
                              static_cast<PasswordPrompt *>(&forms().form<Senharetirada>())}) {
        EXPECT_EQ(w->Label->text(), "Senha");
        ASSERT_NE(w->heading, nullptr);
        EXPECT_EQ(w->heading->text(), "Login");
    }
    // The login prompt has no heading widget at all.
    EXPECT_EQ(forms().form<senhas>().heading, nullptr);
}

// No users are added here, so only a master can match.
TEST_F(PromptsTest, EmptyUsersTable) {
    {  // the login's master opens a new installation; anything else is a wrong password
        ScriptedDialogs dialogs;
        dialogs.expect("Senha não confere", MsgResult::OK);
        PasswordPrompt *w = enter(kPrompts[0], "chave");
        EXPECT_TRUE(w->isVisible());
        forms().unload<senhas>();
        // The login's master is accepted on an empty table and marks the session as a master
        // login.
        EXPECT_EQ(enter(kPrompts[0], "mest01")->QDialog::result(), QDialog::Accepted);
        EXPECT_TRUE(session().loginmestre);
    }
    {  // the ticket prompt says so
        ScriptedDialogs dialogs;
        dialogs.expect("Senha não confere", MsgResult::OK);
        // The ticket prompt refuses "chave" with the same message when the table is empty.
        enter(kPrompts[4], "chave");
    }
}

TEST_F(PromptsTest, LoginAndExitWriteWhatTheirCallersRead) {
    addUsers();
    // Logging in as BIA sets both the console's operator panel and the stored last-login user.
    enter(kPrompts[0], "chave");
    EXPECT_EQ(console().operatorPanel(), "BIA");
    EXPECT_EQ(Barco::field(db(), Barco::lastLoginUser).toString(), "BIA");
    EXPECT_FALSE(session().loginmestre);

    // The exit prompt's result lives in the console's Label13; opening it writes "nao" first. Only a
    // password accepted is told to the exit, with the name written and the prompt still open.
    QStringList given;
    // Records the closing operator each time the exit prompt reports a name, with whether the
    // prompt was still visible then.
    const auto onGiven = [&] {
        given << console().closingOperator() +
                     (forms().form<senhasfechamento>().isVisible() ? " (open)" : " (closed)");
    };
    // "BIA" is set in advance so that a "nao" from the first ask shows the prompt overwrote it.
    console().setClosingOperator("BIA");
    // ask returns only once the prompt is answered, so the click is queued with a zero timer to
    // run while ask is waiting.
    QTimer::singleShot(0,
                       [] { QTest::mouseClick(forms().form<senhasfechamento>().Command2, Qt::LeftButton); });
    EXPECT_EQ(senhasfechamento::ask(onGiven), "nao");
    EXPECT_EQ(given, QStringList());
    QTimer::singleShot(0, [] {
        QTest::keyClicks(forms().form<senhasfechamento>().Text1, "chave");
        QTest::keyClick(forms().form<senhasfechamento>().Text1, Qt::Key_Return);
    });
    EXPECT_EQ(senhasfechamento::ask(onGiven), "BIA");
    EXPECT_EQ(given, QStringList({"BIA (open)"}));

    // The user-maintenance prompt does not touch the day's opening operator.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::lastLoginUser, "ANA"}}));
    QString accepted;
    QObject::connect(&forms().form<senhasusuarios>(), &senhasusuarios::userAccepted,
                     [&](const QString &u) { accepted = u; });
    // This prompt reports the accepted user through its userAccepted signal rather than through
    // lastLoginUser.
    enter(kPrompts[2], "chave");
    EXPECT_EQ(accepted, "BIA");
    // lastLoginUser was set to ANA just before, and stays ANA after BIA is accepted here.
    EXPECT_EQ(Barco::field(db(), Barco::lastLoginUser).toString(), "ANA");
}
