/*
 * Checks the handler set up by installEnterPressesButtons. Return or keypad Enter on a focused
 * push button clicks it, and Enter held with Control does not. Return on a focused check box
 * leaves it unchecked.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/enterpresses.h"
#include "support/ui/windows.h"

TEST(EnterPressesButtons, EnterOnAFocusedButtonPressesItAndOnlyThat) {
    installEnterPressesButtons();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *ok = new QPushButton("Ok", &window);
    auto *off = new QPushButton("Off", &window);
    auto *check = new QCheckBox("Check", &window);
    for (QWidget *w :
         {static_cast<QWidget *>(ok), static_cast<QWidget *>(off), static_cast<QWidget *>(check)})
        layout->addWidget(w);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    ASSERT_TRUE(activate(&window));
    ok->setFocus();
    // Both the main Return key and keypad Enter count, so clicks is 2 before Control is tried.
    QTest::keyClick(ok, Qt::Key_Return);
    QTest::keyClick(ok, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(ok, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_FALSE(check->isChecked());  // a check box is no button to press
}
