#include <gtest/gtest.h>
#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <memory>

#include "platform/database.h"
#include "platform/ui/foldertree.h"
#include "support/held_database.h"
#include "support/ui/windows.h"
#include "support/wait.h"

// A folder tree that reaches the folder of an open database reads no file of it: the database keeps
// its locks, and an outside reader's close leaves its log alone, as it must while the program runs.
TEST(FolderTree, ReachingAnOpenDatabaseLeavesItsLocksAndLogAlone) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString path = root.filePath(QStringLiteral("pdv.db"));
    Database db;
    ASSERT_TRUE(db.open(path, QStringLiteral("foldertree_test")));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (a INTEGER)")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    ASSERT_TRUE(QFileInfo::exists(path + "-wal"));
    ASSERT_TRUE(holdsLockOn(path + "-shm") && holdsLockOn(path));

    std::unique_ptr<QFileSystemModel> folders(folderTreeModel(nullptr));
    QTreeView tree;
    tree.setModel(folders.get());
    QSignalSpy loaded(folders.get(), &QFileSystemModel::directoryLoaded);
    const QModelIndex folder = folders->index(root.path());
    tree.setCurrentIndex(folder);
    tree.expand(folder);
    tree.show();
    ASSERT_TRUE(waitUntil([&] { return folderRead(loaded, root.path()); }));
    processPendingEvents();
    // What a view asks of each file, asked outright: its icon and its type.
    for (const QString &file : {path, path + "-wal", path + "-shm"}) {
        folders->iconProvider()->icon(QFileInfo(file));
        EXPECT_FALSE(folders->iconProvider()->type(QFileInfo(file)).isEmpty());
    }

    EXPECT_TRUE(stillHeldAfterAnOutsideRead(path));
    EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES (2)")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
}
