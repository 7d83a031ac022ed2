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
#include <QSqlDatabase>
#include <QTcpSocket>
#include <QTest>
#include <QTreeView>

#include "data/pdvdb.h"
#include "export/ui/exporta2.h"
#include "platform/dataroot.h"
#include "platform/inisettings.h"
#include "platform/ui/forms.h"
#include "server/terminalserver.h"
#include "state/connectionsettings.h"
#include "state/serverstate.h"
#include "support/day_fixture.h"
#include "support/held_database.h"
#include "support/remote_db.h"
#include "support/scripted_dialogs.h"
#include "support/silent_proxy.h"
#include "support/ui/windows.h"
#include "support/wait.h"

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
    connectionSettings().server = "10.0.0.5";
    connectionSettings().user = "rudo";
    connectionSettings().password = "segredo";
    connectionSettings().databaseName = "kelda";
    exporta2 &w = forms().form<exporta2>();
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
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QStringList read;
            for (const QList<QVariant> &signal : loaded) read.append(signal.at(0).toString());
            for (const QString &folder : onTheWay)
                if (!read.contains(folder)) return false;
            return true;
        },
        kMustHappenMs));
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

// The folder tree reads the data root on its way to the send folder, and reads none of its files: the
// program keeps its hold on the live database, so an outside reader cannot remove its log.
TEST_F(Exporta2Test, ItsFolderTreeLeavesTheLiveDatabaseHeld) {
    ASSERT_TRUE(QFileInfo::exists(PdvDb::livePath() + "-wal"));
    exporta2 &w = forms().form<exporta2>();
    auto *folders = qobject_cast<QFileSystemModel *>(w.Dir1->model());
    ASSERT_TRUE(folders);
    QSignalSpy loaded(folders, &QFileSystemModel::directoryLoaded);
    ASSERT_TRUE(activate(&w));
    ASSERT_TRUE(waitUntil([&] { return folderRead(loaded, DataRoot::path()); }));
    processPendingEvents();
    EXPECT_TRUE(stillHeldAfterAnOutsideRead(PdvDb::livePath()));
}

TEST_F(Exporta2Test, OrdenaPorDataListsTheDatesFromTheSelectedFileInDateOrder) {
    for (const char *n : {"09032024143015.db", "02012025080000.db", "01022025080000.db", "05022025080000.db",
                          "06022025080000.db"})
        touch(n);
    exporta2 &w = forms().form<exporta2>();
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
    exporta2 &w = forms().form<exporta2>();
    ASSERT_TRUE(activate(&w));
    processPendingEvents();
    EXPECT_EQ(w.Label9->text(), "1");
    w.checks.value("Check_saida")->setChecked(false);
    // The run reads the live database on connections of its own and writes nothing there.
    const QStringList connections = QSqlDatabase::connectionNames();
    const QVariant liveVersion = db().scalar("PRAGMA data_version");
    {
        AtClosingMessage dialogs(w);
        dialogs.expectContaining("  > >>  IMPORTAÇÃO OK  << <  1 IMPORTADOS .", MsgResult::OK);
        w.Command4->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.running(); }, 20000));
        EXPECT_FALSE(dialogs.buttonsEnabled);
    }
    EXPECT_EQ(db().scalar("PRAGMA data_version"), liveVersion);
    EXPECT_EQ(QSqlDatabase::connectionNames(), connections);
    EXPECT_EQ(remoteCount("produtos"), count("produtos"));  // the masters, read from the live file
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

TEST_F(Exporta2UploadTest, TodosStartsAtTheSelectedFile) {
    for (int day : {8, 9, 10}) {
        DayFixture::fill(db(), QDate(2024, 3, day));
        DayFixture::copyToSend(db(), QString::number(day).rightJustified(2, '0') + "032024200000.db");
    }
    exporta2 &w = forms().form<exporta2>();
    ASSERT_TRUE(activate(&w));
    processPendingEvents();
    ASSERT_EQ(w.Label9->text(), "3");
    w.File1->setCurrentRow(1);  // the operator's way past a file that is refused
    {
        ScriptedDialogs dialogs;
        dialogs.expectContaining("IMPORTAÇÃO OK", MsgResult::OK);
        w.Command4->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.running(); }, 20000));
    }
    EXPECT_EQ(items(w.List1), (QStringList{"09032024200000.db", "10032024200000.db"}));
    EXPECT_EQ(remoteRows("SELECT DISTINCT dia FROM caixa ORDER BY dia"),
              (QStringList{"09/03/2024", "10/03/2024"}));
    EXPECT_EQ(w.Label9->text(), "1");  // the first is still waiting
}

namespace {
// The threads of this process named as the upload names its own.
int uploadThreads() {
    int n = 0;
    for (const QString &task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm("/proc/self/task/" + task + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "upload") ++n;
    }
    return n;
}

// Terminal 1 of a terminal server on any free port, with one open ticket.
struct Terminal {
    TerminalServer server;
    QTcpSocket socket;
    QByteArray received;
    Terminal() {
        anyFreeTcpPorts();
        EXPECT_TRUE(PdvDb::live().exec(
            "INSERT INTO passagens (numerodoticket, nome, comanda, passageiros) VALUES (500, 'ANA', 12, 2)"));
        ServerState::rebuild(PdvDb::live());
        server.start();
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, quint16(server.socket(1).localPort()));
    }
    // "comandas" answered: the open tickets' list, ended by ")".
    bool answered() {
        received.clear();
        socket.write("comandas");
        return QTest::qWaitFor([this] { return received.endsWith(")"); }, kMustHappenMs);
    }
};
}  // namespace

TEST_F(Exporta2UploadTest, ASilentServerEndsTheRunWithItsMessageWhileTheTerminalsAreAnswered) {
    DayFixture::fill(db(), QDate(2024, 3, 9));
    DayFixture::copyToSend(db(), "09032024200000.db");
    SilentProxy link(server.host, server.port, "INSERT INTO `consumo`");
    ASSERT_NE(link.port(), 0);
    IniSettings::setValue("remote/port", link.port());
    // Silent for as long as the test looks at the run; then the link drops and the run ends with
    // its message. (The timeout itself is the upload's own test.)
    IniSettings::setValue("remote/timeout", 600);
    Terminal terminal;
    ASSERT_TRUE(terminal.answered());
    exporta2 &w = forms().form<exporta2>();
    ASSERT_TRUE(activate(&w));
    processPendingEvents();
    {
        AtClosingMessage dialogs(w);
        dialogs.expect("  > >>  IMPORTAÇÃO INCOMPLETA  << <  0 IMPORTADOS, 1 NÃO ENVIADOS .", MsgResult::OK);
        w.Command4->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return link.silent(); }, kMustHappenMs));
        EXPECT_EQ(uploadThreads(), 1);
        EXPECT_TRUE(terminal.answered());
        EXPECT_FALSE(w.Command4->isEnabled() || w.Command2->isEnabled() || w.Command11->isEnabled());
        EXPECT_FALSE(w.close());  // the close box waits for the run
        EXPECT_TRUE(w.isVisible());
        link.hangUp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.running(); }, kMustHappenMs));
        EXPECT_FALSE(dialogs.buttonsEnabled);
    }
    EXPECT_TRUE(items(w.List2).last().startsWith("Arquivo 09032024200000.db não enviado: "))
        << items(w.List2).last().toStdString();
    EXPECT_EQ(w.Label9->text(), "1");  // still waiting
    EXPECT_EQ(remoteCount("caixa"), 0);
    EXPECT_TRUE(w.Command2->isEnabled());
    w.Command2->click();
    processPendingEvents();
    EXPECT_FALSE(forms().isLoaded<exporta2>());
    EXPECT_EQ(uploadThreads(), 0);
}

TEST_F(Exporta2UploadTest, AWindowUnloadedDuringARunEndsTheRunFirst) {
    DayFixture::fill(db(), QDate(2024, 3, 9));
    DayFixture::copyToSend(db(), "09032024200000.db");
    SilentProxy link(server.host, server.port, "INSERT INTO `consumo`");
    IniSettings::setValue("remote/port", link.port());
    IniSettings::setValue("remote/timeout", 600);  // the run cannot end by itself while the test looks
    exporta2 &w = forms().form<exporta2>();
    ASSERT_TRUE(activate(&w));
    w.Command4->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.silent(); }, kMustHappenMs));
    ASSERT_TRUE(w.running());
    // The link drops while nothing runs the event loop: the run's end, queued for the window, is
    // still waiting when the program's end unloads it.
    link.hangUp();
    forms().unloadAll();  // the program's end
    flushDeletes();
    EXPECT_EQ(uploadThreads(), 0);
    processPendingEvents();  // its closing message is not shown: nobody scripted one
}
