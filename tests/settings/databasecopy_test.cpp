#include <gtest/gtest.h>
#include <QFile>

#include "platform/dataroot.h"
#include "settings/databasecopy.h"
#include "support/full_disk.h"
#include "support/live_db.h"

namespace {
class DatabaseCopyTest : public LiveDbTest {};

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(DatabaseCopyNames, TwinChangesOnlyTheExtension) {
    EXPECT_EQ(DatabaseCopy::twinPath("/r/uio/9_3_2024.14515.db"), "/r/uio/9_3_2024.14515.txt");
    EXPECT_EQ(DatabaseCopy::twinPath("/r/mdb/copy.mdb"), "/r/mdb/copy.txt");
    EXPECT_EQ(DatabaseCopy::twinPath("/r/copia"), "/r/copia.txt");
}

TEST_F(DatabaseCopyTest, CopiesDatabaseAndTwinBesideAnEarlierCopyOfTheSameName) {
    ASSERT_TRUE(db().exec("INSERT INTO passagens (comanda) VALUES (7)"));
    writeBytes(DataRoot::file("logdiario.txt"), "\r\nlinha 1\r\n");
    const QString asked = DataRoot::folder("uio") + "/1_3_2024.1115.db";
    writeBytes(asked, QByteArray(200000, 'x'));  // 11:15:00 wrote it; now it is 11:01:50
    writeBytes(DataRoot::folder("uio") + "/1_3_2024.1115-2.txt", "an earlier twin");

    QList<int> progress;
    QString dest;
    ASSERT_TRUE(DatabaseCopy::copy(
        asked, [&](int p) { progress.append(p); }, &dest));
    EXPECT_EQ(dest, DataRoot::folder("uio") + "/1_3_2024.1115-3.db");
    EXPECT_EQ(bytesOf(asked), QByteArray(200000, 'x'));  // the earlier copy is kept
    EXPECT_EQ(bytesOf(DataRoot::folder("uio") + "/1_3_2024.1115-2.txt"), "an earlier twin");
    EXPECT_EQ(DatabaseCopy::successMessage(asked, asked), "Arquivo copiado com sucesso.");
    EXPECT_TRUE(DatabaseCopy::successMessage(asked, dest).endsWith("1_3_2024.1115-3.db"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.begin() + progress.indexOf(100) + 1));

    Database copy;
    ASSERT_TRUE(copy.open(dest, "copy_test", Database::Access::ReadOnly));
    EXPECT_EQ(copy.scalar("SELECT comanda FROM passagens").toInt(), 7);
    copy.close();
    EXPECT_EQ(bytesOf(DatabaseCopy::twinPath(dest)), "\r\nlinha 1\r\n");
}

TEST_F(DatabaseCopyTest, MissingDayLogGivesAnEmptyTwinAndAMissingFolderFails) {
    const QString dest = DataRoot::file("a.db");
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
    const qint64 room = QFile(first).size() + 64 * 1024;
    writeBytes(DataRoot::file("logdiario.txt"), QByteArray(room + 1024 * 1024, 'x'));
    const QString dest = DataRoot::file("b.db");
    bool copied = true;
    {
        const FullDisk full{rlim_t(room)};
        copied = DatabaseCopy::copy(dest);
    }
    EXPECT_FALSE(copied);
    EXPECT_FALSE(QFile::exists(dest));
    EXPECT_FALSE(QFile::exists(DatabaseCopy::twinPath(dest)));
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
