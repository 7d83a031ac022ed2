#include "platform/ui/judgedbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "platform/dialogs.h"

namespace {
class Judge : public QObject {
  public:
    Judge(QLineEdit *box, std::function<QString(const QString &)> refusal, MsgIcon icon,
          std::optional<QString> title)
        : QObject(box), box_(box), refusal_(std::move(refusal)), icon_(icon), title_(std::move(title)) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != box_) return false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && box_->isModified() && tell()) return true;
        } else if (event->type() == QEvent::FocusOut) {
            // Switching to another program or opening a popup is no leaving of the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
            if (!box_->isModified() || refusal_(box_->text()).isEmpty()) return false;
            // Told once the focus has moved on, and it comes back. Where the move itself opened a box
            // (a row change whose save refused the same text), this waits for it: told once. A move
            // that went on and put the program's text in the box (another row shown) tells nothing.
            QTimer::singleShot(0, box_, [box = QPointer<QLineEdit>(box_), this] {
                if (!box) return;
                whenNoBoxIsOpen(box, [box, this] {
                    if (!box || !box->isVisible() || !box->isEnabled() || box->hasFocus() ||
                        !box->isModified())
                        return;
                    QWidget *now = QApplication::focusWidget();
                    if (qobject_cast<QAbstractButton *>(now) || !now || now->window() != box->window())
                        return;
                    tell();
                });
            });
        }
        return false;
    }

  private:
    // Tells the refusal, if any, and gives the box back the focus with its text selected.
    bool tell() {
        const QString why = refusal_(box_->text());
        if (why.isEmpty()) return false;
        msgBox(why, MsgButtons::OK, icon_, title_);
        focusRefused(box_);
        return true;
    }

    QLineEdit *box_;
    std::function<QString(const QString &)> refusal_;
    MsgIcon icon_;
    std::optional<QString> title_;
};
}  // namespace

void judgeWhereTyped(QLineEdit *box, std::function<QString(const QString &)> refusal, MsgIcon icon,
                     const std::optional<QString> &title) {
    box->installEventFilter(new Judge(box, std::move(refusal), icon, title));
}

void focusRefused(QLineEdit *box) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}
