#pragma once
// A scripted operator for message boxes and input boxes. Installs itself for its lifetime and
// restores the previous responder. Each box shown must be the next one expected (exact text, or a
// part of it); anything else fails the current test and is answered as a cancelled box would be.
// The script must be used up by the end (checked on destruction, or earlier with verifyDone()).
#include <QList>
#include <QString>
#include <functional>
#include <variant>

#include "platform/dialogs.h"

class ScriptedDialogs : public DialogResponder {
  public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // A message box with exactly this text, answered with answer; whileShown runs before the answer,
    // as what the program serves while the operator reads the box.
    ScriptedDialogs &expect(const QString &text, MsgResult answer, std::function<void()> whileShown = {});
    // A message box whose text contains part.
    ScriptedDialogs &expectContaining(const QString &part, MsgResult answer);
    // An input box with exactly this prompt, answered by typing answer ("" = cancel).
    ScriptedDialogs &expectInput(const QString &prompt, const QString &answer);
    ScriptedDialogs &expectInputContaining(const QString &part, const QString &answer);

    // Fails the current test for each expected box that was not shown; clears what is left.
    void verifyDone();
    bool done() const { return next_ >= steps_.size(); }

    // Every box shown while installed, in order (expected or not), for checks of titles and buttons.
    const QList<MsgBoxRequest> &messages() const { return messages_; }
    const QList<InputBoxRequest> &inputs() const { return inputs_; }

    MsgResult msgBox(const MsgBoxRequest &request) override;
    QString inputBox(const InputBoxRequest &request) override;

  private:
    struct Step {
        bool input = false;
        bool partial = false;
        QString text;
        MsgResult answer = MsgResult::Cancel;
        QString typed;
        std::function<void()> whileShown{};
    };
    const Step *take(bool input, const QString &text);
    static QString describe(const Step &step);

    DialogResponder *previous_ = nullptr;
    QList<Step> steps_;
    qsizetype next_ = 0;
    QList<MsgBoxRequest> messages_;
    QList<InputBoxRequest> inputs_;
};
