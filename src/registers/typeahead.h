#pragma once
// Type-ahead of an editable combo box: after each keystroke the edit field shows the first list
// entry that begins with what has been typed, with the part not yet typed selected, so that the
// next keystroke replaces it. The search is the combo box's find-string search: case-insensitive
// prefix, starting at the second entry, running to the end and then trying the first entry last.
#include <QString>
#include <QStringList>

struct ComboEdit {
    QStringList entries;  // the list, in list order
    QString text;         // the edit field
    int selStart = 0;     // the caret, 0 = before the first character
    int selLength = 0;
};

namespace TypeAhead {
constexpr int kBackspace = 8;

// Index of the entry the find-string search gives for text, -1 when none begins with it.
int findString(const QStringList &entries, const QString &text);

// One keystroke (a character code, 8 for backspace) applied to the edit field. Returns 0 when the
// keystroke has been consumed (a completion was made, or a backspace at the start of the field),
// otherwise the key, which the edit field then processes as usual against the edit as left here.
// Control characters other than backspace pass through untouched.
int complete(ComboEdit &edit, int keyAscii);
}  // namespace TypeAhead
