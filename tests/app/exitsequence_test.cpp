#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/dayreset.h"
#include "app/exitsequence.h"
#include "app/startupchecks.h"
#include "data/barco.h"
#include "data/businessday.h"
#include "data/pdvdb.h"
#include "dayend/closingreport.h"
#include "dayend/dayarchive.h"
#include "daylog/operatorlog.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/programend.h"
#include "platform/recordingprinters.h"
#include "platform/textfile.h"
#include "settings/databasecopy.h"
#include "state/consolestate.h"
#include "support/full_disk.h"
#include "support/scripted_dialogs.h"
#include "support/temp_root.h"

namespace {
const QString kLog = QStringLiteral("logdiario.txt");

class ExitSequenceTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ASSERT_TRUE(PdvDb::openLive().ok());
        console().reset();
        ASSERT_TRUE(TextFile::appendLine(DataRoot::file(kLog), "14:00 Inicio"));
    }
    void TearDown() override {
        ProgramEnd::reset();
        DayCopies::forget();
        PdvDb::closeLive();
        console().reset();
    }

    // Every window records its showing; the copy and the log work on the real files.
    // saysGiven: the prompt calls given() when it accepts the password.
    ExitSteps steps(const QString &password, bool copyFails = false, bool saysGiven = true) {
        ExitSteps s;
        s.finaliza = [this] { shown << "finaliza"; };
        s.senhasfechamento = [this, password, saysGiven](const std::function<void()> &given) {
            shown << "senhasfechamento";
            console().setClosingOperator(password.isEmpty() ? QStringLiteral("nao") : password);
            if (password.isEmpty()) return;
            if (saysGiven) given();
            if (whileShown) whileShown("senhasfechamento");  // the prompt on its way out
        };
        s.autorizado = [this] {
            shown << "autorizado";
            if (whileShown) whileShown("autorizado");  // the crew window, open
            console().setCrew({"ANA"});
        };
        s.closingReport = [this](const QDateTime &) {
            shown << "report";
            return reports.isEmpty() ? PaperOutcome::Taken : reports.takeFirst();
        };
        s.copy = [this, copyFails](const QString &destination,
                                   const std::function<void(const QString &)> &made) {
            const QString copy =
                QFileInfo(destination).dir().dirName() + "/" + QFileInfo(destination).fileName();
            shown << "copy " + copy;
            if (copyFails && destination.contains("/backup/")) return DatabaseCopy::Failure::WriteFailed;
            const DatabaseCopy::Failure failure = DayCopies::straight(destination, made);
            if (failure != DatabaseCopy::Failure::None) return failure;
            if (whileShown) whileShown(copy);  // the copy window's box, read by the operator
            return DatabaseCopy::Failure::None;
        };
        s.logimp = [this](const QString &line) {
            shown << "log" + line;
            OperatorLog::logimp(line);
        };
        s.exporta2 = [this] { shown << "exporta2"; };
        return s;
    }
    QStringList shown;
    QList<PaperOutcome::Kind> reports;  // what became of each report printed; then Taken
    // What runs while a window is open: "senhasfechamento", "autorizado", or the copy ("backup/<name>").
    std::function<void(const QString &window)> whileShown;
};
}  // namespace

TEST(ExitSequenceName, DayFileNameHasLeadingZerosAndNoSeparators) {
    EXPECT_EQ(arquivododia(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7))), "09032024140507.db");
    EXPECT_EQ(arquivododia(QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0))), "31122024000000.db");
}

TEST_F(ExitSequenceTest, BranchesTable) {
    struct Case {
        const char *what;
        int check1;
        QList<std::pair<QString, MsgResult>> answers;
        QString password;  // empty: refused
        ExitOutcome outcome;
        QStringList shown;
        QList<PaperOutcome::Kind> reports{};  // what became of each report; none: taken
        bool saysGiven = true;                // the prompt calls given() with the password
    };
    const QString ask = "Deseja realmente sair ?";
    const QString open = "O Sistema será encerrado sem finalização";
    const QString report = "Imprimir Relatório final ?";
    const QString upload = "Enviar Arquivo para nuvem ?";
    const QStringList copies{"copy backup/09032024140507.db", "log14:05 Backup efetuado",
                             "copy enviar/09032024140507.db", "log14:05 Finalizado, arquivo de envio criado"};
    const QList<Case> cases{
        {"open comandas, OK",
         1,
         {{open, MsgResult::OK}, {upload, MsgResult::No}},
         "ZE",
         ExitOutcome::End,
         {"finaliza"}},
        {"open comandas, upload",
         1,
         {{open, MsgResult::OK}, {upload, MsgResult::Yes}},
         "ZE",
         ExitOutcome::End,
         {"finaliza", "exporta2"}},
        {"open comandas, Cancel", 1, {{open, MsgResult::Cancel}}, "ZE", ExitOutcome::Stay, {"finaliza"}},
        {"Cancel to leaving", 0, {{ask, MsgResult::Cancel}}, "ZE", ExitOutcome::Stay, {"finaliza"}},
        {"refused password",
         0,
         {{ask, MsgResult::OK}},
         "",
         ExitOutcome::Stay,
         {"finaliza", "senhasfechamento", "autorizado"}},
        {"No to the report and the upload",
         0,
         {{ask, MsgResult::OK}, {report, MsgResult::No}, {upload, MsgResult::No}},
         "ZE",
         ExitOutcome::End,
         QStringList{"finaliza", "senhasfechamento", "autorizado"} + copies},
        {"a printer that fails: the message, the question again, No",
         0,
         {{ask, MsgResult::OK},
          {report, MsgResult::Yes},
          {"Voce deve verificar sua impressora", MsgResult::OK},
          {report, MsgResult::No},
          {upload, MsgResult::No}},
         "ZE",
         ExitOutcome::End,
         QStringList{"finaliza", "senhasfechamento", "autorizado", "report"} + copies,
         {PaperOutcome::NotPrinted}},
        {"a report that may have printed: check before reprinting, not offered again",
         0,
         {{ask, MsgResult::OK},
          {report, MsgResult::Yes},
          {"Impressão do Relatório final não confirmada: ele pode ter saído na impressora, verifique antes "
           "de reimprimir",
           MsgResult::OK},
          {upload, MsgResult::No}},
         "ZE",
         ExitOutcome::End,
         QStringList{"finaliza", "senhasfechamento", "autorizado", "report"} + copies,
         {PaperOutcome::Unconfirmed}},
        {"a report the printer has not answered for: it waits in line, not offered again",
         0,
         {{ask, MsgResult::OK},
          {report, MsgResult::Yes},
          {"O servidor de impressão não respondeu: o papel aguarda na fila e sai quando ele responder",
           MsgResult::OK},
          {upload, MsgResult::No}},
         "ZE",
         ExitOutcome::End,
         QStringList{"finaliza", "senhasfechamento", "autorizado", "report"} + copies,
         {PaperOutcome::Waiting}},
        {"report and upload",
         0,
         {{ask, MsgResult::OK}, {report, MsgResult::Yes}, {upload, MsgResult::Yes}},
         "ZE",
         ExitOutcome::End,
         QStringList{"finaliza", "senhasfechamento", "autorizado", "report"} + copies +
             QStringList{"exporta2"}},
        {"a prompt that does not say the password was given: the day is closed all the same, once",
         0,
         {{ask, MsgResult::OK}, {report, MsgResult::Yes}, {upload, MsgResult::No}},
         "ZE",
         ExitOutcome::End,
         QStringList{"finaliza", "senhasfechamento", "autorizado", "report"} + copies,
         {},
         false},
    };
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        shown.clear();
        console().setDayUnfinished(k.check1);
        reports = k.reports;
        ScriptedDialogs dialogs;
        for (const auto &[text, answer] : k.answers) dialogs.expect(text, answer);
        EXPECT_EQ(runExitSequence(steps(k.password, false, k.saysGiven)), k.outcome);
        dialogs.verifyDone();
        for (const MsgBoxRequest &m : dialogs.messages()) {
            EXPECT_EQ(m.title, "");
            EXPECT_EQ(m.icon, MsgIcon::None);
        }
        EXPECT_EQ(shown, k.shown);
        const bool copied = k.shown.contains(copies[0]);
        for (const char *folder : {"backup", "enviar"})
            EXPECT_EQ(QFile::exists(root() + "/" + folder + "/09032024140507.db"), copied) << folder;
        // A day closed is closed by the closing password's user, at the one moment the copies are named by.
        const BusinessDay::Copies closing = BusinessDay::copies(PdvDb::live());
        EXPECT_EQ(closing.closedAt.isValid(), copied);
        EXPECT_EQ(BusinessDay::closer(PdvDb::live()), copied ? k.password : QString());
        EXPECT_FALSE(closing.owed());
        ASSERT_TRUE(PdvDb::live().exec("DELETE FROM diacomercial"));
        QDir(root() + "/backup").removeRecursively();
        QDir(root() + "/enviar").removeRecursively();
    }
}

TEST_F(ExitSequenceTest, EachLogLineFollowsItsCopyAndTheCopiesKeepWhoClosedTheDay) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    ScriptedDialogs dialogs;
    dialogs.expect("Deseja realmente sair ?", MsgResult::OK)
        .expect("Imprimir Relatório final ?", MsgResult::No)
        .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
    ASSERT_EQ(runExitSequence(steps("ZE")), ExitOutcome::End);

    for (const char *folder : {"backup", "enviar"}) {
        const QString base = root() + "/" + folder + "/09032024140507";
        EXPECT_TRUE(QFile::exists(base + ".db")) << folder;
        Database copy;
        ASSERT_TRUE(copy.open(base + ".db", QStringLiteral("exit_copy"), Database::Access::ReadOnly));
        EXPECT_EQ(copy.scalar("SELECT count(*) FROM barco").toInt(), 13);
        EXPECT_EQ(BusinessDay::closer(copy), "ZE") << folder;  // who closed the day
        copy.close();
    }
    const QStringList backupLog = TextFile::readLines(root() + "/backup/09032024140507.txt");
    const QStringList enviarLog = TextFile::readLines(root() + "/enviar/09032024140507.txt");
    EXPECT_EQ(backupLog.last(), "14:00 Inicio");
    EXPECT_EQ(enviarLog.last(), "14:05 Backup efetuado");
    EXPECT_EQ(TextFile::readLines(DataRoot::file(kLog)).last(), "14:05 Finalizado, arquivo de envio criado");
}

// A copy that fails is said in the operator log, never claimed; the other is still made, the operator
// can still leave, and the day goes on owing the one missing.
TEST_F(ExitSequenceTest, AFailedCopyIsSaidAndTheOperatorCanStillLeave) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    ScriptedDialogs dialogs;
    dialogs.expect("Deseja realmente sair ?", MsgResult::OK)
        .expect("Imprimir Relatório final ?", MsgResult::No)
        .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
    EXPECT_EQ(runExitSequence(steps("ZE", true)), ExitOutcome::End);
    EXPECT_FALSE(shown.contains("log14:05 Backup efetuado"));
    EXPECT_TRUE(shown.contains("log14:05 Cópia do dia não feita: backup/09032024140507.db"));
    EXPECT_TRUE(shown.contains("log14:05 Finalizado, arquivo de envio criado"));
    const BusinessDay::Copies copies = BusinessDay::copies(PdvDb::live());
    EXPECT_TRUE(copies.owed());
    EXPECT_EQ(copies.backup, "");
    EXPECT_EQ(copies.send, "09032024140507.db");
}

// A disk full at the closing: neither the closing nor the copies can be written. The exit says so
// and what the next start does; that start, with the disk still full, says the closing is not kept
// yet; with room again, it keeps the closing (its moment and who closed) and says the day lacks its
// copies, and the day reset makes both before it empties the day.
TEST_F(ExitSequenceTest, AClosingTheFullDiskCannotKeepIsKeptByTheNextStartWithItsCopies) {
    const QString name = "09032024140507";
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    ASSERT_TRUE(BusinessDay::store(PdvDb::live(), QDate(2024, 3, 9)));
    ASSERT_TRUE(PdvDb::live().exec("INSERT INTO caixa DEFAULT VALUES"));
    ExitOutcome outcome = ExitOutcome::Stay;
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Deseja realmente sair ?", MsgResult::OK)
            .expect("Imprimir Relatório final ?", MsgResult::No)
            .expect(
                "O fechamento do dia 09/03/2024 não pôde ser gravado no banco de dados: verifique o "
                "espaço no disco.\nEle será gravado na próxima abertura do sistema, e as cópias do dia "
                "feitas antes de o banco de dados ser zerado.",
                MsgResult::OK)
            .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
        {
            const FullDisk full;
            outcome = runExitSequence(steps("ZE"));
        }
        dialogs.verifyDone();
    }
    EXPECT_EQ(outcome, ExitOutcome::End);
    EXPECT_TRUE(shown.contains("log14:05 Cópia do dia não feita: backup/" + name + ".db"));
    EXPECT_TRUE(shown.contains("log14:05 Cópia do dia não feita: enviar/" + name + ".db"));
    EXPECT_FALSE(BusinessDay::copies(PdvDb::live()).closedAt.isValid());
    for (const char *folder : {"backup", "enviar"})
        EXPECT_TRUE(QDir(root() + "/" + folder).entryList(QDir::Files).isEmpty()) << folder;

    // The next morning's start, the disk still full.
    DayCopies::forget();
    clock.set(QDateTime(QDate(2024, 3, 10), QTime(7, 58, 3)));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(
            "O fechamento do dia 09/03/2024 ainda não pôde ser gravado no banco de dados: "
            "verifique o espaço no disco.\nAs cópias do dia serão feitas antes de o banco de "
            "dados ser zerado.",
            MsgResult::OK);
        {
            const FullDisk full;
            (void)StartupChecks::dayWithoutCopies(PdvDb::live());
        }
        dialogs.verifyDone();
    }
    EXPECT_FALSE(BusinessDay::copies(PdvDb::live()).closedAt.isValid());

    // Then with room again.
    DayCopies::forget();
    {
        ScriptedDialogs dialogs;
        dialogs
            .expect(
                "O dia 09/03/2024 foi fechado sem as suas cópias em backup e enviar.\n"
                "Serão feitas antes de o banco de dados ser zerado.",
                MsgResult::OK)
            .expect("Zerar banco de dados?", MsgResult::OK)
            .expect("esta açao é irreversivel, continuar?", MsgResult::Yes);
        (void)StartupChecks::dayWithoutCopies(PdvDb::live());
        EXPECT_EQ(DayReset::run(false, QDate(2024, 3, 10)), DayReset::Outcome::Done);
        dialogs.verifyDone();
    }
    for (const char *folder : {"backup", "enviar"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(QDir(root() + "/" + folder).entryList(QDir::Files),
                  QStringList({name + ".db", name + ".txt"}));
        Database copy;
        ASSERT_TRUE(copy.open(root() + "/" + folder + "/" + name + ".db", QStringLiteral("kept_copy"),
                              Database::Access::ReadOnly));
        EXPECT_EQ(BusinessDay::closer(copy), "ZE");
        EXPECT_EQ(copy.scalar("SELECT count(*) FROM caixa").toInt(), 1);
        copy.close();
    }
    EXPECT_EQ(PdvDb::live().scalar("SELECT count(*) FROM caixa").toInt(), 0);
    // Nothing is left to keep: a later start says nothing.
    DayCopies::forget();
    ScriptedDialogs quiet;
    EXPECT_EQ(StartupChecks::dayWithoutCopies(PdvDb::live()), "");
}

// Where not even the closing's mark can be made for the next start, the exit promises nothing of it:
// the copies' boxes say only what stopped them, and the closing's box that the next start will not
// know the day was closed.
TEST_F(ExitSequenceTest, AClosingNothingCanKeepIsToldAsLostWithNoPromise) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    ASSERT_TRUE(BusinessDay::store(PdvDb::live(), QDate(2024, 3, 9)));
    // A folder where the mark's file goes.
    ASSERT_TRUE(QDir().mkpath(root() + "/fechamento-nao-gravado-09032024140507-ZE"));
    QString copyBox;
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Deseja realmente sair ?", MsgResult::OK)
            .expect("Imprimir Relatório final ?", MsgResult::No)
            .expect(
                "O fechamento do dia 09/03/2024 não pôde ser gravado no banco de dados: verifique o "
                "espaço no disco.\nNa próxima abertura o dia constará como não fechado e as suas "
                "cópias não serão feitas: não zere o banco de dados antes de fechar o dia de novo.",
                MsgResult::OK)
            .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
        ExitSteps s = steps("ZE");
        s.copy = [&](const QString &destination, const std::function<void(const QString &)> &made) {
            const DatabaseCopy::Failure failure = DayCopies::straight(destination, made);
            if (copyBox.isEmpty()) copyBox = DayCopies::notMadeText(PdvDb::live(), destination, failure);
            return failure;
        };
        {
            const FullDisk full;
            EXPECT_EQ(runExitSequence(s), ExitOutcome::End);
        }
        dialogs.verifyDone();
    }
    EXPECT_EQ(copyBox,
              "A cópia do dia 09/03/2024 em backup não pôde ser feita: não há espaço livre no disco "
              "da pasta backup.");
}

// The program's end begun (a logout, a shutdown) at each step once the closing password is given,
// from the prompt on its way out and the crew window on: its quiet steps keep who closed the day and
// make the day's two copies, each once, each followed by its log line, before its wait for the
// printers (where papers waiting hold it, and a shutdown may kill it) and before the day log's
// paper goes to the log printer; the day owes none.
TEST_F(ExitSequenceTest, TheEndBegunAfterTheClosingStillMakesBothCopiesOnce) {
    const QString backupLine = "14:05 Backup efetuado";
    const QString sendLine = "14:05 Finalizado, arquivo de envio criado";
    const QStringList dayFiles{"09032024140507.db", "09032024140507.txt"};
    RecordingPrinters *printers = RecordingPrinters::install({"Geral"}, "Geral");
    ASSERT_TRUE(Barco::setFields(PdvDb::live(), {{Barco::role(PrinterRole::General).enabled, 1},
                                                 {Barco::role(PrinterRole::General).index, "0"}}));
    struct Case {
        // The window open (the prompt as it closes, the crew), the question answered, or the copy
        // whose box is open, when the end comes.
        const char *when;
    };
    for (const Case c : {Case{"senhasfechamento"}, Case{"autorizado"}, Case{"report"}, Case{"backup"},
                         Case{"enviar"}, Case{"upload"}}) {
        SCOPED_TRACE(c.when);
        FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
        const QString when = c.when;
        // The end as a signal runs it: from the event loop the open window waits in, its steps that
        // ask nothing, copies made straight; then its wait for the printers, from which a program
        // killed there does not come back: what is on disk then is all the day has.
        QStringList atTheWait;
        const auto endComes = [&] {
            ProgramEnd::begin();
            quietEndSteps();
            for (const char *folder : {"backup", "enviar"})
                for (const QString &file : QDir(root() + "/" + folder).entryList(QDir::Files))
                    atTheWait << QString(folder) + "/" + file;
        };
        whileShown = [&](const QString &window) {
            if (window == when || window.startsWith(when + "/")) endComes();
        };
        const bool afterTheCrew = when != "senhasfechamento" && when != "autorizado";
        ScriptedDialogs dialogs;
        dialogs.expect("Deseja realmente sair ?", MsgResult::OK);
        // Once the end has begun no box is shown: the questions left answer No by themselves.
        if (afterTheCrew) {
            dialogs.expect("Imprimir Relatório final ?", MsgResult::No, [&] {
                if (when == "report") endComes();
            });
        }
        if (when == "upload") dialogs.expect("Enviar Arquivo para nuvem ?", MsgResult::No, endComes);
        ASSERT_EQ(runExitSequence(steps("ZE")), ExitOutcome::End);
        dialogs.verifyDone();
        EXPECT_EQ(atTheWait, QStringList({"backup/" + dayFiles[0], "backup/" + dayFiles[1],
                                          "enviar/" + dayFiles[0], "enviar/" + dayFiles[1]}));
        for (const char *folder : {"backup", "enviar"})
            EXPECT_EQ(QDir(root() + "/" + folder).entryList(QDir::Files), dayFiles) << folder;
        Database copy;  // made at the wait, once: who closed the day was kept before it
        ASSERT_TRUE(copy.open(root() + "/enviar/" + dayFiles[0], QStringLiteral("ended_copy"),
                              Database::Access::ReadOnly));
        EXPECT_EQ(BusinessDay::closer(copy), "ZE");
        copy.close();
        const QStringList log = TextFile::readLines(DataRoot::file(kLog));
        EXPECT_EQ(log.mid(log.indexOf("14:00 Inicio")), QStringList({"14:00 Inicio", backupLine, sendLine}));
        EXPECT_EQ(TextFile::readLines(root() + "/enviar/09032024140507.txt").last(), backupLine);
        EXPECT_FALSE(BusinessDay::copies(PdvDb::live()).owed());
        QStringList printed;  // the log printer's papers
        for (const RecordedDocument &d : printers->documents()) printed << d.lines();
        EXPECT_EQ(printed, QStringList({backupLine, sendLine}));
        printers->clear();
        ProgramEnd::reset();
        QDir(root() + "/backup").removeRecursively();
        QDir(root() + "/enviar").removeRecursively();
        ASSERT_TRUE(TextFile::writeLines(DataRoot::file(kLog), {"14:00 Inicio"}));
    }
}

// The day closed at 00:01:17, its report printed a second later and, refused by the printer, again
// later still: both papers, the copies' name and the copy's reprint say the one closing moment.
TEST_F(ExitSequenceTest, TheReportTheCopiesAndTheReprintShareOneClosingMoment) {
    RecordingPrinters *printers = RecordingPrinters::install();
    printers->setPageSize({11906, 200000});
    FixedClock clock(QDateTime(QDate(2026, 12, 17), QTime(0, 1, 17)));
    ExitSteps s = steps("ZE");
    QStringList closingLines;
    const auto closingLine = [&] {
        for (const QString &line : printers->documents().last().lines())
            if (line.startsWith(" Fechamento :")) return line;
        return QString();
    };
    s.closingReport = [&](const QDateTime &closedAt) {
        clock.advance(1);  // the report takes its time to print
        EXPECT_TRUE(relatoriofechamento(printer(), ClosingReportSource::live(closedAt)));
        EXPECT_TRUE(printer().endDoc());
        closingLines << closingLine();
        // The first one the printer refused.
        return closingLines.size() > 1 ? PaperOutcome::Taken : PaperOutcome::NotPrinted;
    };
    ScriptedDialogs dialogs;
    dialogs.expect("Deseja realmente sair ?", MsgResult::OK)
        .expect("Imprimir Relatório final ?", MsgResult::Yes)
        .expect("Voce deve verificar sua impressora", MsgResult::OK)
        .expect("Imprimir Relatório final ?", MsgResult::Yes)
        .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
    ASSERT_EQ(runExitSequence(s), ExitOutcome::End);

    const QString moment = " Fechamento :17/12/2026-00:01:17";
    EXPECT_EQ(closingLines, QStringList(2, moment));
    const QList<ArchivedDayFile> files = DayArchive::list();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().fileName, "17122026000117.db");
    QString error;
    const auto archived = ArchivedDay::open(files.first(), &error);
    ASSERT_TRUE(archived) << error.toStdString();
    relatoriofechamento(printer(), ClosingReportSource::archived(*archived));
    ASSERT_TRUE(printer().endDoc());
    EXPECT_EQ(closingLine(), moment);
}
