#include "platform/ui/widget_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

struct ButtonCode {
    QMessageBox::StandardButton button;
    MsgResult result;
};

// The buttons of each set in their classic order; the first is the default button.
QList<ButtonCode> buttonsOf(MsgButtons buttons) {
    using B = QMessageBox;
    using R = MsgResult;
    switch (buttons) {
        case MsgButtons::OK:
            return {{B::Ok, R::OK}};
        case MsgButtons::OKCancel:
            return {{B::Ok, R::OK}, {B::Cancel, R::Cancel}};
        case MsgButtons::AbortRetryIgnore:
            return {{B::Abort, R::Abort}, {B::Retry, R::Retry}, {B::Ignore, R::Ignore}};
        case MsgButtons::YesNoCancel:
            return {{B::Yes, R::Yes}, {B::No, R::No}, {B::Cancel, R::Cancel}};
        case MsgButtons::YesNo:
            return {{B::Yes, R::Yes}, {B::No, R::No}};
        case MsgButtons::RetryCancel:
            return {{B::Retry, R::Retry}, {B::Cancel, R::Cancel}};
    }
    return {{B::Ok, R::OK}};
}

QMessageBox::Icon iconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

WidgetDialogResponder responder;

// A box belongs to the active window, unless that window is disabled (the console while a menu
// window is open): a child of a disabled window would be disabled too and could never be answered.
QWidget *owner() {
    QWidget *active = QApplication::activeWindow();
    return active && active->isEnabled() ? active : nullptr;
}

}  // namespace

MsgResult WidgetDialogResponder::msgBox(const MsgBoxRequest &request) {
    QMessageBox box(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton, owner());
    const QList<ButtonCode> codes = buttonsOf(request.buttons);
    for (const ButtonCode &code : codes) box.addButton(code.button);
    box.setDefaultButton(codes.first().button);
    const int clicked = box.exec();
    for (const ButtonCode &code : codes)
        if (code.button == clicked) return code.result;
    return dismissedResult(request.buttons);
}

QString WidgetDialogResponder::inputBox(const InputBoxRequest &request) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.defaultText);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.textValue();
}

void installWidgetDialogs() { setDialogResponder(&responder); }
