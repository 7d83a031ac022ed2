#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <algorithm>

#include "data/pdvdb.h"
#include "platform/clock.h"
#include "platform/textfile.h"
#include "platform/ui/forms.h"
#include "settings/ui/backup.h"
#include "support/held_database.h"
#include "support/scripted_dialogs.h"
#include "support/temp_root.h"
#include "support/ui/windows.h"
#include "support/wait.h"

namespace {
class BackupWindowTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ASSERT_TRUE(PdvDb::openLive().ok());
        ASSERT_TRUE(TextFile::appendLine(DataRoot::file("logdiario.txt"), "08:00 Inicio"));
        consoleWindow.show();
    }
    void TearDown() override {
        forms().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PdvDb::closeLive();
    }
    QWidget consoleWindow;
};
}  // namespace

namespace {
// Answers the copy's message and notes whether the console was still disabled at that moment.
class ConsoleAtMessage : public ScriptedDialogs {
  public:
    explicit ConsoleAtMessage(QWidget *console) : console_(console) {}
    MsgResult msgBox(const MsgBoxRequest &r) override {
        consoleEnabled = console_->isEnabled();
        return ScriptedDialogs::msgBox(r);
    }
    bool consoleEnabled = true;

  private:
    QWidget *console_;
};
}  // namespace

TEST_F(BackupWindowTest, OkCopiesIntoTheChosenFolderBesideAnOlderCopyOfTheSameName) {
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 15)));
    // A folder with a blank: the copy still goes there.
    const QString folder = root() + "/minhas copias";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + "/pdv1012202614515.db";
    {  // an earlier copy of the same name
        QFile stale(copy);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(4 << 20, 'x'));
    }

    backup &w = forms().form<backup>();
    showFromMenu(&consoleWindow, &w);
    w.setDirPath(folder);
    ASSERT_EQ(w.dirPath(), folder);
    ConsoleAtMessage dialogs(&consoleWindow);
    dialogs.expectContaining("Arquivo copiado com sucesso.", MsgResult::OK);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    dialogs.verifyDone();
    EXPECT_TRUE(dialogs.messages().value(0).text.endsWith("pdv1012202614515-2.db"));
    EXPECT_FALSE(dialogs.consoleEnabled);  // until the copy has ended

    EXPECT_FALSE(forms().isLoaded<backup>());
    EXPECT_TRUE(consoleWindow.isEnabled());
    EXPECT_EQ(QFileInfo(copy).size(), 4 << 20);  // the earlier copy is kept
    Database copied;
    ASSERT_TRUE(copied.open(folder + "/pdv1012202614515-2.db", "backup_copy", Database::Access::ReadOnly));
    EXPECT_EQ(copied.scalar("SELECT count(*) FROM barco").toInt(), 13);
    copied.close();
    EXPECT_EQ(TextFile::readLines(folder + "/pdv1012202614515-2.txt").last(), "08:00 Inicio");
}

// As the operator opens it, the folder list stands on the data root and shows it, opened down to it,
// once every folder on its way has been read (each adds rows above it) and sorted.
TEST_F(BackupWindowTest, OpensShowingTheDataRootAsItsCurrentFolder) {
    backup &w = forms().form<backup>();
    QSignalSpy loaded(w.Dir1->folders(), &QFileSystemModel::directoryLoaded);
    showFromMenu(&consoleWindow, &w);
    QStringList onTheWay;
    for (QDir d(DataRoot::path()); d.cdUp();) onTheWay.append(d.absolutePath());
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(onTheWay.begin(), onTheWay.end(),
                           [&](const QString &f) { return folderRead(loaded, f); });
    }));
    processPendingEvents();

    const QModelIndex current = w.Dir1->currentIndex();
    EXPECT_EQ(QDir(w.Dir1->folders()->filePath(current)), QDir(DataRoot::path()));
    EXPECT_TRUE(w.Dir1->visualRect(current).intersects(w.Dir1->viewport()->rect()));
}

// It reads the data root, and none of its files: the program keeps its hold on the live database, so
// an outside reader cannot remove its log.
TEST_F(BackupWindowTest, TheFolderListStartsInTheDataRootAndLeavesTheLiveDatabaseHeld) {
    ASSERT_TRUE(QFileInfo::exists(PdvDb::livePath() + "-wal"));
    backup &w = forms().form<backup>();
    QSignalSpy loaded(w.Dir1->model(), SIGNAL(directoryLoaded(QString)));
    EXPECT_EQ(w.dirPath(), DataRoot::path());
    showFromMenu(&consoleWindow, &w);
    w.Dir1->expand(w.Dir1->currentIndex());  // the operator opens it
    ASSERT_TRUE(waitUntil([&] { return folderRead(loaded, DataRoot::path()); }));
    processPendingEvents();
    EXPECT_TRUE(stillHeldAfterAnOutsideRead(PdvDb::livePath()));
}

TEST_F(BackupWindowTest, SairWritesNothing) {
    backup &w = forms().form<backup>();
    showFromMenu(&consoleWindow, &w);
    w.setDirPath(root());
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_TRUE(consoleWindow.isEnabled());
    EXPECT_EQ(QDir(root()).entryList({"pdv*.db"}), QStringList{"pdv.db"});
}
