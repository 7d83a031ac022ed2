#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/programend.h"
#include "support/scripted_dialogs.h"

namespace {

// A caller shaped like the system's confirm-twice questions: OK/Cancel, then Yes/No.
QString confirmTwice() {
    if (msgBox("Zerar banco de dados?", MsgButtons::OKCancel, MsgIcon::None, "") != MsgResult::OK)
        return "kept";
    if (msgBox("esta açao é irreversivel, continuar?", MsgButtons::YesNo, MsgIcon::None, "") == MsgResult::No)
        return "declined";
    return "reset";
}

}  // namespace

TEST(Dialogs, ScriptedAnswersDriveTheCaller) {
    struct Case {
        MsgResult first, second;
        bool secondAsked;
        const char *outcome;
    } cases[] = {
        {MsgResult::Cancel, MsgResult::Yes, false, "kept"},
        {MsgResult::OK, MsgResult::No, true, "declined"},
        {MsgResult::OK, MsgResult::Yes, true, "reset"},
    };
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expect("Zerar banco de dados?", c.first);
        if (c.secondAsked) dialogs.expect("esta açao é irreversivel, continuar?", c.second);
        EXPECT_EQ(confirmTwice(), c.outcome);
        EXPECT_TRUE(dialogs.done());
    }
}

TEST(Dialogs, TitleDefaultsToTheApplicationsAndAnEmptyOneStaysEmpty) {
    ScriptedDialogs dialogs;
    dialogs.expect("a", MsgResult::OK).expect("b", MsgResult::Cancel).expectInput("c", "x");
    msgBox("a");
    msgBox("b", MsgButtons::OKCancel, MsgIcon::Critical, "");
    inputBox("c");
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0].title, applicationTitle());
    EXPECT_FALSE(applicationTitle().isEmpty());
    EXPECT_EQ(dialogs.messages()[1].title, "");
    EXPECT_EQ(dialogs.messages()[1].icon, MsgIcon::Critical);
    EXPECT_EQ(dialogs.messages()[1].buttons, MsgButtons::OKCancel);
    EXPECT_EQ(dialogs.inputs()[0].title, applicationTitle());
}

TEST(Dialogs, InputBoxGivesTypedTextOrEmptyWhenCancelled) {
    ScriptedDialogs dialogs;
    dialogs.expectInput("Numero da comanda", "123").expectInputContaining("comanda", "");
    EXPECT_EQ(inputBox("Numero da comanda", "Comanda", "0"), "123");
    EXPECT_EQ(inputBox("Outra comanda"), "");
    EXPECT_EQ(dialogs.inputs()[0].defaultText, "0");
}

TEST(Dialogs, SubstringExpectationMatchesPartOfTheText) {
    ScriptedDialogs dialogs;
    dialogs.expectContaining("copiado", MsgResult::OK);
    EXPECT_EQ(msgBox("Arquivo copiado com sucesso.", MsgButtons::OK, MsgIcon::Information), MsgResult::OK);
}

TEST(Dialogs, UnexpectedDialogFailsAndIsAnsweredAsCancelled) {
    ScriptedDialogs dialogs;
    MsgResult answer = MsgResult::OK;
    EXPECT_NONFATAL_FAILURE(answer = msgBox("Deseja realmente sair ?", MsgButtons::OKCancel),
                            "unexpected dialog (script used up): message box \"Deseja realmente sair ?\"");
    EXPECT_EQ(answer, MsgResult::Cancel);
    EXPECT_NONFATAL_FAILURE(answer = msgBox("?", MsgButtons::YesNo), "unexpected dialog");
    EXPECT_EQ(answer, MsgResult::No);
    QString typed = "x";
    EXPECT_NONFATAL_FAILURE(typed = inputBox("Valor"), "input box \"Valor\"");
    EXPECT_EQ(typed, "");
}

TEST(Dialogs, WrongTextOrKindDoesNotConsumeTheExpectation) {
    ScriptedDialogs dialogs;
    dialogs.expect("Senha não confere", MsgResult::OK);
    EXPECT_NONFATAL_FAILURE(msgBox("Senha nao confere"), "expected: message box \"Senha não confere\"");
    EXPECT_NONFATAL_FAILURE(inputBox("Senha não confere"), "unexpected dialog");
    EXPECT_EQ(msgBox("Senha não confere"), MsgResult::OK);
}

TEST(Dialogs, AnswerThatTheBoxDoesNotOfferFails) {
    ScriptedDialogs dialogs;
    dialogs.expect("Excluir item ?", MsgResult::OK);
    EXPECT_NONFATAL_FAILURE(msgBox("Excluir item ?", MsgButtons::YesNo), "not a button");
}

TEST(Dialogs, ScriptNotUsedUpFailsAtTheEnd) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.expect("Imprimir Relatório final ?", MsgResult::Yes);
        },
        "expected dialog never shown: message box \"Imprimir Relatório final ?\"");
}

TEST(Dialogs, ScriptRestoresThePreviousResponderAndFallbackCancels) {
    DialogResponder *before = dialogResponder();
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            EXPECT_EQ(dialogResponder(), &inner);
        }
        EXPECT_EQ(dialogResponder(), &outer);
    }
    EXPECT_EQ(dialogResponder(), before);
    DialogResponder *saved = setDialogResponder(nullptr);
    EXPECT_EQ(msgBox("x", MsgButtons::YesNoCancel), MsgResult::Cancel);
    EXPECT_EQ(msgBox("x", MsgButtons::OK), MsgResult::OK);
    EXPECT_EQ(inputBox("x", {}, "default"), "");
    setDialogResponder(saved);
}

// Once the program's end has begun no box waits for an answer, whoever is installed: each is
// answered as a dismissed one.
TEST(Dialogs, OnceTheProgramIsEndingBoxesAnswerAsDismissedWithoutAsking) {
    ScriptedDialogs dialogs;  // any box that reached it would fail the test
    ProgramEnd::begin();
    EXPECT_EQ(msgBox("Finaliza Lançamentos ?", MsgButtons::YesNoCancel), MsgResult::Cancel);
    EXPECT_EQ(msgBox("Este pedido é para almoço ?", MsgButtons::YesNo), MsgResult::No);
    EXPECT_EQ(inputBox("Senha", {}, "x"), "");
    ProgramEnd::reset();
}
