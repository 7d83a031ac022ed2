/*
 * Drives ConsumptionManager::reverseLine on comanda 12 through scripted hooks, which stand in for
 * the password prompt and the reason choice, then checks the reversal tables, the consumo row, the
 * day log, the manager's lines and its totals. Each ReversalTest starts from open comandas 12 and
 * 15, closed comanda 40, and two lines on 12. ReasonDialog tests check that each activate resets
 * the dialog, the order of the checks in confirm, and how the target box follows the transfer
 * option.
 */
#include <gtest/gtest.h>

#include "consumption_fixture.h"

namespace {
using Kind = ReversalKind;

// One row per reversal kind, holding the choice to make and every outcome the loop then checks.
struct ReversalCase {
    const char *name;
    ReversalKind kind;
    QString target;
    const char *table;        // where a copy goes, "" for none
    bool lineStays;           // on comanda 12
    double valorAfter;        // the line's value afterwards (when it stays anywhere)
    const char *lineComanda;  // the line's comanda afterwards, "" when deleted
    QString log;
    QString subtotal, total;
};
}  // namespace

class ReversalTest : public ConsumptionTest {
  protected:
    // Comanda 15 is the open transfer target and 40 the closed one that refusals need; freshLines
    // must run after the tickets exist.
    void SetUp() override {
        ConsumptionTest::SetUp();
        addTicket(12);
        addTicket(15);
        addTicket(40, "FECHADO", true);
        freshLines();
    }
    // Comanda 12 open with its two lines, and no reversal rows.
    void freshLines() {
        // All four tables are emptied so every case in a loop starts from the same two rows,
        // whatever the case before it deleted, moved or copied.
        for (const char *table : {"consumo", "cortesia", "devolvido", "retirado"})
            ASSERT_TRUE(db().exec(QString("DELETE FROM %1").arg(table)));
        // The SUCO line gets pedido 33 and its codigo is kept, so later queries follow that exact
        // row even after it moves to another comanda.
        line = addLine("12", "SUCO", 2, 11.0, 33);
        addLine("12", "AGUA", 1, 4.0);
        // Reloads the manager so its lines and totals match the rows just written.
        openComanda(m, "12");
    }
    // The first hook counts password prompts and returns the user typed. The second records
    // "pedido/source" and returns the choice, where nullopt plays the "Volta" button. Both capture
    // user and choice by value, so the hooks outlive the arguments.
    ConsumptionManager::ReversalHooks hooks(const QString &user, std::optional<ReversalChoice> choice) {
        return {[=, this] {
                    ++passwordAsked;
                    return user;
                },
                [=, this](const QString &pedido, const QString &source) {
                    asked = pedido + "/" + source;
                    return choice;
                }};
    }
    int rows(const char *table) { return count(table); }

    ConsumptionManager m;
    qint64 line = 0;
    int passwordAsked = 0;
    QString asked;
};

TEST_F(ReversalTest, TheFiveKinds) {
    // In each case only AGUA (4.00) is left counting on 12, so the subtotal is R$ 4,00 and the
    // total R$ 4,40, that is 4.00 plus 10%. A courtesy keeps SUCO on 12 at value 0, and a transfer
    // moves it to 15 with its 11.0. The target typed as "015" ends on comanda 15.
    const QList<ReversalCase> cases{
        {"courtesy", Kind::Courtesy, "", "cortesia", true, 0, "12", "15:30 Cortesia-C12  2-SUCO-GERENTE",
         "R$ 4,00", "R$ 4,40"},
        {"return", Kind::Return, "", "devolvido", false, 0, "", "15:30 Devolvido-C12  2-SUCO-GERENTE",
         "R$ 4,00", "R$ 4,40"},
        {"loss", Kind::Loss, "", "retirado", false, 0, "", "15:30 Retirado-C12  2-SUCO-GERENTE", "R$ 4,00",
         "R$ 4,40"},
        {"transfer", Kind::Transfer, "15", "", false, 11, "15",
         "15:30 troca_item_com 12 -> 15  2-SUCO-GERENTE", "R$ 4,00", "R$ 4,40"},
        {"transfer typed 015", Kind::Transfer, "015", "", false, 11, "15",
         "15:30 troca_item_com 12 -> 15  2-SUCO-GERENTE", "R$ 4,00", "R$ 4,40"},
    };
    for (const ReversalCase &c : cases) {
        SCOPED_TRACE(c.name);
        freshLines();
        // Row 0 is the SUCO line, which is why the choice hook is asked about pedido 33 on comanda
        // 12.
        ASSERT_TRUE(m.reverseLine(db(), 0, hooks("GERENTE", ReversalChoice{c.kind, c.target, "quebrou"})));
        EXPECT_EQ(asked, "33/12");
        for (const char *table : {"cortesia", "devolvido", "retirado"})
            EXPECT_EQ(rows(table), QString(table) == c.table ? 1 : 0) << table;
        if (*c.table) {
            // The copy holds the line as it stood before, with the reason.
            EXPECT_EQ(
                db().scalar(QString("SELECT ticketconsumo || '|' || produto || '|' || quantidade || '|' || "
                                    "valor || '|' || local || '|' || bac4 || '|' || motivo FROM %1")
                                .arg(c.table)),
                "12|SUCO|2|11.0|BB|MARIA|quebrou");
        }
        // An invalid QVariant means the consumo row was deleted, which compares as the empty
        // lineComanda.
        const QVariant after = db().scalar("SELECT ticketconsumo FROM consumo WHERE codigo = ?", {line});
        EXPECT_EQ(after.isValid() ? after.toString() : QString(), c.lineComanda);
        if (after.isValid()) {
            EXPECT_EQ(db().scalar("SELECT valor FROM consumo WHERE codigo = ?", {line}).toDouble(),
                      c.valorAfter);
            EXPECT_EQ(db().scalar("SELECT pedido FROM consumo WHERE codigo = ?", {line}).toInt(), 33);
            // Pedido and ticketpas are kept whether the line stays on 12 or moves to 15.
            EXPECT_EQ(db().scalar("SELECT ticketpas FROM consumo WHERE codigo = ?", {line}).toInt(), 700);
        }
        EXPECT_EQ(m.lines().size(), c.lineStays ? 2 : 1);
        EXPECT_EQ(lastLogLine(), c.log);
        EXPECT_EQ(m.subtotalText(), c.subtotal);
        EXPECT_EQ(m.totalText(), c.total);
        // After every reversal no line is left selected.
        EXPECT_EQ(m.lineRow(), -1);
    }
}

// The first courtesy copies 11.0 and sets the line to zero, so a second courtesy on the same line
// copies 0.0 while the quantity stays 2.
TEST_F(ReversalTest, ASecondCourtesyCopiesTheZeroValue) {
    ASSERT_TRUE(m.reverseLine(db(), 0, hooks("GERENTE", ReversalChoice{Kind::Courtesy, "", "aniversario"})));
    ASSERT_TRUE(m.reverseLine(db(), 0, hooks("GERENTE", ReversalChoice{Kind::Courtesy, "", "de novo"})));
    EXPECT_EQ(
        db().scalar("SELECT group_concat(valor, ';') FROM (SELECT valor FROM cortesia ORDER BY codigo)"),
        "11.0;0.0");
    EXPECT_EQ(db().scalar("SELECT quantidade FROM consumo WHERE codigo = ?", {line}).toInt(), 2);
}

TEST_F(ReversalTest, ReversingTheOnlyLinesLeavesZeroInTheCurrencyForm) {
    // Each call reverses row 0: first SUCO, then AGUA, which has moved up to row 0.
    ASSERT_TRUE(m.reverseLine(db(), 0, hooks("GERENTE", ReversalChoice{Kind::Loss, "", "caiu"})));
    ASSERT_TRUE(m.reverseLine(db(), 0, hooks("GERENTE", ReversalChoice{Kind::Return, "", "volta"})));
    EXPECT_TRUE(m.lines().isEmpty());
    EXPECT_EQ(m.subtotalText(), "R$ 0,00");
    EXPECT_EQ(m.totalText(), "R$ 0,00");
}

TEST_F(ReversalTest, RefusalsChangeNothing) {
    struct Refusal {
        const char *name;
        QString user;
        std::optional<ReversalChoice> choice;
        QString message;  // "" for none
    };
    const QList<Refusal> refusals{
        {"password refused", "nao", ReversalChoice{Kind::Loss, "", "x"}, ""},
        {"Volta", "GERENTE", std::nullopt, ""},
        {"no such comanda", "GERENTE", ReversalChoice{Kind::Transfer, "99", ""}, "Comanda Inexistente"},
        {"not a number", "GERENTE", ReversalChoice{Kind::Transfer, "1a", ""}, "Comanda Inexistente"},
        {"closed comanda", "GERENTE", ReversalChoice{Kind::Transfer, "40", ""},
         "Esta comanda já esta fechada"},
        {"same comanda", "GERENTE", ReversalChoice{Kind::Transfer, "12", ""}, "O item já está nesta comanda"},
        {"a target the line takes past its bound", "GERENTE", ReversalChoice{Kind::Transfer, "15", ""},
         "Total da comanda acima do limite (no máximo R$ 9.999.999,99)"},
    };
    // Comanda 15 already holds 9,999,990.00, so moving the 11.00 SUCO line there would make
    // 10,000,001.00, past the 9,999,999.99 bound.
    addLine("15", "IATE", 1, 9999990.0);
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        ScriptedDialogs dialogs;
        // Only refusals that carry a message expect a box. A wrong password or "Volta" end without
        // one.
        if (!r.message.isEmpty()) dialogs.expect(r.message, MsgResult::OK);
        const QStringList logBefore = console().dayLog();
        const QString subtotalBefore = m.subtotalText();
        EXPECT_FALSE(m.reverseLine(db(), 0, hooks(r.user, r.choice)));
        // Comanda and value are unchanged, so no partial reversal was written before the refusal.
        EXPECT_EQ(db().scalar("SELECT ticketconsumo || '|' || valor FROM consumo WHERE codigo = ?", {line}),
                  "12|11.0");
        EXPECT_EQ(rows("cortesia") + rows("devolvido") + rows("retirado"), 0);
        EXPECT_EQ(console().dayLog(), logBefore);
        if (r.message.isEmpty()) {
            EXPECT_EQ(m.subtotalText(), subtotalBefore);
        }
    }
}

TEST_F(ReversalTest, ALineGoneMeanwhileIsNotReversed) {
    ScriptedDialogs dialogs;
    // The row is deleted under the open manager, so reverseLine works from a line it no longer
    // finds in the database.
    ASSERT_TRUE(db().exec("DELETE FROM consumo WHERE codigo = ?", {line}));
    dialogs.expectContaining("Nada foi alterado", MsgResult::OK);
    EXPECT_FALSE(m.reverseLine(db(), 0, hooks("GERENTE", ReversalChoice{Kind::Loss, "", "x"})));
    EXPECT_EQ(rows("retirado"), 0);
    // The manager ends up with just the AGUA row still in the table.
    EXPECT_EQ(m.lines().size(), 1);
}

// Tickets are added out of order and include closed comanda 40. The list the dialog offers comes
// back sorted and still includes 40.
class ReasonDialogTest : public ConsumptionTest {
  protected:
    void SetUp() override {
        ConsumptionTest::SetUp();
        addTicket(15);
        addTicket(12);
        addTicket(40, "FECHADO", true);
        d.activate(db(), "11");
    }
    ReasonDialog d;
};

TEST_F(ReasonDialogTest, EachShowingStartsAfresh) {
    EXPECT_EQ(d.comandas(), QStringList({"12", "15", "40"}));
    // Activated with "11", lunch is set. The reactivation below with "" clears it.
    EXPECT_TRUE(d.lunch());
    EXPECT_FALSE(d.option());
    d.select(Kind::Loss);
    d.setMotivo("x");
    d.setTarget("15");
    // A new activate drops the option, reason and target picked before and enables the target box
    // again.
    d.activate(db(), "");
    EXPECT_FALSE(d.option());
    EXPECT_EQ(d.motivo(), "");
    EXPECT_EQ(d.target(), "");
    EXPECT_TRUE(d.targetEnabled());
    EXPECT_FALSE(d.lunch());
}

// confirm checks in this order: an option must be selected, then a transfer needs an existing
// target that is not closed, then any other kind needs a reason that is not blank. A failed check
// returns no choice, and may name a focus to go back to.
TEST_F(ReasonDialogTest, ConfirmChecks) {
    ScriptedDialogs dialogs;
    d.setMotivo("quebrou");
    dialogs.expect("Nenhuma opção selecionada", MsgResult::Cancel);
    // Cancel on the box still yields no choice.
    EXPECT_FALSE(d.confirm(db(), "12").choice);

    d.select(Kind::Transfer);
    dialogs.expect("Numero da comanda não informado!", MsgResult::OK);
    EXPECT_EQ(d.confirm(db(), "12").focus, ReasonDialog::Focus::Target);
    dialogs.expect("Esta comanda já esta fechada", MsgResult::OK);
    d.setTarget("40");
    EXPECT_FALSE(d.confirm(db(), "12").choice);

    // A transfer needs no reason; the choice is the option selected at "Confirma".
    d.setMotivo("");
    d.setTarget("15");
    auto confirmed = d.confirm(db(), "12");
    ASSERT_TRUE(confirmed.choice);
    EXPECT_EQ(confirmed.choice->kind, Kind::Transfer);
    EXPECT_EQ(confirmed.choice->target, "15");

    d.select(Kind::Courtesy);  // a comanda picked earlier does not make it a transfer
    d.setMotivo("   ");
    dialogs.expect("Campo 'MOTIVO' não pode ser em branco", MsgResult::OK);
    // A reason made only of spaces counts as blank. An accepted reason keeps its surrounding
    // spaces, as the next check shows.
    EXPECT_EQ(d.confirm(db(), "12").focus, ReasonDialog::Focus::Motivo);
    d.setMotivo(" aniversario ");
    confirmed = d.confirm(db(), "12");
    ASSERT_TRUE(confirmed.choice);
    EXPECT_EQ(confirmed.choice->kind, Kind::Courtesy);
    EXPECT_EQ(confirmed.choice->motivo, " aniversario ");
    // Every box raised by confirm has an empty title.
    for (const MsgBoxRequest &r : dialogs.messages()) EXPECT_EQ(r.title, "");
}

TEST_F(ReasonDialogTest, TheTargetBoxFollowsTheTransferOption) {
    d.select(Kind::Loss);
    // Leaving the transfer option disables the target box only while another kind is selected;
    // with Transfer selected it stays enabled.
    d.transferOptionLeft();
    EXPECT_FALSE(d.targetEnabled());
    d.select(Kind::Transfer);
    EXPECT_TRUE(d.targetEnabled());
    d.transferOptionLeft();
    EXPECT_TRUE(d.targetEnabled());
}
