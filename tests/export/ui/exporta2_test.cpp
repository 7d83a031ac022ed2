#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "export/ui/exporta2.h"
#include "platform/dataroot.h"
#include "platform/ui/forms.h"
#include "state/connectionsettings.h"
#include "support/day_fixture.h"
#include "support/remote_db.h"
#include "support/scripted_dialogs.h"
#include "support/ui/windows.h"

namespace {
void touch(const QString &name) {
    QFile f(DataRoot::folder("enviar") + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QStringList items(const QListWidget *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
    return texts;
}

class Exporta2Test : public LiveDbTest {
  protected:
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        LiveDbTest::TearDown();
    }
};

class Exporta2UploadTest : public RemoteDbTest {
  protected:
    void TearDown() override {
        forms().unloadAll();
        flushDeletes();
        RemoteDbTest::TearDown();
    }
};
}  // namespace

TEST_F(Exporta2Test, OpensOnTheSendFolderWithTheSettingsWindowsValues) {
    for (const char *n : {"02012025080000.db", "copia.db", "01022025080000.db"}) touch(n);
    connectionSettings().ip = "10.0.0.5";
    connectionSettings().us = "rudo";
    connectionSettings().pw = "segredo";
    connectionSettings().db = "kelda";
    exporta2 &w = forms().exporta2();
    auto *folders = qobject_cast<QFileSystemModel *>(w.Dir1->model());
    ASSERT_TRUE(folders);
    QSignalSpy loaded(folders, &QFileSystemModel::directoryLoaded);
    ASSERT_TRUE(activate(&w));
    processPendingEvents();
    EXPECT_EQ(items(w.File1), (QStringList{"02012025080000.db", "01022025080000.db", "copia.db"}));
    EXPECT_EQ(w.Label9->text(), "3");
    EXPECT_EQ(QDir(w.folder()), QDir(DataRoot::file("enviar")));
    // The folder list stands on the send folder, and still shows it once every folder on its way has
    // been read (each adds rows above it).
    EXPECT_EQ(QDir(folders->filePath(w.Dir1->currentIndex())), QDir(DataRoot::file("enviar")));
    QStringList onTheWay;
    for (QDir d(DataRoot::path()); onTheWay.append(d.absolutePath()), !d.isRoot();) d.cdUp();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QStringList read;
        for (const QList<QVariant> &signal : loaded) read.append(signal.at(0).toString());
        for (const QString &folder : onTheWay)
            if (!read.contains(folder)) return false;
        return true;
    }));
    processPendingEvents();
    EXPECT_TRUE(w.Dir1->viewport()->rect().contains(w.Dir1->visualRect(w.Dir1->currentIndex())));
    EXPECT_EQ(w.ip->text(), "10.0.0.5");
    EXPECT_EQ(w.user->text(), "rudo");
    EXPECT_EQ(w.banco->text(), "kelda");
    EXPECT_EQ(w.senha->text(), "segredo");
    EXPECT_EQ(w.senha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.Label7->text(), "10.0.0.5");
    EXPECT_EQ(w.Label10->text(), "kelda");
    EXPECT_EQ(w.windowTitle(), "Check2");
    for (QCheckBox *box : w.checks) EXPECT_TRUE(box->isChecked());
}

TEST_F(Exporta2Test, OrdenaPorDataListsTheDatesFromTheSelectedFileInDateOrder) {
    for (const char *n : {"09032024143015.db", "02012025080000.db", "01022025080000.db", "05022025080000.db",
                          "06022025080000.db"})
        touch(n);
    exporta2 &w = forms().exporta2();
    w.File1->setCurrentRow(2);
    w.Command11->click();
    EXPECT_EQ(items(w.List3), (QStringList{"01/02/2025", "05/02/2025", "06/02/2025"}));
    EXPECT_EQ(w.File1->currentRow(), 4);
    w.Command11->click();
    EXPECT_EQ(w.List3->count(), 4);

    w.setDirPath(DataRoot::folder("vazia"));
    EXPECT_EQ(w.Label9->text(), "0");
    ScriptedDialogs dialogs;
    dialogs.expect("Nenhum arquivo selecionado", MsgResult::OK);
    w.Command11->click();
}

namespace {
// Answers the closing message and notes what the window allowed while it was up.
class AtClosingMessage : public ScriptedDialogs {
  public:
    explicit AtClosingMessage(exporta2 &w) : w_(w) {}
    MsgResult msgBox(const MsgBoxRequest &r) override {
        buttonsEnabled = w_.Command4->isEnabled() || w_.Command2->isEnabled();
        return ScriptedDialogs::msgBox(r);
    }
    bool buttonsEnabled = true;

  private:
    exporta2 &w_;
};
}  // namespace

TEST_F(Exporta2UploadTest, TodosSendsTheListedFilesAndShowsTheRun) {
    DayFixture::fill(db(), QDate(2024, 3, 9));
    const QString path = DayFixture::copyToSend(db(), "09032024200000.db");
    exporta2 &w = forms().exporta2();
    ASSERT_TRUE(activate(&w));
    processPendingEvents();
    EXPECT_EQ(w.Label9->text(), "1");
    w.checks.value("Check_saida")->setChecked(false);
    {
        AtClosingMessage dialogs(w);
        dialogs.expectContaining("  > >>  IMPORTAÇÃO OK  << <  1 IMPORTADOS .", MsgResult::OK);
        w.Command4->click();
        EXPECT_FALSE(dialogs.buttonsEnabled);
    }
    EXPECT_EQ(w.List2->item(0)->text(), " >>   " + path);
    EXPECT_FALSE(items(w.List2).contains(QString(33, '-')));  // saida was not ticked
    EXPECT_EQ(items(w.List1), QStringList{"09032024200000.db"});
    EXPECT_EQ(w.Label4->text(), "09/03/2024");
    EXPECT_EQ(w.Label2->text(), path);
    EXPECT_FALSE(w.Label17->text().isEmpty());
    EXPECT_FALSE(w.Label19->text().isEmpty());
    EXPECT_EQ(w.Label9->text(), "0");  // sent files left the send folder
    EXPECT_TRUE(w.Command4->isEnabled());
    EXPECT_EQ(remoteCount("caixa"), 2);
    EXPECT_EQ(remoteCount("saida"), 0);

    w.Command2->click();
    processPendingEvents();
    EXPECT_FALSE(forms().isLoaded<exporta2>());
}
