/*
 * Gives entry boxes their focus colour and optional upper-casing by attaching behaviour to
 * existing Qt widgets. An event-filter object, parented to the box, repaints the palette's Base
 * colour on focus in and focus out. Signal connections rewrite typed text in upper case and put
 * the cursor back where it was. The masked-box helpers keep the blank mask's display text as a
 * dynamic property, so that reading can tell an untouched box from a typed one.
 */
#include "registers/ui/registerfields.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {
bool readOnly(const QWidget *w) {
    if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->isReadOnly();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w)) return t->isReadOnly();
    return false;
}

void setBase(QWidget *w, const QColor &color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

class Highlight : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && event->type() == QEvent::FocusIn && !readOnly(w))
            setBase(w, QColor(RegisterFields::kHighlightRed, RegisterFields::kHighlightGreen,
                              RegisterFields::kHighlightBlue));
        else if (w && event->type() == QEvent::FocusOut)
            setBase(w, QApplication::palette(w).color(QPalette::Base));
        // Returning false lets the box handle its focus events as usual; the filter only
        // recolours.
        return false;
    }
};

void upperCaseLine(QLineEdit *e) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
        const QString upper = text.toUpper();
        // Text that is already upper case is not set again, so the cursor is left untouched.
        if (upper == text) return;
        const int at = e->cursorPosition();
        e->setText(upper);
        e->setCursorPosition(at);
    });
}

void upperCaseText(QPlainTextEdit *t) {
    QObject::connect(t, &QPlainTextEdit::textChanged, t, [t] {
        const QString text = t->toPlainText();
        if (text == text.toUpper()) return;
        QTextCursor c = t->textCursor();
        const int at = c.position();
        {
            // setPlainText emits textChanged again; blocking signals keeps this handler from
            // running on its own change.
            QSignalBlocker block(t);
            t->setPlainText(text.toUpper());
        }
        c = t->textCursor();
        c.setPosition(at);
        t->setTextCursor(c);
    });
}
}  // namespace

void RegisterFields::prepare(QWidget *box, Typing typing) {
    // An editable combo box takes the focus itself; its line edit follows its palette.
    box->installEventFilter(new Highlight(box));
    if (typing == Typing::UpperCase) upperCaseTyping(box);
}

void RegisterFields::upperCaseTyping(QWidget *box) {
    if (auto *e = qobject_cast<QLineEdit *>(box))
        upperCaseLine(e);
    else if (auto *t = qobject_cast<QPlainTextEdit *>(box))
        upperCaseText(t);
    else if (auto *c = qobject_cast<QComboBox *>(box); c && c->lineEdit())
        upperCaseLine(c->lineEdit());
}

void RegisterFields::markBlank(QLineEdit *box) {
    box->clear();
    // Read right after clear, displayText is what the mask shows with nothing typed, which
    // maskedText later compares against.
    box->setProperty("blankText", box->displayText());
}

QString RegisterFields::maskedText(const QLineEdit *box) {
    if (box->inputMask().isEmpty()) return box->text();
    const QString typed = box->displayText();
    return typed == box->property("blankText").toString() ? QString() : typed;
}

void RegisterFields::setMasked(QLineEdit *box, const QString &text) {
    if (text.isEmpty())
        box->clear();
    else
        box->setText(text);
}
