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

QList<MsgResult> offeredResults(MsgButtons buttons) {
    using R = MsgResult;
    switch (buttons) {
        case MsgButtons::OK:
            return {R::OK};
        case MsgButtons::OKCancel:
            return {R::OK, R::Cancel};
        case MsgButtons::AbortRetryIgnore:
            return {R::Abort, R::Retry, R::Ignore};
        case MsgButtons::YesNoCancel:
            return {R::Yes, R::No, R::Cancel};
        case MsgButtons::YesNo:
            return {R::Yes, R::No};
        case MsgButtons::RetryCancel:
            return {R::Retry, R::Cancel};
    }
    return {R::OK};
}

MsgResult dismissedResult(MsgButtons buttons) {
    const QList<MsgResult> offered = offeredResults(buttons);
    if (offered.contains(MsgResult::Cancel)) return MsgResult::Cancel;
    if (offered.contains(MsgResult::No)) return MsgResult::No;
    return offered.first();
}

QString applicationTitle() {
    return QCoreApplication::applicationName();
}

MsgResult msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const std::optional<QString> &title,
                 std::optional<MsgResult> defaultResult) {
    const QList<MsgResult> offered = offeredResults(buttons);
    const MsgResult preset =
        defaultResult && offered.contains(*defaultResult) ? *defaultResult : offered.first();
    MsgBoxRequest request{text, buttons, icon, title ? *title : applicationTitle(), preset};
    return (current ? current : &fallback)->msgBox(request);
}

QString inputBox(const QString &prompt, const std::optional<QString> &title, const QString &defaultText) {
    InputBoxRequest request{prompt, title ? *title : applicationTitle(), defaultText};
    return (current ? current : &fallback)->inputBox(request);
}
