/*
 * Tests that msgBox and inputBox, with a WidgetDialogResponder installed for each test, show real
 * Qt message boxes and input dialogs and return what was chosen in them. Each test first queues an
 * action with onNextBox, then makes the call. The call blocks until its box closes, so the queued
 * zero-delay timer fires inside the box's own event loop. There it finds the box as the active
 * modal widget, checks it and clicks, types or accepts. That ends the loop and lets the call
 * return its result.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/ui/widget_dialogs.h"
#include "support/wait.h"

namespace {

// Runs act on the box that the next call shows, from inside its own event loop.
template <class Box>
void onNextBox(std::function<void(Box *)> act) {
    // A zero-delay timer runs only once control is back in an event loop. That loop is the one the
    // box runs while msgBox or inputBox waits, so at that point the box is the active modal
    // widget.
    QTimer::singleShot(0, qApp, [act] {
        auto *box = qobject_cast<Box *>(QApplication::activeModalWidget());
        // When no modal widget of type Box is active, a failure is recorded and the action is
        // skipped instead of being run on a null pointer.
        if (!box) {
            ADD_FAILURE() << "no box shown";
            return;
        }
        act(box);
    });
}

// The dialog responder is process-wide. SetUp installs this fixture's responder and keeps the one
// it replaced, and TearDown puts that one back so later tests find it unchanged.
class WidgetDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override { previous = setDialogResponder(&responder); }
    void TearDown() override { setDialogResponder(previous); }
    // This field lives as long as the fixture, so the pointer given to setDialogResponder stays
    // valid until TearDown replaces it.
    WidgetDialogResponder responder;
    DialogResponder *previous = nullptr;
};

}  // namespace

// For every button set, each button is clicked in its own call, and the call must return that
// button's MsgResult. The box must also show exactly the listed buttons, with the first one as
// default when no default is passed. YesNoCancel, for example, gives three calls returning Yes, No
// and Cancel.
TEST_F(WidgetDialogsTest, EachButtonGivesItsClassicCode) {
    using B = QMessageBox;
    using R = MsgResult;
    struct Case {
        MsgButtons set;
        QList<std::pair<B::StandardButton, R>> buttons;  // in order; the first is the default
    } cases[] = {
        {MsgButtons::OK, {{B::Ok, R::OK}}},
        {MsgButtons::OKCancel, {{B::Ok, R::OK}, {B::Cancel, R::Cancel}}},
        {MsgButtons::AbortRetryIgnore, {{B::Abort, R::Abort}, {B::Retry, R::Retry}, {B::Ignore, R::Ignore}}},
        {MsgButtons::YesNoCancel, {{B::Yes, R::Yes}, {B::No, R::No}, {B::Cancel, R::Cancel}}},
        {MsgButtons::YesNo, {{B::Yes, R::Yes}, {B::No, R::No}}},
        {MsgButtons::RetryCancel, {{B::Retry, R::Retry}, {B::Cancel, R::Cancel}}},
    };
    for (const Case &c : cases) {
        for (const auto &[button, code] : c.buttons) {
            // Tags any failure with the expected result code, so the case that failed can be told
            // apart.
            SCOPED_TRACE(static_cast<int>(code));
            const auto first = c.buttons.first().first;
            // The action runs later, inside msgBox, so it takes its own copies of the button to
            // click, the expected default and the expected number of buttons.
            onNextBox<QMessageBox>([first, button = button, n = c.buttons.size()](QMessageBox *box) {
                EXPECT_EQ(box->buttons().size(), n);
                // defaultButton returns a QPushButton pointer, which is cast so it compares
                // against the QAbstractButton pointer that button() returns.
                EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), box->button(first));
                box->button(button)->click();
            });
            EXPECT_EQ(msgBox("pergunta", c.set), code);
        }
    }
}

// The text, icon and title given to msgBox appear on the box. When no title is passed, the box is
// titled with applicationTitle().
TEST_F(WidgetDialogsTest, ShowsTextIconAndTitle) {
    onNextBox<QMessageBox>([](QMessageBox *box) {
        EXPECT_EQ(box->text(), "Arquivo copiado com sucesso.");
        EXPECT_EQ(box->windowTitle(), "Copia com sucesso");
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        box->button(QMessageBox::Ok)->click();
    });
    msgBox("Arquivo copiado com sucesso.", MsgButtons::OK, MsgIcon::Information, "Copia com sucesso");
    onNextBox<QMessageBox>([](QMessageBox *box) {
        EXPECT_EQ(box->windowTitle(), applicationTitle());
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->button(QMessageBox::Ok)->click();
    });
    msgBox("x", MsgButtons::OK, MsgIcon::Critical);
}

// Return presses the default button. Passing MsgResult::No makes No the default of a YesNo box, so
// Enter gives No.
TEST_F(WidgetDialogsTest, EnterPressesTheChosenDefaultButton) {
    onNextBox<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(msgBox("almoço?", MsgButtons::YesNo, MsgIcon::None, "", MsgResult::No), MsgResult::No);
    // A default the set does not offer falls back to the first button.
    onNextBox<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    // Cancel is not a button of YesNo, so the first button, Yes, becomes the default and Enter
    // returns Yes.
    EXPECT_EQ(msgBox("almoço?", MsgButtons::YesNo, MsgIcon::None, "", MsgResult::Cancel), MsgResult::Yes);
}

// Escape closes an OKCancel box with Cancel, the same answer as clicking that button.
TEST_F(WidgetDialogsTest, EscapeGivesTheCancellingAnswer) {
    onNextBox<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(msgBox("Zerar banco de dados?", MsgButtons::OKCancel), MsgResult::Cancel);
}

// The box takes the active window as its parent. Deleting that window while the box waits destroys
// the box as its child, and msgBox then returns No for a YesNo box.
TEST_F(WidgetDialogsTest, OwnerDestroyedWhileTheBoxWaitsCountsAsDismissed) {
    auto *window = new QWidget;
    window->show();
    window->activateWindow();
    // The window must be active before msgBox is called, or the box would not be parented to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, kMustHappenMs));
    onNextBox<QMessageBox>([window](QMessageBox *box) {
        EXPECT_EQ(box->parentWidget(), window);
        delete window;
    });
    EXPECT_EQ(msgBox("?", MsgButtons::YesNo), MsgResult::No);
}

// The label, title and starting text reach the dialog. Accepting returns the edited text, and
// rejecting returns an empty string even though the dialog started with "10".
TEST_F(WidgetDialogsTest, InputBoxGivesTypedTextOrEmptyWhenCancelled) {
    onNextBox<QInputDialog>([](QInputDialog *dialog) {
        EXPECT_EQ(dialog->labelText(), "Numero");
        EXPECT_EQ(dialog->windowTitle(), "Comanda");
        EXPECT_EQ(dialog->textValue(), "10");
        dialog->setTextValue("123");
        dialog->accept();
    });
    EXPECT_EQ(inputBox("Numero", "Comanda", "10"), "123");
    onNextBox<QInputDialog>([](QInputDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(inputBox("Numero", "Comanda", "10"), "");
}

// A box is wide enough for its title beside the window manager's buttons, however short its text.
TEST_F(WidgetDialogsTest, ABoxIsWideEnoughForItsTitle) {
    // Estimates the width a box needs: its title measured in a bold copy of the box's font, plus
    // 100 px left for the title bar's buttons.
    const auto needs = [](const QWidget *box) {
        QFont bold = box->font();
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100;
    };
    onNextBox<QInputDialog>([&](QInputDialog *dialog) {
        EXPECT_GE(dialog->width(), needs(dialog));
        dialog->reject();
    });
    // A short label under a long title, so only the title can set the dialog's width.
    inputBox("Valor do Troco ;", "Confirmação de Troco", "12,50");
    onNextBox<QMessageBox>([&](QMessageBox *box) {
        EXPECT_GE(box->width(), needs(box));
        box->button(QMessageBox::Ok)->click();
    });
    msgBox("Ok", MsgButtons::OK, MsgIcon::None, "Comanda Fechada não localizado, veja a lista");
}
