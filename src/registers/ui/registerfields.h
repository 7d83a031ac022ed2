#pragma once
// The entry boxes of the register windows: light yellow (RGB 255, 255, 128) while a box has the
// focus, the system's window colour again when it loses it; and, where asked, typed letters appear
// in upper case wherever the cursor is.
#include <QString>

class QLineEdit;
class QWidget;

namespace RegisterFields {
enum class Typing { AsTyped, UpperCase };

// The highlight, and the upper-casing when asked, for one entry box (a line edit, a plain text
// edit or an editable combo box). A read-only box is not highlighted.
void prepare(QWidget *box, Typing typing = Typing::UpperCase);
// The upper-casing alone (search boxes are not highlighted).
void upperCaseTyping(QWidget *box);

// Masked boxes (phone, CEP, CNPJ, dates) read empty while nothing has been typed into them:
// `markBlank` empties the box and keeps what its mask shows then, `maskedText` reads the typed text
// (empty while the box shows its blank mask), `setMasked` shows a text or the blank mask.
void markBlank(QLineEdit *box);
QString maskedText(const QLineEdit *box);
void setMasked(QLineEdit *box, const QString &text);

// The light yellow of a focused entry box.
inline constexpr int kHighlightRed = 255, kHighlightGreen = 255, kHighlightBlue = 128;
}  // namespace RegisterFields
