/*
 * An application-wide filter turns a bare Return or keypad Enter on a focused, enabled push or
 * tool button into one click, and consumes the key.
 */
#include "platform/ui/enterpresses.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

bool EnterPressesButtons::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Only the keypad modifier is ignored, so Shift+Enter or Ctrl+Enter pass through untouched.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
        return false;
    if (!button->isEnabled() || !button->hasFocus()) return false;
    // An auto-repeated Enter is still consumed but gives no further click, so holding the key
    // presses once.
    if (!key->isAutoRepeat()) button->click();
    return true;
}

void installEnterPressesButtons() {
    // The static pointer makes later calls do nothing, and the filter lives as a child of the
    // application.
    static EnterPressesButtons *filter = nullptr;
    if (filter) return;
    filter = new EnterPressesButtons(qApp);
    qApp->installEventFilter(filter);
}
