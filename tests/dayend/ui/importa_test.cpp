/*
 * Exercises the archived-day viewer over copies in the backup folder. copyDay writes the live
 * database and a log text file under one stamp; the viewer lists the copies, and a copy is opened
 * by selecting its row and clicking Command1. The tests check that nothing shows or prints before
 * a copy is opened, that the opened copy fills the labels and grids, that a broken copy is refused
 * while the shown day stays, and that reprint, log print and upload follow the opened copy rather
 * than the selected row.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "dayend/ui/importa.h"
#include "platform/dataroot.h"
#include "platform/textfile.h"
#include "platform/ui/forms.h"
#include "state/ui/openers.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"

namespace {
class ImportaTest : public LiveDbTest {
  protected:
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        LiveDbTest::TearDown();
    }
    static QString backup() { return DataRoot::folder(QStringLiteral("backup")); }
    // The live day copied as the exit sequence copies it, with a log twin.
    static void copyDay(const QString &stamp, const QStringList &log) {
        // The database copy is named stamp plus .db and its log stamp plus .txt; an ASSERT here
        // only returns from this helper.
        ASSERT_TRUE(db().copyTo(QDir(backup()).filePath(stamp + QStringLiteral(".db"))));
        ASSERT_TRUE(TextFile::writeLines(QDir(backup()).filePath(stamp + QStringLiteral(".txt")), log));
    }
    // Selecting a row alone does not open it; Command1 opens the current row, which the upload
    // test relies on when it selects without clicking.
    static void openRow(importa &w, int row) {
        w.List1->setCurrentRow(row);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    }
};

TEST_F(ImportaTest, NothingShownOrPrintableUntilACopyIsOpened) {
    // A live caixa row exists, yet the grid stays empty, because the viewer shows a copy only
    // after it is opened.
    ASSERT_TRUE(db().exec("INSERT INTO caixa (comanda, total) VALUES (7, 50)"));
    copyDay(QStringLiteral("09032024220000"), {QStringLiteral("a")});
    QWidget console;
    console.show();
    showFromMenu(&console, &forms().form<importa>());
    importa &w = forms().form<importa>();
    EXPECT_TRUE(w.windowTitle().isEmpty());
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    for (QPushButton *b : {w.Command1, w.Command3, w.Command4, w.Command5, w.Command10})
        EXPECT_FALSE(b->isEnabled());

    // Closing gives the console back and unloads the viewer.
    w.close();
    flushDeletes();
    EXPECT_FALSE(forms().isLoaded<importa>());
    EXPECT_TRUE(console.isEnabled());
}

TEST_F(ImportaTest, OpenedCopyShowsItsDayAndABrokenOneLeavesItShown) {
    // Two comandas seeded so each summary is a sum: totals 104 plus 30 give Label11's 134, cash 80
    // plus 30 gives 110, card is 24 alone, passengers 2 plus 1 give 3, half fares 1, and passage
    // 60 plus 30 gives Label20's 90.
    ASSERT_TRUE(
        db().exec("INSERT INTO caixa (comanda, passagem, consumo, total, dinheiro, cartao, cedito) VALUES "
                  "(10, 60, 40, 104, 80, 24, 0), (9, 30, 0, 30, 30, 0, 30)"));
    ASSERT_TRUE(
        db().exec("INSERT INTO passagens (comanda, nome, passageiros, meia, \"Preço\") VALUES "
                  "(10, 'ANA', 2, 1, 60), (9, 'BIA', 1, 0, 30)"));
    ASSERT_TRUE(
        db().exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor) VALUES "
                  "('10', 'COCA', 2, 89.9), ('9', 'AGUA', 1, 4)"));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::openingCash, QStringLiteral("100")}}));
    copyDay(QStringLiteral("09032024220000"),
            {QStringLiteral("08:00 Inicio do log  :"), QStringLiteral("22:00 fim")});
    // Emptying the live caixa after copying proves the figures shown come from the opened copy,
    // not the live database.
    ASSERT_TRUE(db().exec("DELETE FROM caixa"));
    QFile broken(QDir(backup()).filePath(QStringLiteral("10032024220000.db")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // 4096 bytes of one letter are not a database, so opening this copy must fail.
    broken.write(QByteArray(4096, 'z'));
    broken.close();

    importa &w = forms().form<importa>();
    w.show();
    ASSERT_EQ(w.List1->count(), 2);
    openRow(w, 0);
    // Checks the caixa grid's model for consistency from here to the end, including through the
    // refused open.
    QAbstractItemModelTester caixaTester(w.DBGrid1->model());
    EXPECT_EQ(w.Label2->text(), "2");
    EXPECT_EQ(w.Label11->text(), "R$ 134,00");
    EXPECT_EQ(w.Label12->text(), "R$ 110,00");  // cash
    EXPECT_EQ(w.Label13->text(), "R$ 24,00");   // debit card
    EXPECT_EQ(w.Label3->text(), "2");
    EXPECT_EQ(w.Label17->text(), "3");
    EXPECT_EQ(w.Label18->text(), "1");
    EXPECT_EQ(w.Label20->text(), "R$ 90,00");
    EXPECT_EQ(w.Text4->text(), "R$ 100,00");
    EXPECT_EQ(w.List2->count(), 2);
    QAbstractItemModel *caixa = w.DBGrid1->model();
    ASSERT_EQ(caixa->rowCount(), 2);
    EXPECT_EQ(caixa->headerData(1, Qt::Horizontal).toString(), "Passagem");
    // The caixa grid orders by comanda number, so 9 comes first and row 1 column 1 is comanda 10's
    // passage shown as money.
    EXPECT_EQ(caixa->index(0, 0).data().toInt(), 9);  // by comanda
    EXPECT_EQ(caixa->index(1, 1).data().toString(), "R$ 60,00");
    QAbstractItemModel *consumo = w.DBGrid3->model();
    ASSERT_EQ(consumo->rowCount(), 2);
    EXPECT_EQ(consumo->index(0, 2).data().toString(), "10");  // "10" sorts before "9" as text
    EXPECT_EQ(consumo->headerData(5, Qt::Horizontal).toString(), "valor");
    // valor shows two decimals after a comma: 89.9 reads 89,90 and 4 reads 4,00.
    EXPECT_EQ(consumo->index(0, 5).data().toString(), "89,90");
    EXPECT_EQ(consumo->index(1, 5).data().toString(), "4,00");
    for (QPushButton *b : {w.Command3, w.Command4, w.Command10}) EXPECT_TRUE(b->isEnabled());

    // The broken copy is refused by name; the day shown stays.
    ScriptedDialogs dialogs;
    dialogs.expectContaining(QStringLiteral("10032024220000.db"), MsgResult::OK);
    openRow(w, 1);
    dialogs.verifyDone();
    EXPECT_EQ(w.Label11->text(), "R$ 134,00");
    EXPECT_EQ(w.opened()->file().fileName, "09032024220000.db");
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);

    // The date selected is the broken copy's; the reprint is the opened copy's.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, QStringLiteral("0")}}));
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    EXPECT_TRUE(lastLines().contains(" Fechamento :09/03/2024-22:00:00"));

    // "Imprimi Log" prints the opened copy's log and leaves the log's selection on its last row.
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    EXPECT_EQ(lastLines(), (QStringList{"08:00 Inicio do log  :", "22:00 fim"}));
    EXPECT_EQ(w.List2->currentRow(), 1);
}
TEST_F(ImportaTest, UploadSendsTheOpenedCopyNotTheDateSelected) {
    // Two valid copies, so the selected row and the opened one can differ.
    copyDay(QStringLiteral("09032024220000"), {});
    copyDay(QStringLiteral("10032024220000"), {});
    QStringList sent;
    // Captures the path the upload would receive instead of sending anything.
    openers().uploadArchivedDay = [&](const QString &path) { sent.append(path); };
    importa &w = forms().form<importa>();
    w.show();
    openRow(w, 0);
    w.List1->setCurrentRow(1);  // clicked, not opened
    QTest::mouseClick(w.Command10, Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1);
    // One upload only, of the copy opened from row 0, while the selection stays on row 1.
    EXPECT_TRUE(sent.first().endsWith(QStringLiteral("/09032024220000.db")));
    EXPECT_EQ(w.opened()->file().fileName, "09032024220000.db");
    EXPECT_EQ(w.List1->currentRow(), 1);
}
}  // namespace
