/*
 * Checks DayArchive::list and ArchivedDay::open over the backup folder: which copies are listed
 * and in what order, the totals, day values and log read back from a copy, the reasons a copy is
 * refused, and the printing of a day log. copyDay copies the live database, can also write the log
 * twin (a .txt with the same base name), and returns the entry that list() gives for it. touch
 * writes raw files for the listing and refusal cases.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/barco.h"
#include "data/businessday.h"
#include "dayend/dayarchive.h"
#include "platform/dataroot.h"
#include "platform/textfile.h"
#include "support/live_db.h"

namespace {
class DayArchiveTest : public LiveDbTest {
  protected:
    QString backup() const { return DataRoot::folder(QStringLiteral("backup")); }

    // Writes `bytes` into a file of the backup folder; the default single byte is enough for files
    // that only need to be listed.
    void touch(const QString &name, const QByteArray &bytes = "x") const {
        QFile f(QDir(backup()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The live database as the exit sequence copies it, with its day log twin when lines are given.
    ArchivedDayFile copyDay(const QString &name, const QStringList &log = {}) const {
        const QString path = QDir(backup()).filePath(name);
        EXPECT_TRUE(db().copyTo(path));
        if (!log.isEmpty()) {
            EXPECT_TRUE(TextFile::writeLines(
                QDir(backup()).filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".txt")), log));
        }
        // The copy is looked up through list(), so a name that list() skips fails the test and
        // gets an empty entry back.
        for (const ArchivedDayFile &f : DayArchive::list())
            if (f.fileName == name) return f;
        ADD_FAILURE() << "not listed: " << name.toStdString();
        return {};
    }

    // taxaserv is a tenth of consumo and total is passagem + 1.1 x consumo, so the archived totals
    // can be checked by hand; each row has courver 0 and cedito 5.
    static void addCaixa(int comanda, double passagem, double consumo, double dinheiro, double cartao) {
        ASSERT_TRUE(db().exec(
            QStringLiteral("INSERT INTO caixa (comanda, passagem, consumo, taxaserv, courver, "
                           "total, dinheiro, cartao, cedito) VALUES (?, ?, ?, ?, 0, ?, ?, ?, 5)"),
            {comanda, passagem, consumo, consumo / 10, passagem + consumo * 1.1, dinheiro, cartao}));
    }
    // `full` is a QVariant so that a row can leave passageiros null.
    static void addTicket(int comanda, QVariant full, int meia, int free, int cortesia, double preco) {
        ASSERT_TRUE(
            db().exec(QStringLiteral("INSERT INTO passagens (comanda, passageiros, meia, \"crianças\", "
                                     "cortesia, \"Preço\") VALUES (?, ?, ?, ?, ?, ?)"),
                      {comanda, full, meia, free, cortesia, preco}));
    }
};

// The expected order follows the moment in each name: January, then February, then 1 March before
// its "-2" sibling, with the name that holds no moment last; the .txt and .png files are not
// listed. The later file time given to the February copy changes neither its place nor its shown
// date.
TEST_F(DayArchiveTest, CopiesAreListedByTheMomentInTheirNames) {
    touch(QStringLiteral("01032024090000.db"));
    touch(QStringLiteral("28022024235959.db"));
    touch(QStringLiteral("01032024090000-2.db"));
    touch(QStringLiteral("15012024180000.mdb"));
    touch(QStringLiteral("01032024090000.txt"));
    touch(QStringLiteral("fotos.png"));
    touch(QStringLiteral("copia.db"));
    {
        QFile later(QDir(backup()).filePath(QStringLiteral("28022024235959.db")));
        ASSERT_TRUE(later.open(QIODevice::ReadWrite));
        ASSERT_TRUE(later.setFileTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0)),
                                      QFileDevice::FileModificationTime));
    }

    const QList<ArchivedDayFile> files = DayArchive::list();
    QStringList names;
    for (const ArchivedDayFile &f : files) names.append(f.fileName);
    EXPECT_EQ(names, (QStringList{"15012024180000.mdb", "28022024235959.db", "01032024090000.db",
                                  "01032024090000-2.db", "copia.db"}));
    EXPECT_TRUE(files.at(0).oldFormat);
    // Files that keep no business day: the date in the name, not the file's; else the file's.
    EXPECT_EQ(files.at(1).shownDate(), QStringLiteral("28 / 02 / 2024"));
    EXPECT_EQ(files.at(4).shownDate(),
              QFileInfo(files.at(4).path).lastModified().date().toString("dd / MM / yyyy"));
    EXPECT_EQ(files.at(3).closedAt(), QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    // The twin path is the copy's own path with .db replaced by .txt, keeping the "-2".
    EXPECT_EQ(files.at(3).twinPath(), QDir(backup()).filePath(QStringLiteral("01032024090000-2.txt")));
    EXPECT_FALSE(files.at(4).closedAt().isValid());

    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(DayArchive::list(QDir(backup()).filePath(QStringLiteral("nada"))).isEmpty());
}

TEST_F(DayArchiveTest, OpenedCopyGivesItsTotalsDayValuesAndLog) {
    // Worked totals of the two rows: passagem 60 + 30 = 90, consumo 40, taxaserv 4 + 0 = 4, total
    // 104 + 30 = 134, dinheiro 104, cartao 30; tickets give 3 + 0 = 3 passengers and a price of 60
    // + 30,50 = 90,50.
    addCaixa(10, 60, 40, 104, 0);
    addCaixa(9, 30, 0, 0, 30);
    addTicket(10, 3, 1, 2, 1, 60);
    addTicket(9, QVariant(), 0, 0, 0, 30.5);  // an empty count counts 0
    // The stored "100,50" reads back as 10050 cents and 12.5 as 1250 cents.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::openingCash, QStringLiteral("100,50")},
                                        {Barco::ticketPrice, 60},
                                        {Barco::coverCharge, 12.5}}));
    ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 9)));
    const ArchivedDayFile file = copyDay(QStringLiteral("09032024220000.db"),
                                         {QStringLiteral("08:00 Inicio do log  :"), QStringLiteral("x")});
    // What the live database does after the copy is no part of the day.
    addCaixa(11, 1000, 0, 1000, 0);

    QString error;
    const auto day = ArchivedDay::open(file, &error);
    ASSERT_TRUE(day) << error.toStdString();
    EXPECT_EQ(day->day(), QDate(2024, 3, 9));
    const ArchivedCaixaTotals &c = day->caixa();
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.passagem, Money::fromReais(90));
    EXPECT_EQ(c.consumo, Money::fromReais(40));
    EXPECT_EQ(c.taxaserv, Money::fromReais(4));
    EXPECT_EQ(c.total, Money::fromReais(134));
    EXPECT_EQ(c.dinheiro, Money::fromReais(104));
    EXPECT_EQ(c.cartao, Money::fromReais(30));
    const ArchivedTicketTotals &t = day->tickets();
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.passageiros, 3);
    EXPECT_EQ(t.meia, 1);
    EXPECT_EQ(t.criancas, 2);
    EXPECT_EQ(t.cortesia, 1);
    EXPECT_EQ(t.preco, Money::fromCents(9050));
    EXPECT_EQ(day->dayValues().caixaInicial, Money::fromCents(10050));
    EXPECT_EQ(day->dayValues().valorPassagem, Money::fromReais(60));
    EXPECT_EQ(day->dayValues().valorCouver, Money::fromCents(1250));
    EXPECT_EQ(day->logLines(), (QStringList{"08:00 Inicio do log  :", "x"}));
}

TEST_F(DayArchiveTest, EmptyDayWithoutTwinOpensWithZeros) {
    // A copy with no rows and no twin opens with zero counts, zero money and no log lines.
    const auto day = ArchivedDay::open(copyDay(QStringLiteral("09032024220000.db")), nullptr);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->caixa().count, 0);
    EXPECT_EQ(day->caixa().total, Money());
    EXPECT_EQ(day->tickets().count, 0);
    EXPECT_EQ(day->tickets().preco, Money());
    EXPECT_TRUE(day->logLines().isEmpty());
}

TEST_F(DayArchiveTest, CopiesThatCannotBeShownWholeAreRefusedByName) {
    // Four copies, each refused for its own reason: the .mdb format, bytes that are not a
    // database, a missing saida table, and a user version of 99. The error either names the file
    // or gives the reason.
    touch(QStringLiteral("01012024100000.mdb"));
    touch(QStringLiteral("02012024100000.db"), QByteArray(4096, 'z'));
    copyDay(QStringLiteral("03012024100000.db"));
    copyDay(QStringLiteral("04012024100000.db"));
    {
        Database copy;
        ASSERT_TRUE(
            copy.open(QDir(backup()).filePath(QStringLiteral("03012024100000.db")), QStringLiteral("edit")));
        ASSERT_TRUE(copy.exec(QStringLiteral("DROP TABLE saida")));
        ASSERT_TRUE(copy.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        Database newer;
        ASSERT_TRUE(newer.open(QDir(backup()).filePath(QStringLiteral("04012024100000.db")),
                               QStringLiteral("newer")));
        ASSERT_TRUE(newer.setUserVersion(99));
        ASSERT_TRUE(newer.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
    }
    const QList<ArchivedDayFile> files = DayArchive::list();
    ASSERT_EQ(files.size(), 4);
    const QStringList expected{
        QStringLiteral("Esta cópia está no formato do sistema anterior (.mdb) e não pode ser aberta."),
        QStringLiteral("02012024100000.db"), QStringLiteral("03012024100000.db não tem a tabela saida"),
        QStringLiteral("04012024100000.db foi gravada por uma versão mais nova")};
    for (int i = 0; i < 4; ++i) {
        QString error;
        EXPECT_FALSE(ArchivedDay::open(files.at(i), &error)) << i;
        EXPECT_TRUE(error.contains(expected.at(i))) << error.toStdString();
    }
}

TEST_F(DayArchiveTest, LogPrintsOnTheReportsPrinterCutAsTheDayLog) {
    // Without a reports printer index the log does not print, and nothing reaches the selected
    // printer; with index 1 it goes to "Relatorios". A 49-character line prints whole, while the
    // 50-character one prints as 48 characters followed by "bc". An empty log returns true and
    // adds no document; a failing printer makes the call return false.
    printers = RecordingPrinters::install({QStringLiteral("Cozinha"), QStringLiteral("Relatorios")},
                                          QStringLiteral("Cozinha"));
    // No reports printer set: nothing goes to the printer selected last.
    EXPECT_FALSE(printArchivedDayLog({QStringLiteral("x")}));
    EXPECT_TRUE(printers->documents().isEmpty());
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, QStringLiteral("1")}}));
    const QString l50 = QString(48, QLatin1Char('a')) + QStringLiteral("bc");
    ASSERT_TRUE(printArchivedDayLog({QString(49, QLatin1Char('x')), l50}));
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents().first().printerName, QStringLiteral("Relatorios"));
    EXPECT_EQ(lastLines(), (QStringList{QString(49, QLatin1Char('x')), QString(48, QLatin1Char('a')), "bc"}));

    // An empty log prints no line; a printer that fails is reported.
    ASSERT_TRUE(printArchivedDayLog({}));
    EXPECT_EQ(printers->documents().size(), 1);
    printers->setFailure(QStringLiteral("offline"));
    EXPECT_FALSE(printArchivedDayLog({QStringLiteral("x")}));
}
}  // namespace
