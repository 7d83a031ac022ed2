/*
 * Tests for opening the point-of-sale SQLite file and for the bookkeeping kept in it. Opening can
 * create the file with default settings rows, top up a short barco table, or upgrade an older
 * schema in place after first copying it to backup/versoes. Opening refuses a newer schema and
 * rolls back an upgrade that fails. Other tests cover business-day state (opening login, closing,
 * owed copies, day reset), barco cells addressed by row and field position, text comparison and
 * owner-only file permissions. Helpers build older files either through the raw sqlite3 API or by
 * changing a current file and lowering user_version, and they close db so the next openDb sees the
 * finished file.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "data/barco.h"
#include "data/businessday.h"
#include "data/pdvdb.h"
#include "data/schema.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/textfile.h"
#include "support/temp_root.h"

namespace {
// Each test works under root() from TempRootTest, and every helper acts on the one handle db. A
// helper that reopens the file therefore expects the previous connection to be closed first.
class PdvDbTest : public TempRootTest {
  protected:
    QString dbPath() const { return root() + "/pdv.db"; }
    // Every call uses the same connection name, "pdvdb_test". The tests read the outcome's kind
    // (Created, Opened, RowsAdded or Failed), upgradedFrom, barcoRowsAdded and error.
    OpenOutcome openDb() { return PdvDb::open(db, dbPath(), "pdvdb_test"); }
    int count(const QString &table) {
        // A table name cannot be a bound parameter, so it is quoted by Schema::quote and placed in
        // the SQL text.
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Schema::quote(table))).toInt();
    }
    // A file written by plain SQLite, without our schema code.
    void writeRawFile(const QStringList &statements) {
        // The file is written with the C API, so no user_version is set and it stays 0.
        // UnversionedFileIsUpgradedInPlace relies on this when it expects upgradedFrom to be 0.
        sqlite3 *h = nullptr;
        // sqlite3_open creates the file when it is absent, so the test needs no other setup before
        // the statements run.
        ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &h), SQLITE_OK);
        for (const QString &s : statements)
            ASSERT_EQ(sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
                << qPrintable(s);
        // The handle is closed so PdvDb::open sees the complete file on its own connection.
        sqlite3_close(h);
    }
    // A file of schema version 3: the business day's table without the day's opening, one day stored
    // and BIA's login in barco.
    void writeVersion3File() {
        ASSERT_TRUE(openDb().ok());
        ASSERT_TRUE(Barco::writeLogin(db, "BIA", QDateTime(QDate(2026, 12, 14), QTime(9, 0))));
        ASSERT_TRUE(db.exec("DROP TABLE diacomercial"));
        ASSERT_TRUE(
            db.exec("CREATE TABLE diacomercial (codigo INTEGER PRIMARY KEY AUTOINCREMENT, dia TEXT)"));
        ASSERT_TRUE(db.exec("INSERT INTO diacomercial (dia) VALUES ('2026-12-14')"));
        // Lowering the mark is what makes the next openDb run the upgrades from version 3 onward.
        ASSERT_TRUE(db.setUserVersion(3));
        // Closed so a following openDb or db.open starts from the file as written here.
        db.close();
    }
    // The login is written to barco and keepOpening then decides whether it becomes the day's
    // opening. Every login is on 14 Dec 2026 at the given hour, whichever day is stored.
    void login(const QString &user, int hour) {
        ASSERT_TRUE(Barco::writeLogin(db, user, QDateTime(QDate(2026, 12, 14), QTime(hour, 0))));
        ASSERT_TRUE(BusinessDay::keepOpening(db));
    }
    QString opening() const {
        // Read through BusinessDay, so the result depends on the stored day's state and not only
        // on the last login.
        const BusinessDay::Opening o = BusinessDay::opening(db);
        // Joins time and user as in "14/12/2026 08:00:00 ANA", the form the tests compare against.
        return o.time + " " + o.user;
    }
    Database db;
};
}  // namespace

// Creation is checked twice: the first open reports Created with the current version, and a second
// open of the same file reports Opened and adds no barco rows.
TEST_F(PdvDbTest, MissingFileIsCreatedWithNeutralSettingsRows) {
    const OpenOutcome out = openDb();
    ASSERT_EQ(out.kind, OpenOutcome::Kind::Created) << qPrintable(out.error);
    EXPECT_EQ(db.userVersion(), Schema::kVersion);
    // 13 is the full barco row count; the short-file and upgrade tests below top files back up to
    // this number.
    ASSERT_EQ(Barco::rowCount(db), 13);
    for (PrinterRole r : {PrinterRole::Bar, PrinterRole::Kitchen, PrinterRole::Reports, PrinterRole::Comandas,
                          PrinterRole::General}) {  // printer roles: off, no device, no index
        EXPECT_EQ(Barco::field(db, Barco::role(r).enabled).toInt(), 0);
        EXPECT_EQ(Barco::field(db, Barco::role(r).deviceName).toString(), "");
        EXPECT_EQ(Barco::field(db, Barco::role(r).index).toString(), "");
    }
    EXPECT_EQ(Barco::field(db, Barco::ticketPrice).toDouble(), 0.0);     // passage price
    EXPECT_EQ(Barco::field(db, Barco::coverCharge).toDouble(), 0.0);     // cover charge
    EXPECT_EQ(Barco::field(db, Barco::touristFee).toDouble(), 0.0);      // tourist fee
    EXPECT_EQ(Barco::field(db, Barco::exitStubSwitch).toString(), "0");  // exit-stub switch, kept as text
    EXPECT_EQ(Barco::field(db, Barco::touristFeeFor(PassengerKind::Free)).toString(), "0");

    db.close();
    // The second open finds nothing to create, add or upgrade.
    const OpenOutcome again = openDb();
    EXPECT_EQ(again.kind, OpenOutcome::Kind::Opened);
    EXPECT_EQ(again.barcoRowsAdded, 0);
    EXPECT_EQ(Barco::rowCount(db), 13);
}

// The DELETE keeps rows whose key is at most the 8th key in order (OFFSET 7), which leaves 8 rows.
// Reopening should add 13 - 8 = 5 rows and leave the existing ones as they were.
TEST_F(PdvDbTest, ShortBarcoGetsItsMissingRowsAndKeepsTheOthers) {
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(Barco::setFields(db, {{Barco::pointOfSaleName, "Escuna Azul"}}));
    ASSERT_TRUE(db.exec(
        "DELETE FROM barco WHERE codigo > (SELECT codigo FROM barco ORDER BY codigo LIMIT 1 OFFSET 7)"));
    ASSERT_EQ(Barco::rowCount(db), 8);
    db.close();

    const OpenOutcome out = openDb();
    EXPECT_EQ(out.kind, OpenOutcome::Kind::RowsAdded);
    EXPECT_EQ(out.barcoRowsAdded, 5);
    EXPECT_EQ(Barco::rowCount(db), 13);
    // pointOfSaleName is in row 8, the last surviving row, so its value shows the kept rows were
    // not rewritten.
    EXPECT_EQ(Barco::field(db, Barco::pointOfSaleName).toString(), "Escuna Azul");
    // Row 13 is one of the added rows, and its cells read "0" like a new file's.
    EXPECT_EQ(Barco::field(db, Barco::touristFeeFor(PassengerKind::Cortesia)).toString(), "0");
}

// Three rows plus 10 added make the full 13. The passagem value 80 in the first row must reappear
// as ticketPrice, which is row 1, field 3.
TEST_F(PdvDbTest, UnversionedFileIsUpgradedInPlace) {
    // A file from before the version mark: only barco, three rows.
    writeRawFile(
        {"CREATE TABLE barco (codigo INTEGER PRIMARY KEY AUTOINCREMENT, \"nome do barco\" TEXT, ativo "
         "INTEGER, passagem NUMERIC, couvert NUMERIC, bac1 TEXT, bac2 TEXT)",
         "INSERT INTO barco (\"nome do barco\", passagem) VALUES ('Ana', 80)",
         "INSERT INTO barco (\"nome do barco\") VALUES ('x')",
         "INSERT INTO barco (\"nome do barco\") VALUES ('y')"});
    const OpenOutcome out = openDb();
    ASSERT_EQ(out.kind, OpenOutcome::Kind::RowsAdded) << qPrintable(out.error);
    EXPECT_EQ(out.upgradedFrom, 0);
    EXPECT_EQ(out.barcoRowsAdded, 10);
    EXPECT_EQ(db.userVersion(), Schema::kVersion);
    EXPECT_EQ(Barco::field(db, Barco::ticketPrice).toInt(), 80);
    // Every schema table must be queryable after the upgrade.
    for (const Table &t : Schema::tables()) EXPECT_GE(count(t.name), 0) << qPrintable(t.name);
    EXPECT_EQ(count("passagens"), 0);
}

// The FixedClock reads 23:50 on 13 Dec 2026, so the new file's stored day is 13 Dec. A version-1
// file has no diacomercial, and the upgrade creates it empty, so no day is stored.
TEST_F(PdvDbTest, ANewDatabaseBeginsItsBusinessDayTodayAndAnOlderOneHasNone) {
    const FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(23, 50)));
    ASSERT_EQ(openDb().kind, OpenOutcome::Kind::Created);
    EXPECT_EQ(BusinessDay::stored(db), QDate(2026, 12, 13));
    db.close();

    // A file of the version before: every table but the business day's.
    ASSERT_TRUE(QFile::remove(dbPath()));
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(db.exec("DROP TABLE diacomercial"));
    ASSERT_TRUE(db.setUserVersion(1));
    // stored gives nullopt when the table is absent, not an error.
    EXPECT_EQ(BusinessDay::stored(db), std::nullopt);  // read before the upgrade, as a copy is
    db.close();
    const OpenOutcome out = openDb();
    ASSERT_TRUE(out.ok()) << qPrintable(out.error);
    EXPECT_EQ(out.upgradedFrom, 1);
    EXPECT_EQ(db.userVersion(), Schema::kVersion);
    EXPECT_EQ(count("diacomercial"), 0);
    EXPECT_EQ(BusinessDay::stored(db), std::nullopt);
    // pdv.log says which date stood in, once per file and kind of date.
    static QStringList warned;
    warned.clear();  // run again (--gtest_repeat), the list would hold the last run's line
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
            if (type == QtWarningMsg) warned.append(m);
        });
    // Both calls fall back to 12 Dec 2026 because no day is stored. The second call with the same
    // label must not log again.
    EXPECT_EQ(BusinessDay::orElse(db, QDate(2026, 12, 12), "data de abertura"), QDate(2026, 12, 12));
    EXPECT_EQ(BusinessDay::orElse(db, QDate(2026, 12, 12), "data de abertura"), QDate(2026, 12, 12));
    // The previous handler is restored before the ASSERT, so a failure cannot leave this lambda
    // installed for later tests.
    qInstallMessageHandler(before);
    ASSERT_EQ(warned.size(), 1);
    // The warning shows the label and the date in dd/MM/yyyy form.
    EXPECT_TRUE(warned.first().contains("data de abertura 12/12/2026")) << qPrintable(warned.first());
}

// The day's opening is its first login: a new database's first login, the login before the start-up's
// reset that stored the day, or the login after a reset made before any login of the new day.
TEST_F(PdvDbTest, TheDaysOpeningIsItsFirstLogin) {
    ASSERT_EQ(openDb().kind, OpenOutcome::Kind::Created);
    login("ANA", 8);
    login("BIA", 9);
    EXPECT_EQ(opening(), "14/12/2026 08:00:00 ANA");  // a new database: its first login
    ASSERT_TRUE(BusinessDay::store(db, QDate(2026, 12, 14), BusinessDay::OpenedBy::LoginBefore));
    EXPECT_EQ(opening(), "14/12/2026 09:00:00 BIA");  // the login before the start-up's reset
    login("CAIO", 10);
    EXPECT_EQ(opening(), "14/12/2026 09:00:00 BIA");
    ASSERT_TRUE(BusinessDay::store(db, QDate(2026, 12, 15), BusinessDay::OpenedBy::NextLogin));
    login("DITO", 11);
    login("ENZO", 12);
    EXPECT_EQ(opening(), "14/12/2026 11:00:00 DITO");  // the first login after the reset
}

// A day stored by version 3 kept no opening: it reads the last login, before the upgrade (as a copy
// is) and after it, where the upgrade marks its opening so that no later login (a restart) takes it.
TEST_F(PdvDbTest, AnOlderDayReadsTheLastLoginAfterTheUpgrade) {
    writeVersion3File();
    // db.open bypasses PdvDb::open, so the file is read at version 3 without any upgrade.
    ASSERT_TRUE(db.open(dbPath(), "pdvdb_test"));  // opened, not upgraded
    EXPECT_EQ(opening(), "14/12/2026 09:00:00 BIA");
    EXPECT_EQ(BusinessDay::closer(db), "");  // kept by no version before
    db.close();
    const OpenOutcome out = openDb();
    ASSERT_TRUE(out.ok()) << qPrintable(out.error);
    EXPECT_EQ(out.upgradedFrom, 3);
    EXPECT_EQ(BusinessDay::stored(db), QDate(2026, 12, 14));
    login("CAIO", 10);
    login("DITO", 11);
    EXPECT_EQ(opening(), "14/12/2026 11:00:00 DITO");
    // keepClosing records the closer, which closer then returns as EVA.
    ASSERT_TRUE(BusinessDay::keepClosing(db, "EVA", QDateTime(QDate(2026, 12, 14), QTime(23, 0))));
    EXPECT_EQ(BusinessDay::closer(db), "EVA");
}

// An upgrade alters the file only after a copy of it as it was is in backup/versoes, named by its
// version and the moment; without the copy the file stays as it was.
TEST_F(PdvDbTest, AnUpgradeCopiesTheFileFirst) {
    writeVersion3File();
    const FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(7, 5, 9)));
    {
        QFile blocker(root() + "/backup");  // a file where the folder would go
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const OpenOutcome refused = openDb();
    EXPECT_EQ(refused.kind, OpenOutcome::Kind::Failed);
    EXPECT_TRUE(refused.error.contains("backup/versoes")) << qPrintable(refused.error);
    ASSERT_TRUE(db.open(dbPath(), "pdvdb_test"));  // opened, not upgraded
    EXPECT_EQ(db.userVersion(), 3);
    db.close();

    // With the blocker gone the folder can be made, and the same file now upgrades from 3.
    ASSERT_TRUE(QFile::remove(root() + "/backup"));
    const OpenOutcome out = openDb();
    ASSERT_TRUE(out.ok()) << qPrintable(out.error);
    EXPECT_EQ(out.upgradedFrom, 3);
    Database before;
    ASSERT_TRUE(before.open(root() + "/backup/versoes/pdv-versao3-20261215-070509.db", "pdvdb_copy",
                            Database::Access::ReadOnly));
    EXPECT_EQ(before.userVersion(), 3);
    // The copy still has the two-column diacomercial and its single day, so it was made before any
    // upgrade step ran.
    EXPECT_EQ(before.scalar("SELECT count(*) FROM pragma_table_info('diacomercial')").toInt(), 2);
    EXPECT_EQ(before.scalar("SELECT dia FROM diacomercial").toString(), "2026-12-14");
    before.close();
    db.close();
    // The file is already current, so this open copies nothing and backup/versoes still holds
    // exactly 1 file.
    ASSERT_TRUE(openDb().ok());  // nothing to upgrade, nothing copied
    EXPECT_EQ(QDir(root() + "/backup/versoes").entryList(QDir::Files).size(), 1);
}

// The product groups come with a new database; a version-1 file without any gets them once, and
// one with groups of its own keeps them.
TEST_F(PdvDbTest, ProductGroupsComeWithTheDatabase) {
    const QStringList groups{"ALMOÇO", "PORÇOES", "BEBIDA", "ACESSORIOS", "DOCES"};
    const auto stored = [&] {
        QStringList out;
        SqlQuery q(db, "SELECT codigo, grupo FROM grupo ORDER BY codigo");
        EXPECT_TRUE(q.exec());
        while (q.next()) out.append(q.value(0).toString() + " " + q.value(1).toString());
        return out;
    };
    ASSERT_TRUE(openDb().ok());
    EXPECT_EQ(stored(), QStringList({"1 ALMOÇO", "2 PORÇOES", "3 BEBIDA", "4 ACESSORIOS", "5 DOCES"}));

    for (bool ownGroups : {false, true}) {
        ASSERT_TRUE(db.exec("DELETE FROM grupo"));
        if (ownGroups) {
            ASSERT_TRUE(db.exec("INSERT INTO grupo (grupo) VALUES ('LOJA')"));
        }
        ASSERT_TRUE(db.setUserVersion(1));
        db.close();
        const OpenOutcome out = openDb();
        ASSERT_TRUE(out.ok()) << qPrintable(out.error);
        EXPECT_EQ(out.upgradedFrom, 1);
        QStringList names;
        // The keys of re-added rows need not be 1 to 5 again, so only the names after the first
        // space are compared.
        for (const QString &row : stored()) names.append(row.section(' ', 1));
        EXPECT_EQ(names, ownGroups ? QStringList{"LOJA"} : groups);
        // Once: a later open adds nothing, even when the groups were taken away again.
        ASSERT_TRUE(db.exec("DELETE FROM grupo"));
        db.close();
        ASSERT_TRUE(openDb().ok());
        // The version is current after the upgrade, so this open runs no step and grupo stays
        // empty.
        EXPECT_EQ(stored(), QStringList());
    }
}

// Every index is dropped, and pedidos is rebuilt with only Código and comanda. The open must still
// succeed and rebuild each index whose table has the needed columns.
TEST_F(PdvDbTest, OpeningBuildsTheIndexesAFileLacks) {
    // A current file without indexes (made before they existed), and one whose pedidos lacks the
    // indexed column: both open; each gets every index its columns allow.
    ASSERT_TRUE(openDb().ok());
    for (const Index &i : Schema::indexes())
        ASSERT_TRUE(db.exec("DROP INDEX " + Schema::quote(i.name))) << qPrintable(i.name);
    ASSERT_TRUE(db.exec("DROP TABLE pedidos"));
    ASSERT_TRUE(
        db.exec("CREATE TABLE pedidos (\"Código\" INTEGER PRIMARY KEY AUTOINCREMENT, comanda INTEGER)"));
    db.close();

    const OpenOutcome out = openDb();
    // Rebuilding indexes reports Opened, not RowsAdded: the barco rows are all present.
    ASSERT_EQ(out.kind, OpenOutcome::Kind::Opened) << qPrintable(out.error);
    for (const Index &i : Schema::indexes()) {
        const int found =
            db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {i.name})
                .toInt();
        // Any index on pedidos must be absent and every other index present.
        EXPECT_EQ(found, i.table == "pedidos" ? 0 : 1) << qPrintable(i.name);
    }
}

// Deleting rows with keys above 10 leaves 10 of the 13 barco rows, which relies on a new file's
// keys being 1 to 13. The refused open must close db and leave both the newer mark and the 10 rows
// as they were, so no rows were added either.
TEST_F(PdvDbTest, NewerSchemaIsRefusedAndLeftAsItIs) {
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(db.exec("DELETE FROM barco WHERE codigo > 10"));
    ASSERT_TRUE(db.setUserVersion(Schema::kVersion + 1));
    db.close();

    const OpenOutcome out = openDb();
    EXPECT_EQ(out.kind, OpenOutcome::Kind::Failed);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_FALSE(db.isOpen());
    ASSERT_TRUE(db.open(dbPath(), "check"));
    EXPECT_EQ(db.userVersion(), Schema::kVersion + 1);
    EXPECT_EQ(Barco::rowCount(db), 10);
}

// The second step alters a table nada that does not exist, so that step fails. The whole run is
// undone: the version stays, and the first step's troco column is gone too.
TEST_F(PdvDbTest, FailedUpgradeChangesNothing) {
    ASSERT_TRUE(openDb().ok());
    const QList<SchemaUpgrade> steps{
        {Schema::kVersion + 1,
         [](const Database &d) { return d.exec("ALTER TABLE caixa ADD COLUMN troco REAL"); }},
        {Schema::kVersion + 2,
         [](const Database &d) { return d.exec("ALTER TABLE nada ADD COLUMN x TEXT"); }},
    };
    // Runs both steps on the current file, starting from the version after Schema::kVersion.
    EXPECT_FALSE(PdvDb::upgrade(db, steps));
    EXPECT_EQ(db.userVersion(), Schema::kVersion);
    EXPECT_FALSE(db.exec("SELECT troco FROM caixa"));

    // Run alone, the first step succeeds and raises the version by exactly one.
    EXPECT_TRUE(PdvDb::upgrade(db, {steps.first()}));
    EXPECT_EQ(db.userVersion(), Schema::kVersion + 1);
    EXPECT_TRUE(db.exec("SELECT troco FROM caixa"));
}

// The parent folder nada does not exist, so the open fails and must not leave any file at the
// path.
TEST_F(PdvDbTest, FileInMissingFolderFailsWithoutLeavingAFile) {
    const QString path = root() + "/nada/pdv.db";
    const OpenOutcome out = PdvDb::open(db, path, "pdvdb_test");
    EXPECT_EQ(out.kind, OpenOutcome::Kind::Failed);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A new passagens row must store a non-null cartao that reads false, not leave it empty.
TEST_F(PdvDbTest, NewTicketReadsOpen) {
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(db.exec("INSERT INTO passagens (numerodoticket, comanda) VALUES (?, ?)", {1, 7}));
    const QVariant cartao = db.scalar("SELECT cartao FROM passagens WHERE comanda = ?", {7});
    ASSERT_FALSE(cartao.isNull());
    EXPECT_FALSE(cartao.toBool());
}

// The bound numbers 9, 100 and 10 are stored as text, so they sort character by character: "10" <
// "100" < "9". The text "10" matches exactly one row.
TEST_F(PdvDbTest, ComandaTextSortsAsText) {
    ASSERT_TRUE(openDb().ok());
    for (int comanda : {9, 100, 10})  // bound as numbers: the column keeps them as text
        ASSERT_TRUE(db.exec("INSERT INTO consumo (ticketconsumo) VALUES (?)", {comanda}));
    SqlQuery q(db, "SELECT ticketconsumo FROM consumo ORDER BY ticketconsumo");
    ASSERT_TRUE(q.exec());
    QStringList order;
    while (q.next()) order.append(q.value(0).toString());
    EXPECT_EQ(order, QStringList({"10", "100", "9"}));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM consumo WHERE ticketconsumo = ?", {"10"}).toInt(), 1);
}

// SQLite matches table and column names without regard to case, so Clientes, clientes and CLIENTES
// name the same table, as do NOME and Nome.
TEST_F(PdvDbTest, TableNamesIgnoreCase) {
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(db.exec("INSERT INTO Clientes (NOME) VALUES (?)", {"Pousada do Sol"}));
    EXPECT_EQ(db.scalar("SELECT Nome FROM clientes").toString(), "Pousada do Sol");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM CLIENTES").toInt(), 1);
}

// The name holds quotes, a semicolon and a comment marker. Bound as a parameter, it is stored and
// matched as plain data, so exactly one row comes back and clientes survives.
TEST_F(PdvDbTest, QuotesInANameRoundTripThroughAKeyedQuery) {
    ASSERT_TRUE(openDb().ok());
    const QString name = R"(Pousada "D'Ajuda"; DROP TABLE clientes; --)";
    ASSERT_TRUE(db.exec("INSERT INTO clientes (Nome) VALUES (?)", {name}));
    ASSERT_TRUE(db.exec("INSERT INTO clientes (Nome) VALUES (?)", {"Outra"}));
    SqlQuery q(db, "SELECT Nome FROM clientes WHERE Nome = ?");
    q.bind(name);
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), name);
    EXPECT_FALSE(q.next());
}

// Compared without case or accents, the names read alvaro, ana, angela, bruno, carla, joao,
// ursula. That is the expected order, and "joao" finds JOÃO.
TEST_F(PdvDbTest, NamesCompareWithoutCaseOrAccents) {
    ASSERT_TRUE(openDb().ok());
    for (const char *n : {"Úrsula", "bruno", "Álvaro", "ana", "Carla", "Ângela", "JOÃO"})
        ASSERT_TRUE(db.exec("INSERT INTO clientes (Nome) VALUES (?)", {QString::fromUtf8(n)}));
    EXPECT_EQ(db.scalar("SELECT Nome FROM clientes WHERE Nome = ?", {"joao"}).toString(), "JOÃO");
    SqlQuery q(db, "SELECT Nome FROM clientes ORDER BY nome");
    ASSERT_TRUE(q.exec());
    QStringList order;
    while (q.next()) order.append(q.value(0).toString());
    EXPECT_EQ(order, QStringList({"Álvaro", "ana", "Ângela", "bruno", "Carla", "JOÃO", "Úrsula"}));
}

// The Reports role lives in row 4, which is OFFSET 3 when rows are counted by key. Its fields 2, 5
// and 6 are the raw columns ativo, bac1 and bac2.
TEST_F(PdvDbTest, BarcoRowsAndFieldsByPosition) {
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(Barco::setFields(db, {{Barco::role(PrinterRole::Reports).enabled, 1},
                                      {Barco::role(PrinterRole::Reports).deviceName, "Epson TM"},
                                      {Barco::role(PrinterRole::Reports).index, "3"}}));
    SqlQuery raw(db, "SELECT ativo, bac1, bac2 FROM barco ORDER BY codigo LIMIT 1 OFFSET 3");
    ASSERT_TRUE(raw.exec() && raw.next());
    EXPECT_EQ(raw.value(0).toInt(), 1);
    EXPECT_EQ(raw.value(1).toString(), "Epson TM");
    EXPECT_EQ(raw.value(2).toString(), "3");
    EXPECT_EQ(Barco::field(db, Barco::role(PrinterRole::Kitchen).deviceName).toString(),
              "");  // its neighbours are untouched
    EXPECT_EQ(Barco::field(db, Barco::role(PrinterRole::Comandas).deviceName).toString(), "");

    // Rows count in key order, whatever the keys are: drop the first row and add one at the end.
    ASSERT_TRUE(Barco::setFields(db, {{Barco::role(PrinterRole::Bar).deviceName, "segunda"}}));
    // Deleting the first row moves every row up one. Bar's row 2 becomes row 1, so its "segunda"
    // now reads as lastLoginTime (row 1, field 5). Reports' row 4 becomes row 3, so its "Epson TM"
    // reads as Kitchen's device. addMissingRows appends the single row needed to get back to 13.
    ASSERT_TRUE(db.exec("DELETE FROM barco WHERE codigo = (SELECT min(codigo) FROM barco)"));
    ASSERT_EQ(Barco::addMissingRows(db), 1);
    EXPECT_EQ(Barco::field(db, Barco::lastLoginTime).toString(), "segunda");
    EXPECT_EQ(Barco::field(db, Barco::role(PrinterRole::Kitchen).deviceName).toString(), "Epson TM");
    EXPECT_EQ(Barco::columnName(1), "nome do barco");
}

// After the DELETE only 10 rows remain. touristFeePerVoucher is in row 13, so the two-cell write
// fails as a whole and ticketPrice keeps 30.
TEST_F(PdvDbTest, BarcoWritesAllCellsOrNone) {
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(Barco::setFields(db, {{Barco::ticketPrice, 30}, {Barco::touristFee, 2.5}}));
    ASSERT_TRUE(db.exec(
        "DELETE FROM barco WHERE codigo > (SELECT codigo FROM barco ORDER BY codigo LIMIT 1 OFFSET 9)"));
    // Row 13 is gone: neither cell is written, and a missing row reads as nothing.
    EXPECT_FALSE(Barco::setFields(db, {{Barco::ticketPrice, 40}, {Barco::touristFeePerVoucher, 1}}));
    EXPECT_EQ(Barco::field(db, Barco::ticketPrice).toInt(), 30);
    // A cell in a missing row reads as an invalid QVariant, not as 0 or an empty string.
    EXPECT_FALSE(Barco::field(db, Barco::touristFeePerVoucher).isValid());
    // touristFee is in row 10, which survived, so its 2.5 is still there.
    EXPECT_DOUBLE_EQ(Barco::field(db, Barco::touristFee).toDouble(), 2.5);
}

// writeLogin changes only row 1's fields 1 and 5, so ticketPrice and openingCash in the same row
// keep their values.
TEST_F(PdvDbTest, LoginWritesUserAndDateTimeIntoRowOne) {
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(Barco::setFields(db, {{Barco::ticketPrice, 80}, {Barco::openingCash, "150,00"}}));
    ASSERT_TRUE(Barco::writeLogin(db, "Maria", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
    EXPECT_EQ(Barco::field(db, Barco::lastLoginUser).toString(), "Maria");
    // The time is written as dd/MM/yyyy HH:mm:ss.
    EXPECT_EQ(Barco::field(db, Barco::lastLoginTime).toString(), "05/03/2024 14:07:09");
    EXPECT_EQ(Barco::field(db, Barco::ticketPrice).toInt(), 80);
    EXPECT_EQ(Barco::field(db, Barco::openingCash).toString(), "150,00");
    ASSERT_TRUE(Barco::writeLogin(db, "Jose", QDateTime(QDate(2024, 3, 6), QTime(0, 0))));
    // At exactly midnight only the date is written: 06/03/2024 with no time part.
    EXPECT_EQ(Barco::field(db, Barco::lastLoginTime).toString(), "06/03/2024");
}

// Every table gets one default row, which brings barco to 14. Temp triggers log each delete from
// the six day tables. The reset must empty them in alphabetical order (caixa, consumo, credito,
// debito, passagens, pedidos), replace the stored day and leave the other tables with their row.
TEST_F(PdvDbTest, DayResetEmptiesTheDayTablesInOrderAndKeepsTheRest) {
    ASSERT_TRUE(openDb().ok());
    for (const Table &t : Schema::tables())
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Schema::quote(t.name))));
    // Record the order of the deletions.
    ASSERT_TRUE(db.exec("CREATE TEMP TABLE apagadas (n INTEGER PRIMARY KEY, tabela TEXT)"));
    for (const char *t : {"passagens", "consumo", "caixa", "credito", "debito", "pedidos"})
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TEMP TRIGGER log_%1 AFTER DELETE ON main.%1 "
                                           "BEGIN INSERT INTO apagadas (tabela) VALUES ('%1'); END")
                                .arg(t)));

    ASSERT_TRUE(PdvDb::emptyDayTables(db, QDate(2024, 3, 10), BusinessDay::OpenedBy::LoginBefore));
    EXPECT_EQ(BusinessDay::stored(db), QDate(2024, 3, 10));
    // The reset stores 10 March and leaves diacomercial with exactly 1 row.
    EXPECT_EQ(count("diacomercial"), 1);  // the day before's replaced
    SqlQuery q(db, "SELECT tabela FROM apagadas ORDER BY n");
    ASSERT_TRUE(q.exec());
    QStringList order;
    while (q.next()) order.append(q.value(0).toString());
    EXPECT_EQ(order, QStringList({"caixa", "consumo", "credito", "debito", "passagens", "pedidos"}));
    for (const char *t : {"passagens", "consumo", "caixa", "credito", "debito", "pedidos"})
        EXPECT_EQ(count(t), 0) << t;
    for (const char *t : {"cortesia", "retirado", "devolvido", "excluido", "entradas", "saida", "despesas",
                          "produtos", "clientes", "usuarios", "reservas", "temp"})
        EXPECT_EQ(count(t), 1) << t;
    EXPECT_EQ(Barco::rowCount(db), 14);

    // reservas is not part of the day reset and has its own call to empty it.
    ASSERT_TRUE(PdvDb::emptyReservas(db));
    EXPECT_EQ(count("reservas"), 0);
}

// The trigger aborts the delete on pedidos, the last table in the order. caixa, already emptied by
// then, must get its row back, and the stored day must stay 9 March.
TEST_F(PdvDbTest, DayResetIsAllOrNothing) {
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(db.exec("INSERT INTO caixa (comanda) VALUES (1)"));
    ASSERT_TRUE(db.exec("INSERT INTO pedidos (comanda) VALUES (1)"));
    ASSERT_TRUE(db.exec(
        "CREATE TEMP TRIGGER trava BEFORE DELETE ON main.pedidos BEGIN SELECT RAISE(ABORT, 'x'); END"));
    ASSERT_TRUE(BusinessDay::store(db, QDate(2024, 3, 9)));
    EXPECT_FALSE(PdvDb::emptyDayTables(db, QDate(2024, 3, 10), BusinessDay::OpenedBy::LoginBefore));
    EXPECT_EQ(BusinessDay::stored(db), QDate(2024, 3, 9));
    EXPECT_EQ(count("caixa"), 1);
    EXPECT_EQ(count("pedidos"), 1);
}

// A closed day leaves the live tables only with both its copies made: until then the day reset is
// refused and changes nothing. A new closing owes them anew.
TEST_F(PdvDbTest, AClosedDayIsNotEmptiedUntilBothItsCopiesAreMade) {
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(BusinessDay::store(db, QDate(2024, 3, 9)));
    ASSERT_TRUE(db.exec("INSERT INTO caixa (comanda) VALUES (1)"));
    const QDateTime closedAt(QDate(2024, 3, 9), QTime(23, 5, 7));
    ASSERT_TRUE(BusinessDay::keepClosing(db, "BIA", closedAt));
    const BusinessDay::Copies owed = BusinessDay::copies(db);
    EXPECT_EQ(owed.closedAt, closedAt);
    EXPECT_EQ(owed.day, QDate(2024, 3, 9));
    EXPECT_TRUE(owed.owed());
    for (const BusinessDay::Copy made : {BusinessDay::Copy::Backup, BusinessDay::Copy::Send}) {
        EXPECT_FALSE(PdvDb::emptyDayTables(db, QDate(2024, 3, 10), BusinessDay::OpenedBy::LoginBefore));
        EXPECT_EQ(count("caixa"), 1);
        EXPECT_EQ(BusinessDay::stored(db), QDate(2024, 3, 9));
        // The name passed here matches the closing moment in ddMMyyyyHHmmss form, 9 Mar 2024
        // 23:05:07.
        ASSERT_TRUE(BusinessDay::keepCopyMade(db, made, "09032024230507.db"));
    }
    EXPECT_FALSE(BusinessDay::copies(db).owed());
    // Closed again the same day: the copies of the first closing no longer count.
    ASSERT_TRUE(BusinessDay::keepClosing(db, "BIA", closedAt.addSecs(60)));
    EXPECT_TRUE(BusinessDay::copies(db).owed());
    ASSERT_TRUE(BusinessDay::keepCopyMade(db, BusinessDay::Copy::Backup, "09032024230607.db"));
    ASSERT_TRUE(BusinessDay::keepCopyMade(db, BusinessDay::Copy::Send, "09032024230607.db"));
    ASSERT_TRUE(PdvDb::emptyDayTables(db, QDate(2024, 3, 10), BusinessDay::OpenedBy::LoginBefore));
    EXPECT_EQ(count("caixa"), 0);
    EXPECT_FALSE(BusinessDay::copies(db).closedAt.isValid());  // the new day is not closed
}

// A day closed by version 5 kept who closed it, not when: its copies were made as that version
// made them, and after the upgrade it owes none.
TEST_F(PdvDbTest, ADayClosedBeforeTheCopiesWereKeptOwesNone) {
    ASSERT_TRUE(openDb().ok());
    ASSERT_TRUE(BusinessDay::store(db, QDate(2024, 3, 9)));
    // Dropping the closing time and the three copy columns while keeping operadorfechamento mimics
    // a version-5 day that has a closer but no copy record.
    for (const char *column : {"fechamento", "copiabackup", "copiaenviar", "copiasavisadas"})
        ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE diacomercial DROP COLUMN %1").arg(column)));
    ASSERT_TRUE(db.exec("UPDATE diacomercial SET operadorfechamento = 'BIA'"));
    ASSERT_TRUE(db.setUserVersion(5));
    db.close();
    const OpenOutcome out = openDb();
    ASSERT_TRUE(out.ok()) << qPrintable(out.error);
    EXPECT_EQ(out.upgradedFrom, 5);
    EXPECT_EQ(BusinessDay::closer(db), "BIA");
    // Such a day owes no copies after the upgrade, so the reset that follows is allowed.
    EXPECT_FALSE(BusinessDay::copies(db).owed());
    EXPECT_TRUE(PdvDb::emptyDayTables(db, QDate(2024, 3, 10), BusinessDay::OpenedBy::LoginBefore));
}

// openLive creates pdv.db through DataRoot::file, which in this test resolves to root()/pdv.db.
// After closeLive, live() reports the database closed.
TEST_F(PdvDbTest, LiveDatabaseLivesUnderTheDataRoot) {
    const OpenOutcome out = PdvDb::openLive();
    ASSERT_EQ(out.kind, OpenOutcome::Kind::Created) << qPrintable(out.error);
    EXPECT_EQ(PdvDb::live().path(), DataRoot::file("pdv.db"));
    EXPECT_TRUE(QFileInfo::exists(root() + "/pdv.db"));
    PdvDb::closeLive();
    EXPECT_FALSE(PdvDb::live().isOpen());
}

// The one place outside barco.h that states positions: each name against the system's row and field.
TEST(BarcoNames, EachNameIsTheSystemsCell) {
    using K = PassengerKind;
    const auto role = [](PrinterRole r) { return Barco::role(r); };
    const struct {
        BarcoField name;
        int row, field;
    } cases[] = {
        {Barco::lastLoginUser, 1, 1},
        {Barco::row1Ativo, 1, 2},
        {Barco::ticketPrice, 1, 3},
        {Barco::coverCharge, 1, 4},
        {Barco::lastLoginTime, 1, 5},
        {Barco::openingCash, 1, 6},
        {role(PrinterRole::Bar).enabled, 2, 2},
        {role(PrinterRole::Bar).deviceName, 2, 5},
        {role(PrinterRole::Bar).index, 2, 6},
        {role(PrinterRole::Kitchen).index, 3, 6},
        {role(PrinterRole::Reports).index, 4, 6},
        {role(PrinterRole::Comandas).index, 5, 6},
        {role(PrinterRole::General).enabled, 6, 2},
        {role(PrinterRole::General).deviceName, 6, 5},
        {role(PrinterRole::General).index, 6, 6},
        {Barco::reportHeader, 7, 1},
        {Barco::serviceSwitch, 7, 2},
        {Barco::coverSwitch, 7, 4},
        {Barco::comandaFooter, 7, 5},
        {Barco::comandaHeader, 7, 6},
        {Barco::pointOfSaleName, 8, 1},
        {Barco::serviceSwitchCopy, 8, 2},
        {Barco::coverSwitchCopy, 8, 4},
        {Barco::touristFeeSwitch, 10, 2},
        {Barco::touristFee, 10, 3},
        {Barco::serviceDiscount, 10, 4},
        {Barco::coverDiscount, 10, 5},
        {Barco::exitStubSwitch, 10, 6},
        {Barco::coverChargedFor(K::Adulto), 11, 2},
        {Barco::coverOptionalLine, 11, 3},
        {Barco::coverChargedFor(K::Meia), 11, 4},
        {Barco::coverChargedFor(K::Free), 11, 5},
        {Barco::coverChargedFor(K::Cortesia), 11, 6},
        {Barco::averageCounts(K::Adulto), 12, 2},
        {Barco::averageCounts(K::Cortesia), 12, 6},
        {Barco::touristFeeFor(K::Adulto), 13, 2},
        {Barco::touristFeePerVoucher, 13, 3},
        {Barco::touristFeeFor(K::Meia), 13, 4},
        {Barco::touristFeeFor(K::Free), 13, 5},
        {Barco::touristFeeFor(K::Cortesia), 13, 6},
    };
    for (const auto &c : cases) {
        // Streaming the row and field makes a failure show which case broke.
        EXPECT_EQ(c.name.row, c.row) << c.row << "/" << c.field;
        EXPECT_EQ(c.name.field, c.field) << c.row << "/" << c.field;
    }
}

// The data root is moved to home. Then the database, its WAL files, a text log, and a copy in the
// folder uio are made. The test checks that home and every entry under it, hidden ones included,
// carry no group or other permission bits.
TEST_F(PdvDbTest, EverythingUnderTheDataRootIsTheOwnersOnly) {
    const QString home = root() + "/home";
    ASSERT_TRUE(DataRoot::use(home));
    ASSERT_TRUE(PdvDb::open(db, DataRoot::file("pdv.db"), "pdvdb_test").ok());
    ASSERT_TRUE(db.exec("INSERT INTO pedidos DEFAULT VALUES"));  // the WAL files exist from here
    ASSERT_TRUE(TextFile::appendLine(DataRoot::file("logdiario.txt"), "linha"));
    ASSERT_TRUE(db.copyTo(DataRoot::folder("uio") + "/copia.db"));

    const auto mode = [](const QString &path) {
        // Masks away the owner bits, so an empty result means only the owner has any access.
        return QFileInfo(path).permissions() &
               (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    };
    EXPECT_EQ(mode(home), QFileDevice::Permissions());
    QStringList seen;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        seen << QFileInfo(path).fileName();
        EXPECT_EQ(mode(path), QFileDevice::Permissions()) << qPrintable(path);
    }
    // Each expected entry must have been visited, so the permission loop cannot pass on a tree
    // that is missing files.
    for (const char *name : {"pdv.db", "pdv.db-wal", "pdv.db-shm", "logdiario.txt", "uio", "copia.db"})
        EXPECT_TRUE(seen.contains(name)) << name;
}
