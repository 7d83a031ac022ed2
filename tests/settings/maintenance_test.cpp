/*
 * Tests three maintenance tools against a live database. SaleDateAdjustment moves the day's rows
 * of consumo, passagens, pedidos and caixa to the clock's day, together with the stored business
 * day and the sale screens' dates, and either all of it happens or none does. BackupCopy builds a
 * copy path from a folder and a time, and Crew moves users between the available list and the crew
 * before handing the crew to the console. FixedClock pins the current time, and the fixture resets
 * the shared console state after each test.
 */
#include <gtest/gtest.h>

#include "data/businessday.h"
#include "data/pdvdb.h"
#include "platform/clock.h"
#include "settings/backupcopy.h"
#include "settings/crew.h"
#include "settings/saledateadjustment.h"
#include "state/consolestate.h"
#include "state/saledates.h"
#include "support/live_db.h"

namespace {
class MaintenanceTest : public LiveDbTest {
  protected:
    void TearDown() override {
        // The console is reset after the base teardown so a crew or day log set by one test never
        // reaches the next.
        LiveDbTest::TearDown();
        console().reset();
    }
    // Collects the first column of every row as text; a failed query is only an EXPECT failure and
    // yields an empty list.
    QStringList column(const QString &sql) {
        QStringList out;
        SqlQuery q(db(), sql);
        EXPECT_TRUE(q.exec());
        while (q.next()) out.append(q.value(0).toString());
        return out;
    }
};

// The day's movement of an earlier day, two rows in each re-dated table and one credit row.
void fillOldDay(const Database &db) {
    // consumo and passagens get one row on the 1st and one on the 8th, so re-dating has to move
    // rows of different days; passagens keeps its ticket date as dd/MM/yyyy beside the ISO data
    // column.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(db.exec("INSERT INTO consumo (ticketconsumo, produto, data) VALUES ('7', 'SUCO', ?)",
                            {i ? "2024-03-08" : "2024-03-01"}));
        ASSERT_TRUE(db.exec("INSERT INTO passagens (numerodoticket, DataDoticket, data) VALUES (7, ?, ?)",
                            {"01/03/2024", i ? "2024-03-08" : "2024-03-01"}));
        ASSERT_TRUE(db.exec("INSERT INTO pedidos (pedido_numero, data) VALUES (?, '2024-03-01')", {i + 1}));
        ASSERT_TRUE(db.exec("INSERT INTO caixa (comanda, data) VALUES (7, '2024-03-01')"));
    }
    // credito gets a row of the old day that re-dating must leave alone.
    ASSERT_TRUE(db.exec("INSERT INTO credito (agente, data) VALUES ('X', '2024-03-01')"));
}
}  // namespace

using SaleDateAdjustmentTest = MaintenanceTest;

TEST_F(SaleDateAdjustmentTest, EveryRowOfTheFourTablesMovesToToday) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    // An empty passagens table gives an empty date.
    EXPECT_EQ(SaleDateAdjustment::firstTicketDate(db()), "");  // empty passagens: the label keeps its caption
    fillOldDay(db());
    // The first ticket's date is returned in its stored dd/MM/yyyy form.
    EXPECT_EQ(SaleDateAdjustment::firstTicketDate(db()), "01/03/2024");

    ASSERT_TRUE(SaleDateAdjustment::redateDayTables(db()));
    // Two rows per table, both expected on the clock's day in ISO form.
    const QStringList today(2, "2024-03-09");
    EXPECT_EQ(column("SELECT data FROM consumo"), today);
    EXPECT_EQ(column("SELECT data FROM passagens"), today);
    EXPECT_EQ(column("SELECT DataDoticket FROM passagens"), QStringList(2, "09/03/2024"));
    EXPECT_EQ(column("SELECT data FROM pedidos"), today);
    EXPECT_EQ(column("SELECT data FROM caixa"), today);
    // credito is outside the re-dated tables and keeps the old date.
    EXPECT_EQ(column("SELECT data FROM credito"), QStringList{"2024-03-01"});
    EXPECT_EQ(SaleDateAdjustment::firstTicketDate(db()), "09/03/2024");
}

// The business day moves with its rows, keeping who opened and who closed it; the sale screen that
// holds a date takes the new one, the one that holds none reads the moved day when it opens.
TEST_F(SaleDateAdjustmentTest, TheBusinessDayAndTheSaleScreensMoveWithTheRows) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(8, 0)));
    fillOldDay(db());
    // ANA's login at 18:30 on the 1st is in place when the business day is stored, so the opening
    // recorded for that day is ANA's.
    ASSERT_TRUE(
        Barco::setFields(db(), {{Barco::lastLoginUser, "ANA"}, {Barco::lastLoginTime, "01/03/2024 18:30"}}));
    ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 1)));
    ASSERT_TRUE(BusinessDay::keepClosing(db(), "BIA", QDateTime(QDate(2024, 3, 1), QTime(23, 0))));
    // A later login by CAIO must not replace the opening of the day being moved.
    ASSERT_TRUE(
        Barco::setFields(db(), {{Barco::lastLoginUser, "CAIO"}, {Barco::lastLoginTime, "09/03/2024 08:00"}}));
    saleDates().venda1 = QDate(2024, 3, 1);  // the desk holds the start-up's day; the manager none

    ASSERT_TRUE(SaleDateAdjustment::redateDayTables(db()));
    EXPECT_EQ(BusinessDay::stored(db()), QDate(2024, 3, 9));
    // The day is moved in place: diacomercial still holds a single row.
    EXPECT_EQ(count("diacomercial"), 1);
    const BusinessDay::Opening opening = BusinessDay::opening(db());
    EXPECT_EQ(opening.time + " " + opening.user, "01/03/2024 18:30 ANA");
    EXPECT_EQ(BusinessDay::closer(db()), "BIA");
    EXPECT_EQ(saleDates().venda1, QDate(2024, 3, 9));
    // The manager's screen held no date and is left without one.
    EXPECT_FALSE(saleDates().venda.isValid());

    // A database that keeps no day yet gets the moved one, opened as it read before: the last login.
    ASSERT_TRUE(db().exec("DELETE FROM diacomercial"));
    // With no stored day, the moved day is opened by the current last login, CAIO, as shown below.
    clock.set(QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
    ASSERT_TRUE(SaleDateAdjustment::redateDayTables(db()));
    EXPECT_EQ(BusinessDay::stored(db()), QDate(2024, 3, 10));
    EXPECT_EQ(BusinessDay::opening(db()).user, "CAIO");
}

TEST_F(SaleDateAdjustmentTest, AFailureChangesNoTableNorTheDay) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    fillOldDay(db());
    ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 1)));
    saleDates().venda = saleDates().venda1 = QDate(2024, 3, 1);
    // The last table, or the day itself, refuses the change: the rows and the day keep their dates.
    for (const char *refusing : {"caixa", "diacomercial"}) {
        SCOPED_TRACE(refusing);
        // The trigger aborts any update of the named table; caixa is the last re-dated table, so
        // the earlier tables' updates must not be kept when it fails.
        ASSERT_TRUE(db().exec(
            QString("CREATE TRIGGER refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                .arg(refusing)));
        EXPECT_FALSE(SaleDateAdjustment::redateDayTables(db()));
        // The trigger is dropped in each pass so the next CREATE of the same name succeeds.
        ASSERT_TRUE(db().exec("DROP TRIGGER refuse"));
        EXPECT_EQ(column("SELECT data FROM consumo"), QStringList({"2024-03-01", "2024-03-08"}));
        EXPECT_EQ(column("SELECT DataDoticket FROM passagens"), QStringList(2, "01/03/2024"));
        EXPECT_EQ(column("SELECT data FROM pedidos"), QStringList(2, "2024-03-01"));
        EXPECT_EQ(column("SELECT data FROM caixa"), QStringList(2, "2024-03-01"));
        EXPECT_EQ(BusinessDay::stored(db()), QDate(2024, 3, 1));
        // The sale screens' dates are left as they were when the adjustment fails.
        EXPECT_EQ(saleDates().venda, QDate(2024, 3, 1));
        EXPECT_EQ(saleDates().venda1, QDate(2024, 3, 1));
    }
}

TEST_F(SaleDateAdjustmentTest, EmptyTablesArePassedOver) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    // With no rows in any table the adjustment still reports success.
    EXPECT_TRUE(SaleDateAdjustment::redateDayTables(db()));
}

// The name is "pdv" followed by day, month, year, hour, minute and second, none zero-padded:
// 10/12/2026 14:05:15 gives 10, 12, 2026, 14, 5, 15.
TEST(BackupCopyTest, NameFromDateAndTimeWithoutLeadingZeros) {
    struct Case {
        QString folder;
        QDateTime when;
        QString path;
    };
    const QList<Case> cases{
        {"/home/op/copias", QDateTime(QDate(2026, 12, 10), QTime(14, 5, 15)),
         "/home/op/copias/pdv1012202614515.db"},
        {"/media/d/", QDateTime(QDate(2026, 12, 10), QTime(14, 5, 15)), "/media/d/pdv2.01012202614515.db"},
        {"/", QDateTime(QDate(2026, 1, 1), QTime(0, 0, 5)), "/pdv2.0112026005.db"},
        {"/x", QDateTime(QDate(2026, 1, 11), QTime(9, 0, 0)), "/x/pdv1112026900.db"},
        {"/x", QDateTime(QDate(2026, 11, 1), QTime(9, 0, 0)), "/x/pdv1112026900.db"},
        // The folder keeps its blanks: the copy goes where the operator pointed.
        {"/data/zod 2.0/minhas copias", QDateTime(QDate(2026, 1, 1), QTime(0, 0, 5)),
         "/data/zod 2.0/minhas copias/pdv112026005.db"},
    };
    for (const Case &k : cases) EXPECT_EQ(BackupCopy::path(k.folder, k.when), k.path) << qPrintable(k.folder);
}

using CrewTest = MaintenanceTest;

TEST_F(CrewTest, CrewReachesTheConsoleInAlphabeticalOrder) {
    for (const char *name : {"Pedro", "ana", "Zeca", "Bruno", "carla"})
        ASSERT_TRUE(db().exec("INSERT INTO usuarios (usuario, nivel) VALUES (?, 2)", {name}));
    // A stale console crew that handOver must replace.
    console().setCrew({"old"});
    Crew crew;
    crew.load(db());
    // Users are listed without regard to case: "ana" before "Bruno" before "carla".
    EXPECT_EQ(crew.users(), QStringList({"ana", "Bruno", "carla", "Pedro", "Zeca"}));
    EXPECT_TRUE(crew.crew().isEmpty());

    crew.moveToCrew(crew.users().indexOf("Zeca"));
    crew.moveToCrew(crew.users().indexOf("carla"));
    crew.moveToCrew(crew.users().indexOf("Bruno"));
    // Indexes of -1 and 7 are out of range and are ignored by both moves.
    crew.moveToCrew(-1);  // nothing selected
    crew.moveBack(7);
    // The crew is kept in the same case-blind alphabetical order whatever order names joined in.
    EXPECT_EQ(crew.crew(), QStringList({"Bruno", "carla", "Zeca"}));
    EXPECT_EQ(crew.users(), QStringList({"ana", "Pedro"}));
    crew.handOver();
    EXPECT_EQ(console().crew(), QStringList({"Bruno", "carla", "Zeca"}));

    crew.moveBack(crew.crew().indexOf("Bruno"));
    // A name moved back returns to its sorted place among the users.
    EXPECT_EQ(crew.users(), QStringList({"ana", "Bruno", "Pedro"}));
    crew.moveAllToCrew();
    EXPECT_EQ(crew.crew(), QStringList({"ana", "Bruno", "carla", "Pedro", "Zeca"}));
    crew.moveAllBack();
    crew.handOver();
    EXPECT_TRUE(console().crew().isEmpty());  // an empty crew empties the console's list

    crew.load(db());  // each opening starts with an empty crew
    EXPECT_EQ(crew.users().size(), 5);
}

// Two rows with the same name each join the crew and both reach the console.
TEST_F(CrewTest, ANameStoredTwiceCanJoinTwice) {
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(db().exec("INSERT INTO usuarios (usuario, nivel) VALUES ('LU', 2)"));
    Crew crew;
    crew.load(db());
    crew.moveAllToCrew();
    crew.handOver();
    EXPECT_EQ(console().crew(), QStringList({"LU", "LU"}));
}
