/*
 * Tests `DayUpload`. It sends every day file waiting in the send folder to the remote database,
 * table by table, then moves each sent file, with its same-named companions, into the sent folder.
 * Each run returns an `UploadResult` whose kind and message the window shows. The `upload` helper
 * builds the uploader from `RemoteSettings::current` and the live database path. It collects the
 * progress log and phase callbacks, runs it over `DayFiles::list`, and passes the closing message
 * to `msgBox`, where `ScriptedDialogs` answer. The tests check the mapped rows, re-sends of the
 * same day, the business day of a file, limited and older remote accounts, lost or stalled
 * connections, refused rows, junk files, TLS authorities and that passwords never reach the log.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "data/barco.h"
#include "data/businessday.h"
#include "data/pdvdb.h"
#include "export/archivedupload.h"
#include "export/dayupload.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/inisettings.h"
#include "state/connectionsettings.h"
#include "support/day_fixture.h"
#include "support/held_database.h"
#include "support/remote_db.h"
#include "support/scripted_dialogs.h"
#include "support/silent_proxy.h"
#include "support/wait.h"

namespace {
// %1 is the number of files sent and %2 the run's length in seconds.
const QString kOk = QStringLiteral("  > >>  IMPORTAÇÃO OK  << <  %1 IMPORTADOS .  Tempo de execução : %2");
// The message of a run whose length the real clock decides: its count, whatever the seconds.
QString okOf(int files) {
    // Filling %2 with an empty string and trimming cuts the message just after the colon. Used
    // with `expectContaining`, the result therefore matches any elapsed time, e.g. `okOf(1)` ends
    // in "Tempo de execução :".
    return kOk.arg(files).arg(QString()).trimmed();
}
// %1 counts the files sent and %2 the files left unsent. E.g. arg(1).arg(2) is one file sent and
// two left waiting.
const QString kIncomplete =
    QStringLiteral("  > >>  IMPORTAÇÃO INCOMPLETA  << <  %1 IMPORTADOS, %2 NÃO ENVIADOS .");
const QString kNoConnection = QStringLiteral("Não foi possível conectar ao servidor remoto: ");

class DayUploadTest : public RemoteDbTest {
  protected:
    // Runs "todos" over the send folder from its first file, keeping the progress log, and shows the
    // closing message as the window does.
    UploadResult upload(const std::function<void(const QString &phase)> &onPhase = {}) {
        DayUpload up(RemoteSettings::current(), PdvDb::livePath());
        up.events.log = [this](const QString &line) { log.append(line); };
        up.events.phase = onPhase;
        const UploadResult r = up.run(DayFiles::list(DayFiles::sendFolder()), -1);
        // An empty message shows no dialog, so a run without one needs no scripted answer.
        if (!r.message.isEmpty()) msgBox(r.message);
        return r;
    }
    QStringList waiting() const {
        // Only .db files count as waiting, sorted by name. Companion .txt files are left out.
        return QDir(DayFiles::sendFolder()).entryList({"*.db"}, QDir::Files, QDir::Name);
    }
    // Lists every file, so the moved .txt companions show up too.
    QStringList sent() const { return QDir(DayFiles::sentFolder()).entryList(QDir::Files, QDir::Name); }
    // The remote tables as an older schema file made them: narrow texts and numbers, caixa without vale.
    void olderRemoteTables() {
        // Dropping vale and narrowing these columns lets the tests check that the uploader widens
        // the remote tables again before sending.
        for (const char *sql :
             {"ALTER TABLE caixa DROP COLUMN vale",
              "ALTER TABLE passagens MODIFY numerodoticket INT, MODIFY DataDoticket VARCHAR(20), MODIFY nome "
              "VARCHAR(255), MODIFY pago VARCHAR(50)",
              "ALTER TABLE consumo MODIFY ticketconsumo VARCHAR(50), MODIFY vendedor VARCHAR(20), MODIFY "
              "`local` VARCHAR(50)",
              "ALTER TABLE clientes MODIFY Estado VARCHAR(50)"})
            ASSERT_TRUE(adminExec(sql));
    }
    // The log accumulates across `upload` calls until a test clears it.
    QStringList log;
};
}  // namespace

TEST_F(DayUploadTest, OneDayFileArrivesMappedAndMovesToTheSentFolder) {
    // The fixed clock starts at 23:59:50. When the file is reached, the path callback moves it to
    // 00:00:20 the next day, so the run reports 30 seconds across midnight.
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(23, 59, 50)));
    DayFixture::fill(db(), QDate(2024, 3, 9));
    const QString path = DayFixture::copyToSend(db(), "09032024200000.db");
    {
        // An empty companion file with the day file's base name. It must travel with the .db into
        // the sent folder.
        QFile twin(DataRoot::file("enviar/09032024200000.txt"));
        ASSERT_TRUE(twin.open(QIODevice::WriteOnly));
    }
    DayUpload up(RemoteSettings::current(), PdvDb::livePath());
    up.events.log = [this](const QString &line) { log.append(line); };
    up.events.path = [&](const QString &) { clock.set(QDateTime(QDate(2024, 3, 10), QTime(0, 0, 20))); };
    const UploadResult r = up.run(DayFiles::list(DayFiles::sendFolder()), -1);
    EXPECT_EQ(r.kind, UploadResult::Kind::Complete);
    EXPECT_EQ(r.message, kOk.arg(1).arg(30));

    // Every row gets the file's day, 09/03/2024, as dia. caixa takes even the row dated the day
    // before, because payment records are not filtered by day.
    EXPECT_EQ(
        remoteRows("SELECT dia, passagem, consumo, total, comanda, data, bak1, bak3, cedito, pix, vale FROM "
                   "caixa ORDER BY comanda"),
        (QStringList{
            "09/03/2024|1.0000|NULL|1.0000|7|2024-03-08T00:00:00.000|NULL|NULL|NULL|NULL|NULL",
            "09/03/2024|10.5000|20.2500|37.7800|12|2024-03-09T00:00:00.000|1.5000|b3|4.5000|3.2800|9.0000"}));
    EXPECT_EQ(
        remoteRows("SELECT numerodoticket, `Preço`, passageiros, `crianças`, nome, cartao FROM passagens"),
        QStringList{"31|80.0000|2|NULL|JOÃO A|1"});
    EXPECT_EQ(remoteRows("SELECT ticketpas, ticketconsumo, produto, valor, vendedor, pedido FROM consumo"),
              QStringList{"57|12|CAFÉ A|13.5000|14:05:00|4"});
    EXPECT_EQ(
        remoteRows("SELECT ticketpas, motivo FROM cortesia UNION ALL SELECT ticketpas, motivo FROM retirado "
                   "UNION ALL SELECT ticketpas, motivo FROM excluido"),
        (QStringList{"60|quebrado", "61|sem motivo", "62|erro"}));
    // credito is filtered by day, so only the 09/03 entry arrives.
    EXPECT_EQ(remoteRows("SELECT valor FROM credito"), QStringList{"8.0000"});  // not the day before's
    EXPECT_EQ(remoteRows("SELECT codigo, valor, bak FROM saida"), QStringList{"71|NULL|COZINHA"});
    EXPECT_EQ(remoteRows("SELECT nome_age, niv_age FROM usuarios"), QStringList{"ANA|1"});
    EXPECT_EQ(remoteRows("SELECT `CódigoCliente`, Nome, comissao, paga FROM clientes"),
              QStringList{"5|POUSADA A|10.0000|1"});
    EXPECT_EQ(remoteRows("SELECT produto, `valor venda`, grupo FROM produtos"),
              QStringList{"CAFÉ A|6.7500|BEBIDA"});
    EXPECT_EQ(remoteRows("SELECT quantidade, UINIDADE, bac2 FROM estoque"), QStringList{"4.5000|KILO|b2"});
    EXPECT_EQ(remoteCount("receita"), 1);

    EXPECT_TRUE(waiting().isEmpty());
    EXPECT_EQ(sent(), (QStringList{"09032024200000.db", "09032024200000.txt"}));

    // The separator lines are matched exactly: 33 dashes around a line of 46 spaces.
    const QString sep(33, '-');
    // The log is compared character for character, including its spacing and wording, so any
    // change to the uploader's log lines fails here.
    EXPECT_EQ(log, (QStringList{" >>   " + path,
                                " * Enviando caixa  >> 2",
                                "Total de caixa enviados   >> 2",
                                " * Enviando passagens  >> 1",
                                "Total de passagens enviados  >> 1",
                                " * Enviando consumo  >> 1",
                                "Total de consumo enviados  >> 1",
                                " * Enviando cortesia  >> 1",
                                "Total de cortesias enviado  >> s1",
                                " * Enviando retirados  >> 1",
                                "Total de retirados enviados1",
                                " * Enviando excluido  >> 1",
                                "Total de excluidos enviados1",
                                " * Enviando credito  >> 2",
                                "Total de creditos enviados1",
                                " * Enviando debito  >> 1",
                                "Total de debitos enviados1",
                                " * Enviando entradas  >> 1",
                                "Total de entradas enviados1",
                                " * Enviando saidas  >> 1",
                                "Total de Saidas enviados1",
                                sep,
                                QString(46, ' '),
                                sep,
                                " * Enviando clientes  >> 1",
                                " * Enviando estoque  >> 1",
                                " * Enviando estoque  >> 1",
                                "produtos",
                                " * Enviando produtos  >> 1",
                                " * Enviando produtos  >> 1",
                                "usuarios",
                                " * Enviando usuarios  >> 1",
                                " * Enviando usuarios  >> 1",
                                "receita",
                                " * Enviando receitas  >> 1"}));
}

TEST_F(DayUploadTest, AFileSentAgainAndALaterCopyOfTheSameDayLeaveEachRowOnce) {
    DayFixture::fill(db(), QDate(2024, 3, 9), "A");
    DayFixture::copyToSend(db(), "09032024200000.db");
    {
        ScriptedDialogs dialogs;
        dialogs.expectContaining(okOf(1), MsgResult::OK);
        upload();
    }
    // The same file again, a later copy of that day with other rows, and the next day.
    ASSERT_TRUE(QFile::copy(DayFiles::sentFolder() + "/09032024200000.db",
                            DayFiles::sendFolder() + "/09032024200000.db"));
    DayFixture::fill(db(), QDate(2024, 3, 9), "B");
    DayFixture::copyToSend(db(), "09032024230000.db");
    DayFixture::fill(db(), QDate(2024, 3, 10), "C");
    DayFixture::copyToSend(db(), "10032024200000.db");
    {
        ScriptedDialogs dialogs;
        dialogs.expectContaining(okOf(3), MsgResult::OK);
        upload();
    }
    // One ticket per day remains. The later copy B replaced day 09's rows from A, and the repeated
    // A file sent before it left no duplicates.
    EXPECT_EQ(remoteRows("SELECT dia, nome FROM passagens ORDER BY dia"),
              (QStringList{"09/03/2024|JOÃO B", "10/03/2024|JOÃO C"}));
    // Two payment records per day over two days.
    EXPECT_EQ(remoteCount("caixa"), 4);
    EXPECT_EQ(remoteCount("credito"), 2);
    // The masters hold only the latest file's rows, without duplicates, even though three files
    // carried them.
    EXPECT_EQ(remoteRows("SELECT nome_age FROM usuarios"), QStringList{"ANA"});
    EXPECT_EQ(remoteRows("SELECT Nome FROM clientes"), QStringList{"POUSADA C"});
    EXPECT_TRUE(waiting().isEmpty());
    // The re-sent file finds its name taken in the sent folder, so it is stored with a "-2"
    // suffix, which `DayFiles::nameTime` still parses.
    EXPECT_TRUE(sent().contains("09032024200000-2.db"));  // the earlier one of that name is kept
}

// A day closed after midnight, with a login after midnight in it, is sent as its business day: the
// next day's file and a later re-send of the first from the archived days leave each day whole.
TEST_F(DayUploadTest, TwoDaysTheFirstClosedAfterMidnightStayWholeAndApart) {
    const QDate first(2024, 3, 9), second(2024, 3, 10);
    DayFixture::fill(db(), first, "A");
    // The login at 00:40 on 10/03 and the file name 10/03 01:10 both point to the second date, yet
    // the rows must land on 09/03.
    ASSERT_TRUE(Barco::writeLogin(db(), "ANA", QDateTime(second, QTime(0, 40))));  // restarted at 00:40
    DayFixture::copyToSend(db(), "10032024011000.db");
    {
        ScriptedDialogs dialogs;
        dialogs.expectContaining(okOf(1), MsgResult::OK);
        upload();
    }
    DayFixture::fill(db(), second, "B");
    DayFixture::copyToSend(db(), "10032024230000.db");
    {
        ScriptedDialogs dialogs;
        dialogs.expectContaining(okOf(1), MsgResult::OK);
        upload();
    }
    const auto bothDays = [this] {
        EXPECT_EQ(remoteRows("SELECT dia, nome FROM passagens ORDER BY dia"),
                  (QStringList{"09/03/2024|JOÃO A", "10/03/2024|JOÃO B"}));
        EXPECT_EQ(remoteRows("SELECT dia, produto FROM consumo ORDER BY dia"),
                  (QStringList{"09/03/2024|CAFÉ A", "10/03/2024|CAFÉ B"}));
        EXPECT_EQ(remoteRows("SELECT dia, count(*) FROM caixa GROUP BY dia ORDER BY dia"),
                  (QStringList{"09/03/2024|2", "10/03/2024|2"}));
        // Each day's ledger rows once, none of the day before's.
        EXPECT_EQ(
            remoteRows("SELECT 'c', dia, valor FROM credito UNION ALL SELECT 'd', dia, valor FROM debito "
                       "ORDER BY 1, 2"),
            (QStringList{"c|09/03/2024|8.0000", "c|10/03/2024|8.0000", "d|09/03/2024|5.0000",
                         "d|10/03/2024|5.0000"}));
    };
    bothDays();

    // The first day sent again from the archived days.
    EXPECT_EQ(ArchivedDayUpload::messages(DayFiles::sentFolder() + "/10032024011000.db").size(), 3);
    // Re-sending day 09 replaces only that day's rows and leaves day 10 untouched.
    bothDays();
}

TEST_F(DayUploadTest, TheDayOfAFileIsItsBusinessDayElseAsBeforeTheLoginThenTheName) {
    const QDate day(2024, 3, 9);
    // `stored` says whether the copy keeps its stored business-day table. `dia` is the day text
    // expected from `dayTextOf` for that file.
    struct Case {
        bool stored;
        QString login;  // barco row 1 field 5
        QString name;
        QString dia;
    } cases[] = {
        {true, "10/03/2024 00:40", "10032024011000.db", "09/03/2024"},
        {false, "10/03/2024 00:40", "10032024011000.db", "10/03/2024"},  // a copy from before
        {false, "", "11032024011000.db", "11/03/2024"},
        {false, "", "copia.db", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.login.toStdString());
        // The live database is reset before each case, so one case's fields never carry into the
        // next.
        ASSERT_TRUE(BusinessDay::store(db(), day));
        ASSERT_TRUE(Barco::setFields(db(), {{Barco::lastLoginTime, c.login}}));
        const QString path = DataRoot::folder("backup") + "/" + c.name;
        QFile::remove(path);
        ASSERT_TRUE(db().copyTo(path));
        Database file;
        ASSERT_TRUE(file.open(path, "day_of_file"));
        if (!c.stored) {
            // Dropping the business-day table and lowering the user version makes the copy look
            // like a file written without one.
            ASSERT_TRUE(file.exec("DROP TABLE diacomercial"));
            ASSERT_TRUE(file.setUserVersion(1));
        }
        EXPECT_EQ(dayTextOf(file, c.name), c.dia);
        file.close();
    }
}

TEST_F(DayUploadTest, AnAccountWithSelectInsertAndDeleteOnlyUploadsEverything) {
    // An account limited to SELECT, INSERT and DELETE still completes a run when the remote tables
    // are current.
    useAccount(limitedAccount("so-isso-1"), "so-isso-1");
    DayFixture::fill(db(), QDate(2024, 3, 9));
    DayFixture::copyToSend(db(), "09032024200000.db");
    ScriptedDialogs dialogs;
    dialogs.expectContaining(okOf(1), MsgResult::OK);
    EXPECT_EQ(upload().kind, UploadResult::Kind::Complete);
    EXPECT_EQ(remoteCount("consumo"), 1);
    EXPECT_EQ(remoteCount("receita"), 1);
}

TEST_F(DayUploadTest, AnOlderRemoteDatabaseIsWidenedAndTakesEveryValueTheLocalOneHolds) {
    // Narrows the remote tables first, so the run has to widen them before the values below fit.
    olderRemoteTables();
    DayFixture::fill(db(), QDate(2024, 3, 9));
    // A terminal's name of any length: beyond what a TEXT column holds, too.
    ASSERT_TRUE(db().exec("UPDATE passagens SET nome = ?, pago = ?, DataDoticket = ?, numerodoticket = ?",
                          {QString(70000, 'N'), QString(300, 'p'), QString(30, 'd'), Q_INT64_C(5000000000)}));
    ASSERT_TRUE(db().exec("UPDATE consumo SET vendedor = ?, local = ?, ticketconsumo = ?",
                          {QString(40, 'v'), QString(80, 'l'), QString(60, '1')}));
    ASSERT_TRUE(db().exec("UPDATE clientes SET Estado = ?", {QString(60, 'E')}));
    DayFixture::copyToSend(db(), "09032024200000.db");
    ScriptedDialogs dialogs;
    dialogs.expectContaining(okOf(1), MsgResult::OK);
    EXPECT_EQ(upload().kind, UploadResult::Kind::Complete);
    EXPECT_EQ(remoteRows("SELECT CHAR_LENGTH(nome), CHAR_LENGTH(pago), CHAR_LENGTH(DataDoticket), "
                         "numerodoticket FROM passagens"),
              QStringList{"70000|300|30|5000000000"});
    EXPECT_EQ(remoteRows("SELECT CHAR_LENGTH(vendedor), CHAR_LENGTH(`local`), CHAR_LENGTH(ticketconsumo) "
                         "FROM consumo"),
              QStringList{"40|80|60"});
    EXPECT_EQ(remoteRows("SELECT CHAR_LENGTH(Estado) FROM clientes"), QStringList{"60"});
    // vale was dropped from the remote caixa, so this value only arrives if the column is added
    // back.
    EXPECT_EQ(remoteRows("SELECT vale FROM caixa WHERE comanda = 12"), QStringList{"9.0000"});
}

TEST_F(DayUploadTest, AnOlderRemoteDatabaseTheAccountCannotAlterSendsNothingAndSaysWhy) {
    olderRemoteTables();
    // This account cannot ALTER the narrowed tables. Preparing the server fails before any row is
    // sent, and the run reports it as a connection failure.
    useAccount(limitedAccount("so-isso-2"), "so-isso-2");
    DayFixture::fill(db(), QDate(2024, 3, 9));
    DayFixture::copyToSend(db(), "09032024200000.db");
    ScriptedDialogs dialogs;
    dialogs.expectContaining("Não foi possível preparar o servidor remoto: ", MsgResult::OK);
    EXPECT_EQ(upload().kind, UploadResult::Kind::NoConnection);
    EXPECT_TRUE(dialogs.messages().at(0).text.endsWith(". Nenhum arquivo foi enviado."));
    EXPECT_EQ(waiting(), QStringList{"09032024200000.db"});
    EXPECT_EQ(remoteCount("caixa") + remoteCount("passagens"), 0);
}

TEST_F(DayUploadTest, AWrongPasswordSendsNothingAndLeavesTheFilesWaiting) {
    // Only the password is wrong. The run never connects, the file stays waiting and nothing
    // arrives remotely.
    useAccount(server.user, "not-the-password");
    DayFixture::fill(db(), QDate(2024, 3, 9));
    DayFixture::copyToSend(db(), "09032024200000.db");
    ScriptedDialogs dialogs;
    dialogs.expectContaining(kNoConnection, MsgResult::OK);
    EXPECT_EQ(upload().kind, UploadResult::Kind::NoConnection);
    EXPECT_TRUE(dialogs.messages().at(0).text.endsWith(". Nenhum arquivo foi enviado."));
    EXPECT_EQ(waiting(), QStringList{"09032024200000.db"});
    EXPECT_EQ(remoteCount("caixa"), 0);
}

TEST_F(DayUploadTest, AConnectionLostMidFileLeavesNothingOfThatFile) {
    DayFixture::fill(db(), QDate(2024, 3, 9));
    DayFixture::copyToSend(db(), "09032024200000.db");
    ScriptedDialogs dialogs;
    // No file sent and one left waiting.
    dialogs.expect(kIncomplete.arg(0).arg(1), MsgResult::OK);
    const UploadResult r = upload([this](const QString &phase) {
        // Killing the account's connections when the consumo phase begins cuts the link in the
        // middle of the file.
        if (phase == "enviando consumo  >>") killConnectionsOf(server.user);
    });
    EXPECT_EQ(r.kind, UploadResult::Kind::Incomplete);
    EXPECT_TRUE(log.last().startsWith("Arquivo 09032024200000.db não enviado: ")) << log.last().toStdString();
    // The tables sent before consumo, and the masters after it, are all absent: the file's rows go
    // in one transaction that did not commit.
    EXPECT_EQ(remoteCount("caixa") + remoteCount("passagens") + remoteCount("usuarios"), 0);
    EXPECT_EQ(waiting(), QStringList{"09032024200000.db"});
}

TEST_F(DayUploadTest, AServerThatStopsAnsweringEndsTheRunWithinTheTimeoutAndKeepsItsDayAsItWas) {
    DayFixture::fill(db(), QDate(2024, 3, 9), "A");
    DayFixture::copyToSend(db(), "09032024200000.db");
    {
        ScriptedDialogs dialogs;
        dialogs.expectContaining(okOf(1), MsgResult::OK);
        upload();
    }
    // A later copy of that day and the next day, over a link that goes dead at the first consumo
    // insert: caixa and passagens of the day are already replaced in the open transaction.
    DayFixture::fill(db(), QDate(2024, 3, 9), "B");
    DayFixture::copyToSend(db(), "09032024230000.db");
    DayFixture::fill(db(), QDate(2024, 3, 10), "C");
    DayFixture::copyToSend(db(), "10032024200000.db");
    // The link goes dead at the first consumo insert of the next file, once that file's caixa and
    // passagens rows are already replaced inside its transaction.
    SilentProxy link(server.host, server.port, "INSERT INTO `consumo`");
    ASSERT_NE(link.port(), 0);
    IniSettings::setValue("remote/port", link.port());
    // A timeout of 1 second bounds each wait on the silent link.
    IniSettings::setValue("remote/timeout", 1);
    log.clear();
    ScriptedDialogs dialogs;
    // Both waiting files count as not sent: the run ends at the first one.
    dialogs.expect(kIncomplete.arg(0).arg(2), MsgResult::OK);
    QElapsedTimer took;
    took.start();
    upload();
    EXPECT_TRUE(link.silent());
    // The timeout of 1 s ends it: without one it would wait on the dead link for ever. The bound
    // leaves a loaded machine its margin.
    EXPECT_LT(took.elapsed(), kMustHappenMs / 2);
    EXPECT_TRUE(log.last().startsWith("Arquivo 09032024230000.db não enviado: ")) << log.last().toStdString();
    // Day 09 still holds copy A's ticket, because B's replacement was rolled back with its open
    // transaction.
    EXPECT_EQ(remoteRows("SELECT dia, nome FROM passagens"), QStringList{"09/03/2024|JOÃO A"});
    EXPECT_EQ(remoteCount("caixa"), 2);
    EXPECT_EQ(waiting(), (QStringList{"09032024230000.db", "10032024200000.db"}));
}

TEST_F(DayUploadTest, ARefusedRowStopsTheRunAtItsFileAndKeepsTheMastersAsTheyWere) {
    DayFixture::fill(db(), QDate(2024, 3, 8), "A");
    DayFixture::copyToSend(db(), "08032024200000.db");
    DayFixture::fill(db(), QDate(2024, 3, 9), "B");
    ASSERT_TRUE(db().exec("UPDATE passagens SET pago = 'RECUSADO'"));  // a row the server refuses
    // The remote check is added after the 08 file's rows are ready but before the run. The 08 file
    // goes through, and the 09 file is refused.
    ASSERT_TRUE(adminExec("ALTER TABLE passagens ADD CONSTRAINT recusa CHECK (pago <> 'RECUSADO')"));
    DayFixture::copyToSend(db(), "09032024200000.db");
    DayFixture::fill(db(), QDate(2024, 3, 10), "C");
    DayFixture::copyToSend(db(), "10032024200000.db");
    ScriptedDialogs dialogs;
    // One file sent, and two left waiting: the refused 09 file and the 10 file after it, which the
    // run never reaches.
    dialogs.expect(kIncomplete.arg(1).arg(2), MsgResult::OK);
    upload();
    EXPECT_EQ(remoteRows("SELECT DISTINCT dia FROM caixa"), QStringList{"08/03/2024"});
    EXPECT_EQ(remoteCount("passagens"), 1);
    // clientes stays empty although the 08 file went through. The masters are left as they were
    // when the run stops at a failed file.
    EXPECT_EQ(remoteCount("clientes"), 0);
    EXPECT_EQ(waiting(), (QStringList{"09032024200000.db", "10032024200000.db"}));
    EXPECT_TRUE(log.last().startsWith("Arquivo 09032024200000.db não enviado: "));
}

TEST_F(DayUploadTest, AFileThatIsNoDatabaseIsNotSentAndStaysWaiting) {
    {
        QFile junk(DataRoot::folder("enviar") + "/09032024200000.db");
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of text that are not a database, under a valid day-file name.
        junk.write(QByteArray(4096, 'x'));
    }
    ScriptedDialogs dialogs;
    dialogs.expect(kIncomplete.arg(0).arg(1), MsgResult::OK);
    upload();
    // The run logs why this one file failed and leaves it in the send folder.
    EXPECT_EQ(log.last(), "Arquivo 09032024200000.db não enviado: o arquivo não pode ser aberto");
    EXPECT_EQ(waiting(), QStringList{"09032024200000.db"});
}

TEST_F(DayUploadTest, NothingListed) {
    ScriptedDialogs dialogs;
    dialogs.expect("Nenhum arquivo selecionado", MsgResult::OK);
    // An empty send folder gives its own kind and message instead of a connection attempt.
    EXPECT_EQ(upload().kind, UploadResult::Kind::NothingListed);
}

TEST_F(DayUploadTest, TlsWithTheRightAuthorityHasACipherAndAnotherAuthorityIsRefused) {
    useTls(server.ca);
    RemoteConnection link;
    ASSERT_TRUE(link.open(RemoteSettings::current())) << link.reason().toStdString();
    // A non-empty cipher shows the link really negotiated TLS with the right authority.
    EXPECT_FALSE(link.cipher().isEmpty());
    link.close();

    // A different authority fails the open, and the upload then reports a connection failure with
    // nothing sent.
    useTls(server.otherCa);
    EXPECT_FALSE(link.open(RemoteSettings::current()));
    DayFixture::fill(db(), QDate(2024, 3, 9));
    DayFixture::copyToSend(db(), "09032024200000.db");
    ScriptedDialogs dialogs;
    dialogs.expectContaining(kNoConnection, MsgResult::OK);
    upload();
    EXPECT_EQ(remoteCount("caixa"), 0);
    EXPECT_EQ(waiting(), QStringList{"09032024200000.db"});
}

// An authority in pdv.ini that names a file of the live database is refused before the driver opens
// it: its closing would drop the program's locks on the database.
TEST_F(DayUploadTest, AnAuthorityThatIsADatabaseFileIsRefusedUnopened) {
    const QString live = PdvDb::livePath();
    // The "-wal" file shows the live database is in write-ahead mode, so its "-shm" sibling is a
    // database file too.
    ASSERT_TRUE(QFileInfo::exists(live + "-wal"));
    for (const QString &ca : {live, live + "-shm"}) {
        useTls(ca);
        RemoteConnection link;
        EXPECT_FALSE(link.open(RemoteSettings::current()));
        // The reason names the path, and `stillHeldAfterAnOutsideRead` confirms the program's
        // locks on the live database survived.
        EXPECT_EQ(link.reason(), "a autoridade TLS " + ca + " não pode ser lida");
        EXPECT_TRUE(stillHeldAfterAnOutsideRead(live)) << ca.toStdString();
    }
}

namespace {
// A global because `qInstallMessageHandler` takes a plain function pointer with no context. While
// it is null, `capture` drops every message.
QStringList *captured = nullptr;
void capture(QtMsgType, const QMessageLogContext &, const QString &message) {
    if (captured) captured->append(message);
}
}  // namespace

TEST_F(DayUploadTest, ThePasswordIsInNoLogWithEveryCategoryOn) {
    QStringList messages;
    captured = &messages;
    // Keeps the previous handler so it can be restored after the runs.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    // Turns on debug output for every category, so any logging of connection details would be
    // captured.
    QLoggingCategory::setFilterRules("*.debug=true");
    DayFixture::fill(db(), QDate(2024, 3, 9));
    DayFixture::copyToSend(db(), "09032024200000.db");
    {
        ScriptedDialogs dialogs;
        dialogs.expectContaining(kNoConnection, MsgResult::OK);
        dialogs.expectContaining(okOf(1), MsgResult::OK);
        const QString right = connectionSettings().password;
        // One run with a wrong password and one with the right one, so neither password may appear
        // in the messages.
        useAccount(server.user, "errada-123456");
        upload();
        useAccount(server.user, right);
        upload();
    }
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    captured = nullptr;
    // A non-empty capture shows the handler was active, so the loop below really checked messages.
    EXPECT_FALSE(messages.isEmpty());
    for (const QString &m : messages) {
        EXPECT_FALSE(m.contains(server.password)) << m.toStdString();
        EXPECT_FALSE(m.contains("errada-123456")) << m.toStdString();
    }
}

TEST(RemoteSettings, TheSettingsWindowsValuesWithPortAndAuthorityFromTheIni) {
    // A temporary data root keeps these ini writes out of the other tests.
    QTemporaryDir root;
    ASSERT_TRUE(DataRoot::use(root.path()));
    connectionSettings().server = " 10.0.0.5 ";
    connectionSettings().user = "rudo";
    connectionSettings().password = "segredo";
    connectionSettings().databaseName = "kelda";
    RemoteSettings s = RemoteSettings::current();
    // The host comes back trimmed of its surrounding spaces.
    EXPECT_EQ(s.host, "10.0.0.5");
    EXPECT_EQ(s.user, "rudo");
    EXPECT_EQ(s.password, "segredo");
    EXPECT_EQ(s.database, "kelda");
    // Without an ini entry, the port is 3306 and no TLS authority is set.
    EXPECT_EQ(s.port, 3306);
    EXPECT_TRUE(s.tlsCa.isEmpty());
    IniSettings::setValue("remote/port", 3307);
    IniSettings::setValue("remote/tls_ca", "/etc/ssl/ca.pem");
    s = RemoteSettings::current();
    EXPECT_EQ(s.port, 3307);
    EXPECT_EQ(s.tlsCa, "/etc/ssl/ca.pem");
}
