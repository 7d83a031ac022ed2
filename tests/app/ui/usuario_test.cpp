/*
 * Drives the usuario window with real Qt mouse and key events against a live database opened in a
 * temporary root. It checks that showing the window from the menu disables the console window, and
 * it walks the new-user flow, including a refused admin password whose typing stays in the boxes.
 * It then checks the hashed admin password in the table, reloads the user by double click into a
 * masked password box, and checks that leaving closes the window and enables the console again.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/ui/usuario.h"
#include "data/pdvdb.h"
#include "platform/passwords.h"
#include "platform/ui/forms.h"
#include "support/scripted_dialogs.h"
#include "support/temp_root.h"

namespace {
class UsuarioWindowTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ASSERT_TRUE(PdvDb::openLive().ok());
    }
    void TearDown() override {
        forms().unloadAll();
        // Flushing deferred deletes here destroys the windows that unloadAll scheduled for
        // deletion before the live database is closed on the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PdvDb::closeLive();
    }
    // Selecting all first makes the keystrokes replace whatever the box held, so a second call
    // corrects a box instead of appending to it.
    static void type(QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};
}  // namespace

TEST_F(UsuarioWindowTest, AddLoadAndLeaveThroughTheWindow) {
    QWidget consoleWindow;
    consoleWindow.show();
    usuario &w = forms().form<usuario>();
    w.setText6("ADMIN");
    showFromMenu(&consoleWindow, &w);
    EXPECT_FALSE(consoleWindow.isEnabled());
    EXPECT_EQ(w.windowTitle(), QString(31, ' ') + "Usuario");
    EXPECT_EQ(w.Command1->text(), "Novo Usuario");
    EXPECT_FALSE(w.Text1->isEnabled());

    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.Command1->text(), "Salva Usuario");
    EXPECT_EQ(w.Combo1->currentText(), "Usuario");
    EXPECT_FALSE(w.Text3->isEnabled());
    type(w.Text1, "MARIA");
    w.Combo1->setFocus();
    // The level items run Administrador, Gerente, Usuario, so one Up from the default "Usuario"
    // lands on "Gerente", and Gerente is the level that enables the admin password box.
    QTest::keyClick(w.Combo1, Qt::Key_Up);  // "Gerente"
    EXPECT_EQ(w.Combo1->currentText(), "Gerente");
    EXPECT_TRUE(w.Text3->isEnabled());
    type(w.Text2, "a1b");
    type(w.Text3, "ge");
    {
        // The scripted answer is scoped to this one click: "ge" has only two characters, so saving
        // a Gerente is refused with this message.
        ScriptedDialogs dialogs;
        dialogs.expect("Senha do admin tem menos de 3 caracteres!", MsgResult::OK);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    }
    EXPECT_EQ(w.Text1->text(), "MARIA");  // the typing stays for a correction
    type(w.Text3, "ger");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    // A successful save adds the name to the list, clears the boxes and returns to idle, where the
    // third button reads "Sair" again.
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_EQ(w.Command3->text(), "Sair");

    // The column holds a hash, so it is checked with passwords::matches rather than compared with
    // the typed "ger".
    const QVariant admin = PdvDb::live().scalar("SELECT senhaadmin FROM usuarios");
    EXPECT_TRUE(passwords::matches("ger", admin.toString()));

    const QPoint at = w.List1->visualItemRect(w.List1->item(0)).center();
    // A plain click at the item's centre comes before the double click, and the double click is
    // what loads the user into the boxes.
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.List1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w.Text1->text(), "MARIA");
    EXPECT_EQ(w.Text3->text(), UserMaintenance::mask());
    EXPECT_EQ(w.Text3->echoMode(), QLineEdit::Password);
    // The first click only cancels back to idle, which turns the caption into "Sair", and only the
    // second click closes the window.
    QTest::mouseClick(w.Command3, Qt::LeftButton);  // "Cancelar"
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.Command3, Qt::LeftButton);  // "Sair"
    EXPECT_FALSE(forms().isLoaded<usuario>());
    EXPECT_TRUE(consoleWindow.isEnabled());
}
