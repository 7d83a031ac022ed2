/*
 * Tests the start-up checks: the sales key, leftovers of interrupted copies, an unreadable
 * pdv.ini, papers not printed at the last exit, and a day closed without its copies. The fixture
 * sends program messages to pdv.log in the data root, and the tests check both the operator
 * dialogs, scripted through ScriptedDialogs, and the lines written there. Most checks are called
 * twice to show that a message is given only once, or that a state left usable stays as it is.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "app/startupchecks.h"
#include "app/usermaintenance.h"
#include "data/businessday.h"
#include "platform/clock.h"
#include "platform/inisettings.h"
#include "platform/passwords.h"
#include "platform/printing/unprintedlist.h"
#include "platform/programlog.h"
#include "platform/textfile.h"
#include "support/full_disk.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"

namespace {
// IniSettings key that holds the sales key.
const QString kKey = QStringLiteral("security/sales_key");

class StartupChecksTest : public LiveDbTest {
  protected:
    // Installing nullptr returns the current Qt message handler, which is put straight back. It is
    // kept so TearDown can restore it after ProgramLog::install has redirected messages to
    // pdv.log.
    void SetUp() override {
        LiveDbTest::SetUp();
        before = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(before);
        ProgramLog::install(DataRoot::file("pdv.log"));
    }
    void TearDown() override {
        qInstallMessageHandler(before);
        LiveDbTest::TearDown();
    }
    static QStringList logLines() { return TextFile::readLines(DataRoot::file("pdv.log")); }
    QtMessageHandler before = nullptr;
};

// None means ANA has no row. Keyed gives ANA a code made with passwords::salesCode under the
// current key. SaltedOnly gives a passwords::hash value, which still matches after a new key is
// made.
enum class Users { None, Keyed, SaltedOnly };

// True only when every byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
// Gives a marker instead of an empty array on failure, so a missing file never passes for an empty
// one, as in the case with no bytes below.
QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}
}  // namespace

TEST_F(StartupChecksTest, AMissingOrDamagedSalesKeyIsMadeOnlyWhenNoStoredCodeNeedsIt) {
    using O = StartupChecks::SalesKeyOutcome;
    // An unusable key with a keyed code present is reported and left alone. When no stored code
    // needs the key (no ANA, or only a salted one), a new key is made. BIA's NULL code is present
    // in every case and never counts.
    const struct {
        QString stored;  // empty: no key at all (pdv.ini lost)
        Users users;
        O outcome;
        const char *told;  // part of the operator's message; null: nothing shown
    } cases[] = {
        {"zz-not-hex", Users::Keyed, O::Unusable, "está danificada"},
        {"", Users::Keyed, O::Unusable, "não foi encontrada"},
        {"zz-not-hex", Users::None, O::Made, nullptr},
        {"", Users::None, O::Made, nullptr},
        {"", Users::SaltedOnly, O::Made, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + " users " + std::to_string(int(c.users)));
        freshRoot();
        ProgramLog::install(DataRoot::file("pdv.log"));
        // A working key is made first so ANA's keyed code is real; the stored value is then
        // replaced by the case's key.
        ASSERT_TRUE(passwords::makeSalesKey());
        QString ana;
        if (c.users == Users::Keyed) ana = passwords::salesCode("a1b");
        if (c.users == Users::SaltedOnly) ana = passwords::hash("a1b");
        if (c.users != Users::None) {
            ASSERT_TRUE(
                db().exec("INSERT INTO usuarios (usuario, senhavenda, nivel) VALUES ('ANA', ?, 2)", {ana}));
        }
        ASSERT_TRUE(db().exec("INSERT INTO usuarios (usuario, senhavenda, nivel) VALUES ('BIA', NULL, 2)"));
        IniSettings::setValue(kKey, c.stored);

        ScriptedDialogs dialogs;
        if (c.told) dialogs.expectContaining(c.told, MsgResult::OK);
        EXPECT_EQ(StartupChecks::salesKey(db()), c.outcome);
        dialogs.verifyDone();
        if (c.outcome == O::Unusable) {
            // An unusable key gets one dialog with the restore advice, one pdv.log line with the
            // same reason, and ANA's code no longer matches.
            EXPECT_EQ(IniSettings::value(kKey).toString(), c.stored);  // untouched
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages().first().text.contains(
                "Os códigos de venda não podem ser conferidos até que a chave seja restaurada"));
            ASSERT_EQ(logLines().size(), 1);
            EXPECT_TRUE(logLines().first().contains(c.told)) << qPrintable(logLines().first());
            EXPECT_FALSE(passwords::matchesSalesCode("a1b", ana));
        } else {
            EXPECT_EQ(passwords::salesKeyState(), passwords::SalesKey::Usable);
            if (c.users == Users::SaltedOnly) {
                EXPECT_TRUE(passwords::matchesSalesCode("a1b", ana));
            }
        }
        if (c.outcome == O::Made) {
            // A usable key is left as it is at the next start.
            const QVariant kept = IniSettings::value(kKey);
            // A second check finds the made key usable and leaves its stored value unchanged.
            EXPECT_EQ(StartupChecks::salesKey(db()), O::Usable);
            EXPECT_EQ(IniSettings::value(kKey), kept);
        }
    }
}

TEST_F(StartupChecksTest, RestoringTheKeyBringsTheCodesBackAndUserMaintenanceSaysWhyItCannotStoreOne) {
    // Keeps the working key so it can be restored at the end.
    const QString stored = IniSettings::value(kKey).toString();
    const QString ana = passwords::salesCode("a1b");
    ASSERT_TRUE(db().exec("INSERT INTO usuarios (usuario, senhavenda, nivel) VALUES ('ANA', ?, 2)", {ana}));
    IniSettings::setValue(kKey, "zz-not-hex");
    {
        ScriptedDialogs dialogs;
        dialogs.expectContaining("está danificada", MsgResult::OK);
        EXPECT_EQ(StartupChecks::salesKey(db()), StartupChecks::SalesKeyOutcome::Unusable);
    }

    UserMaintenance users(db());
    users.activate();
    users.pressUserButton();  // Novo Usuario
    users.c.name = "CAIO";
    users.c.salesPassword = "c3d";
    {
        ScriptedDialogs dialogs;
        dialogs.expect(StartupChecks::salesKeyNeededText(), MsgResult::OK);
        // Saving a new user with a sales password while the key is unusable shows
        // salesKeyNeededText; the form stays in NewUser and usuarios still holds only ANA.
        users.pressUserButton();  // Salva Usuario
    }
    EXPECT_EQ(users.state(), UserMaintenance::State::NewUser);
    EXPECT_EQ(count("usuarios"), 1);

    // Putting the kept value back makes the key usable again, and ANA's old code matches.
    IniSettings::setValue(kKey, stored);
    EXPECT_EQ(StartupChecks::salesKey(db()), StartupChecks::SalesKeyOutcome::Usable);
    EXPECT_TRUE(passwords::matchesSalesCode("a1b", ana));
}

TEST_F(StartupChecksTest, LeftoversOfInterruptedCopiesGoFromTheCopyFoldersAndRealCopiesStay) {
    const auto put = [](const QString &relative) {
        QDir().mkpath(QFileInfo(DataRoot::file(relative)).absolutePath());
        QFile f(DataRoot::file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // Leftovers are dot-prefixed names with a random suffix, a journal companion among them,
    // inside uio, backup, backup/versoes and enviar.
    const QStringList leftovers = {"uio/.13_12_2026.2234.db.DdpKgg", "uio/.13_12_2026.2234.db.DdpKgg-journal",
                                   "backup/.13122026223401.db.xYhFfl",
                                   "backup/versoes/.pdv-versao4-20261213-223401.db.Q1w2E3",
                                   "enviar/.13122026223401.db.LGVIzr"};
    // Real copies stay, and so do dot-prefixed files under enviar/enviados and imagens.
    const QStringList copies = {"backup/13122026223401.db",
                                "backup/13122026223401.txt",
                                "enviar/13122026223401.db",
                                "enviar/enviados/.12122026223401.db.AbCdEf",
                                "uio/13_12_2026.2234.db",
                                "uio/13_12_2026.2234.txt",
                                "backup/versoes/pdv-versao4-20261213-223401.db",
                                "imagens/.logo.png.AbCdEf"};
    for (const QString &f : leftovers + copies) put(f);

    // The returned list equals the leftovers in this order, each one gets its own pdv.log line,
    // and a second call finds nothing left.
    EXPECT_EQ(StartupChecks::removeCopyLeftovers(), leftovers);
    for (const QString &f : leftovers) EXPECT_FALSE(QFileInfo::exists(DataRoot::file(f))) << qPrintable(f);
    for (const QString &f : copies) EXPECT_TRUE(QFileInfo::exists(DataRoot::file(f))) << qPrintable(f);
    ASSERT_EQ(logLines().size(), leftovers.size());
    EXPECT_TRUE(logLines().first().endsWith(
        "Resto de uma cópia interrompida apagado: uio/.13_12_2026.2234.db.DdpKgg"));
    EXPECT_TRUE(StartupChecks::removeCopyLeftovers().isEmpty());
}

// A pdv.ini that cannot be read as settings is kept aside under a name of its own and the operator
// told; the program goes on with the default settings and writes a new file beside it. A file that
// only lacks keys, or was edited in another encoding, is read as it is.
TEST_F(StartupChecksTest, AnUnreadableSettingsFileIsKeptAsideAndTold) {
    // Text cut off by NUL and control bytes; subtracting one from sizeof drops only the array's
    // terminating NUL.
    static const char kDamaged[] = "[security]\nmaster1=pbkdf2\0\0\0\x01";  // cut by a crash
    QByteArray noise;
    // Generates 512 bytes, which must be rejected as not text.
    for (int i = 0; i < 512; ++i) noise.append(char((i * 37 + 11) % 256));
    const struct {
        QByteArray bytes;
        const char *reason;  // nullptr: read as it is
    } cases[] = {
        {noise, "não é um arquivo de texto"},
        {QByteArray(kDamaged, sizeof kDamaged - 1), "não é um arquivo de texto"},
        {"[tcp\nterminal1=7100\n", "formato inválido"},  // text that QSettings refuses
        {"[tcp]\nterminal1=7100\n", nullptr},
        {"", nullptr},
        {"; configura\xe7\xe3o\n[programs]\ncalculator=/opt/calculadora\xe7\n", nullptr},
    };
    // The clock gives the kept-aside name its "-20240309-140507" suffix.
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    const QString ini = IniSettings::filePath();
    const QString aside = ini + ".ilegivel-20240309-140507";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.left(20).toHex().toStdString());
        // Both files are removed before each case, so the existence checks reflect that case
        // alone.
        QFile::remove(ini);
        QFile::remove(aside);
        ASSERT_TRUE(writeBytes(ini, c.bytes));
        ScriptedDialogs dialogs;
        // The dialog must name the kept-aside path in native separators; readable cases get no
        // dialog, and the file is left byte for byte.
        if (c.reason) dialogs.expectContaining(QDir::toNativeSeparators(aside), MsgResult::OK);
        EXPECT_TRUE(StartupChecks::unreadableSettings());
        dialogs.verifyDone();
        EXPECT_EQ(QFile::exists(aside), c.reason != nullptr);
        if (!c.reason) {
            EXPECT_EQ(readBytes(ini), c.bytes);
            continue;
        }
        EXPECT_TRUE(
            dialogs.messages().first().text.contains(QString("não pôde ser lido (%1)").arg(c.reason)));
        // After an unreadable file, pdv.ini is gone, so reads fall back to their defaults (100
        // here). A write creates a new file, the kept-aside bytes are unchanged and the log names
        // the kept-aside path.
        EXPECT_FALSE(QFile::exists(ini));
        EXPECT_EQ(IniSettings::value("tcp/terminal1", 100).toInt(), 100);
        IniSettings::setValue("tcp/terminal1", 7100);  // a new file; the one kept aside stays
        EXPECT_EQ(IniSettings::value("tcp/terminal1").toInt(), 7100);
        EXPECT_EQ(readBytes(aside), c.bytes);
        EXPECT_TRUE(logLines().join('\n').contains(aside));
    }
}

// The papers the last run left not printed are told once, with their comandas and names, those whose
// printing is not confirmed apart; a long list names its first ones and counts the rest; the whole
// list goes to pdv.log. A list the last exit could not write (a full disk) is told as lost.
TEST_F(StartupChecksTest, PapersLeftAtTheLastExitAreToldOnce) {
    // Comandas run i % 3 + 1, so their first appearances are 2, 3, 1 (i = 1, 2, 3). The expected
    // total of 22 implies kListedPapers is 20, leaving "e mais 2".
    QStringList many;
    for (int i = 1; i <= StartupChecks::kListedPapers + 2; ++i)
        many << QStringLiteral("cozinha-pedido-%1, comanda %2").arg(i).arg(i % 3 + 1);
    const QString lost =
        "A lista dos papéis não impressos na última saída do programa não pôde ser gravada: "
        "confira com a cozinha e o bar os últimos pedidos.";
    // Comandas are listed once each in order of first appearance (22, 7); a paper without a
    // comanda, such as the log paper, appears in the list but adds none, and a list of only such
    // papers has no Comandas line. Papers whose printing is not confirmed are counted and listed
    // in a section of their own.
    const struct {
        PapersLeft left;
        bool diskFull;
        QString text;
        QString logged;  // the last pdv.log line
    } cases[] = {
        {{{"cozinha-pedido-1, comanda 22", "bar-pedido-2, comanda 7", "log-20240309",
           "bar-pedido-3, comanda 22"},
          {}},
         false,
         "Papéis não impressos na última saída do programa: 4\n"
         "Comandas: 22, 7\n\n"
         "cozinha-pedido-1, comanda 22\nbar-pedido-2, comanda 7\nlog-20240309\nbar-pedido-3, comanda 22",
         "papers not printed at the last exit: cozinha-pedido-1, comanda 22; bar-pedido-2, comanda 7; "
         "log-20240309; bar-pedido-3, comanda 22"},
        {{{"log-20240309"}, {}},
         false,
         "Papéis não impressos na última saída do programa: 1\n\nlog-20240309",
         "papers not printed at the last exit: log-20240309"},
        {{many, {}},
         false,
         "Papéis não impressos na última saída do programa: 22\nComandas: 2, 3, 1\n\n" +
             many.mid(0, StartupChecks::kListedPapers).join('\n') + "\ne mais 2",
         "papers not printed at the last exit: " + many.join("; ")},
        // The paper in the print worker's hands when the list was written, and one whose answer never
        // came.
        {{{"bar-pedido-2, comanda 7"}, {"cozinha-pedido-1, comanda 22", "bar-pedido-1, comanda 22"}},
         false,
         "Papéis não impressos na última saída do programa: 1\nComandas: 7\n\nbar-pedido-2, comanda 7\n\n"
         "Impressão não confirmada na última saída do programa: 2\nverifique antes de reimprimir\n"
         "Comandas: 22\n\ncozinha-pedido-1, comanda 22\nbar-pedido-1, comanda 22",
         "papers not confirmed at the last exit: cozinha-pedido-1, comanda 22; bar-pedido-1, comanda 22"},
        {{{"bar-pedido-2, comanda 7"}, {}},
         true,
         lost,
         "the list of papers left at the last exit could not be kept"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        bool kept = false;
        {
            // The full disk lasts only for the keep call, so keep returns false, and the next
            // start tells the list as lost.
            std::optional<FullDisk> full;
            if (c.diskFull) full.emplace();
            kept = UnprintedList::keep(c.left);
        }
        EXPECT_EQ(kept, !c.diskFull);
        ScriptedDialogs dialogs;
        dialogs.expect(c.text, MsgResult::OK);
        // The first call shows the dialog and returns its text; the second returns empty, so each
        // list is told once.
        EXPECT_FALSE(StartupChecks::unprintedAtLastExit().isEmpty());
        dialogs.verifyDone();
        EXPECT_TRUE(logLines().last().endsWith(c.logged)) << logLines().last().toStdString();
        EXPECT_TRUE(StartupChecks::unprintedAtLastExit().isEmpty());  // once
    }
}

// A closed day whose copies the last run could not make is told at the next start, once.
TEST_F(StartupChecksTest, AClosedDayWithoutItsCopiesIsToldOnce) {
    const struct {
        bool backupMade;
        QString text;
    } cases[] = {
        {false,
         "O dia 09/03/2024 foi fechado sem as suas cópias em backup e enviar.\n"
         "Serão feitas antes de o banco de dados ser zerado."},
        {true,
         "O dia 09/03/2024 foi fechado sem a sua cópia em enviar.\n"
         "Será feita antes de o banco de dados ser zerado."},
    };
    ASSERT_TRUE(BusinessDay::store(db(), QDate(2024, 3, 9)));
    // A stored business day that is not closed gives no message.
    EXPECT_EQ(StartupChecks::dayWithoutCopies(db()), "");  // not closed
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // keepClosing runs again in each case, so the day is closed anew and told again.
        ASSERT_TRUE(BusinessDay::keepClosing(db(), "BIA", QDateTime(QDate(2024, 3, 10), QTime(0, 30))));
        if (c.backupMade) {
            // With a backup copy recorded, only the enviar copy is named as missing.
            ASSERT_TRUE(BusinessDay::keepCopyMade(db(), BusinessDay::Copy::Backup, "x.db"));
        }
        ScriptedDialogs dialogs;
        dialogs.expect(c.text, MsgResult::OK);
        EXPECT_EQ(StartupChecks::dayWithoutCopies(db()), c.text);
        dialogs.verifyDone();
        // The pdv.log line ends with the message's last line, and a second call is empty.
        EXPECT_TRUE(logLines().last().endsWith(c.text.split('\n').last())) << logLines().last().toStdString();
        EXPECT_EQ(StartupChecks::dayWithoutCopies(db()), "");  // once
    }
}
