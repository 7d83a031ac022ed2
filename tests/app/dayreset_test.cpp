/*
 * Tests DayReset::run against a live database. The fixture puts one row in every table but two,
 * writes yesterday's terminal and log files and console lists, and answers the confirmation
 * questions through ScriptedDialogs. A completed reset must empty only the day tables, store the
 * picked date, restart every log file with a header stamped by the fixed clock, and copy
 * yesterday's rows and day log into uio/. A failed copy, a refused delete, a cancel or a declined
 * question must leave the data, files and stored day as they were, and a closed day that still
 * owes its copies gets them first.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "app/dayreset.h"
#include "data/businessday.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/textfile.h"
#include "state/serverlists.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"

namespace {
const QDateTime kNow(QDate(2024, 3, 9), QTime(7, 58, 3));
// The start-up window's date, other than the clock's so that it shows which one is kept.
const QDate kPicked(2024, 3, 8);

// A file that cannot be opened reads as an empty array, so a missing file fails the comparison
// instead of throwing.
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DayResetTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        serverLists().reset();
        // One row in every table, and yesterday's logs.
        ASSERT_TRUE(db().exec("DELETE FROM grupo"));  // a new database comes with its groups
        for (const Table &t : Schema::tables())
            if (t.name != "barco" && t.name != "diacomercial") {
                ASSERT_TRUE(db().exec(QString("INSERT INTO %1 DEFAULT VALUES").arg(Schema::quote(t.name))));
            }
        // Each file gets one "yesterday <name>" line, which tells an untouched file from a
        // restarted one and shows what the copy carried.
        for (const QString &f : files)
            ASSERT_TRUE(TextFile::writeLines(DataRoot::file(f), {"yesterday " + f}));
        console().setDayLog({"a"});
        console().setBarEcho({"b"});
        console().setKitchenEcho({"c"});
    }
    // Answers the two confirmations so that the reset goes on. With the default empty copy hook
    // the reset makes its own uio/ copy. false means no comanda is open.
    DayReset::Outcome resetAnswered(const std::function<bool(const QString &)> &copy = {}) {
        ScriptedDialogs dialogs;
        dialogs.expect("Zerar banco de dados?", MsgResult::OK)
            .expect("esta açao é irreversivel, continuar?", MsgResult::Yes);
        DayReset::Hooks hooks;
        hooks.copy = copy;
        // ran is filled only if the reset gets past its copy and its emptying, so an empty ran
        // shows that it stopped earlier.
        hooks.prepareDayValues = [this] { ran += "prepare;"; };
        return DayReset::run(false, kPicked, hooks);
    }

    const QStringList files{"terminal1.txt", "terminal2.txt", "terminal3.txt", "terminal4.txt",
                            "terminal5.txt", "logdiario.txt", "logbar.txt",    "logcoz.txt"};
    FixedClock clock{kNow};
    QString ran;
};
}  // namespace

TEST_F(DayResetTest, EmptiesTheDayTablesAndRestartsEveryLog) {
    ASSERT_EQ(BusinessDay::stored(db()), kNow.date());  // the new database's
    ASSERT_EQ(resetAnswered(), DayReset::Outcome::Done);
    EXPECT_EQ(ran, "prepare;");
    EXPECT_EQ(BusinessDay::stored(db()), kPicked);
    // Day tables must end empty. Every other table keeps the fixture's single row. barco is
    // skipped because the fixture never filled it.
    for (const Table &t : Schema::tables()) {
        const bool day = Schema::dayTables().contains(t.name);
        if (t.name == "barco") continue;
        EXPECT_EQ(count(t.name), day ? 0 : 1) << t.name.toStdString();
    }
    // kNow 07:58:03 gives "07:58" and "09/03/2024", with the seconds dropped. Terminals 1 and 2
    // get the short header, the rest end with " - ", bar and kitchen logs add a 47-dash rule, and
    // every line ends in CRLF.
    const QByteArray shortLine = "07:58 - Inicio do log  :09/03/2024\r\n";
    const QByteArray longLine = "07:58 - Inicio do log  :09/03/2024 - \r\n";
    const QByteArray dashes = QByteArray(47, '-') + "\r\n";
    EXPECT_EQ(bytesOf(DataRoot::file("terminal1.txt")), shortLine);
    EXPECT_EQ(bytesOf(DataRoot::file("terminal2.txt")), shortLine);
    for (const char *f : {"terminal3.txt", "terminal4.txt", "terminal5.txt", "logdiario.txt"})
        EXPECT_EQ(bytesOf(DataRoot::file(f)), longLine) << f;
    EXPECT_EQ(bytesOf(DataRoot::file("logbar.txt")), longLine + dashes);
    EXPECT_EQ(bytesOf(DataRoot::file("logcoz.txt")), longLine + dashes);

    EXPECT_TRUE(console().dayLog().isEmpty());
    EXPECT_TRUE(console().barEcho().isEmpty());
    EXPECT_TRUE(console().kitchenEcho().isEmpty());
    EXPECT_EQ(console().dayLogCursor(), "16");
    EXPECT_EQ(console().spareCursorB(), "16");
    // The server window's lists 1 to 4 are cleared; list 5 keeps the file it was loaded from.
    for (int t = 1; t <= 4; ++t) EXPECT_TRUE(serverLists().list(t).isEmpty());
    EXPECT_EQ(serverLists().list(5), QStringList("yesterday terminal5.txt"));

    // The copy in uio/ holds yesterday's rows, its twin yesterday's day log.
    const QString copy = DataRoot::file("uio/9_3_2024.7583.db");
    ASSERT_TRUE(QFile::exists(copy));
    Database old;
    ASSERT_TRUE(old.open(copy, "reset_copy", Database::Access::ReadOnly));
    EXPECT_EQ(old.scalar("SELECT count(*) FROM passagens").toInt(), 1);
    old.close();
    // The twin holds logdiario as it was before its restart, in CRLF lines.
    EXPECT_EQ(bytesOf(DataRoot::file("uio/9_3_2024.7583.txt")), "yesterday logdiario.txt\r\n");
}

TEST_F(DayResetTest, TheNextTerminalMessageListsTheRestartedFile) {
    serverLists().ensureLoaded();
    ASSERT_TRUE(serverLists().logLine(1, "23:10:00;oi"));
    EXPECT_EQ(serverLists().list(1), QStringList({"yesterday terminal1.txt", "23:10:00;oi"}));
    // logLine writes to both the list and terminal1.txt, so after the reset the next message must
    // follow the restarted header, not yesterday's lines.
    ASSERT_EQ(resetAnswered(), DayReset::Outcome::Done);
    ASSERT_TRUE(serverLists().logLine(1, "07:58:10;conecta"));
    EXPECT_EQ(serverLists().list(1), QStringList({"07:58 - Inicio do log  :09/03/2024", "07:58:10;conecta"}));
    EXPECT_EQ(serverLists().list(1), TextFile::readLines(DataRoot::file("terminal1.txt")));
}

TEST_F(DayResetTest, FailedCopyChangesNothing) {
    const QByteArray log = bytesOf(DataRoot::file("logdiario.txt"));
    // A copy hook that returns false stops the reset before anything is emptied or restarted, and
    // prepareDayValues never runs.
    EXPECT_EQ(resetAnswered([](const QString &) { return false; }), DayReset::Outcome::NoReset);
    EXPECT_EQ(ran, "");
    for (const QString &t : Schema::dayTables()) EXPECT_EQ(count(t), 1) << t.toStdString();
    EXPECT_EQ(bytesOf(DataRoot::file("logdiario.txt")), log);
    EXPECT_EQ(console().dayLog(), QStringList("a"));
}

TEST_F(DayResetTest, TablesThatCannotBeEmptiedStopTheReset) {
    // The last day table refuses its deletes, so the emptying rolls back as a whole.
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER keep BEFORE DELETE ON pedidos BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    DayReset::Outcome outcome;
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Zerar banco de dados?", MsgResult::OK)
            .expect("esta açao é irreversivel, continuar?", MsgResult::Yes)
            .expect("Erro ao zerar o banco de dados, nada foi apagado.", MsgResult::OK);
        DayReset::Hooks hooks;
        hooks.prepareDayValues = [this] { ran += "prepare;"; };
        outcome = DayReset::run(false, kPicked, hooks);
    }
    EXPECT_EQ(outcome, DayReset::Outcome::NoReset);
    EXPECT_EQ(ran, "");
    for (const QString &t : Schema::dayTables()) EXPECT_EQ(count(t), 1) << t.toStdString();
    for (const QString &f : files) {
        EXPECT_EQ(bytesOf(DataRoot::file(f)), "yesterday " + f.toUtf8() + "\r\n") << f.toStdString();
    }
    EXPECT_EQ(console().dayLog(), QStringList("a"));
    // The picked date is not stored when the emptying fails, so the day stays the clock's date.
    EXPECT_EQ(BusinessDay::stored(db()), kNow.date());
}

// A day closed whose copies the last run could not make (a quit, a full disk) gets them before the
// reset empties it, each with its log line; copies that still cannot be made keep the day as it is,
// and the operator is told.
TEST_F(DayResetTest, AClosedDayWithoutItsCopiesGetsThemBeforeItIsEmptied) {
    const QDateTime closedAt(QDate(2024, 3, 8), QTime(23, 0, 5));
    // The blocked pass runs first, and its day stays closed and owing. The writable pass then adds
    // a row and closes again, so both passes start from a closed day without copies.
    for (const bool backupWritable : {false, true}) {
        SCOPED_TRACE(backupWritable);
        ASSERT_TRUE(db().exec("INSERT INTO caixa DEFAULT VALUES"));
        const int closedRows = count("caixa");
        ASSERT_TRUE(BusinessDay::keepClosing(db(), "BIA", closedAt));
        QDir(DataRoot::file("backup")).removeRecursively();
        QDir(DataRoot::file("enviar")).removeRecursively();
        QFile::remove(DataRoot::file("backup"));
        if (!backupWritable) {
            // A plain file named backup stops the folder from being created.
            QFile blocker(DataRoot::file("backup"));  // a file where the folder goes
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(TextFile::writeLines(DataRoot::file("logdiario.txt"), {"yesterday logdiario.txt"}));
        DayReset::Outcome outcome;
        {
            ScriptedDialogs dialogs;
            dialogs.expect("Zerar banco de dados?", MsgResult::OK)
                .expect("esta açao é irreversivel, continuar?", MsgResult::Yes);
            if (!backupWritable)
                dialogs.expect(
                    "As cópias do dia 09/03/2024 em backup não puderam ser feitas: o banco de dados "
                    "não foi zerado.\nA pasta backup não pôde ser criada (existe um arquivo com esse "
                    "nome). Tente de novo.",
                    MsgResult::OK);
            outcome = DayReset::run(false, kPicked);
        }
        // closedAt 08/03/2024 23:00:05 as ddMMyyyyhhmmss.
        const QString name = "08032024230005";
        // enviar is writable in both passes, so its log copy always exists; its last line says
        // whether the backup copy was made.
        EXPECT_EQ(TextFile::readLines(DataRoot::file("enviar/" + name + ".txt")),
                  QStringList({"yesterday logdiario.txt",
                               backupWritable ? "07:58 Backup efetuado"
                                              : "07:58 Cópia do dia não feita: backup/" + name + ".db"}));
        if (backupWritable) {
            EXPECT_EQ(outcome, DayReset::Outcome::Done);
            EXPECT_EQ(count("caixa"), 0);
            EXPECT_EQ(TextFile::readLines(DataRoot::file("backup/" + name + ".txt")),
                      QStringList("yesterday logdiario.txt"));
            Database copy;
            ASSERT_TRUE(copy.open(DataRoot::file("backup/" + name + ".db"), "reset_copy",
                                  Database::Access::ReadOnly));
            EXPECT_EQ(copy.scalar("SELECT count(*) FROM caixa").toInt(), closedRows);
            copy.close();
        } else {
            EXPECT_EQ(outcome, DayReset::Outcome::NoReset);
            // At least one row, because the caixa row inserted by this pass adds to the fixture's
            // row.
            for (const QString &t : Schema::dayTables()) EXPECT_GE(count(t), 1) << t.toStdString();
            const BusinessDay::Copies copies = BusinessDay::copies(db());
            EXPECT_TRUE(copies.owed());
            EXPECT_EQ(copies.send, name + ".db");
            QFile::remove(DataRoot::file("backup"));
        }
    }
}

TEST_F(DayResetTest, QuestionsDecide) {
    {
        ScriptedDialogs dialogs;  // an open comanda asks nothing
        // true stands for an open comanda: run returns at once and no dialog is expected.
        EXPECT_EQ(DayReset::run(true, kPicked), DayReset::Outcome::NoReset);
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Zerar banco de dados?", MsgResult::Cancel);
        EXPECT_EQ(DayReset::run(false, kPicked), DayReset::Outcome::NoReset);
        ASSERT_EQ(dialogs.messages().size(), 1);
        // The first question offers OK and Cancel with an empty title; Cancel counts as NoReset,
        // unlike No to the second question, which counts as Declined.
        EXPECT_EQ(dialogs.messages()[0].buttons, MsgButtons::OKCancel);
        EXPECT_EQ(dialogs.messages()[0].title, "");
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Zerar banco de dados?", MsgResult::OK)
            .expect("esta açao é irreversivel, continuar?", MsgResult::No);
        EXPECT_EQ(DayReset::run(false, kPicked), DayReset::Outcome::Declined);
    }
    for (const QString &t : Schema::dayTables()) EXPECT_EQ(count(t), 1);
    // No uio folder means no copy was started by any of the three refusals.
    EXPECT_FALSE(QDir(DataRoot::file("uio")).exists());
    EXPECT_EQ(BusinessDay::stored(db()), kNow.date());  // the day goes on
}
