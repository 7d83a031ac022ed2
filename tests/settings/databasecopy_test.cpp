/*
 * Tests DatabaseCopy, which copies the live database to a given path and writes the day log,
 * logdiario.txt, beside it as a .txt twin. When that name is taken it picks a free -N name, and it
 * reports progress and a Failure kind. It also tests the messages DatabaseCopy and DayCopies build
 * from that failure, and the reset copy names. FullDisk limits how much can be written, Warnings
 * captures what reaches pdv.log, and FixedClock pins the time used in the dated texts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <optional>

#include "data/businessday.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "settings/databasecopy.h"
#include "settings/daycopies.h"
#include "support/full_disk.h"
#include "support/live_db.h"
#include "support/warnings.h"

namespace {
class DatabaseCopyTest : public LiveDbTest {};

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // A failed open ends only this helper, by ASSERT, and the test then continues.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    // A missing file reads as empty, so the empty-twin test checks that the file exists
    // separately.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(DatabaseCopyNames, TwinChangesOnlyTheExtension) {
    // The extension becomes .txt, or .txt is appended when there is none.
    EXPECT_EQ(DatabaseCopy::twinPath("/r/uio/9_3_2024.14515.db"), "/r/uio/9_3_2024.14515.txt");
    EXPECT_EQ(DatabaseCopy::twinPath("/r/mdb/copy.mdb"), "/r/mdb/copy.txt");
    EXPECT_EQ(DatabaseCopy::twinPath("/r/copia"), "/r/copia.txt");
}

TEST_F(DatabaseCopyTest, CopiesDatabaseAndTwinBesideAnEarlierCopyOfTheSameName) {
    ASSERT_TRUE(db().exec("INSERT INTO passagens (comanda) VALUES (7)"));
    writeBytes(DataRoot::file("logdiario.txt"), "\r\nlinha 1\r\n");
    const QString asked = DataRoot::folder("uio") + "/1_3_2024.1115.db";
    writeBytes(asked, QByteArray(200000, 'x'));  // 11:15:00 wrote it; now it is 11:01:50
    // The .db name is taken, and -2 is taken only by its twin, so the copy must skip to -3.
    writeBytes(DataRoot::folder("uio") + "/1_3_2024.1115-2.txt", "an earlier twin");

    QList<int> progress;
    QString dest;
    ASSERT_TRUE(DatabaseCopy::copy(
        asked, [&](int p) { progress.append(p); }, &dest));
    EXPECT_EQ(dest, DataRoot::folder("uio") + "/1_3_2024.1115-3.db");
    EXPECT_EQ(bytesOf(asked), QByteArray(200000, 'x'));  // the earlier copy is kept
    EXPECT_EQ(bytesOf(DataRoot::folder("uio") + "/1_3_2024.1115-2.txt"), "an earlier twin");
    // When the copy lands on the asked path, the message is plain. When it does not, the message
    // ends with the path actually used.
    EXPECT_EQ(DatabaseCopy::successMessage(asked, asked), "Arquivo copiado com sucesso.");
    EXPECT_TRUE(DatabaseCopy::successMessage(asked, dest).endsWith("1_3_2024.1115-3.db"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
    // Progress never goes down up to its first 100.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.begin() + progress.indexOf(100) + 1));

    Database copy;
    // Opened read-only under its own connection name, and closed before the fixture's teardown.
    ASSERT_TRUE(copy.open(dest, "copy_test", Database::Access::ReadOnly));
    EXPECT_EQ(copy.scalar("SELECT comanda FROM passagens").toInt(), 7);
    copy.close();
    EXPECT_EQ(bytesOf(DatabaseCopy::twinPath(dest)), "\r\nlinha 1\r\n");
}

TEST_F(DatabaseCopyTest, MissingDayLogGivesAnEmptyTwinAndAMissingFolderFails) {
    const QString dest = DataRoot::file("a.db");
    // With no day log the copy still succeeds and writes an empty twin. A missing folder fails and
    // leaves no file behind.
    ASSERT_TRUE(DatabaseCopy::copy(dest));
    EXPECT_TRUE(QFile::exists(DataRoot::file("a.txt")));
    EXPECT_EQ(bytesOf(DataRoot::file("a.txt")), "");

    const QString nowhere = DataRoot::file("no/such/folder/b.db");
    EXPECT_FALSE(DatabaseCopy::copy(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A disk that takes the database and not its day log: the copy fails and leaves neither, so that it
// is made again whole rather than counted as made.
TEST_F(DatabaseCopyTest, ADiskFullBeforeTheDayLogLeavesNoCopy) {
    const QString first = DataRoot::file("first.db");
    ASSERT_TRUE(DatabaseCopy::copy(first));
    // The limit leaves room for the database plus 64 KiB, while the day log is 1 MiB larger than
    // that, so only the day log fails to fit.
    const qint64 room = QFile(first).size() + 64 * 1024;
    writeBytes(DataRoot::file("logdiario.txt"), QByteArray(room + 1024 * 1024, 'x'));
    const QString dest = DataRoot::file("b.db");
    bool copied = true;
    DatabaseCopy::Failure failure = DatabaseCopy::Failure::None;
    {
        // The write limit lasts only for this block, so the checks below run without it.
        const FullDisk full{rlim_t(room)};
        copied = DatabaseCopy::copy(dest, {}, nullptr, &failure);
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(failure, DatabaseCopy::Failure::DiskFull);
    EXPECT_FALSE(QFile::exists(dest));
    EXPECT_FALSE(QFile::exists(DatabaseCopy::twinPath(dest)));
}

// A copy that cannot be made says what stopped it: its folder (a file in its place, missing, taking
// no file) or the writing (a full disk). The boxes name each; only a full disk is said to want room,
// and of another failure they say that pdv.log has its cause, which is written there.
TEST_F(DatabaseCopyTest, AFailedCopySaysWhatStoppedItAndTheBoxesNameIt) {
    using F = DatabaseCopy::Failure;
    // The five ways of preparing the enviar folder, one for each expected failure.
    enum class Folder { File, Missing, ReadOnly, Full, UnreadableLog };
    const QString tryAgain = "Erro durante a copia...!, Tente novamente...";
    const QString later = "\nEla será feita antes de o banco de dados ser zerado.";
    const QString notMade = "A cópia do dia 09/03/2024 em enviar não pôde ser feita";
    const QString refused =
        "As cópias do dia 09/03/2024 em backup e enviar não puderam ser feitas: o banco de dados não foi "
        "zerado.\n";
    const struct {
        const char *what;
        Folder folder;
        F failure;
        QString cause;
        QString logged;  // what pdv.log gets of it
    } cases[] = {
        {"a file where the folder goes", Folder::File, F::FolderTaken,
         "a pasta enviar não pôde ser criada (existe um arquivo com esse nome)", "is a file, not a folder"},
        {"no folder", Folder::Missing, F::FolderMissing, "a pasta enviar não existe", "is missing"},
        {"a folder that takes no file", Folder::ReadOnly, F::FolderNotWritable,
         "a pasta enviar não permite gravar arquivos", "is not writable"},
        {"a full disk", Folder::Full, F::DiskFull, "não há espaço livre no disco da pasta enviar",
         "the disk is full"},
        // The day log a folder: a read error, not a full disk.
        {"another write failure", Folder::UnreadableLog, F::WriteFailed,
         "os arquivos não puderam ser gravados na pasta enviar (a causa está no arquivo pdv.log)",
         "its day log could not be written: " + DataRoot::file("logdiario.txt") + ": "},
    };
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 9)));
    ASSERT_TRUE(BusinessDay::keepClosing(db(), "BIA", Clock::now()));
    const QString folder = DataRoot::file("enviar");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Permission bits do not stop root, so the read-only case cannot fail as root and is
        // skipped.
        if (c.folder == Folder::ReadOnly && ::geteuid() == 0) {
            std::printf("skipped: %s (every folder takes a file for root)\n", c.what);
            continue;
        }
        // Clears whatever the previous case left at the folder path, whether a file or a folder.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        if (c.folder == Folder::File) writeBytes(folder, "not a folder");
        if (c.folder == Folder::ReadOnly || c.folder == Folder::Full || c.folder == Folder::UnreadableLog) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        if (c.folder == Folder::UnreadableLog) {
            // A directory named logdiario.txt makes reading the day log fail without the disk
            // being full.
            ASSERT_TRUE(QDir().mkpath(DataRoot::file("logdiario.txt")));
        }
        if (c.folder == Folder::ReadOnly) {
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QString dest = folder + "/09032024140507.db";
        F failure = F::None;
        bool copied = true;
        Warnings pdvLog;
        {
            std::optional<FullDisk> full;
            // Only the full-disk case gets a limit. The optional keeps one block for all cases.
            if (c.folder == Folder::Full) full.emplace();
            copied = DatabaseCopy::copy(dest, {}, nullptr, &failure);
        }
        // Restores write access and removes the fake day log, so that the next case and the
        // teardown can remove them.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(DataRoot::file("logdiario.txt")).removeRecursively();
        EXPECT_FALSE(copied);
        EXPECT_EQ(failure, c.failure);
        EXPECT_FALSE(QFileInfo(dest).isFile());
        EXPECT_TRUE(pdvLog.lines.join('\n').contains(c.logged)) << pdvLog.lines.join('\n').toStdString();
        // The cause, capitalized and closed with a period, for example "A pasta enviar não
        // existe.".
        QString sentence = c.cause + ".";
        sentence[0] = sentence[0].toUpper();
        EXPECT_EQ(DatabaseCopy::failureMessage(failure, dest), tryAgain + "\n" + sentence);
        // The same cause also fills the text for a day copy not made and the text for a reset
        // refused.
        EXPECT_EQ(DayCopies::notMadeText(db(), dest, failure), notMade + ": " + c.cause + "." + later);
        EXPECT_EQ(DayCopies::resetRefusedText(BusinessDay::copies(db()), {dest, failure}),
                  refused + sentence + " Tente de novo.");
    }
}

TEST(DatabaseCopyNames, ResetCopyNamesCarryNoLeadingZeros) {
    const struct {
        QDateTime when;
        const char *name;
    } cases[] = {
        {{QDate(2024, 3, 9), QTime(14, 5, 15)}, "9_3_2024.14515.db"},
        {{QDate(2025, 1, 1), QTime(0, 0, 5)}, "1_1_2025.005.db"},
        {{QDate(2024, 12, 25), QTime(8, 0, 7)}, "25_12_2024.807.db"},
        {{QDate(2024, 1, 1), QTime(1, 11, 5)}, "1_1_2024.1115.db"},
        {{QDate(2024, 1, 1), QTime(11, 1, 5)}, "1_1_2024.1115.db"},
    };
    for (const auto &c : cases) EXPECT_EQ(DatabaseCopy::resetCopyName(c.when), c.name);
}
