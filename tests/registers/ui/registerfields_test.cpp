/*
 * Checks RegisterFields on one window holding line edits, a plain text edit, an editable combo box
 * and a search line. After prepare, a field's base color is light yellow while it has focus and
 * returns to the palette's plain color when it loses focus. Typing is upper-cased unless
 * Typing::AsTyped is given, and upperCaseTyping upper-cases a field without the highlight. A
 * read-only field is not highlighted when it takes focus.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "registers/ui/registerfields.h"
#include "support/ui/windows.h"

TEST(RegisterFields, FocusedBoxIsLightYellowAndTypingIsUpperCased) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *name = new QLineEdit(&window);
    auto *phone = new QLineEdit(&window);
    auto *notes = new QPlainTextEdit(&window);
    auto *unit = new QComboBox(&window);
    unit->setEditable(true);
    auto *search = new QLineEdit(&window);
    for (QWidget *w : QList<QWidget *>{name, phone, notes, unit, search}) layout->addWidget(w);
    RegisterFields::prepare(name);
    RegisterFields::prepare(phone, RegisterFields::Typing::AsTyped);
    RegisterFields::prepare(notes);
    RegisterFields::prepare(unit);
    RegisterFields::upperCaseTyping(search);
    // The window must be active for setFocus to deliver the focus events that change the colors.
    ASSERT_TRUE(activate(&window));

    const QColor yellow(255, 255, 128);
    const QColor plain = QApplication::palette(name).color(QPalette::Base);
    for (QWidget *w : QList<QWidget *>{name, phone, notes, unit}) {
        w->setFocus();
        EXPECT_EQ(w->palette().color(QPalette::Base), yellow) << w->metaObject()->className();
        search->setFocus();
        EXPECT_EQ(w->palette().color(QPalette::Base), plain) << w->metaObject()->className();
    }
    EXPECT_EQ(search->palette().color(QPalette::Base), plain);  // the search box is not highlighted

    QTest::keyClicks(name, "pa");
    // Sends "õ" as text with an unknown key code, so that upper-casing a non-ASCII character,
    // giving Õ, is tested too.
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QStringLiteral("õ"), Qt::NoModifier);
    // Moves the caret to just after P. The x is inserted there in upper case and the caret ends at
    // 2, so upper-casing does not move the caret to the end.
    name->setCursorPosition(1);
    QTest::keyClicks(name, "x");
    EXPECT_EQ(name->text(), "PXAÕ");
    EXPECT_EQ(name->cursorPosition(), 2);
    QTest::keyClicks(phone, "ab");
    EXPECT_EQ(phone->text(), "ab");
    QTest::keyClicks(notes, "ok");
    EXPECT_EQ(notes->toPlainText(), "OK");
    QTest::keyClicks(unit, "kilo");
    EXPECT_EQ(unit->currentText(), "KILO");
    QTest::keyClicks(search, "ab");
    EXPECT_EQ(search->text(), "AB");

    phone->setReadOnly(true);
    phone->setFocus();
    EXPECT_EQ(phone->palette().color(QPalette::Base), plain);
}
