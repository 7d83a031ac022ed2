/*
 * Tests reprinting a closing report from a backup copy of the database. The DayEndTest fixture
 * fills the live database with products, sale lines, cash rows, tickets, reversals, stock
 * movements and expenses, and the live database is then copied into the backup folder.
 * DayArchive::list finds the copy, ArchivedDay::open opens it, and relatoriofechamento prints
 * ClosingReportSource::archived of it on the recording printer. The printed lines are then
 * compared. The tests show that the report takes its day and rows from the copy, that it falls
 * back to the live groups, and that the copy's day comes from its stored business day or else from
 * the date in its file name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "dayend/closingreport.h"
#include "dayend/dayarchive.h"
#include "dayend/dayend_fixture.h"
#include "platform/dataroot.h"
#include "platform/printer.h"

namespace {
using ArchivedReportTest = DayEndTest;

// Rows dated the day before, and anything written to the live database after the copy, must not
// appear in the reprint.
TEST_F(ArchivedReportTest, ReprintOnALaterDateShowsTheCopysOwnDay) {
    const QDate yesterday = kDay.addDays(-1);
    // These fields give the header and the opening lines: "ESCUNA TESTE", operator ANA, opening at
    // 09/03/2024 08:00, and a cash float of R$ 100,00.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::reportHeader, "ESCUNA TESTE"},
                                        {Barco::lastLoginUser, "ANA"},
                                        {Barco::lastLoginTime, "09/03/2024 08:00"},
                                        {Barco::openingCash, "100"}}));
    // A single group, BEBIDA, leaves one group in the consumption section.
    ASSERT_TRUE(db().exec("DELETE FROM grupo"));
    ASSERT_TRUE(db().exec("INSERT INTO grupo (grupo) VALUES ('BEBIDA')"));
    product("COCA", 6);
    line("COCA", 1, 6);
    // The counted lines add up to 1 + 2 = 3 units and 6 + 12 = 18, printed as "003 - COCA - |R$
    // 18,00".
    line("COCA", 2, 12);
    line("COCA", 1, 0);  // a courtesy: not counted
    // Total cash is the float of 100 plus dinheiro of 100, which is 200. Adding cartao 20, cedito
    // 30, pix 5 and vale 1 gives the total of 256. cartao prints as Débito, cedito as Crédito, and
    // bak1 prints apart as Sustentabilidade R$ 7,50.
    caixa({.dinheiro = 100, .cartao = 20, .bak1 = 7.5, .cedito = 30, .pix = 5, .vale = 1});
    // Passengers 3 + 2 + 1 + 1 give the total of 007.
    ticket({.inteira = 3, .criancas = 2, .meia = 1, .cortesia = 1});
    // The two courtesies of the day are listed, with (10) printed above (9). The courtesy dated
    // the day before, (11), is left out.
    reversal("cortesia", 1, "COCA", "9", 6, kDay, "X");
    reversal("cortesia", 3, "COCA", "10", 30, kDay, "X");
    reversal("cortesia", 1, "COCA", "11", 6, yesterday, "X");
    // A withdrawal appears under ITENS EXCLUIDOS as "02 - BOLO| (12) - JOAO".
    reversal("retirado", 2, "BOLO", "12", 8, kDay, "X", "JOAO");
    // Entries are printed AGUA before GELO, although GELO was entered first. The exit dated the
    // day before is dropped, which leaves only the 2 GELO.
    movement("entradas", "GELO", 10, kDay);
    movement("entradas", "AGUA", 24, kDay);
    movement("saida", "GELO", 2, kDay, "BAR");
    movement("saida", "GELO", 9, yesterday, "BAR");
    // Only the expense of the day prints, as its type, then the supplier, then its situação. The
    // MERCADO expense dated the day before is left out.
    expense("POSTO", "diesel", 300, kDay, "MANUTENÇÃO", "A PAGAR");
    expense("MERCADO", "gelo", 30, yesterday);
    // The digits of the name match the report's "Fechamento :09/03/2024-23:30:00".
    const QString path = DataRoot::folder("backup") + QStringLiteral("/09032024233000.db");
    // The copy is taken here, so everything written below changes only the live database.
    ASSERT_TRUE(db().copyTo(path));

    // Later the live database moves on: a new price, new rows of the reprint's day.
    ASSERT_TRUE(db().exec("UPDATE produtos SET \"valor venda\" = 8"));
    // The clock and the stored business day move to the reprint day. The courtesy and expense
    // written on that day must not reach the reprint.
    const QDate reprintDay(2024, 3, 15);
    clock->set(QDateTime(reprintDay, QTime(10, 0)));
    ASSERT_TRUE(BusinessDay::store(db(), reprintDay));
    reversal("cortesia", 1, "COCA", "5", 6, reprintDay, "X");
    expense("POSTO", "hoje", 50, reprintDay);

    const QList<ArchivedDayFile> files = DayArchive::list();
    // Exactly one file, the copy above, is expected in the backup folder.
    ASSERT_EQ(files.size(), 1);
    QString error;
    // On failure, open returns an empty result and fills error, which is printed with the failed
    // assertion.
    const auto day = ArchivedDay::open(files.first(), &error);
    ASSERT_TRUE(day) << error.toStdString();
    printers->setPageSize({11906, 200000});
    relatoriofechamento(printer(), ClosingReportSource::archived(*day));
    // endDoc closes the document so that lastLines reads this report.
    ASSERT_TRUE(printer().endDoc());
    // In the expected lines a "|" stands between two texts printed on one line. The item lookups
    // below show this with " Caixa inicial .................. :".
    const QStringList lines = normalized(lastLines());
    const QStringList expected{"    RELATÓRIO DE FECHAMENTO",
                               "============================================ ",
                               "      ESCUNA TESTE",
                               "============================================ ",
                               "",
                               " Movimento do dia :09/03/2024",
                               " ABERTURA   :09/03/2024 08:00",
                               " Operador abertura :ANA",
                               "",
                               " Fechamento :09/03/2024-23:30:00",
                               " Operador fechamento:",
                               "",
                               "============================================ ",
                               "",
                               " Entradas",
                               "",
                               " Caixa inicial .................. :|R$ 100,00",
                               " Dinheiro Recebido ..... :|R$ 100,00",
                               "|-------------------",
                               " Total Dinheiro.............. :|R$ 200,00",
                               " Débito Recebido ........ :|R$ 20,00",
                               " Crédito Recebido ........ :|R$ 30,00",
                               " Pix Recebido ............. :|R$ 5,00",
                               " Vale Recebido ............ :|R$ 1,00",
                               "|-------------------",
                               " Total ...................... :|R$ 256,00",
                               "|-------------------",
                               " Sustentabilidade Recebido ........ :|R$ 7,50",
                               "",
                               "============================================ ",
                               "                 PASSAGEIROS",
                               "============================================ ",
                               "",
                               " Inteiras .............................. :|003",
                               " Crianças ........................... :|002",
                               " Meias ................................ :|001",
                               " Cortesias .......................... :|001",
                               "-------------------------------------------------------------- ",
                               " Total ................................. :|007",
                               "",
                               "============================================ ",
                               "             CONSUMO A BORDO",
                               "============================================ ",
                               "",
                               "BEBIDA",
                               "003 - COCA - |R$ 18,00",
                               "Sub Totoal :003|R$ 18,00",
                               "",
                               "============================================ ",
                               "                ITENS EXCLUIDOS",
                               "============================================ ",
                               "",
                               "02 - BOLO| (12) - JOAO",
                               "",
                               "",
                               "============================================ ",
                               "                   CORTESIAS",
                               "============================================ ",
                               "",
                               "03 - COCA (10) - |R$ 30,00",
                               "01 - COCA (9) - |R$ 6,00",
                               "",
                               "",
                               "============================================ ",
                               "                    Devolvidos",
                               "============================================ ",
                               "",
                               "",
                               "",
                               "============================================ ",
                               "         Entrada de mercadorias",
                               "============================================ ",
                               "",
                               " (AGUA) - | -  24 ",
                               " (GELO) - | -  10 ",
                               "",
                               "",
                               "============================================ ",
                               "         Saida de mercadorias",
                               "============================================ ",
                               "",
                               " 2  (GELO) - BAR",
                               "",
                               "",
                               "============================================ ",
                               "         Despesas diversas",
                               "============================================ ",
                               "",
                               "MANUTENÇÃO (POSTO) - A PAGAR",
                               "",
                               "",
                               "",
                               "                   ________________________________",
                               "",
                               "",
                               ""};
    EXPECT_EQ(lines, expected);

    // Sizes and weights of the reprint: titles at 12, rows at 10; " Entradas" alone underlined.
    const QList<PrintItem> items = printers->documents().last().texts();
    // Returns the first item whose text matches exactly. When none matches, it records a failure
    // and returns an empty item, so the font checks still run.
    auto itemOf = [&](const QString &text) {
        for (const PrintItem &i : items)
            if (i.text == text) return i;
        ADD_FAILURE() << text.toStdString();
        return PrintItem();
    };
    EXPECT_EQ(itemOf("    RELATÓRIO DE FECHAMENTO").font.pointSizeF(), 12);
    EXPECT_EQ(itemOf("                 PASSAGEIROS").font.pointSizeF(), 12);
    EXPECT_TRUE(itemOf(" Entradas").font.underline());
    EXPECT_TRUE(itemOf(" Caixa inicial .................. :").font.bold());
    EXPECT_EQ(itemOf("01 - COCA (9) - ").font.pointSizeF(), 10);
    EXPECT_FALSE(itemOf("MANUTENÇÃO (POSTO) - A PAGAR").font.bold());
}

// A copy made before the database had product groups reprints under the live database's groups; a
// product whose group is not among them is listed under "SEM GRUPO".
TEST_F(ArchivedReportTest, ACopyWithoutGroupsReprintsWithTheLiveGroups) {
    // The copy is made while grupo is empty. Only COCA and CAMISA, the latter in group LOJA, have
    // sale lines.
    ASSERT_TRUE(db().exec("DELETE FROM grupo"));
    product("COCA", 6);
    product("CAMISA", 10, QVariant(), "LOJA");
    line("COCA", 1, 6);
    line("CAMISA", 1, 10);
    ASSERT_TRUE(db().copyTo(DataRoot::folder("backup") + QStringLiteral("/09032024233000.db")));
    // BEBIDA exists only in the live database, because it is added after the copy.
    ASSERT_TRUE(db().exec("INSERT INTO grupo (grupo) VALUES ('BEBIDA')"));

    QString error;
    // value(0) gives a default file when the list is empty, and open then fails with an error
    // instead of the test crashing on first().
    const auto day = ArchivedDay::open(DayArchive::list().value(0), &error);
    ASSERT_TRUE(day) << error.toStdString();
    printers->setPageSize({11906, 200000});
    relatoriofechamento(printer(), ClosingReportSource::archived(*day));
    ASSERT_TRUE(printer().endDoc());
    const QStringList lines = normalized(lastLines());
    const qsizetype from = lines.indexOf("             CONSUMO A BORDO");
    ASSERT_GE(from, 0);
    // mid skips the title, its separator line and the blank line. COCA is listed under the live
    // group BEBIDA, while CAMISA, whose LOJA is not a live group, falls under SEM GRUPO.
    EXPECT_EQ(lines.mid(from + 3, 8),
              QStringList({"BEBIDA", "001 - COCA - |R$ 6,00", "Sub Totoal :001|R$ 6,00", "", "SEM GRUPO",
                           "001 - CAMISA - |R$ 10,00", "Sub Totoal :001|R$ 10,00", ""}));
}
}  // namespace

// A copy of a day closed after midnight is listed and reprinted as its business day, with who closed
// it, also when the file was restored later; a copy from before the business day was kept shows the
// date in its name, as it always did, and no closing operator.
TEST_F(ArchivedReportTest, TheCopysDayIsItsBusinessDayElseTheDateInItsName) {
    // This courtesy is dated kDay, so it prints only when the copy is read as that day.
    reversal("cortesia", 1, "COCA", "9", 6, kDay, "X");
    // MARIA closes at 01:10 on 10/03, after midnight, while the business day stays kDay, which is
    // 09/03.
    ASSERT_TRUE(BusinessDay::keepClosing(db(), "MARIA", QDateTime(QDate(2024, 3, 10), QTime(1, 10))));
    const QString name = QStringLiteral("10032024011000.db");
    const QString path = DataRoot::folder("backup") + "/" + name;
    // Each pass writes the same copy: first with the business day kept, then altered to look
    // older.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        // The previous pass's copy is removed, so that the list finds exactly one file.
        QFile::remove(path);
        ASSERT_TRUE(db().copyTo(path));
        {
            QFile restored(path);
            ASSERT_TRUE(restored.open(QIODevice::ReadWrite));
            // A modification date two months later stands for a restored file. The day must not be
            // taken from this date.
            ASSERT_TRUE(restored.setFileTime(QDateTime(QDate(2024, 5, 2), QTime(10, 0)),
                                             QFileDevice::FileModificationTime));
        }
        // Dropping diacomercial and setting user version 1 makes the copy look like a database
        // from before the business day was kept.
        if (!stored) {
            Database old;
            ASSERT_TRUE(old.open(path, "older_copy"));
            ASSERT_TRUE(old.exec("DROP TABLE diacomercial"));
            ASSERT_TRUE(old.setUserVersion(1));
            old.close();
        }
        const QList<ArchivedDayFile> files = DayArchive::list();
        ASSERT_EQ(files.size(), 1);
        QString error;
        const auto day = ArchivedDay::open(files.first(), &error);
        ASSERT_TRUE(day) << error.toStdString();
        // With the business day stored, the day is kDay; otherwise it is the date in the name,
        // 10/03.
        EXPECT_EQ(day->day(), stored ? kDay : kDay.addDays(1));
        EXPECT_EQ(files.first().shownDate(), stored ? "09 / 03 / 2024" : "10 / 03 / 2024");
        relatoriofechamento(printer(), ClosingReportSource::archived(*day));
        ASSERT_TRUE(printer().endDoc());
        // The courtesy dated kDay appears only when the copy is read as kDay.
        EXPECT_EQ(lastLines().join('\n').contains("COCA (9)"), stored);
        // The closing operator MARIA is known only from the stored business day. The older copy
        // prints the label with nothing after it.
        EXPECT_TRUE(lastLines().contains(stored ? " Operador fechamento:MARIA" : " Operador fechamento:"));
    }
}
