/*
 * Tests the connection settings file: `SettingsFile::write` and `read`, and the dialog-driven pair
 * `geraArquivo`/`testaArquivo`, which move the four connection boxes held in
 * `connectionSettings()` into the file and back. Each test starts in a temporary data root with
 * default connection settings, and `ScriptedDialogs` lists the message boxes expected, in order,
 * with the answer given to each. The checks cover the file's bytes, its owner-only mode, and that
 * cancelling, a failed write or a forbidden character leaves the file as it was.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "platform/cp1252.h"
#include "settings/cripto.h"
#include "settings/settingsfile.h"
#include "state/connectionsettings.h"
#include "support/scripted_dialogs.h"
#include "support/temp_root.h"

namespace {
const QString Confirm = QStringLiteral(
    "Confira os Dados, o bom funcionamento do sistema depende desta configurações!  Continuar?");
const QString Written = QStringLiteral("Arquivo de configuração gerado com sucesso !!");

// `connectionSettings()` hands out one shared object, so `SetUp` assigns a default one to keep
// boxes from an earlier test out of this one.
class SettingsFileTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        connectionSettings() = ConnectionSettings();
    }
    // A file that cannot be opened yields an empty array, so a missing file compares as empty
    // instead of stopping the test.
    static QByteArray fileBytes() {
        QFile f(SettingsFile::path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Only the four boxes are set, with comma operators in one statement; `readLine` and
    // `writtenLine` are left alone.
    static void setBoxes(const QString &ip, const QString &us, const QString &pw, const QString &db) {
        ConnectionSettings &c = connectionSettings();
        c.server = ip, c.user = us, c.password = pw, c.databaseName = db;
    }
};
}  // namespace

TEST_F(SettingsFileTest, SalvarLineReadsBackIntoTheSameBoxes) {
    // The eight values "Salvar" hands over, boxes Text3/Text4 at their design texts.
    ASSERT_TRUE(
        SettingsFile::write({"10.0.0.5", "caixa", "s3nha", "escuna", "5", "10", "Text3", "Text4"}, true));
    // Each written line ends in CR LF.
    EXPECT_TRUE(fileBytes().endsWith("\r\n"));

    // The boxes are spoiled first so the reads below prove `testaArquivo` replaced them.
    setBoxes("old", "old", "old", "old");
    settingsfile::testaArquivo();
    const ConnectionSettings &c = connectionSettings();
    EXPECT_EQ(c.readLine, "10.0.0.5;caixa;s3nha;escuna;5;10;Text3;Text4;");
    // With the flag true, the line read back ends in a separator, so splitting eight fields yields
    // nine parts, the last one empty.
    EXPECT_EQ(c.readLine.split(';').size(), 9);
    EXPECT_EQ(c.server, "10.0.0.5");
    EXPECT_EQ(c.user, "caixa");
    EXPECT_EQ(c.password, "s3nha");
    EXPECT_EQ(c.databaseName, "escuna");
    // Fields count from zero: 0 is the server, 4 and 5 are "5" and "10", so 6 is Text3 and 7 is
    // Text4.
    EXPECT_EQ(SettingsFile::field(c.readLine, 6), "Text3");
    EXPECT_EQ(SettingsFile::field(c.readLine, 7), "Text4");
}

TEST_F(SettingsFileTest, GeraArquivoWritesTheFourFieldsAndTestaArquivoReadsThem) {
    setBoxes("srv", "us", "pw", "db");
    {
        ScriptedDialogs dialogs;
        // Two boxes, in order: the confirmation, then the success message.
        dialogs.expect(Confirm, MsgResult::OK).expect(Written, MsgResult::OK);
        EXPECT_TRUE(settingsfile::geraArquivo());
        ASSERT_EQ(dialogs.messages().size(), 2);
        EXPECT_EQ(dialogs.messages().at(0).title, "Aviso");
        EXPECT_EQ(dialogs.messages().at(0).buttons, MsgButtons::OKCancel);
    }
    // `writtenLine` holds the line as `CodificaTexto` turns it, not the plain text, and four boxes
    // give no trailing separator.
    EXPECT_EQ(connectionSettings().writtenLine, CodificaTexto(criptoKey(), "srv;us;pw;db", 1));
    setBoxes("", "", "", "");
    settingsfile::testaArquivo();
    EXPECT_EQ(connectionSettings().readLine, "srv;us;pw;db");
    EXPECT_EQ(connectionSettings().password, "pw");
    EXPECT_EQ(connectionSettings().databaseName, "db");
}

TEST_F(SettingsFileTest, EmptyBoxesWriteThreeSeparators) {
    ScriptedDialogs dialogs;
    dialogs.expect(Confirm, MsgResult::OK).expect(Written, MsgResult::OK);
    ASSERT_TRUE(settingsfile::geraArquivo());
    // Empty boxes still write three separators. Three bytes plus CR LF gives the five bytes
    // counted below, one byte per character.
    EXPECT_EQ(fileBytes(), Cp1252::encode(CodificaTexto(criptoKey(), ";;;", 1)) + "\r\n");
    EXPECT_EQ(fileBytes().size(), 5);
}

TEST_F(SettingsFileTest, CancelLeavesFileAndScrambledLineAsTheyWere) {
    // Passing `writtenLine` lets the first write record its scrambled line, which gives a baseline
    // to compare after the cancel.
    ASSERT_TRUE(SettingsFile::write({"a", "b", "c", "d"}, false, &connectionSettings().writtenLine));
    const QByteArray before = fileBytes();
    const QString firstWrite = connectionSettings().writtenLine;
    setBoxes("x", "y", "z", "w");
    ScriptedDialogs dialogs;
    dialogs.expect(Confirm, MsgResult::Cancel);
    EXPECT_FALSE(settingsfile::geraArquivo());
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(connectionSettings().writtenLine, firstWrite);
}

TEST_F(SettingsFileTest, FileIsReadableByItsOwnerOnly) {
    ASSERT_TRUE(SettingsFile::write({"a", "b", "c", "d"}, false));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(SettingsFile::path()).constData(), &st), 0);
    // Masking with 0777 keeps only the permission bits; 0600 is read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsFileTest, FailedWriteIsReportedAndNeverFollowedByTheSuccessMessage) {
    // A folder at the file's path makes opening it for writing fail.
    ASSERT_TRUE(QDir().mkpath(SettingsFile::path()));  // a folder where the file should be
    setBoxes("srv", "us", "pw", "db");
    ScriptedDialogs dialogs;
    dialogs.expect(Confirm, MsgResult::OK)
        .expect("Erro ao gravar o arquivo de configuração !!", MsgResult::OK);
    EXPECT_FALSE(settingsfile::geraArquivo());
    // An empty `writtenLine` shows it is set only once a write has succeeded.
    EXPECT_TRUE(connectionSettings().writtenLine.isEmpty());
}

TEST_F(SettingsFileTest, ScrambledLineBreaksInsideTheLineReadBackWhole) {
    // With the default key "Ç" (199) and "º" (186) at the first two key positions scramble to LF and CR.
    ASSERT_EQ(Cp1252::encode(CodificaTexto(criptoKey(), "Çº", 1)), QByteArray("\n\r"));
    ASSERT_TRUE(SettingsFile::write({"Çºsrv", "us", "pw", "db"}, false));
    EXPECT_EQ(SettingsFile::read(), "Çºsrv;us;pw;db");
}

TEST_F(SettingsFileTest, MissingFileAndShortLinesLeaveBoxesEmpty) {
    setBoxes("a", "b", "c", "d");
    connectionSettings().readLine = "old";
    settingsfile::testaArquivo();
    // A missing file clears `readLine` and every box instead of keeping the old values.
    EXPECT_EQ(connectionSettings().readLine, "");
    EXPECT_EQ(connectionSettings().server, "");
    EXPECT_EQ(connectionSettings().databaseName, "");

    // A two-field line fills server and user; the later boxes come out empty rather than keeping
    // "c" and "d".
    ASSERT_TRUE(SettingsFile::write({"srv", "us"}, false));
    settingsfile::testaArquivo();
    EXPECT_EQ(connectionSettings().server, "srv");
    EXPECT_EQ(connectionSettings().user, "us");
    EXPECT_EQ(connectionSettings().password, "");
    EXPECT_EQ(connectionSettings().databaseName, "");
}

TEST_F(SettingsFileTest, AValueHoldingTheSeparatorOrALineBreakIsRefusedByItsBoxAndNothingWritten) {
    ASSERT_TRUE(SettingsFile::write({"a", "b", "c", "d"}, false, &connectionSettings().writtenLine));
    const QByteArray before = fileBytes();
    struct Case {
        QString server, user, password, databaseName, box;
    };
    // Each case puts a ';' or a line break into one box. The message names that box by its label,
    // and after each case the file must still hold the first write.
    for (const Case &c :
         {Case{"srv", "us", "Senha;forte=1", "db", "pw svr"}, Case{"srv\r\n", "us", "pw", "db", "ip server"},
          Case{"srv", "us", "pw", "esc\nuna", "db srv"}}) {
        setBoxes(c.server, c.user, c.password, c.databaseName);
        ScriptedDialogs dialogs;
        dialogs.expect(
            QStringLiteral("O campo \"%1\" não pode conter \";\" nem quebra de linha. Nada foi gravado.")
                .arg(c.box),
            MsgResult::OK);
        EXPECT_FALSE(settingsfile::geraArquivo()) << c.box.toStdString();
        EXPECT_EQ(fileBytes(), before);
    }
    EXPECT_EQ(SettingsFile::read(), "a;b;c;d");
}
