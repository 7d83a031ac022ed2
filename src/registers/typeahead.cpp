/*
 * Applies one keystroke to an editable combo box held as plain data. The key edits the text and
 * selection, and the entries are searched for a prefix of the result. On a match, the untyped rest
 * of the entry is inserted and selected; without one, the edit is restored and the key is handed
 * back.
 */
#include "registers/typeahead.h"

namespace {
void replaceSelection(ComboEdit &e, const QString &with) {
    const int start = qBound(0, e.selStart, int(e.text.size()));
    const int length = qBound(0, e.selLength, int(e.text.size()) - start);
    e.text.replace(start, length, with);
    e.selStart = start + int(with.size());
    e.selLength = 0;
}
}  // namespace

int TypeAhead::findString(const QStringList &entries, const QString &text) {
    const int n = int(entries.size());
    for (int step = 1; step <= n; ++step) {
        // With 3 entries the steps 1, 2, 3 give the indices 1, 2, 0. With no entries the loop does
        // not run and the result is -1.
        const int i = step % n;  // 1, 2, ... n-1, then 0
        if (entries.at(i).startsWith(text, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

int TypeAhead::complete(ComboEdit &e, int keyAscii) {
    QString rememberedText;
    int rememberedPos = 0;
    if (keyAscii == kBackspace) {
        if (e.selStart <= 0) {
            // A selection from the start (the whole box, as it takes the focus) goes.
            if (e.selLength > 0) replaceSelection(e, QString());
            return 0;
        }
        // Backspace removes the character before the caret and everything after it, because
        // replaceSelection clamps the length to the text's end: "ABC" with the caret at 2 becomes
        // "A".
        e.selStart -= 1;
        e.selLength = int(e.text.size());
        replaceSelection(e, QString());
        // Nothing left: every entry would match, so the box stays empty and can be cleared.
        if (e.text.isEmpty()) return 0;
    } else {
        if (keyAscii < 32 || keyAscii == 127) return keyAscii;
        rememberedPos = e.selStart;
        rememberedText = e.text;
        replaceSelection(e, QString(QChar(char16_t(keyAscii))));
    }

    const int found = findString(e.entries, e.text);
    if (found < 0) {
        e.text = rememberedText;
        e.selStart = qMin(rememberedPos, int(e.text.size()));
        e.selLength = int(e.text.size()) - e.selStart;
        return keyAscii;
    }
    const QString &entry = e.entries.at(found);
    const int caret = e.selStart;
    const int tail = qMax(0, int(entry.size() - e.text.size()));
    replaceSelection(e, entry.right(tail));
    e.selStart = caret;
    e.selLength = tail;
    return 0;
}
