#include <gtest/gtest.h>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "data/businessday.h"
#include "platform/clock.h"
#include "platform/ui/forms.h"
#include "stock/ui/despesas.h"
#include "stock/ui/fornecedores.h"
#include "support/live_db.h"
#include "support/recording_viewer.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
class ExpensesWindowsTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 9)));  // as the day reset left it
        consoleWindow.show();
    }
    static void addSupplier(const QString &nome) {
        ASSERT_TRUE(db().exec("INSERT INTO fornecedores (Nome, Cidade) VALUES (?, 'ITAJAI')", {nome}));
    }
    static void addExpense(const QString &supplier, const QString &date, double amount) {
        ASSERT_TRUE(
            db().exec("INSERT INTO despesas (fornecedor, TipoDeDespesa, QuantiaGasta, \"Descrição\", "
                      "DataDaCompra, \"situação\") VALUES (?, 'EXTRA', ?, '', ?, 'A PAGAR')",
                      {supplier, amount, date}));
    }
    // ALFA with 12,34 (the earlier) and 7,50, and BETA with none; the window opened on ALFA, its
    // boxes opened by a first "Novo Lançamento" and the first expense chosen again.
    despesas &openedOnAlfa() {
        addSupplier("ALFA");
        addSupplier("BETA");
        addExpense("ALFA", "2024-03-01", 12.34);
        addExpense("ALFA", "2024-03-02", 7.50);
        despesas &w = opened();
        w.DBGrid1->setCurrentCell(0, 1);
        EXPECT_EQ(w.Label1->text(), "ALFA");
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        clickRow(w.DBGrid2, 0);
        EXPECT_EQ(w.Text1->text(), "R$ 12,34");
        return w;
    }
    // A click on a row of a list, as the operator makes it.
    static void clickRow(QTableWidget *grid, int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void typeAmount(despesas &w, const QString &amount) {
        w.Text1->setFocus();
        w.Text1->selectAll();
        QTest::keyClicks(w.Text1, amount);
        QTest::keyClick(w.Text1, Qt::Key_Tab);
    }
    // The rows of a list highlighted now.
    static QList<int> selectedRows(const QTableWidget *grid) {
        QList<int> rows;
        for (const QModelIndex &i : grid->selectionModel()->selectedIndexes())
            if (!rows.contains(i.row())) rows.append(i.row());
        return rows;
    }
    static double amountOf(int codigo) {
        return db()
            .scalar("SELECT QuantiaGasta FROM despesas WHERE \"CódigoDaDespesa\" = ?", {codigo})
            .toDouble();
    }
    despesas &opened() {
        despesas &w = forms().form<despesas>();
        showFromMenu(&consoleWindow, &w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
        processPendingEvents();  // the activation reaches the widgets too, after the console's
        EXPECT_TRUE(w.isActiveWindow());
        return w;
    }
    std::unique_ptr<FixedClock> clock;
    QWidget consoleWindow;
};
}  // namespace

TEST_F(ExpensesWindowsTest, NewExpenseStoredOnceAfterTheBoxesAreLeftAndPrinted) {
    addSupplier("POSTO");
    despesas &w = opened();
    EXPECT_EQ(w.windowTitle(), QString(113, ' ') + "LANÇAMENTOS");
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_FALSE(w.Command3->isEnabled());
    EXPECT_FALSE(w.Combo1->isEnabled());
    EXPECT_EQ(w.Combo1->currentText(), "MELHORAMENTO");
    EXPECT_EQ(w.Combo2->currentText(), "A PAGAR");

    w.DBGrid1->setCurrentCell(0, 1);
    EXPECT_EQ(w.Label1->text(), "POSTO");
    ASSERT_TRUE(w.Command2->isEnabled());
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_TRUE(w.Combo1->isEnabled());
    EXPECT_EQ(w.Combo1->currentText(), "MANUTENÇÃO");
    EXPECT_EQ(w.Combo2->currentText(), "PAGO");
    EXPECT_EQ(w.data->date(), QDate(2024, 3, 9));
    EXPECT_FALSE(w.Command3->isEnabled());
    w.Text1->setFocus();
    QTest::keyClicks(w.Text1, "12,50");
    EXPECT_FALSE(w.Command3->isEnabled());  // only once a box is left
    w.Text2->setFocus();
    EXPECT_TRUE(w.Command3->isEnabled());
    QTest::keyClicks(w.Text2, "JOAO");
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    EXPECT_EQ(count("despesas"), 1);
    ASSERT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(w.DBGrid2->item(0, 3)->text(), "R$ 12,50");
    EXPECT_TRUE(w.Command3->isEnabled());

    {
        // No reports printer set: refused, as the closing report is.
        ScriptedDialogs dialogs;
        dialogs.expect("Voce deve verificar sua impressora", MsgResult::OK);
        QTest::mouseClick(w.Command5, Qt::LeftButton);  // "recibo"
        dialogs.verifyDone();
        EXPECT_TRUE(printers->documents().isEmpty());
    }
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, QStringLiteral("0")}}));
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_TRUE(printers->documents()[0].lines().contains("     JOAO"));

    QTest::mouseClick(w.Command1, Qt::LeftButton);
    processPendingEvents();
    EXPECT_FALSE(forms().isLoaded<despesas>());
    EXPECT_TRUE(consoleWindow.isEnabled());
}

// An amount the box refuses, in a saved expense and in a new one, is told when the box is left for
// another box, keeping the text and the focus, and again at "Grava Lançamento" and "Sair": nothing is
// stored, the window stays and the focus goes back to the amount. An emptied amount is refused in a
// saved expense; a new one with nothing else typed is given up instead.
TEST_F(ExpensesWindowsTest, ARefusedAmountIsToldWhereItIsTypedAndWhereItWouldBeStored) {
    addSupplier("POSTO");
    despesas &w = opened();
    w.DBGrid1->setCurrentCell(0, 1);
    const QString invalid = "Valor inválido em \"Valor\"";
    const struct {
        QString typed, message;
    } cases[] = {
        {"-5", invalid},
        {"50.00", invalid},
        {"50 reais", invalid},
        {"99999999999999", "Valor acima do limite (no máximo R$ 99.999,99)"},
        {"", "Valor não pode ser em branco"},
    };
    int stored = 0;
    for (const auto &c : cases) {
        for (const bool saved : {true, false}) {
            if (!saved && c.typed.isEmpty()) continue;
            SCOPED_TRACE(c.typed.toStdString() + (saved ? " in a saved expense" : " in a new expense"));
            QTest::mouseClick(w.Command2, Qt::LeftButton);  // "Novo Lançamento"
            w.Text1->setFocus();
            if (saved) {
                QTest::keyClicks(w.Text1, "10");
                w.Text2->setFocus();                            // the box left: ready
                QTest::mouseClick(w.Command3, Qt::LeftButton);  // and stored
                ASSERT_EQ(count("despesas"), ++stored);
                ASSERT_EQ(w.Text1->text(), "R$ 10,00");
                w.Text1->setFocus();
                w.Text1->selectAll();
                QTest::keyClick(w.Text1, Qt::Key_Delete);
            }
            QTest::keyClicks(w.Text1, c.typed);
            ScriptedDialogs dialogs;
            dialogs.expect(c.message, MsgResult::OK);
            w.Text2->setFocus(Qt::TabFocusReason);
            processPendingEvents();
            EXPECT_TRUE(w.Text1->hasFocus());
            EXPECT_EQ(w.Text1->text(), c.typed);
            dialogs.expect(c.message, MsgResult::OK).expect(c.message, MsgResult::OK);
            QTest::mouseClick(w.Command3, Qt::LeftButton);  // "Grava Lançamento"
            QTest::mouseClick(w.Command1, Qt::LeftButton);  // "Sair"
            processPendingEvents();
            dialogs.verifyDone();
            EXPECT_TRUE(w.Text1->hasFocus());
            EXPECT_EQ(w.Text1->selectedText(), c.typed);  // typing replaces it
            EXPECT_EQ(count("despesas"), stored);
            EXPECT_EQ(db().scalar("SELECT count(*) FROM despesas WHERE QuantiaGasta = 10").toInt(), stored);
            EXPECT_TRUE(forms().isLoaded<despesas>());
            w.Text1->setText(saved ? "R$ 10,00" : QString());  // as it was
        }
    }
}

TEST_F(ExpensesWindowsTest, SupplierAddedInTheRegisterCanBeChosenAtOnce) {
    addSupplier("POSTO");
    despesas &w = opened();
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    QTimer::singleShot(0, [] {
        fornecedores &f = forms().form<fornecedores>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f, kMustHappenMs));
        EXPECT_EQ(f.windowTitle(), QString(123, ' ') + "FORNECEDORES");
        EXPECT_EQ(f.cliente->text(), "POSTO");
        EXPECT_EQ(f.sair->text(), "&Sair");
        QTest::mouseClick(f.novo, Qt::LeftButton);
        EXPECT_EQ(f.sair->text(), "&Cancelar");
        EXPECT_TRUE(f.nascimento->isReadOnly());
        EXPECT_EQ(f.nascimento->text(), "09/03/2024");
        QTest::keyClicks(f.cliente, "gelo");
        QTest::keyClick(f.cliente, Qt::Key_Tab);
        QTest::keyClick(f.endereco, Qt::Key_Tab);
        QTest::keyClick(f.bairro, Qt::Key_Tab);
        EXPECT_TRUE(f.cidade->hasFocus());
        EXPECT_EQ(f.cidade->text(), Partners::kHomeCity);
        EXPECT_EQ(f.cidade->palette().color(QPalette::Base), QColor(255, 255, 128));
        QTest::mouseClick(f.Salvar, Qt::LeftButton);
        EXPECT_EQ(f.cliente->text(), "GELO");
        EXPECT_EQ(f.sair->text(), "Sair");

        QTest::keyClicks(f.Text1, "px");
        EXPECT_FALSE(f.DBGrid1->isVisible());
        EXPECT_FALSE(f.modificar->isEnabled());
        f.Text1->clear();
        EXPECT_TRUE(f.DBGrid1->isVisible());
        QTest::keyClick(f.Text1, Qt::Key_Down);
        EXPECT_TRUE(f.DBGrid1->hasFocus());

        RecordingViewer viewer;
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        EXPECT_EQ(viewer.shown.size(), 1);
        QTest::mouseClick(f.sair, Qt::LeftButton);
    });
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    EXPECT_FALSE(forms().form<fornecedores>().isVisible());
    EXPECT_TRUE(forms().isLoaded<fornecedores>());
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    w.DBGrid1->setCurrentCell(1, 1);
    EXPECT_EQ(w.Label1->text(), "GELO");
}

// What is typed in the boxes is kept whatever leaves the row: a change to a stored expense is
// written, and a whole new expense is stored once, for the supplier it was begun for, and the move
// goes on. A new expense with a description but no amount is never stored: the crew is asked, once,
// whether to give it up; yes gives it up and the move goes on, no keeps the typing, the lists and the
// supplier with the focus in the amount. "Inclui Fornecedor" keeps it typed, nothing asked.
TEST_F(ExpensesWindowsTest, WhatIsTypedIsKeptWhateverLeavesTheRow) {
    const auto closeRegister = [] {
        QTimer::singleShot(0, [] {
            fornecedores &f = forms().form<fornecedores>();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f, kMustHappenMs));
            QTest::mouseClick(f.sair, Qt::LeftButton);
        });
    };
    const auto windowLeft = [](despesas &) { EXPECT_FALSE(forms().isLoaded<despesas>()); };
    const struct {
        const char *name;
        std::function<void(despesas &)> leave;
        std::function<void(despesas &)> wentOn;  // what the window shows once the row is left
        bool newWithoutAmountStaysTyped = false;
    } cases[] = {
        {"another expense", [](despesas &w) { clickRow(w.DBGrid2, 0); },
         [](despesas &w) {
             EXPECT_EQ(w.Text1->text(), "R$ 12,34");
             EXPECT_EQ(selectedRows(w.DBGrid2), QList<int>{0});
         }},
        {"another supplier", [](despesas &w) { clickRow(w.DBGrid1, 1); },
         [](despesas &w) {
             EXPECT_EQ(w.Label1->text(), "BETA");
             EXPECT_EQ(w.DBGrid2->rowCount(), 0);
         }},
        {"Novo Lançamento", [](despesas &w) { QTest::mouseClick(w.Command2, Qt::LeftButton); },
         [](despesas &w) {
             EXPECT_TRUE(w.model().newPending());
             EXPECT_EQ(w.Combo1->currentText(), "MANUTENÇÃO");
             EXPECT_EQ(w.Text1->text(), "");
             EXPECT_EQ(w.Text2->toPlainText(), "");
             EXPECT_TRUE(w.Combo1->hasFocus());
         }},
        {"Inclui Fornecedor",
         [&](despesas &w) {
             closeRegister();
             QTest::mouseClick(w.Command4, Qt::LeftButton);
         },
         [](despesas &) {}, true},
        {"Sair", [](despesas &w) { QTest::mouseClick(w.Command1, Qt::LeftButton); }, windowLeft},
        {"the close box", [](despesas &w) { w.close(); }, windowLeft},
    };
    enum class Typed { StoredChanged, WholeNew, NewWithoutAmountGivenUp, NewWithoutAmountKept };
    for (const auto &c : cases) {
        for (const Typed typed : {Typed::StoredChanged, Typed::WholeNew, Typed::NewWithoutAmountGivenUp,
                                  Typed::NewWithoutAmountKept}) {
            SCOPED_TRACE(std::string(c.name) + ", typed " + std::to_string(int(typed)));
            freshRoot();
            despesas &w = openedOnAlfa();
            const bool withoutAmount =
                typed == Typed::NewWithoutAmountGivenUp || typed == Typed::NewWithoutAmountKept;
            if (typed == Typed::StoredChanged) {
                clickRow(w.DBGrid2, 1);
                ASSERT_EQ(w.Text1->text(), "R$ 7,50");
                typeAmount(w, "8,00");
                w.Combo2->setEditText("PAGO");
            } else {
                QTest::mouseClick(w.Command2, Qt::LeftButton);
                if (typed == Typed::WholeNew) typeAmount(w, "25,50");
                w.Text2->setFocus();
                QTest::keyClicks(w.Text2, "primeira");
                if (withoutAmount) {  // an amount begun and taken back: left from the amount box
                    w.Text1->setFocus();
                    QTest::keyClicks(w.Text1, "5");
                    QTest::keyClick(w.Text1, Qt::Key_Backspace);
                }
                ASSERT_EQ(w.Command3->isEnabled(), typed == Typed::WholeNew);
            }
            const bool asked = withoutAmount && !c.newWithoutAmountStaysTyped;
            const bool kept =
                withoutAmount && (c.newWithoutAmountStaysTyped || typed == Typed::NewWithoutAmountKept);
            {
                ScriptedDialogs dialogs;
                if (asked)
                    dialogs.expect("O lançamento novo não tem valor. Descartar?",
                                   typed == Typed::NewWithoutAmountKept ? MsgResult::No : MsgResult::Yes,
                                   [] { processPendingEvents(); });
                c.leave(w);
                processPendingEvents();
                dialogs.verifyDone();
            }
            switch (typed) {
                case Typed::StoredChanged:
                    EXPECT_EQ(amountOf(2), 8);
                    EXPECT_EQ(db().scalar("SELECT \"situação\" FROM despesas WHERE \"CódigoDaDespesa\" = 2")
                                  .toString(),
                              "PAGO");
                    EXPECT_EQ(count("despesas"), 2);
                    break;
                case Typed::WholeNew:
                    EXPECT_EQ(
                        db().scalar("SELECT group_concat(fornecedor) FROM despesas WHERE QuantiaGasta = 25.5 "
                                    "AND \"Descrição\" = 'primeira' AND \"situação\" = 'PAGO'")
                            .toString(),
                        "ALFA");
                    EXPECT_EQ(count("despesas"), 3);
                    break;
                case Typed::NewWithoutAmountGivenUp:
                case Typed::NewWithoutAmountKept:
                    EXPECT_EQ(count("despesas"), 2);
                    break;
            }
            if (kept) {
                ASSERT_TRUE(forms().isLoaded<despesas>());
                EXPECT_EQ(w.Text2->toPlainText(), "primeira");
                EXPECT_EQ(w.Label1->text(), "ALFA");
                EXPECT_EQ(selectedRows(w.DBGrid1), QList<int>{0});
                EXPECT_TRUE(selectedRows(w.DBGrid2).isEmpty());
                EXPECT_EQ(w.Text1->hasFocus(), asked);
                w.Text2->clear();  // nothing typed: given up at "Sair"
            } else {
                c.wentOn(w);
            }
            if (QString(c.name) == "Inclui Fornecedor" && !withoutAmount) {
                // The window carries on as it was, on the row stored.
                EXPECT_EQ(w.Text1->text(), typed == Typed::WholeNew ? "R$ 25,50" : "R$ 8,00");
                EXPECT_EQ(w.DBGrid2->currentRow(), typed == Typed::WholeNew ? 2 : 1);
            }
            if (forms().isLoaded<despesas>()) QTest::mouseClick(w.Command1, Qt::LeftButton);
            processPendingEvents();
            ASSERT_FALSE(forms().isLoaded<despesas>());
            EXPECT_EQ(count("despesas"), typed == Typed::WholeNew ? 3 : 2);
        }
    }
}

// While a new expense is typed no listed expense is current: a click on the first one goes to it,
// and what is then typed changes it, not a new expense beside it.
TEST_F(ExpensesWindowsTest, AClickOnTheFirstExpenseAfterNovoGoesToIt) {
    despesas &w = openedOnAlfa();
    ASSERT_EQ(w.DBGrid2->currentRow(), 0);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(w.DBGrid2->currentRow(), -1);
    EXPECT_TRUE(selectedRows(w.DBGrid2).isEmpty());
    clickRow(w.DBGrid2, 0);
    EXPECT_EQ(w.Text1->text(), "R$ 12,34");
    typeAmount(w, "9,00");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    processPendingEvents();
    EXPECT_FALSE(forms().isLoaded<despesas>());
    EXPECT_EQ(count("despesas"), 2);
    EXPECT_EQ(amountOf(1), 9);
    EXPECT_EQ(amountOf(2), 7.5);
}

// A move to another expense or supplier refused by the amount typed is told once, even while the
// program serves its events under the box, and leaves both lists on the rows the boxes show.
TEST_F(ExpensesWindowsTest, ARefusedMoveIsToldOnceAndLeavesTheListsOnTheBoxesRow) {
    despesas &w = openedOnAlfa();
    ASSERT_EQ(w.Text1->text(), "R$ 12,34");
    for (QTableWidget *grid : {w.DBGrid2, w.DBGrid1}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        w.Text1->setFocus();
        w.Text1->selectAll();
        QTest::keyClick(w.Text1, Qt::Key_Delete);
        {
            ScriptedDialogs dialogs;
            dialogs.expect("Valor não pode ser em branco", MsgResult::OK, [] { processPendingEvents(); });
            clickRow(grid, 1);
            processPendingEvents();
            dialogs.verifyDone();
            EXPECT_EQ(dialogs.messages().size(), 1);
        }
        EXPECT_TRUE(w.Text1->hasFocus());
        EXPECT_EQ(w.Label1->text(), "ALFA");
        EXPECT_EQ(w.DBGrid1->currentRow(), 0);
        EXPECT_EQ(selectedRows(w.DBGrid1), QList<int>{0});
        EXPECT_EQ(w.DBGrid2->currentRow(), 0);
        EXPECT_EQ(selectedRows(w.DBGrid2), QList<int>{0});
        EXPECT_EQ(w.model().current(), 0);
    }
    typeAmount(w, "13,00");
    clickRow(w.DBGrid2, 1);
    EXPECT_EQ(amountOf(1), 13);
    EXPECT_EQ(w.Text1->text(), "R$ 7,50");
}
