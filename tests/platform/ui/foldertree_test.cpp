#include <gtest/gtest.h>
#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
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

// The list follows its current folder while the folders are read, until the operator clicks in it:
// a folder he opens by its arrow then fills in under his pointer, and the list stays where it was.
TEST(FolderTree, OnceTheOperatorClicksInItTheListStaysWhereHeLeftIt) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // "a" just above the current folder "m", with many below it so the list can always be scrolled.
    QStringList folders{"a/sub", "m"};
    for (int i = 0; i < 30; ++i) folders.append(QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')));
    for (const QString &f : folders) ASSERT_TRUE(QDir(root.path()).mkpath(f));
    FolderTree tree;
    tree.resize(300, 300);
    QSignalSpy loaded(tree.folders(), &QFileSystemModel::directoryLoaded);
    tree.setCurrentFolder(root.filePath("m"));
    tree.show();
    QStringList onTheWay;
    for (QDir d(root.filePath("m")); d.cdUp();) onTheWay.append(d.absolutePath());
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(onTheWay.begin(), onTheWay.end(),
                           [&](const QString &f) { return folderRead(loaded, f); });
    }));
    processPendingEvents();
    const QModelIndex a = tree.folders()->index(root.filePath("a"));
    const QRect row = tree.visualRect(a);
    ASSERT_TRUE(tree.viewport()->rect().contains(row));
    const int scrolled = tree.verticalScrollBar()->value();

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree.indentation() / 2, row.center().y()));
    ASSERT_TRUE(tree.isExpanded(a));
    ASSERT_TRUE(waitUntil([&] { return folderRead(loaded, root.filePath("a")); }));
    processPendingEvents();
    EXPECT_EQ(tree.verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(tree.currentFolder(), root.filePath("m"));
}
