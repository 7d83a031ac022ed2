#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <functional>

#include "data/businessday.h"
#include "dayend/payouts.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "stock/authorisation.h"
#include "stock/expenses.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"

namespace {
class ExpensesTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 9)));
    }
    static void addSupplier(const QString &nome) {
        ASSERT_TRUE(db().exec("INSERT INTO fornecedores (Nome) VALUES (?)", {nome}));
    }
    static void addExpense(const QString &supplier, const QString &date, double amount,
                           const QString &status = "A PAGAR") {
        ASSERT_TRUE(
            db().exec("INSERT INTO despesas (fornecedor, TipoDeDespesa, QuantiaGasta, \"Descrição\", "
                      "DataDaCompra, \"situação\") VALUES (?, 'EXTRA', ?, 'GELO', ?, ?)",
                      {supplier, amount, date, status}));
    }
    // What the end-of-day payouts count: the expenses dated on the day.
    static qsizetype payoutsOn(const QDate &day) {
        const QList<PayoutRow> rows = Payouts::read(db(), day);
        return std::count_if(rows.cbegin(), rows.cend(),
                             [](const PayoutRow &r) { return r.kind == PayoutRow::Kind::Expense; });
    }
    const QDate today{2024, 3, 9};
    std::unique_ptr<FixedClock> clock;
};
}  // namespace

TEST_F(ExpensesTest, OpeningListsEveryExpenseAndANewOneStartsWithItsDefaults) {
    addSupplier("POSTO");
    addExpense("POSTO", "2024-03-01", 10);
    addExpense("GELO", "2024-03-02", 20);
    Expenses e(db());
    e.load();
    EXPECT_EQ(e.expenses().size(), 2);  // every supplier's
    EXPECT_EQ(e.chosenSupplier(), "");
    EXPECT_FALSE(e.canStartNew());
    EXPECT_FALSE(e.novo(e.boxes()));
    EXPECT_FALSE(e.boxesEnabled());
    EXPECT_EQ(e.boxes().valor, "R$ 10,00");  // the first expense's values

    Expenses empty(db());
    ASSERT_TRUE(db().exec("DELETE FROM despesas"));
    empty.load();
    EXPECT_EQ(empty.boxes(), (Expenses::Boxes{"MELHORAMENTO", "", "A PAGAR", today, ""}));

    ASSERT_TRUE(e.chooseSupplier(0, e.boxes()));
    EXPECT_EQ(e.chosenSupplier(), "POSTO");
    ASSERT_TRUE(e.novo(e.boxes()));
    EXPECT_TRUE(e.boxesEnabled());
    EXPECT_EQ(e.boxes(), (Expenses::Boxes{"MANUTENÇÃO", "", "PAGO", today, ""}));
}

TEST_F(ExpensesTest, ASupplierNamedWithQuotesListsItsExpensesByDate) {
    const QString name = "BAR \"DO ZE\" D'AGUA";
    addSupplier(name);
    addExpense(name, "2024-03-05", 1);
    addExpense("OUTRO", "2024-03-01", 2);
    addExpense(name, "2024-03-02", 3);
    Expenses e(db());
    e.load();
    ASSERT_TRUE(e.chooseSupplier(0, e.boxes()));
    ASSERT_EQ(e.expenses().size(), 2);
    EXPECT_EQ(e.expenses().at(0).data, QDate(2024, 3, 2));
    EXPECT_EQ(e.current(), 0);
}

TEST_F(ExpensesTest, ReadinessStoringOnceAndTheDayOfThePayouts) {
    addSupplier("POSTO");
    Expenses e(db());
    e.load();
    ASSERT_TRUE(e.chooseSupplier(0, e.boxes()));
    ASSERT_TRUE(e.novo(e.boxes()));
    Expenses::Boxes b = e.boxes();
    b.descricao = "";
    e.boxLeft(b);
    EXPECT_FALSE(e.canStore());  // no amount yet
    EXPECT_FALSE(e.grava(b));
    b.valor = "abc";
    e.boxLeft(b);
    EXPECT_TRUE(e.canStore());
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Valor inválido em \"Valor\"", MsgResult::OK);
        EXPECT_FALSE(e.grava(b));
    }
    EXPECT_EQ(count("despesas"), 0);
    b.valor = "45,90";
    ASSERT_TRUE(e.grava(b));
    ASSERT_TRUE(e.grava(e.boxes()));  // again: the same row, not a second one
    EXPECT_EQ(count("despesas"), 1);
    EXPECT_TRUE(e.canStore());
    EXPECT_EQ(db().scalar("SELECT fornecedor || '|' || QuantiaGasta || '|' || \"situação\" || '|' || "
                          "\"Descrição\" FROM despesas")
                  .toString(),
              "POSTO|45.9|PAGO|");
    EXPECT_EQ(payoutsOn(today), 1);

    // Dated yesterday: not among today's payouts.
    b = e.boxes();
    b.data = today.addDays(-1);
    ASSERT_TRUE(e.grava(b));
    EXPECT_EQ(payoutsOn(today), 0);
    EXPECT_EQ(payoutsOn(today.addDays(-1)), 1);
}

// The amount is taken to the cent up to the bound of a unit price: the list and the payouts show
// what is stored; anything else, an empty box too, is refused, for a new expense and a change alike
// (stored or left), and nothing stored.
TEST_F(ExpensesTest, AnAmountIsTakenToTheCentUpToTheBoundOfAUnitPrice) {
    const QString invalid = "Valor inválido em \"Valor\"";
    const QString beyond = "Valor acima do limite (no máximo R$ 99.999,99)";
    const QString blank = "Valor não pode ser em branco";
    const struct {
        QString typed;
        QString refusal;  // empty: taken
        QString shown = {};
        double stored = 0;
    } cases[] = {
        {"-5", invalid},
        {"(5,00)", invalid},
        {"50.00", invalid},
        {"50 reais", invalid},
        {"99999999999999", beyond},
        {"100.000,00", beyond},
        {"", blank},
        {"  ", blank},
        {"99.999,99", {}, "R$ 99.999,99", 99999.99},
        {"1,005", {}, "R$ 1,01", 1.01},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        freshRoot();
        addSupplier("POSTO");
        addExpense("POSTO", "2024-03-09", 10);
        Expenses e(db());
        e.load();
        ASSERT_TRUE(e.chooseSupplier(0, e.boxes()));
        e.boxLeft(e.boxes());  // a box left with the stored texts: "Grava Lançamento" is ready
        const Expenses::Boxes stored = e.boxes();
        if (!c.refusal.isEmpty()) {
            // The stored expense changed to it, then stored, left, or left for a new expense or the
            // supplier register: refused each time, and nothing else done.
            Expenses::Boxes changed = e.boxes();
            changed.valor = c.typed;
            ScriptedDialogs dialogs;
            for (int i = 0; i < 4; ++i) dialogs.expect(c.refusal, MsgResult::OK);
            EXPECT_FALSE(e.grava(changed));
            EXPECT_FALSE(e.leave(changed));
            EXPECT_FALSE(e.novo(changed));
            EXPECT_FALSE(e.newPending());
            EXPECT_FALSE(e.keepBeforeRegister(changed));
            EXPECT_EQ(db().scalar("SELECT QuantiaGasta FROM despesas").toDouble(), 10);
        }
        ASSERT_TRUE(e.novo(stored));
        Expenses::Boxes b = e.boxes();
        b.valor = c.typed;
        {
            ScriptedDialogs dialogs;
            if (!c.refusal.isEmpty()) dialogs.expect(c.refusal, MsgResult::OK);
            EXPECT_EQ(e.grava(b), c.refusal.isEmpty());
        }
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(count("despesas"), 1);
            continue;
        }
        EXPECT_EQ(e.boxes().valor, c.shown);
        EXPECT_DOUBLE_EQ(
            db().scalar("SELECT QuantiaGasta FROM despesas WHERE \"CódigoDaDespesa\" = 2").toDouble(),
            c.stored);
        const QList<PayoutRow> rows = Payouts::read(db(), today);
        Money paid;
        for (const PayoutRow &r : rows)
            if (r.kind == PayoutRow::Kind::Expense) paid += r.amount;
        EXPECT_EQ(paid, Money::fromDouble(10 + c.stored));
    }
}

TEST_F(ExpensesTest, AStatusChangeIsKeptWhenAnotherExpenseOrSupplierIsChosen) {
    addSupplier("POSTO");
    addSupplier("GELO");
    addExpense("POSTO", "2024-03-01", 10);
    addExpense("POSTO", "2024-03-02", 20);
    Expenses e(db());
    e.load();
    ASSERT_TRUE(e.chooseSupplier(0, e.boxes()));
    ASSERT_TRUE(e.novo(e.boxes()));              // the boxes open
    ASSERT_TRUE(e.chooseExpense(0, e.boxes()));  // nothing typed: the new expense is given up
    EXPECT_EQ(count("despesas"), 2);
    Expenses::Boxes b = e.boxes();
    EXPECT_EQ(b.situacao, "A PAGAR");
    b.situacao = "PAGO";
    ASSERT_TRUE(e.chooseExpense(1, b));
    EXPECT_EQ(db().scalar("SELECT \"situação\" FROM despesas WHERE QuantiaGasta = 10").toString(), "PAGO");
    EXPECT_EQ(e.boxes().valor, "R$ 20,00");

    b = e.boxes();
    b.valor = "vinte";
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Valor inválido em \"Valor\"", MsgResult::OK);
        EXPECT_FALSE(e.chooseSupplier(1, b));  // refused: the expense stays current
    }
    EXPECT_EQ(e.chosenSupplier(), "POSTO");
    b.valor = "25";
    ASSERT_TRUE(e.chooseSupplier(1, b));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM despesas WHERE QuantiaGasta = 25").toInt(), 1);
}

// Whatever leaves a new expense settles it alike, before anything else is done: stored once, for
// the supplier it was begun for, when it has an amount (its type emptied too, as a stored expense's
// would be); given up silently when nothing is typed. Something typed but no amount is never stored:
// the crew is asked whether to give it up, yes gives it up and the move goes on, no keeps it typed
// and nothing else is done. Before the supplier register, where the window carries on, one not yet
// ready stays typed, nothing asked.
TEST_F(ExpensesTest, ANewExpenseIsSettledAlikeWhateverLeavesIt) {
    using Leave = std::function<bool(Expenses &, const Expenses::Boxes &)>;
    const struct {
        const char *name;
        Leave leave;
        QString supplierAfter = "POSTO";
        bool staysTyped = false;
        bool startsNew = false;
    } ways[] = {
        {"another expense", [](Expenses &e, const Expenses::Boxes &b) { return e.chooseExpense(0, b); }},
        {"another supplier", [](Expenses &e, const Expenses::Boxes &b) { return e.chooseSupplier(1, b); },
         "GELO"},
        {"Novo Lançamento", [](Expenses &e, const Expenses::Boxes &b) { return e.novo(b); }, "POSTO", false,
         true},
        {"Inclui Fornecedor", [](Expenses &e, const Expenses::Boxes &b) { return e.keepBeforeRegister(b); },
         "POSTO", true},
        {"leaving", [](Expenses &e, const Expenses::Boxes &b) { return e.leave(b); }},
    };
    enum class Typed { Nothing, WithoutAmountGivenUp, WithoutAmountKept, Ready, AmountWithTypeEmptied };
    for (const auto &way : ways) {
        for (const Typed typed : {Typed::Nothing, Typed::WithoutAmountGivenUp, Typed::WithoutAmountKept,
                                  Typed::Ready, Typed::AmountWithTypeEmptied}) {
            SCOPED_TRACE(std::string(way.name) + ", typed " + std::to_string(int(typed)));
            freshRoot();
            addSupplier("POSTO");
            addSupplier("GELO");
            addExpense("POSTO", "2024-03-01", 10);
            Expenses e(db());
            e.load();
            ASSERT_TRUE(e.chooseSupplier(0, e.boxes()));
            ASSERT_TRUE(e.novo(e.boxes()));
            const Expenses::Boxes opened = e.boxes();
            Expenses::Boxes b = opened;
            const bool withoutAmount =
                typed == Typed::WithoutAmountGivenUp || typed == Typed::WithoutAmountKept;
            if (withoutAmount) b.tipo = "EXTRA";
            if (typed == Typed::Ready || typed == Typed::AmountWithTypeEmptied) {
                b.valor = "7";
                b.descricao = "GELO EM CUBOS";
            }
            if (typed == Typed::AmountWithTypeEmptied) b.tipo.clear();
            const bool stored =
                typed == Typed::Ready || (typed == Typed::AmountWithTypeEmptied && !way.staysTyped);
            const bool asked = withoutAmount && !way.staysTyped;
            const bool kept = asked && typed == Typed::WithoutAmountKept;
            const bool givenUp = asked && typed == Typed::WithoutAmountGivenUp;
            ScriptedDialogs dialogs;
            if (asked)
                dialogs.expect("O lançamento novo não tem valor. Descartar?",
                               kept ? MsgResult::No : MsgResult::Yes);
            EXPECT_EQ(way.leave(e, b), !kept);
            dialogs.verifyDone();
            if (asked) {
                EXPECT_EQ(dialogs.messages().at(0).buttons, MsgButtons::YesNo);
                EXPECT_EQ(dialogs.messages().at(0).defaultResult, MsgResult::No);
            }
            EXPECT_EQ(
                db().scalar("SELECT group_concat(fornecedor || '/' || coalesce(TipoDeDespesa, '')) FROM "
                            "despesas WHERE QuantiaGasta = 7")
                    .toString(),
                !stored                 ? ""
                : typed == Typed::Ready ? "POSTO/MANUTENÇÃO"
                                        : "POSTO/");
            EXPECT_EQ(count("despesas"), stored ? 2 : 1);
            EXPECT_EQ(e.chosenSupplier(), kept ? "POSTO" : way.supplierAfter);
            if (e.chosenSupplier() == "GELO") {  // no expense of its own: nothing of POSTO's in view
                EXPECT_EQ(e.boxes().valor, "");
                EXPECT_EQ(e.boxes().descricao, "");
            }
            if (kept || (way.staysTyped && !stored)) {
                EXPECT_TRUE(e.newPending());
                EXPECT_EQ(e.boxes(), b);
            }
            if (givenUp) {  // the move went on: a fresh new expense, or none
                EXPECT_EQ(e.newPending(), way.startsNew);
                if (way.startsNew) {
                    EXPECT_EQ(e.boxes(), opened);
                }
            }
        }
    }
}

TEST_F(ExpensesTest, AuthorisationTranscript) {
    printers = RecordingPrinters::install({"Rel"}, "Rel");
    // No reports printer set: nothing goes to the printer selected last.
    EXPECT_EQ(Authorisation::print(db(), "AUTORIZAÇÃO", "X"), RolePrint::NoPrinter);
    EXPECT_TRUE(printers->documents().isEmpty());
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, QStringLiteral("0")}}));
    const QStringList head{"",
                           "              Ruzudo Quelix",
                           QString(26, ' ') + "AUTORIZAÇÃO",
                           "",
                           "",
                           QString(80, '_'),
                           "",
                           "",
                           "",
                           "",
                           "       Autosizo ao portador deste, a"};
    const QStringList tail{
        "", "", "",   "", QString(30, ' ') + QString(30, '_'), QString(36, ' ') + "Brumel ,09/03/2024",
        "", "", " - "};
    struct Case {
        const char *description;
        QStringList middle;
    } cases[] = {{"", {"     "}}, {"JOAO\nBARQUEIRO", {"     JOAO", "BARQUEIRO"}}};
    for (const Case &c : cases) {
        printers->clear();
        ASSERT_EQ(Authorisation::print(db(), "AUTORIZAÇÃO", c.description), RolePrint::Printed);
        ASSERT_EQ(printers->documents().size(), 1);
        const RecordedDocument &d = printers->documents().at(0);
        EXPECT_EQ(d.printerName, "Rel");
        EXPECT_EQ(d.lines(), head + c.middle + tail) << c.description;
        EXPECT_TRUE(d.ended);
        for (const PrintItem &i : d.items) EXPECT_NE(i.kind, PrintItem::Picture);
    }
    PrintItem title;
    for (const PrintItem &i : printers->documents().at(0).texts())
        if (i.text.contains("Ruzudo")) title = i;
    EXPECT_TRUE(title.font.bold());
    EXPECT_EQ(title.font.pointSizeF(), 18);

    // With the logo file: the picture at the top left, 1100 twips square.
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(QDir().mkpath(DataRoot::folder("imagens")));
    ASSERT_TRUE(logo.save(Authorisation::logoPath()));
    printers->clear();
    ASSERT_EQ(Authorisation::print(db(), "EXTRA", ""), RolePrint::Printed);
    const PrintItem picture = printers->documents().at(0).items.at(0);
    ASSERT_EQ(picture.kind, PrintItem::Picture);
    EXPECT_EQ(picture.at, QPointF(0, 0));
    EXPECT_EQ(picture.to, QPointF(1100, 1100));
}

// Back from the supplier register, the chosen supplier is found again by its key: a rename books
// new expenses under the new name (the register carried the old ones along), a deletion leaves
// none chosen.
TEST_F(ExpensesTest, TheChosenSupplierIsFoundAgainByKeyAfterTheRegister) {
    addSupplier("FORN A");
    addSupplier("FORN B");
    addExpense("FORN B", "2024-03-01", 10);
    Expenses e(db());
    e.load();
    ASSERT_TRUE(e.chooseSupplier(1, e.boxes()));
    ASSERT_EQ(e.chosenSupplier(), "FORN B");

    SupplierRegister reg(db());
    reg.activate();
    reg.select(1);
    ASSERT_EQ(reg.currentSupplier()->nome, "FORN B");
    ASSERT_TRUE(reg.modificar());
    SupplierRegister::Boxes renamed = reg.shownBoxes();
    renamed.name = "FORN BETA";
    ASSERT_TRUE(reg.salvar(renamed));

    e.reloadSuppliers();
    EXPECT_EQ(e.chosenSupplier(), "FORN BETA");
    ASSERT_EQ(e.expenses().size(), 1);
    EXPECT_EQ(e.expenses().at(0).fornecedor, "FORN BETA");
    ASSERT_TRUE(e.novo(e.boxes()));
    ASSERT_TRUE(e.grava({"EXTRA", "5", "PAGO", today, "gelo"}));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM despesas WHERE fornecedor = 'FORN BETA'").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM despesas WHERE fornecedor = 'FORN B'").toInt(), 0);

    // Deleted while a new expense is typed for it: the typing is given up, and no expense is current
    // nor the boxes usable until a row is picked, so that nothing they hold is written into an
    // expense the crew did not choose.
    ASSERT_TRUE(e.novo(e.boxes()));
    Expenses::Boxes typed = e.boxes();
    typed.descricao = "gelo";
    ASSERT_TRUE(e.keepBeforeRegister(typed));
    ASSERT_TRUE(db().exec("DELETE FROM fornecedores WHERE Nome = 'FORN BETA'"));
    e.reloadSuppliers();
    EXPECT_EQ(e.chosenSupplier(), "");
    EXPECT_FALSE(e.canStartNew());
    EXPECT_FALSE(e.newPending());
    EXPECT_EQ(e.expenses().size(), 2);  // every supplier's again
    EXPECT_EQ(e.current(), -1);
    EXPECT_FALSE(e.boxesEnabled());
    EXPECT_EQ(e.boxes(), (Expenses::Boxes{"MELHORAMENTO", "", "A PAGAR", today, ""}));
    Expenses::Boxes changed = e.boxes();
    changed.valor = "99";
    EXPECT_TRUE(e.leave(changed));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM despesas WHERE QuantiaGasta = 99").toInt(), 0);
    ASSERT_TRUE(e.chooseExpense(1, e.boxes()));
    EXPECT_EQ(e.boxes().valor, "R$ 5,00");
    EXPECT_TRUE(e.boxesEnabled());
}
