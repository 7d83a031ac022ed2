#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDialogs, "pdv.dialogs")

namespace {

// Without a window system nobody can answer: say so and take the cancelling answer.
class FallbackResponder : public DialogResponder {
  public:
    MsgResult msgBox(const MsgBoxRequest &request) override {
        qCWarning(lcDialogs) << "message box with no responder:" << request.text;
        return dismissedResult(request.buttons);
    }
    QString inputBox(const InputBoxRequest &request) override {
        qCWarning(lcDialogs) << "input box with no responder:" << request.prompt;
        return QString();
    }
};

FallbackResponder fallback;
DialogResponder *current = nullptr;

}  // namespace

DialogResponder *setDialogResponder(DialogResponder *responder) {
    DialogResponder *previous = current;
    current = responder;
    return previous;
}

DialogResponder *dialogResponder() {
    return current;
}

MsgResult dismissedResult(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OK:
            return MsgResult::OK;
        case MsgButtons::YesNo:
            return MsgResult::No;
        case MsgButtons::AbortRetryIgnore:
            return MsgResult::Abort;
        case MsgButtons::OKCancel:
        case MsgButtons::YesNoCancel:
        case MsgButtons::RetryCancel:
            break;
    }
    return MsgResult::Cancel;
}

QString applicationTitle() {
    return QCoreApplication::applicationName();
}

MsgResult msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const std::optional<QString> &title) {
    MsgBoxRequest request{text, buttons, icon, title ? *title : applicationTitle()};
    return (current ? current : &fallback)->msgBox(request);
}

QString inputBox(const QString &prompt, const std::optional<QString> &title, const QString &defaultText) {
    InputBoxRequest request{prompt, title ? *title : applicationTitle(), defaultText};
    return (current ? current : &fallback)->inputBox(request);
}
