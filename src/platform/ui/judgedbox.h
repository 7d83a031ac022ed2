#pragma once
// A box whose text is judged where it is typed. Enter in it, and leaving it for another control of
// its window, tell the refusal (a message box) while there is one; the text stays as typed and the
// focus comes back to it. A text the program put there is judged only once the operator edits it.
// Leaving for a push button tells nothing here: the button judges the boxes itself when pressed.
//
// Install it after the window's own event filter on the box: it runs first, and a refused Enter
// goes no further. The box is told as the window tells its own refusals: `icon`, and `title` (no value:
// the application's title).
#include <QString>
#include <functional>
#include <optional>

#include "platform/dialogs.h"

class QLineEdit;

void judgeWhereTyped(QLineEdit *box, std::function<QString(const QString &text)> refusal,
                     MsgIcon icon = MsgIcon::None, const std::optional<QString> &title = QString());

// A refused box gets the focus back with its text selected, so that typing replaces it: where it is
// typed and where a save refused it.
void focusRefused(QLineEdit *box);
