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
    despesas &opened() {
        despesas &w = forms().form<despesas>();
        showFromMenu(&consoleWindow, &w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kMustHappenMs));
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
// saved expense; a new one left without an amount is given up instead.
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
