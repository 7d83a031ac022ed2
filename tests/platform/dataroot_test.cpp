/*
 * Tests how the data root is chosen from --home, PDV_HOME and XDG_DATA_HOME; which arguments are
 * refused and with what message; how a missing root is created; the owner-only settings file; the
 * lock that lets one program hold a root; the check for a root others can enter; and how the live
 * database files are told by any path. EnvGuard sets or unsets one environment variable for its
 * lifetime and then restores the earlier state, so tests that change PDV_HOME or XDG_DATA_HOME
 * leave the process as they found it.
 */
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "platform/dataroot.h"
#include "platform/inisettings.h"
#include "support/temp_root.h"

namespace {
struct EnvGuard {
    QByteArray name, old;
    bool had;
    EnvGuard(const char *n, const QByteArray &v)
        : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {
        // A null QByteArray means "unset", as PDV_HOME is below. An empty but non-null one would
        // set the variable to an empty value.
        if (v.isNull())
            qunsetenv(n);
        else
            qputenv(n, v);
    }
    ~EnvGuard() {
        // had tells apart a variable that was unset from one that was set to empty, so each is
        // restored as it was.
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }
};
}  // namespace

TEST(DataRoot, ResolvesOptionThenHomeEnvThenXdg) {
    EnvGuard xdg("XDG_DATA_HOME", "/x/share");
    {
        EnvGuard home("PDV_HOME", "/from/env");
        // --home, in either spelling, wins over PDV_HOME.
        EXPECT_EQ(DataRoot::resolve({"pdv", "--home", "/from/arg"}), "/from/arg");
        EXPECT_EQ(DataRoot::resolve({"pdv", "--home=/from/arg"}), "/from/arg");
        EXPECT_EQ(DataRoot::resolve({"pdv"}), "/from/env");
        EXPECT_TRUE(DataRoot::usage().contains("vale antes de PDV_HOME"));
    }
    EnvGuard home("PDV_HOME", QByteArray());
    EXPECT_EQ(DataRoot::resolve({"pdv", "--home", "/from/arg"}), "/from/arg");
    // With PDV_HOME unset, the root is "zod 2.0" under XDG_DATA_HOME.
    EXPECT_EQ(DataRoot::resolve({"pdv"}), "/x/share/zod 2.0");
}

// A mistyped option is refused rather than leaving the program on the default root; Qt's own options
// pass, with their values.
TEST(DataRoot, RefusesArgumentsItDoesNotTake) {
    const struct {
        QStringList arguments;
        QString error;  // empty: accepted
    } cases[] = {
        {{"pdv"}, ""},
        {{"pdv", "--home", "/d"}, ""},
        {{"pdv", "--home=/d", "-h"}, ""},
        {{"pdv", "--help"}, ""},
        {{"pdv", "-platform", "offscreen", "--style=fusion", "-reverse", "-qwindowtitle", "x y"}, ""},
        {{"pdv", "--hom", "/d"}, "pdv: opção desconhecida: --hom\n"},
        {{"pdv", "-home", "/d"}, "pdv: opção desconhecida: -home\n"},
        {{"pdv", "/d"}, "pdv: argumento inesperado: /d\n"},
        {{"pdv", "--home"}, "pdv: falta a pasta depois de --home\n"},
        {{"pdv", "--home="}, "pdv: falta a pasta depois de --home\n"},
        {{"pdv", "--home", "/a", "--home", "/b"}, "pdv: opção repetida: --home\n"},
        {{"pdv", "--home=/a", "--home", "/b"}, "pdv: opção repetida: --home\n"},
        {{"pdv", "--home", "/a", "--home=/a"}, "pdv: opção repetida: --home\n"},
    };
    for (const auto &c : cases) {
        const QString error = DataRoot::argumentError(c.arguments);
        // An accepted line gives an empty error. A refused one gives its own message followed by
        // the same help hint line.
        if (c.error.isEmpty())
            EXPECT_EQ(error, "") << qPrintable(c.arguments.join(' '));
        else
            EXPECT_EQ(error, c.error + "Use \"pdv --help\" para ver as opções.\n");
    }
    EXPECT_TRUE(DataRoot::usage().endsWith("\n"));
}

// The root lies two missing levels deep and has a space in its name.
TEST(DataRoot, CreatesMissingRoot) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/a/zod 2.0";
    ASSERT_TRUE(DataRoot::use(dir));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    // file() joins a name onto the root that use() set.
    EXPECT_EQ(DataRoot::file("logdiario.txt"), dir + "/logdiario.txt");
}

class IniSettingsTest : public TempRootTest {};

TEST_F(IniSettingsTest, WritesOwnerOnlyFile) {
    // The default comes back while the key is unset.
    EXPECT_EQ(IniSettings::value("tcp/port1", 100).toInt(), 100);
    IniSettings::setValue("tcp/port1", 1100);
    EXPECT_EQ(IniSettings::value("tcp/port1", 100).toInt(), 1100);
    // Neither group nor others may read the file.
    EXPECT_EQ(
        QFileInfo(IniSettings::filePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions());
}

using DataRootClaim = TempRootTest;

TEST_F(DataRootClaim, OneProgramPerDataRoot) {
    std::unique_ptr<QLockFile> first = DataRoot::claim();
    ASSERT_NE(first, nullptr);
    // The second claim fails while the first lock is held.
    EXPECT_EQ(DataRoot::claim(), nullptr);  // a second start on the same root
    // Releasing the lock frees the root for the next claim.
    first.reset();
    EXPECT_NE(DataRoot::claim(), nullptr);  // free again once the first has ended

    QString why;
    first = DataRoot::claim(&why);
    EXPECT_EQ(DataRoot::claim(&why), nullptr);
    // why stays empty when the root is merely held by another claim, which tells that case apart
    // from a root that cannot be written.
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();  // held, not unwritable
}

TEST_F(DataRootClaim, ARootThatCannotBeWrittenSaysSo) {
    // /proc takes no file, whoever runs the test.
    const QString own = DataRoot::path();
    ASSERT_TRUE(DataRoot::use("/proc"));
    QString why;
    // The claim fails and why is filled, because no lock file can be made in /proc.
    EXPECT_EQ(DataRoot::claim(&why), nullptr);
    DataRoot::use(own);
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(DataRootClaim, ARootOpenToOthersIsNoticed) {
    // A fresh temporary root is open to no one else, so the answer is an empty string.
    EXPECT_EQ(DataRoot::openToOthers(), "");
    ASSERT_TRUE(QFile::setPermissions(DataRoot::path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                            QFileDevice::ExeOther));
    // Group and others can enter the root, and the mode comes back as its octal text.
    EXPECT_EQ(DataRoot::openToOthers(), "0755");
}

// The live database's files are told by whatever path reaches them, without being opened; a picture
// beside them, or a file of the same name elsewhere, is not one of them.
TEST(DataRoot, TellsTheDatabaseFilesByAnyPathThatReachesThem) {
    QTemporaryDir tmp;
    const QString real = tmp.path() + "/real", alias = tmp.path() + "/alias";
    ASSERT_TRUE(QDir().mkpath(real + "/backup"));
    // alias is a symbolic link to real, so each case below is also reached through a second path.
    ASSERT_TRUE(QFile::link(real, alias));
    const auto touch = [](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    for (const char *name : {"pdv.db", "pdv.db-wal", "pdv.db-shm", "pdv.lock", "backup/pdv.db", "pdv.db.png"})
        touch(real + "/" + name);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(real + "/foto.png"));
    ASSERT_TRUE(QFile::link(real + "/pdv.db-wal", tmp.path() + "/log.png"));
    // Qt has no call for hard links, so the POSIX link() makes copia.jpg a second name for pdv.db.
    ASSERT_EQ(::link(QFile::encodeName(real + "/pdv.db").constData(),
                     QFile::encodeName(tmp.path() + "/copia.jpg").constData()),
              0);

    // The same cases are run with the root set once by its real path and once by the alias.
    for (const QString &root : {real, alias}) {
        SCOPED_TRACE(root.toStdString());
        ASSERT_TRUE(DataRoot::use(root));
        const struct {
            QString path;
            bool database;
        } cases[] = {
            {real + "/pdv.db", true},
            {alias + "/pdv.db-wal", true},
            {real + "/./pdv.db-shm", true},
            {real + "/backup/../pdv.lock", true},
            {alias + "//pdv.db-journal", true},  // not there now: SQLite makes it when it needs it
            {tmp.path() + "/log.png", true},     // a symbolic link
            {tmp.path() + "/copia.jpg", true},   // a hard link
            {real + "/foto.png", false},
            {real + "/backup/pdv.db", false},
            {real + "/pdv.db.png", false},
            {real + "/pdv.ini", false},
            {QString(), false},
        };
        for (const auto &c : cases)
            EXPECT_EQ(DataRoot::isDatabaseFile(c.path), c.database) << c.path.toStdString();
        // The picture still loads, so telling it apart from the database files left it intact.
        EXPECT_FALSE(QImage(real + "/foto.png").isNull());
    }
}
