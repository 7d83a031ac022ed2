// The program itself started on a data root whose pdv.ini cannot be read: before anything reads or
// writes a setting it keeps the file aside, says so in pdv.log and in a box, and waits there for the
// operator before it opens the database.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "support/wait.h"

namespace {
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(UnreadableSettingsProgram, TheFileIsKeptAsideAndTheStartSaysSo) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QByteArray damaged("[security]\nmaster1=pbkdf2\0\0\0\x01", 29);  // cut by a crash
    {
        QFile ini(root.filePath("pdv.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ASSERT_EQ(ini.write(damaged), damaged.size());
    }
    QProcess pdv;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    pdv.setProcessEnvironment(env);
    pdv.setProcessChannelMode(QProcess::MergedChannels);
    pdv.start(QStringLiteral(PDV_PROGRAM), {"--home", root.path()});
    ASSERT_TRUE(pdv.waitForStarted(60000));

    // The line is written just before the box, whose text it repeats.
    const QString log = root.filePath("pdv.log");
    ASSERT_TRUE(waitUntil([&] { return readAll(log).contains("não pôde ser lido"); }, 60000))
        << pdv.readAll().toStdString();
    const QStringList aside = QDir(root.path()).entryList({"pdv.ini.ilegivel-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readAll(root.filePath(aside.first())), damaged);
    EXPECT_FALSE(QFile::exists(root.filePath("pdv.ini")));
    const QString told = QString::fromUtf8(readAll(log));
    EXPECT_TRUE(told.contains("não pôde ser lido (não é um arquivo de texto)")) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(root.filePath(aside.first())))) << told.toStdString();
    // The box holds the start: nothing has opened the database yet.
    EXPECT_FALSE(QFile::exists(root.filePath("pdv.db")));

    // A logout while the box waits ends the program as a quit.
    if (const pid_t pid = pid_t(pdv.processId()); pid > 0) ::kill(pid, SIGTERM);
    ASSERT_TRUE(pdv.waitForFinished(60000));
    EXPECT_EQ(pdv.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pdv.exitCode(), 0) << pdv.readAll().toStdString();
}
