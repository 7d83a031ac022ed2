#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/judgedbox.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"

namespace {
// A box that refuses anything but digits, the box after it and a button.
struct JudgedWindow {
    QWidget window;
    QLineEdit *box = new QLineEdit(&window);
    QLineEdit *next = new QLineEdit(&window);
    QPushButton *button = new QPushButton("Ok", &window);
    JudgedWindow() {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{box, next, button}) layout->addWidget(w);
        judgeWhereTyped(box, [](const QString &text) {
            for (QChar c : text)
                if (!c.isDigit()) return QStringLiteral("Valor inválido em \"Valor\"");
            return QString();
        });
    }
};
}  // namespace

TEST(JudgeWhereTyped, EnterWithARefusedTextTellsAndKeepsTextAndFocus) {
    JudgedWindow w;
    ASSERT_TRUE(activate(&w.window));
    QSignalSpy entered(w.box, &QLineEdit::returnPressed);
    w.box->setFocus();
    QTest::keyClicks(w.box, "-5");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Valor inválido em \"Valor\"", MsgResult::OK);
        QTest::keyClick(w.box, Qt::Key_Return);
        EXPECT_EQ(dialogs.messages().value(0).title, "");
    }
    EXPECT_EQ(entered.count(), 0);  // the Enter goes no further
    EXPECT_EQ(w.box->text(), "-5");
    EXPECT_TRUE(w.box->hasFocus());
    EXPECT_EQ(w.box->selectedText(), "-5");  // typing replaces it

    QTest::keyClicks(w.box, "5");
    ScriptedDialogs none;
    QTest::keyClick(w.box, Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1);
}

TEST(JudgeWhereTyped, LeavingForAnotherBoxTellsAndComesBackLeavingForAButtonDoesNot) {
    JudgedWindow w;
    ASSERT_TRUE(activate(&w.window));
    w.box->setFocus();
    QTest::keyClicks(w.box, "50 reais");
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Valor inválido em \"Valor\"", MsgResult::OK);
        w.next->setFocus(Qt::TabFocusReason);
        processPendingEvents();
    }
    EXPECT_TRUE(w.box->hasFocus());
    EXPECT_EQ(w.box->text(), "50 reais");

    // The button judges the boxes itself when pressed.
    ScriptedDialogs none;
    w.button->setFocus(Qt::TabFocusReason);
    processPendingEvents();
    EXPECT_TRUE(w.button->hasFocus());
}

TEST(JudgeWhereTyped, ATextTheProgramPutThereIsJudgedOnlyOnceEdited) {
    JudgedWindow w;
    ASSERT_TRUE(activate(&w.window));
    w.box->setText("-R$ 5,00");  // as stored before the bound
    w.box->setFocus();
    ScriptedDialogs none;
    QTest::keyClick(w.box, Qt::Key_Return);
    w.next->setFocus(Qt::TabFocusReason);
    processPendingEvents();
    EXPECT_TRUE(w.next->hasFocus());

    // Edited and left, then the program's text put there before the refusal is told (the move went
    // on to another row): nothing is told of a text the operator did not type.
    w.box->setFocus();
    QTest::keyClicks(w.box, "x");
    w.next->setFocus(Qt::TabFocusReason);
    w.box->setText("-R$ 6,00");
    processPendingEvents();
    EXPECT_TRUE(w.next->hasFocus());
}
