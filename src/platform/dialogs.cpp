#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "platform/programend.h"

Q_LOGGING_CATEGORY(lcDialogs, "pdv.dialogs")

namespace {

// Nobody answers: say so and take the cancelling answer.
class FallbackResponder : public DialogResponder {
  public:
    explicit FallbackResponder(const char *why) : why_(why) {}
    MsgResult msgBox(const MsgBoxRequest &request) override {
        qCWarning(lcDialogs).noquote() << "message box" << why_ << ":" << request.text;
        return dismissedResult(request.buttons);
    }
    QString inputBox(const InputBoxRequest &request) override {
        qCWarning(lcDialogs).noquote() << "input box" << why_ << ":" << request.prompt;
        return QString();
    }

  private:
    const char *why_;
};

// Without a window system.
FallbackResponder fallback("with no responder");
// A box waiting for the operator would hold the program's end past its bound.
FallbackResponder atTheEnd("not shown, the program is ending");
DialogResponder *current = nullptr;

DialogResponder *answering() {
    if (ProgramEnd::begun()) return &atTheEnd;
    return current ? current : &fallback;
}

// The boxes open now (a box may open another's handler's box), and what waits for them to close.
int boxesOpen = 0;
QList<std::pair<QPointer<QObject>, std::function<void()>>> afterTheBoxes;

class BoxOpen {
  public:
    BoxOpen() { ++boxesOpen; }
    ~BoxOpen() {
        if (--boxesOpen > 0) return;
        for (auto &[context, run] : std::exchange(afterTheBoxes, {}))
            if (context) QTimer::singleShot(0, context, std::move(run));
    }
    BoxOpen(const BoxOpen &) = delete;
    BoxOpen &operator=(const BoxOpen &) = delete;
};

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
    BoxOpen open;
    return answering()->msgBox(request);
}

QString inputBox(const QString &prompt, const std::optional<QString> &title, const QString &defaultText) {
    InputBoxRequest request{prompt, title ? *title : applicationTitle(), defaultText};
    BoxOpen open;
    return answering()->inputBox(request);
}

void whenNoBoxIsOpen(QObject *context, std::function<void()> run) {
    if (boxesOpen == 0) {
        run();
        return;
    }
    afterTheBoxes.append({QPointer<QObject>(context), std::move(run)});
}
