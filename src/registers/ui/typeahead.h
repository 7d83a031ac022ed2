#pragma once
// The type-ahead of an editable combo box on the widget: the window's key handler upper-cases the
// key where it wants to, handles Enter itself, and hands every other key press of the combo box's
// edit field to typeAheadKeyPress.
#include <QChar>

class QComboBox;
class QKeyEvent;

// Makes the combo box ready for the type-ahead: editable, no completer of its own, typed texts
// never added to the list.
void prepareTypeAhead(QComboBox *combo);

// One typed character (or backspace, '\b') applied to the combo box's edit field, with the
// completion from its list. Always handled here: the caller swallows the key.
void typeAheadKey(QComboBox *combo, QChar key);

// A key press of the combo box's edit field: printable characters (upper-cased when upperCase) and
// backspace go through typeAheadKey and true is returned (swallow the event); other keys are left
// to the edit field (false).
bool typeAheadKeyPress(QComboBox *combo, const QKeyEvent *event, bool upperCase);
