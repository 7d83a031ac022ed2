#pragma once
// Message boxes and input boxes for every layer. Plain code calls msgBox/inputBox and never sees a
// widget: the answers come from the installed responder (the real boxes in the program, a script in
// tests). Once the program's end has begun (platform/programend.h) no box is shown: each answers as a
// dismissed one would, and pdv.log keeps its text.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QObject;

// The classic result codes; callers and stored logic compare against these numbers.
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The classic button sets, in their classic order of codes.
enum class MsgButtons {
    OK = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};

enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// What one message box asks; title already resolved (an empty title stays empty).
struct MsgBoxRequest {
    QString text;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    QString title;
    MsgResult defaultResult = MsgResult::OK;  // the button Enter presses; one the set offers
};

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

class DialogResponder {
  public:
    virtual ~DialogResponder() = default;
    virtual MsgResult msgBox(const MsgBoxRequest &request) = 0;
    // The typed text, or "" when cancelled.
    virtual QString inputBox(const InputBoxRequest &request) = 0;
};

// Installs a responder (not owned) and returns the one it replaces. nullptr restores the fallback,
// which shows nothing, logs a warning and answers as a cancelled box would.
DialogResponder *setDialogResponder(DialogResponder *responder);
DialogResponder *dialogResponder();

// The answers a button set offers, in its classic order; the first is the default button.
QList<MsgResult> offeredResults(MsgButtons buttons);

// The answer a box gives when it is dismissed without a choice: Cancel where the set has it, else
// No, Abort for Abort-Retry-Ignore, OK for OK alone.
MsgResult dismissedResult(MsgButtons buttons);

// title: no value = the application's title; "" = an empty title. defaultResult: the button Enter
// presses; no value (or one the set does not offer) = the set's first button.
MsgResult msgBox(const QString &text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                 const std::optional<QString> &title = std::nullopt,
                 std::optional<MsgResult> defaultResult = std::nullopt);
QString inputBox(const QString &prompt, const std::optional<QString> &title = std::nullopt,
                 const QString &defaultText = QString());

// Runs `run` at once when no message or input box is open; else once the last open box is closed,
// after the code that showed it is done (queued on `context`, dropped with it). A check of what the
// operator left that meets an open box, the program's own word on the same move, waits for it and
// so never tells a second box over the first.
void whenNoBoxIsOpen(QObject *context, std::function<void()> run);

// The application's title, used where a box gives no title of its own.
QString applicationTitle();
