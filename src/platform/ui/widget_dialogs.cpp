#include "platform/ui/widget_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>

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

// A box belongs to the window that is active when it is asked.
QWidget *owner() {
    return QApplication::activeWindow();
}

}  // namespace

// Boxes live on the heap: events keep running while a box waits, and a handler may destroy the
// window that owns the box; the box then goes with it and counts as dismissed.
MsgResult WidgetDialogResponder::msgBox(const MsgBoxRequest &request) {
    QPointer<QMessageBox> box =
        new QMessageBox(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton, owner());
    const QList<ButtonCode> codes = buttonsOf(request.buttons);
    for (const ButtonCode &code : codes) box->addButton(code.button);
    box->setDefaultButton(codes.first().button);
    const int clicked = box->exec();
    if (!box) return dismissedResult(request.buttons);
    delete box;
    for (const ButtonCode &code : codes)
        if (code.button == clicked) return code.result;
    return dismissedResult(request.buttons);
}

QString WidgetDialogResponder::inputBox(const InputBoxRequest &request) {
    QPointer<QInputDialog> dialog = new QInputDialog(owner());
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(request.prompt);
    dialog->setTextValue(request.defaultText);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog) return QString();
    const QString typed = dialog->textValue();
    delete dialog;
    return accepted ? typed : QString();
}

void installWidgetDialogs() {
    setDialogResponder(&responder);
    // The operators read Portuguese: the standard buttons say "Sim", "Não", "Cancelar".
    static QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}
