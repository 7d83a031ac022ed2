#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs() : previous_(setDialogResponder(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    verifyDone();
    setDialogResponder(previous_);
}

ScriptedDialogs &ScriptedDialogs::expect(const QString &text, MsgResult answer,
                                         std::function<void()> whileShown) {
    steps_.append({false, false, text, answer, {}, std::move(whileShown)});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectContaining(const QString &part, MsgResult answer) {
    steps_.append({false, true, part, answer, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectInput(const QString &prompt, const QString &answer) {
    steps_.append({true, false, prompt, MsgResult::Cancel, answer});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectInputContaining(const QString &part, const QString &answer) {
    steps_.append({true, true, part, MsgResult::Cancel, answer});
    return *this;
}

void ScriptedDialogs::verifyDone() {
    for (; next_ < steps_.size(); ++next_)
        ADD_FAILURE() << "expected dialog never shown: " << describe(steps_[next_]).toStdString();
}

QString ScriptedDialogs::describe(const Step &step) {
    return QStringLiteral("%1 %2\"%3\"")
        .arg(step.input ? QStringLiteral("input box") : QStringLiteral("message box"),
             step.partial ? QStringLiteral("containing ") : QString(), step.text);
}

const ScriptedDialogs::Step *ScriptedDialogs::take(bool input, const QString &text) {
    const QString shown = QStringLiteral("%1 \"%2\"")
                              .arg(input ? QStringLiteral("input box") : QStringLiteral("message box"), text);
    if (next_ >= steps_.size()) {
        ADD_FAILURE() << "unexpected dialog (script used up): " << shown.toStdString();
        return nullptr;
    }
    const Step &step = steps_[next_];
    const bool matches = step.input == input && (step.partial ? text.contains(step.text) : text == step.text);
    if (!matches) {
        ADD_FAILURE() << "unexpected dialog: " << shown.toStdString()
                      << "\n  expected: " << describe(step).toStdString();
        return nullptr;
    }
    ++next_;
    return &step;
}

MsgResult ScriptedDialogs::msgBox(const MsgBoxRequest &request) {
    messages_.append(request);
    const Step *step = take(false, request.text);
    if (!step) return dismissedResult(request.buttons);
    // A script answering with a button the box does not have would test a path no operator can take.
    if (!offeredResults(request.buttons).contains(step->answer)) {
        ADD_FAILURE() << "scripted answer " << static_cast<int>(step->answer) << " is not a button of \""
                      << request.text.toStdString() << "\"";
        return dismissedResult(request.buttons);
    }
    if (step->whileShown) step->whileShown();
    return step->answer;
}

QString ScriptedDialogs::inputBox(const InputBoxRequest &request) {
    inputs_.append(request);
    const Step *step = take(true, request.prompt);
    return step ? step->typed : QString();
}
