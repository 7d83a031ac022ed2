/*
 * Tests `SettingsReset::run`. After a Yes/No question it copies the live database and the daily
 * log, empties the day tables, sets the business day and the desk's sale date to today, and starts
 * the log anew with a line naming time, date and user. The fixture builds on the live `pdv.db`,
 * puts one row into every day table and every table in `Kept`, and writes a two-line log, so
 * counts of 0 or 1 show what was emptied. The `FixedClock` member pins now to 14:05 on 10/12/2026,
 * which fixes both the copy's path and the log line. The tests reach each outcome: Done, Refused,
 * Declined, CopyFailed and Failed.
 */
#include <gtest/gtest.h>
#include <QFile>

#include "data/businessday.h"
#include "data/schema.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/textfile.h"
#include "settings/databasecopy.h"
#include "settings/settingsreset.h"
#include "settings_db.h"
#include "state/saledates.h"
#include "support/scripted_dialogs.h"

namespace {
const QString Question = QStringLiteral("esta açao é irreversivel, continuar?");
const QString Copied = QStringLiteral("Arquivo copiado com sucesso.");
// These tables are not emptied, so each keeps its one row after a reset.
const QStringList Kept = {"cortesia", "devolvido", "retirado", "excluido", "entradas", "saida", "despesas"};

class SettingsResetTest : public SettingsDbTest {
  protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        for (const QString &t : Schema::dayTables() + Kept) addRow(t);
        ASSERT_TRUE(TextFile::writeLines(logPath(), {"07:58 - Inicio do log  :09/03/2024 - ", " T-1;C-12"}));
    }
    static void addRow(const QString &table) {
        // DEFAULT VALUES lets one helper add a row to any table without naming columns.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Schema::quote(table))));
    }
    static int count(const Database &d, const QString &table) {
        return d.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Schema::quote(table))).toInt();
    }
    static QString logPath() { return DataRoot::file("logdiario.txt"); }
    // The path comes from `Clock::now()`, which `clock` pins, so it names the same copy the reset
    // made.
    static QString copyPath() { return DatabaseCopy::resetCopyPath(Clock::now()); }

    // The copy engine of every database copy, or one that fails.
    static SettingsReset::Hooks hooks(bool copyOk = true) {
        // An empty `Hooks` leaves the usual copy. The failing one sets the second member to a copy
        // that returns false for any destination.
        if (copyOk) return {};
        return {nullptr, [](const QString &) { return false; }};
    }
    FixedClock clock{QDateTime(QDate(2026, 12, 10), QTime(14, 5, 0))};
};
}  // namespace

TEST_F(SettingsResetTest, EmptiesTheDayTablesAfterCopyingDatabaseAndLog) {
    // The stored day is the ninth while the clock reads the tenth, so the move to today is
    // visible.
    ASSERT_TRUE(BusinessDay::store(db(), QDate(2026, 12, 9)));
    saleDates().venda1 = QDate(2026, 12, 9);  // the desk still holds the start-up's day
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Question, MsgResult::Yes).expect(Copied, MsgResult::OK);
        EXPECT_EQ(SettingsReset::run("MARIA", hooks()), SettingsReset::Outcome::Done);
        EXPECT_EQ(dialogs.messages().first().title, "");
        EXPECT_EQ(dialogs.messages().first().buttons, MsgButtons::YesNo);
    }
    for (const QString &t : Schema::dayTables()) EXPECT_EQ(count(db(), t), 0) << qPrintable(t);
    for (const QString &t : Kept) EXPECT_EQ(count(db(), t), 1) << qPrintable(t);
    EXPECT_EQ(BusinessDay::stored(db()), QDate(2026, 12, 10));  // no date is picked here: today's
    EXPECT_EQ(saleDates().venda1, QDate(2026, 12, 10));         // its tickets stand in the settlement's list
    EXPECT_FALSE(saleDates().venda.isValid());

    EXPECT_EQ(TextFile::readLines(logPath()),
              (QStringList{"", "14:05 Banco de Dados zerado10/12/2026-MARIA"}));

    // The copy and its twin hold the day as it was before the reset.
    Database copy;
    // The copy is opened read-only under its own connection name so it stays apart from the live
    // one.
    ASSERT_TRUE(copy.open(copyPath(), "reset_copy", Database::Access::ReadOnly));
    for (const QString &t : Schema::dayTables()) EXPECT_EQ(count(copy, t), 1) << qPrintable(t);
    EXPECT_EQ(BusinessDay::stored(copy), QDate(2026, 12, 9));
    copy.close();
    EXPECT_TRUE(copyPath().endsWith("/uio/10_12_2026.1450.db"));
    // The twin file next to the copy holds the log as it was before the reset.
    EXPECT_EQ(TextFile::readLines(DatabaseCopy::twinPath(copyPath())),
              (QStringList{"07:58 - Inicio do log  :09/03/2024 - ", " T-1;C-12"}));
}

TEST_F(SettingsResetTest, RefusalNoAndAFailedCopyChangeNothing) {
    const QStringList log = TextFile::readLines(logPath());
    // An empty user or "nao" is refused before any box is shown; the `ScriptedDialogs` here
    // expects none.
    for (const char *user : {"nao", ""}) {
        ScriptedDialogs none;
        EXPECT_EQ(SettingsReset::run(user, hooks()), SettingsReset::Outcome::Refused);
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Question, MsgResult::No);
        EXPECT_EQ(SettingsReset::run("MARIA", hooks()), SettingsReset::Outcome::Declined);
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Question, MsgResult::Yes)
            .expect(
                "Erro durante a copia...!, Tente novamente...\nOs arquivos não puderam ser gravados na "
                "pasta uio (a causa está no arquivo pdv.log).",
                MsgResult::OK);
        EXPECT_EQ(SettingsReset::run("MARIA", hooks(false)), SettingsReset::Outcome::CopyFailed);
    }
    {
        // The last day table refuses its deletes: the emptying rolls back as a whole.
        ASSERT_TRUE(
            db().exec("CREATE TRIGGER keep BEFORE DELETE ON pedidos BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        ScriptedDialogs dialogs;
        dialogs.expect(Question, MsgResult::Yes)
            .expect("Erro ao zerar o banco de dados, nada foi apagado.", MsgResult::OK);
        EXPECT_EQ(SettingsReset::run("MARIA", hooks()), SettingsReset::Outcome::Failed);
    }
    // After all four failed attempts, every day table still holds its row and the log is
    // unchanged.
    for (const QString &t : Schema::dayTables()) EXPECT_EQ(count(db(), t), 1) << qPrintable(t);
    EXPECT_EQ(TextFile::readLines(logPath()), log);
}

namespace {
// An operator who answers every box, while a terminal order is stored as the copy's message is open.
class OrderDuringMessage : public DialogResponder {
  public:
    // Inserts order 77 while the copy's success box is open, then answers Yes to a Yes/No box and
    // OK to any other.
    MsgResult msgBox(const MsgBoxRequest &r) override {
        if (r.text == Copied) {
            EXPECT_TRUE(PdvDb::live().exec("INSERT INTO consumo (ticketconsumo) VALUES ('77')"));
        }
        return r.buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::OK;
    }
    QString inputBox(const InputBoxRequest &) override { return {}; }
};
}  // namespace

TEST_F(SettingsResetTest, AnOrderArrivingDuringTheResetLandsInTheCopyOrTheLiveTables) {
    OrderDuringMessage responder;
    DialogResponder *previous = setDialogResponder(&responder);
    SettingsReset::Hooks h;
    // One order stored just before the copy is taken goes into the copy.
    h.copy = [](const QString &dest) {
        EXPECT_TRUE(PdvDb::live().exec("INSERT INTO consumo (ticketconsumo) VALUES ('55')"));
        return DatabaseCopy::copy(dest);
    };
    EXPECT_EQ(SettingsReset::run("MARIA", h), SettingsReset::Outcome::Done);
    setDialogResponder(previous);

    // Only 77 remains: 55 was in the live table before the emptying and went with it, while 77
    // arrived after it.
    EXPECT_EQ(db().scalar("SELECT group_concat(ticketconsumo) FROM consumo").toString(), "77");
    Database saved;
    ASSERT_TRUE(saved.open(copyPath(), "reset_copy2", Database::Access::ReadOnly));
    EXPECT_EQ(saved.scalar("SELECT count(*) FROM consumo WHERE ticketconsumo = '55'").toInt(), 1);
}
