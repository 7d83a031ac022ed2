/*
 * Exercises the SQLite wrapper in platform/database.h against files under a temporary root. It
 * covers the PTBR comparison and collation, the connection's journal and sync settings, nested
 * transactions and the error a failed one leaves, how statements are bound and run again,
 * read-only opening, and copying a live database while another connection writes. Each
 * DatabaseTest opens pdv.db on the connection name "database_test" and creates table t before its
 * body. LogCapture replaces the process-wide Qt message handler for the lifetime of one object, so
 * a test can read back what the wrapper logged during that span.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "platform/database.h"
#include "support/temp_root.h"

namespace {
class DatabaseTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        // An ASSERT in SetUp stops the test before its body when the file cannot be opened, and
        // lastError says why.
        ASSERT_TRUE(db.open(path, "database_test")) << qPrintable(db.lastError());
        ASSERT_TRUE(db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, nome TEXT COLLATE PTBR, dados BLOB)"));
    }
    // Takes the Database as an argument so the same count can be asked of the writer, a read-only
    // connection or a copy.
    int rows(const Database &d) { return d.scalar("SELECT count(*) FROM t").toInt(); }
    void fill(int n) {
        // All n inserts share one transaction. Each 4000-byte blob fills most of a page, so
        // fill(300) gives the roughly 300 pages the copy test counts on.
        Transaction tx(db);
        // An ASSERT here returns only from fill(); the uncommitted Transaction then rolls back as
        // it goes out of scope, and the calling test carries on.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(db.exec("INSERT INTO t (nome, dados) VALUES (?, ?)",
                                {QString::number(i), QByteArray(4000, 'x')}));
        ASSERT_TRUE(tx.commit());
    }
    QString path = root() + "/pdv.db";
    Database db;
};

// Collects what the "pdv.db" category logs while alive.
struct LogCapture {
    // Static because the handler is a captureless lambda converted to a plain function pointer,
    // which can reach only static storage.
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture() {
        lines.clear();
        // Enables the debug level of the pdv.db category, so successful statements such as the
        // 'visivel' insert reach the handler too.
        QLoggingCategory::setFilterRules("pdv.db.debug=true");
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { lines.append(m); });
    }
    ~LogCapture() {
        // Puts back the earlier handler and drops the filter rule, so later tests log as they did
        // before this object existed.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
    }
};
}  // namespace

// Each pair is checked both ways, so the sign must flip. 0 means equal once case and accents are
// set aside.
TEST(ComparePtbr, IgnoresCaseAndAccentsOnly) {
    struct Case {
        const char *a, *b;
        int expected;
    };
    // Decomposed "e" plus an acute accent equals precomposed "é". "10" sorts before "9" because
    // digits compare as characters, not numbers. "a" comes before "a b" because a prefix sorts
    // first. "ana" comes after "Álvaro" because, with the accent dropped, 'n' is compared with
    // 'l'.
    const Case cases[] = {
        {"JOÃO", "joao", 0}, {"Ávila", "AVILA", 0}, {"ação", "ACAO", 0}, {"e\u0301", "é", 0},
        {"", "", 0},         {"10", "9", -1},       {"abc", "abd", -1},  {"ana", "Álvaro", 1},
        {"Zé", "zeca", -1},  {"", "a", -1},         {"a", "a b", -1},    {"Ângela", "bruno", -1},
    };
    for (const Case &c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        // EXPECT_EQ compares exactly, so comparePtbr must return -1, 0 or 1 rather than any
        // negative or positive value.
        EXPECT_EQ(comparePtbr(a, b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(comparePtbr(b, a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST_F(DatabaseTest, CollationWorksInsideSql) {
    for (const char *n : {"Úrsula", "bruno", "Álvaro", "ana"})
        ASSERT_TRUE(db.exec("INSERT INTO t (nome) VALUES (?)", {QString::fromUtf8(n)}));
    // 'URSULA' finds 'Úrsula' because = against a column declared COLLATE PTBR uses that
    // collation.
    EXPECT_EQ(db.scalar("SELECT nome FROM t WHERE nome = ?", {"URSULA"}).toString(), "Úrsula");
    // Plain UTF-8 byte order would put both accented names after the lowercase ones. PTBR places
    // Álvaro first, since 'l' < 'n'.
    EXPECT_EQ(db.scalar("SELECT group_concat(nome, ',') FROM (SELECT nome FROM t ORDER BY nome)").toString(),
              "Álvaro,ana,bruno,Úrsula");
}

TEST_F(DatabaseTest, ConnectionIsWalWithFullSync) {
    EXPECT_EQ(db.scalar("PRAGMA journal_mode").toString(), "wal");
    // In SQLite's numbering, 2 is FULL.
    EXPECT_EQ(db.scalar("PRAGMA synchronous").toInt(), 2);
    // A positive busy timeout lets a second connection, like the writer in the copy test, wait on
    // a lock instead of failing at once.
    EXPECT_GT(db.scalar("PRAGMA busy_timeout").toInt(), 0);
}

TEST_F(DatabaseTest, ConnectionNameInUseIsRefused) {
    Database other;
    // A second open under a name that is already held fails, and leaves the first connection open.
    EXPECT_FALSE(other.open(path, "database_test"));
    EXPECT_TRUE(db.isOpen());
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    {
        Transaction tx(db);
        ASSERT_TRUE(tx.isActive());
        ASSERT_TRUE(db.exec("INSERT INTO t (nome) VALUES ('a')"));
    }
    // Leaving the scope without commit() rolled the insert back.
    EXPECT_EQ(rows(db), 0);
    {
        Transaction outer(db);
        ASSERT_TRUE(db.exec("INSERT INTO t (nome) VALUES ('kept')"));
        {
            // An inner Transaction inside an outer one reports itself active. Its end without
            // commit undoes only what was written since it began; the outer's 'kept' row survives.
            Transaction inner(db);
            ASSERT_TRUE(inner.isActive());
            ASSERT_TRUE(db.exec("INSERT INTO t (nome) VALUES ('dropped')"));
        }
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(nome) FROM t").toString(), "kept");
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatabaseTest, AFailedTransactionKeepsItsCauseAsTheLastError) {
    // A statement that makes SQLite roll the whole transaction back itself, as a full disk does.
    ASSERT_TRUE(
        db.exec("CREATE TRIGGER cheio BEFORE INSERT ON t BEGIN "
                "SELECT RAISE(ROLLBACK, 'database or disk is full'); END"));
    {
        Transaction tx(db);
        ASSERT_TRUE(tx.isActive());
        // RAISE(ROLLBACK) ends the whole SQLite transaction from inside the statement, so the
        // Transaction's own rollback on scope exit finds nothing left to undo.
        EXPECT_FALSE(db.exec("INSERT INTO t (nome) VALUES ('a')"));
    }
    // lastError still names the trigger's cause, not whatever the rollback at scope exit reported.
    EXPECT_TRUE(db.lastError().contains("database or disk is full")) << db.lastError().toStdString();
    EXPECT_FALSE(db.inTransaction());
    // A statement refused within a transaction that goes on: the rollback keeps the cause too.
    ASSERT_TRUE(db.exec("DROP TRIGGER cheio"));
    ASSERT_TRUE(
        db.exec("CREATE TRIGGER recusa BEFORE INSERT ON t BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    {
        Transaction tx(db);
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open; the
        // rollback happens when tx goes out of scope.
        EXPECT_FALSE(db.exec("INSERT INTO t (nome) VALUES ('a')"));
    }
    EXPECT_TRUE(db.lastError().contains("recusado")) << db.lastError().toStdString();
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatabaseTest, UserVersionRoundTrips) {
    // A new SQLite file starts at user_version 0.
    EXPECT_EQ(db.userVersion(), 0);
    ASSERT_TRUE(db.setUserVersion(3));
    EXPECT_EQ(db.userVersion(), 3);
}

TEST_F(DatabaseTest, FailuresAreLoggedWithPasswordsMasked) {
    // The CHECK makes any senhavenda value other than three characters fail, so both inserts below
    // fail and are logged with their bound values.
    ASSERT_TRUE(db.exec(
        "CREATE TABLE u (usuario TEXT, senhaadmin TEXT, senhavenda TEXT CHECK (length(senhavenda) = 3))"));
    LogCapture log;
    SqlQuery named(
        db, "INSERT INTO u (usuario, senhaadmin, senhavenda) VALUES (:usuario, :senhaadmin, :senhavenda)");
    named.bind(":usuario", "ana").bind(":senhaadmin", "segredo1").bind(":senhavenda", "segredo2");
    EXPECT_FALSE(named.exec());
    // A positional failure, checked alongside the named one above, so masking is tested in both
    // binding styles.
    EXPECT_FALSE(db.exec("INSERT INTO u (usuario, senhavenda) VALUES (?, ?)", {"ana", "segredo3"}));
    ASSERT_TRUE(db.exec("INSERT INTO t (nome) VALUES (?)", {"visivel"}));
    const QString all = LogCapture::lines.join('\n');
    EXPECT_TRUE(all.contains("CHECK constraint failed")) << qPrintable(all);
    EXPECT_TRUE(all.contains("'ana'")) << qPrintable(all);
    EXPECT_TRUE(all.contains("'visivel'")) << qPrintable(all);
    // Where the password values stood, the log shows *** while the user name 'ana' stays readable.
    EXPECT_TRUE(all.contains("***")) << qPrintable(all);
    EXPECT_FALSE(all.contains("segredo")) << qPrintable(all);
}

TEST_F(DatabaseTest, AStatementRunAgainBindsItsNewValues) {
    ASSERT_TRUE(db.exec("INSERT INTO t (id, nome) VALUES (1, 'um'), (2, 'dois'), (3, 'tres')"));
    const QString byId = "SELECT nome FROM t WHERE id = ?";
    const QString byName = "SELECT id FROM t WHERE nome = :nome";
    // The second round runs the same texts again, so anything kept from the first round must take
    // the newly bound values.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(db.scalar(byId, {2}).toString(), "dois");
        EXPECT_EQ(db.scalar(byId, {3}).toString(), "tres");
        SqlQuery named(db, byName);
        // bind returns the query so calls chain. 'UM' matches 'um' through the PTBR collation on
        // nome.
        ASSERT_TRUE(named.bind(":nome", "UM").exec());
        ASSERT_TRUE(named.next());
        EXPECT_EQ(named.value(0).toInt(), 1);
    }
    // The same text inside a run of itself: both see their own rows.
    SqlQuery outer(db, "SELECT id FROM t WHERE id >= ? ORDER BY id");
    // The outer run is still stepping while inner runs the same text. Each needs its own
    // statement, or inner would reset outer's rows.
    ASSERT_TRUE(outer.bind(2).exec());
    QStringList seen;
    while (outer.next()) {
        SqlQuery inner(db, "SELECT id FROM t WHERE id >= ? ORDER BY id");
        ASSERT_TRUE(inner.bind(outer.value(0)).exec());
        QStringList ids;
        while (inner.next()) ids.append(inner.value(0).toString());
        seen.append(ids.join(','));
    }
    // With outer at id 2, inner yields 2 and 3. With outer at id 3, inner yields only 3.
    EXPECT_EQ(seen, QStringList({"2,3", "3"}));
    // Binding fewer values than before fails as a first run would, never with a value left over.
    EXPECT_FALSE(db.exec("INSERT INTO t (id, nome) VALUES (?, ?)", {10, "dez"}) &&
                 db.exec("INSERT INTO t (id, nome) VALUES (?, ?)", {11}));
    // The one-value insert leaves no row 11 carrying 'dez' from the run before. With && the second
    // insert runs only when the first succeeded.
    EXPECT_FALSE(db.scalar("SELECT count(*) FROM t WHERE id = 11 AND nome = 'dez'").toBool());
    // Values bound to a run that never came leave nothing behind for the next one.
    {
        SqlQuery skipped(db, byId);
        skipped.bind(1);
    }
    // The 1 bound to the skipped query must not stand in for the 2 given here.
    EXPECT_EQ(db.scalar(byId, {2}).toString(), "dois");
}

TEST_F(DatabaseTest, AStatementLeftHalfReadHoldsNothingAndNothingOutlivesTheConnection) {
    fill(3);
    {
        SqlQuery q(db, "SELECT nome FROM t ORDER BY id");
        ASSERT_TRUE(q.exec());
        // The query is destroyed after reading one of its three rows.
        ASSERT_TRUE(q.next());
    }
    // A statement still stepping would keep the table locked.
    ASSERT_TRUE(db.exec("DROP TABLE t")) << qPrintable(db.lastError());
    // t comes back with fewer columns, so a statement prepared against the old table could no
    // longer run.
    ASSERT_TRUE(db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, nome TEXT)"));
    ASSERT_TRUE(db.exec("INSERT INTO t (nome) VALUES ('novo')"));
    EXPECT_EQ(db.scalar("SELECT nome FROM t ORDER BY id").toString(), "novo");

    // Another file on the same connection name: the text is prepared there, not taken from before.
    db.close();
    {
        Database other;
        ASSERT_TRUE(other.open(root() + "/outro.db", "database_test"));
        ASSERT_TRUE(other.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, nome TEXT)"));
        ASSERT_TRUE(other.exec("INSERT INTO t (nome) VALUES ('outro')"));
        EXPECT_EQ(other.scalar("SELECT nome FROM t ORDER BY id").toString(), "outro");
    }
    ASSERT_TRUE(db.open(path, "database_test"));
    // Reopened on pdv.db, the same SELECT sees that file's row again.
    EXPECT_EQ(db.scalar("SELECT nome FROM t ORDER BY id").toString(), "novo");
}

TEST_F(DatabaseTest, ReadOnlyConnectionReadsButCannotWrite) {
    ASSERT_TRUE(db.exec("INSERT INTO t (nome) VALUES ('a')"));
    Database ro;
    ASSERT_TRUE(ro.open(path, "day_copy", Database::Access::ReadOnly)) << qPrintable(ro.lastError());
    EXPECT_EQ(rows(ro), 1);
    // The write is refused, and the count on db below shows nothing reached the file.
    EXPECT_FALSE(ro.exec("INSERT INTO t (nome) VALUES ('b')"));
    EXPECT_EQ(rows(db), 1);
    Database missing;
    EXPECT_FALSE(missing.open(root() + "/nada.db", "missing", Database::Access::ReadOnly));
    // Opening a missing file read-only fails without creating it.
    EXPECT_FALSE(QFileInfo::exists(root() + "/nada.db"));
}

TEST_F(DatabaseTest, CopyShowsCommittedStateWhileAnotherConnectionWrites) {
    fill(300);  // about 300 pages, so the copy takes many steps
    Database writer;
    ASSERT_TRUE(writer.open(path, "writer"));
    // pending holds a write transaction with one uncommitted row when the copy starts.
    Transaction pending(writer);
    ASSERT_TRUE(pending.isActive());
    ASSERT_TRUE(writer.exec("INSERT INTO t (nome) VALUES ('uncommitted')"));

    const QString dest = root() + "/uio/copia.db";
    QDir().mkpath(root() + "/uio");
    QList<int> done;
    int total = 0;
    bool committedMidway = false;
    // The callback gets a done count and a total; the test records both and commits the writer on
    // the first call.
    const bool ok = db.copyTo(
        dest,
        [&](int d, int t) {
            done.append(d);
            total = t;
            // The writer commits while the copy runs: the copy keeps the state it started from.
            if (!committedMidway) committedMidway = pending.commit();
        },
        16);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(committedMidway);
    // The source connection sees the committed row (300 + 1), while the copy checked below keeps
    // the 300 it started from.
    EXPECT_EQ(rows(db), 301);
    EXPECT_GT(done.size(), 5);
    EXPECT_EQ(done.last(), total);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));

    // The copy is a single file: no WAL beside it, and its journal_mode is delete even though the
    // source runs in WAL.
    EXPECT_FALSE(QFileInfo::exists(dest + "-wal"));
    Database copy;
    ASSERT_TRUE(copy.open(dest, "copy", Database::Access::ReadOnly));
    EXPECT_EQ(rows(copy), 300);
    EXPECT_EQ(copy.scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(copy.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(copy.scalar("SELECT count(*) FROM t WHERE nome = ?", {"uncommitted"}).toInt(), 0);
    EXPECT_EQ(copy.scalar("SELECT count(*) FROM t WHERE nome = 'Á'").toInt(), 0);  // collation available
}

TEST_F(DatabaseTest, CopyReplacesAnExistingDestination) {
    fill(3);
    const QString dest = root() + "/copia.db";
    {
        QFile f(dest);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    // The junk file is overwritten by a full copy rather than causing a failure.
    ASSERT_TRUE(db.copyTo(dest));
    Database copy;
    ASSERT_TRUE(copy.open(dest, "copy", Database::Access::ReadOnly));
    EXPECT_EQ(rows(copy), 3);
}

TEST_F(DatabaseTest, FailedCopyReportsFailureAndLeavesNoFile) {
    fill(3);
    EXPECT_FALSE(db.copyTo(root() + "/nada/copia.db"));
    // A missing parent folder makes the copy fail and is not created.
    EXPECT_FALSE(QFileInfo::exists(root() + "/nada"));

    // The rename cannot replace a folder: the copy is made and then fails at the last step.
    const QString folder = root() + "/backup";
    ASSERT_TRUE(QDir().mkpath(folder + "/copia.db"));
    EXPECT_FALSE(db.copyTo(folder + "/copia.db"));
    // Only the folder named like the copy is left: the temporary made before the failed rename is
    // gone.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"copia.db"}));
    EXPECT_TRUE(QFileInfo(folder + "/copia.db").isDir());

    // Copying a database onto its own path fails and leaves its three rows in place.
    EXPECT_FALSE(db.copyTo(path));  // onto itself
    EXPECT_EQ(rows(db), 3);
}

TEST_F(DatabaseTest, TheTemporaryFilesOfACopyCutShortAreRemovedAndNothingElse) {
    fill(40);
    const QString folder = root() + "/uio";
    QDir().mkpath(folder);
    const auto put = [&](const QString &name) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // What a kill in the middle of a copy leaves: the temporary file as the copy names it, and its
    // journal.
    QStringList during;
    ASSERT_TRUE(db.copyTo(
        folder + "/13_12_2026.2234.db",
        [&](int, int) { during = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }, 8));
    ASSERT_FALSE(during.isEmpty());
    // In name order the temporary comes before its journal, whose name is the same with "-journal"
    // added.
    const QString temporary = during.first();
    // A temporary is named as a dot, then the destination's name, then a dot and a suffix.
    ASSERT_TRUE(temporary.startsWith(".13_12_2026.2234.db.")) << qPrintable(temporary);
    put(temporary);
    put(temporary + "-journal");
    // A leftover of another copy with the same pattern, to show that removal does not depend on
    // the current copy's name.
    put(".9_3_2024.14515.db.DdpKgg");
    // Not a copy's temporary file: kept.
    const QStringList kept = {".9_3_2024.14515.db.Ddp-gg", ".abcdef", ".anotacoes",
                              "9_3_2024.14515.db.DdpKgg", "13_12_2026.2234.db"};
    // The finished copy already exists and must stay a real database, so put skips it.
    for (const QString &name : kept)
        if (!QFileInfo::exists(folder + "/" + name)) put(name);
    // A folder matching the pattern is not removed, because the list of removed entries below
    // holds only files.
    QDir().mkpath(folder + "/.x.db.AbCdEf");

    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    // The return value names exactly the entries that were removed.
    EXPECT_EQ(sorted(Database::removeCopyLeftovers(folder)),
              sorted({temporary, temporary + "-journal", ".9_3_2024.14515.db.DdpKgg"}));
    EXPECT_EQ(sorted(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)),
              sorted(kept + QStringList{".x.db.AbCdEf"}));
    Database copy;
    ASSERT_TRUE(copy.open(folder + "/13_12_2026.2234.db", "copy", Database::Access::ReadOnly));
    EXPECT_EQ(rows(copy), 40);
}
