/*
 * Tests the upload of one archived day file. `ArchivedDayUpload::messages` sends a file and
 * returns the dialog texts it produced. `run` starts the same work in the background, and
 * `running` reports whether that work is still going. The fixture fills the live database through
 * `DayFixture`, adds rows, and copies it into the backup folder under a dated name. Each test then
 * reads the remote tables through `remoteRows` and `remoteCount`, inherited from `RemoteDbTest`.
 * The checks show that repeated presses, older schemas, refused rows, a wrong password and a
 * stalled server leave either each row exactly once or nothing of the press.
 */
#include <gtest/gtest.h>

#include "export/archivedupload.h"
#include "platform/dataroot.h"
#include "platform/inisettings.h"
#include "support/day_fixture.h"
#include "support/remote_db.h"
#include "support/scripted_dialogs.h"
#include "support/silent_proxy.h"
#include "support/wait.h"

namespace {
// The count is glued straight onto "arquivos" with no space. Passing an empty string therefore
// gives the text a day without payment records shows.
QString sentMessage(const QString &count) {
    return QStringLiteral("Arquivo exportado.  Total de %1arquivos.").arg(count);
}

// `RemoteDbTest` supplies the live database `db()`, the remote server and the helpers that read
// remote rows, so each test here only builds the day it sends.
class ArchivedUploadTest : public RemoteDbTest {
  protected:
    // The day of 09/03/2024 with 3 payment records, 4 tickets and 10 lines, archived in backup/.
    QString archivedDay() {
        // `fill` supplies 2 payment records, 1 ticket and 1 line. The inserts below bring these to
        // 2+1, 1+3 and 1+9.
        DayFixture::fill(db(), QDate(2024, 3, 9));
        // Only total, comanda and data are set, so this row's bak3 and payment-kind columns arrive
        // remotely as NULL. Its comanda of 2 makes it the first remote row once rows go by
        // comanda.
        EXPECT_TRUE(db().exec("INSERT INTO caixa (total, comanda, data) VALUES (3, 2, '2024-03-09')"));
        for (int comanda : {3, 4, 5})
            EXPECT_TRUE(
                db().exec("INSERT INTO passagens (numerodoticket, comanda, nome, data) VALUES (?, ?, 'X', "
                          "'2024-03-09')",
                          {comanda, comanda}));
        // The ticket numbers run from "2" to "10" as text. Together with `fill`'s "12", they make
        // the text order "10", "12", "2" that the first test checks.
        for (int i = 0; i < 9; ++i)
            EXPECT_TRUE(
                db().exec("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, data) VALUES (?, "
                          "'AGUA', 1, 3, '2024-03-09')",
                          {QString::number(i + 2)}));
        // The day's rows exist only in the live database until `copy` snapshots them into the
        // archived file.
        return copy();
    }
    // Tests that alter `db()` after `archivedDay` call this again, so the archived file matches
    // the altered database.
    QString copy() {
        // The name reads as 09/03/2024 20:00:00 in the day-file naming that `DayFiles::nameTime`
        // parses.
        const QString path = DataRoot::folder("backup") + "/09032024200000.db";
        // Drops the snapshot left by an earlier call so the file holds the database exactly as it
        // is now.
        QFile::remove(path);
        EXPECT_TRUE(db().copyTo(path));
        return path;
    }
};
}  // namespace

TEST_F(ArchivedUploadTest, TheThreeTablesGoWithTheRowsSentAfterEachInTheMessages) {
    const QString path = archivedDay();
    // The counts are running totals across the three tables. 3 payment records give 3, adding 4
    // tickets gives 7, and adding 10 lines gives 17.
    EXPECT_EQ(ArchivedDayUpload::messages(path),
              (QStringList{sentMessage("3"), sentMessage("7"), sentMessage("17")}));
    // `ORDER BY id` follows insertion order, so the payment records arrive sorted by comanda: 2,
    // 7, 12.
    EXPECT_EQ(remoteRows("SELECT dia, comanda, bak3, cedito, pix, vale FROM caixa ORDER BY id"),
              (QStringList{"09/03/2024|2|NULL|NULL|NULL|NULL", "09/03/2024|7|NULL|NULL|NULL|NULL",
                           "09/03/2024|12|b3|4.5000|3.2800|9.0000"}));  // by comanda
    // The local line with key 57 arrives with 57 as ticketpas, keeping its own ticketconsumo of
    // 12.
    EXPECT_EQ(remoteRows("SELECT ticketpas, ticketconsumo FROM consumo WHERE ticketpas = 57"),
              QStringList{"57|12"});
    // Lines by comanda as text: "10" before "2".
    EXPECT_EQ(remoteRows("SELECT ticketconsumo FROM consumo ORDER BY id LIMIT 3"),
              (QStringList{"10", "12", "2"}));
    // Only caixa, passagens and consumo go from an archived file. The master and ledger tables
    // stay empty remotely.
    EXPECT_EQ(remoteCount("passagens"), 4);
    EXPECT_EQ(remoteCount("credito") + remoteCount("clientes") + remoteCount("usuarios"), 0);
}

// With zero payment records, the first message carries no number at all. The later totals start
// from 0: 4, then 4+10=14.
TEST_F(ArchivedUploadTest, ADayWithoutPaymentRecordsShowsNoCountFirst) {
    archivedDay();
    // The delete happens after `archivedDay` has already copied the file, so `copy()` below is
    // needed to capture the emptied table.
    ASSERT_TRUE(db().exec("DELETE FROM caixa"));
    EXPECT_EQ(ArchivedDayUpload::messages(copy()),
              (QStringList{"Arquivo exportado.  Total de arquivos.", sentMessage("4"), sentMessage("14")}));
}

TEST_F(ArchivedUploadTest, PressedTwiceEachRowIsThereOnce) {
    const QString path = archivedDay();
    ScriptedDialogs dialogs;
    for (int press = 0; press < 2; ++press)
        for (const char *n : {"3", "7", "17"}) dialogs.expect(sentMessage(n), MsgResult::OK);
    for (int press = 0; press < 2; ++press) {
        ArchivedDayUpload::run(path);
        // `run` returns before the upload ends. Each press must finish before the next, or the
        // second would be ignored as a press made while one is running.
        ASSERT_TRUE(waitUntil([] { return !ArchivedDayUpload::running(); }, 30000));
    }
    // The totals equal a single press: the second press replaces the day's rows instead of adding
    // to them.
    EXPECT_EQ(remoteCount("caixa"), 3);
    EXPECT_EQ(remoteCount("passagens"), 4);
    EXPECT_EQ(remoteCount("consumo"), 10);
}

TEST_F(ArchivedUploadTest, AnOlderCopyWithoutPaymentKindsIsSentWithoutThem) {
    archivedDay();
    // Rebuilds caixa with only the 13 columns of an older file, leaving out cedito, pix and vale.
    ASSERT_TRUE(
        db().exec("CREATE TABLE caixa13 AS SELECT codigo, passagem, consumo, taxaserv, courver, total, "
                  "dinheiro, cartao, comanda, data, bak1, bak2, bak3 FROM caixa"));
    ASSERT_TRUE(db().exec("DROP TABLE caixa"));
    ASSERT_TRUE(db().exec("ALTER TABLE caixa13 RENAME TO caixa"));
    // All rows still go: the total stays 17.
    EXPECT_EQ(ArchivedDayUpload::messages(copy()).last(), sentMessage("17"));
    // The missing payment-kind columns arrive as NULL, not as zero.
    EXPECT_EQ(remoteCount("caixa", "cedito IS NULL AND pix IS NULL"), 3);
}

TEST_F(ArchivedUploadTest, FailuresLeaveNothingOfThePressAndSayWhy) {
    const QString path = archivedDay();
    // An empty path fails before any connection is made, with its own single message.
    EXPECT_EQ(ArchivedDayUpload::messages(QString()), QStringList{"Nenhum arquivo selecionado"});

    // A row the server refuses.
    ASSERT_TRUE(adminExec("ALTER TABLE consumo ADD CONSTRAINT recusa CHECK (`local` <> 'RECUSADO')"));
    ASSERT_TRUE(db().exec("UPDATE consumo SET local = 'RECUSADO' WHERE codigo = 57"));
    const QStringList refused = ArchivedDayUpload::messages(copy());
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().startsWith("Arquivo 09032024200000.db não enviado: "))
        << refused.first().toStdString();
    // Nothing of the press survives remotely, including the two tables sent before the refused
    // line.
    EXPECT_EQ(remoteCount("caixa") + remoteCount("passagens") + remoteCount("consumo"), 0);

    useAccount(server.user, "not-the-password");
    const QStringList noConnection = ArchivedDayUpload::messages(path);
    ASSERT_EQ(noConnection.size(), 1);
    // A connection failure gives one message that starts with the reason prefix and ends by saying
    // no file was sent.
    EXPECT_TRUE(noConnection.first().startsWith("Não foi possível conectar ao servidor remoto: "));
    EXPECT_TRUE(noConnection.first().endsWith(". Nenhum arquivo foi enviado."));
}

TEST_F(ArchivedUploadTest, APressAgainstAServerThatStopsAnsweringEndsWithItsMessageAndSendsNothing) {
    const QString path = archivedDay();
    // The proxy forwards traffic until the given text passes through it, then stops answering.
    // Here that happens when passagens is reached.
    SilentProxy link(server.host, server.port, "`passagens`");
    ASSERT_NE(link.port(), 0);
    IniSettings::setValue("remote/port", link.port());
    // Silent for as long as the test looks at the run, then the link drops. (The timeout itself is
    // the day upload's test.)
    IniSettings::setValue("remote/timeout", 600);
    ScriptedDialogs dialogs;
    dialogs.expectContaining("Arquivo 09032024200000.db não enviado: ", MsgResult::OK);
    ArchivedDayUpload::run(path);
    // The press returns at once; the loop goes on while the link is dead.
    EXPECT_TRUE(ArchivedDayUpload::running());
    EXPECT_TRUE(waitUntil([&] { return link.silent(); }));
    // A press while a run is going starts nothing. The single dialog counted below shows this.
    ArchivedDayUpload::run(path);  // pressed again meanwhile: nothing more
    // Dropping the link makes the blocked call fail, so the run ends with its failure message.
    link.hangUp();
    ASSERT_TRUE(waitUntil([] { return !ArchivedDayUpload::running(); }));
    EXPECT_EQ(dialogs.messages().size(), 1);
    // The press is undone as a whole, including caixa, which had already been sent before the
    // stall.
    EXPECT_EQ(remoteCount("caixa") + remoteCount("passagens") + remoteCount("consumo"), 0);
}
