#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "data/pdvdb.h"
#include "platform/clock.h"
#include "platform/textfile.h"
#include "platform/ui/forms.h"
#include "settings/ui/backup.h"
#include "support/scripted_dialogs.h"
#include "support/temp_root.h"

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

TEST_F(BackupWindowTest, OkCopiesIntoTheChosenFolderAndReplacesAnOlderFile) {
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 15)));
    // A folder with a blank: the copy still goes there.
    const QString folder = root() + "/minhas copias";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + "/pdv1012202614515.db";
    {  // a stale file of the same name, longer than the database
        QFile stale(copy);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(4 << 20, 'x'));
    }

    backup &w = forms().backup();
    showFromMenu(&consoleWindow, &w);
    w.setDirPath(folder);
    ASSERT_EQ(w.dirPath(), folder);
    ScriptedDialogs dialogs;
    dialogs.expect("Arquivo copiado com sucesso.", MsgResult::OK);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    dialogs.verifyDone();

    EXPECT_FALSE(forms().isLoaded<backup>());
    EXPECT_TRUE(consoleWindow.isEnabled());
    Database copied;
    ASSERT_TRUE(copied.open(copy, "backup_copy", Database::Access::ReadOnly));
    EXPECT_EQ(copied.scalar("SELECT count(*) FROM barco").toInt(), 13);
    copied.close();
    EXPECT_EQ(TextFile::readLines(folder + "/pdv1012202614515.txt").last(), "08:00 Inicio");
}

TEST_F(BackupWindowTest, SairWritesNothing) {
    backup &w = forms().backup();
    showFromMenu(&consoleWindow, &w);
    w.setDirPath(root());
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_TRUE(consoleWindow.isEnabled());
    EXPECT_EQ(QDir(root()).entryList({"pdv*.db"}), QStringList{"pdv.db"});
}
