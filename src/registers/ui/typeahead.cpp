/*
 * Connects the widget-free type-ahead to a real QComboBox. The combo's items and its line edit's
 * text and selection are copied into a ComboEdit, TypeAhead::complete works on the copy, and the
 * result is written back. A key the completion did not consume is then applied to the line edit as
 * an ordinary keystroke. typeAheadKeyPress decides which key events take this path and which go to
 * the combo unchanged.
 */
#include "registers/ui/typeahead.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "registers/typeahead.h"

void prepareTypeAhead(QComboBox *combo) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // With no inserting and no completer, only the type-ahead fills the line edit.
    combo->setCompleter(nullptr);
}

void typeAheadKey(QComboBox *combo, QChar key) {
    QLineEdit *edit = combo->lineEdit();
    if (!edit) return;
    ComboEdit e;
    for (int i = 0; i < combo->count(); ++i) e.entries.append(combo->itemText(i));
    e.text = edit->text();
    if (edit->hasSelectedText()) {
        e.selStart = edit->selectionStart();
        e.selLength = edit->selectionLength();
    } else {
        e.selStart = edit->cursorPosition();
    }
    const int code = key == QLatin1Char('\b') ? TypeAhead::kBackspace : int(key.unicode());
    const int passed = TypeAhead::complete(e, code);

    // The text is set only when it changed, because setText also moves the cursor and clears the
    // selection; both are set right after.
    if (edit->text() != e.text) edit->setText(e.text);
    if (e.selLength > 0)
        edit->setSelection(e.selStart, e.selLength);
    else
        edit->setCursorPosition(e.selStart);
    if (passed == 0) return;
    // Not completed: the edit field takes the key against the edit as left above.
    if (code == TypeAhead::kBackspace)
        edit->backspace();
    else
        edit->insert(QString(key));
}

bool typeAheadKeyPress(QComboBox *combo, const QKeyEvent *event, bool upperCase) {
    if (event->key() == Qt::Key_Backspace) {
        typeAheadKey(combo, QLatin1Char('\b'));
        return true;
    }
    // Delete takes the selection (the completed tail, or the whole box) and completes nothing.
    if (event->key() == Qt::Key_Delete) {
        if (QLineEdit *edit = combo->lineEdit()) edit->del();
        return true;
    }
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint()) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    typeAheadKey(combo, upperCase ? text.at(0).toUpper() : text.at(0));
    return true;
}
