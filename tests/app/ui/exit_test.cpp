#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/exitsequence.h"
#include "app/quitsignals.h"
#include "app/ui/exitwindows.h"
#include "app/ui/senhasfechamento.h"
#include "data/businessday.h"
#include "dayend/ui/finaliza.h"
#include "daylog/operatorlog.h"
#include "daylog/printernotices.h"
#include "export/ui/exporta2.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/paperoutcomes.h"
#include "platform/passwords.h"
#include "platform/printevents.h"
#include "platform/printing/printworker.h"
#include "platform/printing/systemprinters.h"
#include "platform/printing/unprintedlist.h"
#include "platform/programend.h"
#include "platform/programlog.h"
#include "platform/textfile.h"
#include "platform/ui/forms.h"
#include "settings/ui/autorizado.h"
#include "state/consolestate.h"
#include "support/held_printers.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"
#include "support/ui/child_tests.h"
#include "support/wait.h"

namespace {
// Plays the operator: acts on whichever of the exit's windows is on screen. atCrew, when given, is
// done once the crew window is on screen, in place of naming the crew, and the operator stops there.
class Operator : public QObject {
  public:
    explicit Operator(QString password, std::function<void()> atCrew = {})
        : password_(std::move(password)), atCrew_(std::move(atCrew)) {
        connect(&timer_, &QTimer::timeout, this, [this] { act(); });
        timer_.start(10);
    }
    QStringList seen;
    QStringList listed;  // the export window's day files

  private:
    void act() {
        if (forms().isLoaded<finaliza>() && forms().form<finaliza>().isVisible()) {
            seen << "finaliza";
            QTest::mouseClick(forms().form<finaliza>().Command1, Qt::LeftButton);
        } else if (forms().isLoaded<senhasfechamento>() && forms().form<senhasfechamento>().isVisible()) {
            seen << "senhasfechamento";
            if (password_.isEmpty()) {
                QTest::mouseClick(forms().form<senhasfechamento>().Command2, Qt::LeftButton);
            } else {
                QTest::keyClicks(forms().form<senhasfechamento>().Text1, password_);
                QTest::keyClick(forms().form<senhasfechamento>().Text1, Qt::Key_Return);
            }
        } else if (forms().isLoaded<exporta2>() && forms().form<exporta2>().isVisible()) {
            seen << "exporta2";
            for (int i = 0; i < forms().form<exporta2>().File1->count(); ++i)
                listed << forms().form<exporta2>().File1->item(i)->text();
            QTest::mouseClick(forms().form<exporta2>().Command2, Qt::LeftButton);
        } else if (forms().isLoaded<autorizado>() && forms().form<autorizado>().isVisible()) {
            seen << "autorizado";
            if (atCrew_) {
                timer_.stop();  // the operator does nothing more
                atCrew_();
                return;
            }
            QTest::mouseClick(forms().form<autorizado>().Command1, Qt::LeftButton);
            QTest::mouseClick(forms().form<autorizado>().Command5, Qt::LeftButton);
        }
    }
    QString password_;
    std::function<void()> atCrew_;
    QTimer timer_;
};

class ExitWindowsTest : public LiveDbTest {
  protected:
    void SetUp() override {
        LiveDbTest::SetUp();
        addUsers();
    }
    static void addUsers() {
        ASSERT_TRUE(db().exec("INSERT INTO usuarios (usuario, nivel, senhaadmin) VALUES ('BIA', 1, ?)",
                              {passwords::hash("chave")}));
        ASSERT_TRUE(db().exec("INSERT INTO usuarios (usuario, nivel) VALUES ('ANA', 2)"));
    }
    // Leaving the event loop would end the test run: the end is only counted.
    ExitOutcome sair() {
        return sairDoSistema([this] { ++ended; });
    }
    int ended = 0;
    void TearDown() override {
        forms().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LiveDbTest::TearDown();
    }
};
}  // namespace

TEST_F(ExitWindowsTest, ClosingTheDayThroughTheWindows) {
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    console().setDayUnfinished(1);  // set by an earlier F7; the end-of-day button writes it again
    ScriptedDialogs dialogs;
    dialogs.expect("Deseja realmente sair ?", MsgResult::OK)
        .expect("Imprimir Relatório final ?", MsgResult::No)
        .expect("Arquivo copiado com sucesso.", MsgResult::OK)
        .expect("Arquivo copiado com sucesso.", MsgResult::OK)
        .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
    Operator op("chave");
    EXPECT_EQ(sair(), ExitOutcome::End);
    EXPECT_EQ(ended, 1);
    dialogs.verifyDone();
    EXPECT_EQ(op.seen, QStringList({"finaliza", "senhasfechamento", "autorizado"}));
    EXPECT_EQ(console().dayUnfinished(), 0);
    EXPECT_EQ(console().closingOperator(), "BIA");
    EXPECT_EQ(console().crew(), QStringList({"ANA", "BIA"}));
    for (const char *folder : {"backup", "enviar"}) {
        EXPECT_TRUE(QFile::exists(DataRoot::file(QString(folder) + "/09032024140507.db"))) << folder;
        EXPECT_TRUE(QFile::exists(DataRoot::file(QString(folder) + "/09032024140507.txt"))) << folder;
    }
    const QStringList log = TextFile::readLines(DataRoot::file("logdiario.txt"));
    EXPECT_EQ(log.mid(log.size() - 2),
              QStringList({"14:05 Backup efetuado", "14:05 Finalizado, arquivo de envio criado"}));
}

// The program's side of the test below: the day closed through the exit's windows, and a logout's
// SIGTERM while the operator reads the report question ("report") or the first copy's box
// ("backup"). The program's end runs from the event loop the box waits in, as a signal runs it.
TEST_F(ExitWindowsTest, ClosesTheDayUntilASignalComes) {
    const QString row = qEnvironmentVariable(kChildRow);
    if (row.isEmpty()) GTEST_SKIP() << "started by TheDaysCopiesAreMadeWhateverEndsTheProgram";
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    ASSERT_TRUE(QuitSignals::install(endProgram));
    const auto logout = [] {
        ::kill(::getpid(), SIGTERM);
        EXPECT_TRUE(waitUntil([] { return ProgramEnd::begun(); }));
    };
    ScriptedDialogs dialogs;
    dialogs.expect("Deseja realmente sair ?", MsgResult::OK);
    if (row == "report") {
        dialogs.expect("Imprimir Relatório final ?", MsgResult::No, logout);
    } else {
        dialogs.expect("Imprimir Relatório final ?", MsgResult::No)
            .expect("Arquivo copiado com sucesso.", MsgResult::OK, logout);
    }
    Operator op("chave");
    EXPECT_EQ(sairDoSistema(), ExitOutcome::End);
    dialogs.verifyDone();
    EXPECT_TRUE(QuitSignals::received());
    // Each copy once, with its day log beside it, each log line once and after its copy.
    for (const char *folder : {"backup", "enviar"}) {
        EXPECT_EQ(QDir(DataRoot::file(folder)).entryList(QDir::Files),
                  QStringList({"09032024140507.db", "09032024140507.txt"}))
            << folder;
    }
    const QStringList log = TextFile::readLines(DataRoot::file("logdiario.txt"));
    EXPECT_EQ(log.filter("14:05 Backup efetuado").size(), 1);
    EXPECT_EQ(log.filter("14:05 Finalizado, arquivo de envio criado").size(), 1);
    EXPECT_EQ(log.mid(log.size() - 2),
              QStringList({"14:05 Backup efetuado", "14:05 Finalizado, arquivo de envio criado"}));
    EXPECT_EQ(TextFile::readLines(DataRoot::file("enviar/09032024140507.txt")).last(),
              "14:05 Backup efetuado");
    EXPECT_FALSE(BusinessDay::copies(db()).owed());
}

// A logout or shutdown once the closing password is given, at the report question or at the first
// copy's box: the day's two copies are made all the same, with their log lines.
TEST(ExitWindowsProgram, TheDaysCopiesAreMadeWhateverEndsTheProgram) {
    expectChildPasses("ExitWindowsTest.ClosesTheDayUntilASignalComes", {"report", "backup"});
}

TEST_F(ExitWindowsTest, OpenComandasSkipThePasswordAndTheCopies) {
    ASSERT_TRUE(db().exec("INSERT INTO passagens (numerodoticket, cartao) VALUES (5, 0)"));
    ScriptedDialogs dialogs;
    dialogs.expect("O Sistema será encerrado sem finalização", MsgResult::OK)
        .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
    Operator op("chave");
    EXPECT_EQ(sair(), ExitOutcome::End);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(op.seen, QStringList{"finaliza"});
    EXPECT_TRUE(QDir(DataRoot::file("backup")).isEmpty());
}

TEST_F(ExitWindowsTest, YesToTheUploadShowsTheExportWindowOverTheWaitingDayFiles) {
    ASSERT_TRUE(db().exec("INSERT INTO passagens (numerodoticket, cartao) VALUES (5, 0)"));
    ASSERT_TRUE(db().copyTo(DataRoot::folder("enviar") + "/09032024140507.db"));
    ScriptedDialogs dialogs;
    dialogs.expect("O Sistema será encerrado sem finalização", MsgResult::OK)
        .expect("Enviar Arquivo para nuvem ?", MsgResult::Yes);
    Operator op("chave");
    EXPECT_EQ(sair(), ExitOutcome::End);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(op.seen, QStringList({"finaliza", "exporta2"}));
    EXPECT_EQ(op.listed, QStringList{"09032024140507.db"});
}

TEST_F(ExitWindowsTest, ARefusedPasswordStillShowsTheCrewAndReturnsToTheConsole) {
    ScriptedDialogs dialogs;
    dialogs.expect("Deseja realmente sair ?", MsgResult::OK);
    Operator op("");
    EXPECT_EQ(sair(), ExitOutcome::Stay);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(op.seen, QStringList({"finaliza", "senhasfechamento", "autorizado"}));
    EXPECT_EQ(console().closingOperator(), "nao");
}

TEST_F(ExitWindowsTest, TheFinalReportPrintsOnTheReportsPrinterAndAFailureAsksAgain) {
    printers = RecordingPrinters::install({"Cozinha", "Relatorios"}, "Cozinha");
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, "1"}}));
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Deseja realmente sair ?", MsgResult::OK)
            .expect("Imprimir Relatório final ?", MsgResult::Yes)
            .expect("Arquivo copiado com sucesso.", MsgResult::OK)
            .expect("Arquivo copiado com sucesso.", MsgResult::OK)
            .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
        Operator op("chave");
        EXPECT_EQ(sair(), ExitOutcome::End);
        dialogs.verifyDone();
        ASSERT_EQ(printers->documents().size(), 1);
        EXPECT_EQ(printers->documents().first().printerName, "Relatorios");
        const QStringList lines = printers->documents().first().lines();
        EXPECT_EQ(lines.first(), "    RELATÓRIO DE FECHAMENTO");
        EXPECT_TRUE(lines.contains(" Operador fechamento:BIA"));
        EXPECT_TRUE(lines.contains(" 1 ............ :ANA"));
    }
    printers->clear();
    printers->setFailure("sem papel");
    clock.set(QDateTime(QDate(2024, 3, 9), QTime(14, 6, 7)));
    ScriptedDialogs dialogs;
    dialogs.expect("Deseja realmente sair ?", MsgResult::OK)
        .expect("Imprimir Relatório final ?", MsgResult::Yes)
        .expect("Voce deve verificar sua impressora", MsgResult::OK)
        .expect("Imprimir Relatório final ?", MsgResult::No)
        .expect("Arquivo copiado com sucesso.", MsgResult::OK)
        .expect("Arquivo copiado com sucesso.", MsgResult::OK)
        .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
    Operator op("chave");
    EXPECT_EQ(sair(), ExitOutcome::End);
    dialogs.verifyDone();
    EXPECT_TRUE(QFile::exists(DataRoot::file("backup/09032024140607.db")));
}

// The question comes again on what the printer answered for the report, not on its hand-over: a
// report the printer refused a moment later is offered again; one it took is not, nor one whose
// printing is not confirmed (it may be out: the operator checks before printing it again).
TEST_F(ExitWindowsTest, TheFinalReportIsOfferedAgainOnlyWhenThePrinterRefusesItAfterTheHandOver) {
    printers = RecordingPrinters::install({"Cozinha", "Relatorios"}, "Cozinha");
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, "1"}}));
    printers->holdOutcomes(true);
    const QString report = "Imprimir Relatório final ?";
    const struct {
        const char *what;
        PaperOutcome first;  // the printer's answer for the first report; the next one it takes
        QList<std::pair<QString, MsgResult>> then;
        int reports;
    } cases[] = {
        {"refused",
         {PaperOutcome::NotPrinted, "trabalho cancelado"},
         {{"Voce deve verificar sua impressora", MsgResult::OK}, {report, MsgResult::Yes}},
         2},
        {"not confirmed",
         PaperOutcomes::unconfirmed(),
         {{"Impressão do Relatório final não confirmada: ele pode ter saído na impressora, verifique antes "
           "de reimprimir",
           MsgResult::OK}},
         1},
    };
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    int minute = 5;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clock.set(QDateTime(QDate(2024, 3, 9), QTime(14, minute++, 7)));  // each exit its own copies
        printers->clear();
        const qsizetype before = printers->heldPapers().size();
        // The printer answers 50 ms after each report.
        QTimer answers;
        int answered = 0;
        QObject::connect(&answers, &QTimer::timeout, [&] {
            const QList<quint64> papers = printers->heldPapers().mid(before);
            if (papers.size() <= answered) return;
            PaperOutcomes::settle(papers[answered],
                                  answered == 0 ? c.first : PaperOutcome{PaperOutcome::Taken, {}});
            ++answered;
        });
        answers.start(50);
        ScriptedDialogs dialogs;
        dialogs.expect("Deseja realmente sair ?", MsgResult::OK).expect(report, MsgResult::Yes);
        for (const auto &[text, answer] : c.then) dialogs.expect(text, answer);
        dialogs.expect("Arquivo copiado com sucesso.", MsgResult::OK)
            .expect("Arquivo copiado com sucesso.", MsgResult::OK)
            .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
        Operator op("chave");
        EXPECT_EQ(sair(), ExitOutcome::End);
        dialogs.verifyDone();
        EXPECT_EQ(printers->documents().size(), c.reports);
        EXPECT_EQ(answered, c.reports);
    }
}

namespace {
QWidget *waitWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "aguardaImpressoras" && w->isVisible()) return w;
    return nullptr;
}
}  // namespace

// The menu exit's wait for the printers: while papers wait, a window says how many, for how long at
// most, their comandas and which they are, and their list is kept in a file; both go once the
// printers take them.
TEST_F(ExitWindowsTest, TheWaitForThePrintersShowsWhatWaitsUntilItIsTaken) {
    const QStringList papers{"cozinha-pedido-9, comanda 6", "bar-pedido-9, comanda 6",
                             "cozinha-pedido-10, comanda 8", "log-20240309"};
    std::atomic<bool> release = false;
    printer().setDriver(std::make_unique<HeldPrinters>(&release, papers));
    QString count, comandas;
    QStringList listed, kept;
    bool closed = false;
    QTimer look;  // the operator reads the window, and the printer takes the papers
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QWidget *w = waitWindow(); w && count.isEmpty()) {
            count = w->findChild<QLabel *>("papeisNaFila")->text();
            comandas = w->findChild<QPlainTextEdit *>("comandas")->toPlainText();
            const QListWidget *list = w->findChild<QListWidget *>("papeis");
            for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
            kept = TextFile::readLines(UnprintedList::path());
            closed = w->close() || !w->isVisible();  // its close box does not end the wait
            release = true;
        }
    });
    look.start(10);
    restartExitPrintingDeadline();
    waitForPrinters();
    release = true;
    const QRegularExpressionMatch m =
        QRegularExpression("^Aguardando as impressoras: 4 papéis na fila \\(até (\\d+) s\\)$").match(count);
    ASSERT_TRUE(m.hasMatch()) << count.toStdString();
    EXPECT_LE(m.captured(1).toInt(), 20);
    EXPECT_EQ(comandas, "Comandas: 6, 8");
    EXPECT_EQ(listed, papers);
    EXPECT_EQ(kept, papers);
    EXPECT_FALSE(closed);
    EXPECT_EQ(waitWindow(), nullptr);
    EXPECT_FALSE(QFile::exists(UnprintedList::path()));  // nothing left: no list
}

// Papers the printers have not taken when the wait's bound ends stay in the list, for the next
// start.
TEST_F(ExitWindowsTest, PapersLeftAtTheBoundStayListed) {
    const QStringList papers{"cozinha-pedido-9, comanda 6"};
    std::atomic<bool> release = false;
    printer().setDriver(std::make_unique<HeldPrinters>(&release, papers));
    restartExitPrintingDeadline(kExitThreadsLeaveMs + 300);
    waitForPrinters();
    EXPECT_EQ(TextFile::readLines(UnprintedList::path()), papers);
}

// The enviar/ copy cannot be made at the exit (a file stands where its folder goes): the copy window's
// box says so and what the operator can do, as nothing there offers the copy again, and the program's end
// tries it once more, making it when it can. The operator log says the failure once.
TEST_F(ExitWindowsTest, ACopyNotMadeAtTheExitIsSaidOnceAndTriedAgainAtTheEnd) {
    const QString notMade = "14:05 Cópia do dia não feita: enviar/09032024140507.db";
    const QString sendLine = "14:05 Finalizado, arquivo de envio criado";
    for (const bool roomAtTheEnd : {false, true}) {
        SCOPED_TRACE(roomAtTheEnd ? "the folder free at the end" : "still blocked at the end");
        FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
        freshRoot();
        addUsers();
        QFile blocker(DataRoot::file("enviar"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ScriptedDialogs dialogs;
        dialogs.expect("Deseja realmente sair ?", MsgResult::OK)
            .expect("Imprimir Relatório final ?", MsgResult::No)
            .expect("Arquivo copiado com sucesso.", MsgResult::OK)
            .expect(
                "A cópia do dia 09/03/2024 em enviar não pôde ser feita: a pasta enviar não pôde ser criada "
                "(existe um arquivo com esse nome).\n"
                "Ela será feita antes de o banco de dados ser zerado.",
                MsgResult::OK)
            .expect("Enviar Arquivo para nuvem ?", MsgResult::No);
        Operator op("chave");
        EXPECT_EQ(sairDoSistema([&] {
                      if (roomAtTheEnd) {
                          ASSERT_TRUE(blocker.remove());
                      }
                      ProgramEnd::begin();
                      quietEndSteps();
                  }),
                  ExitOutcome::End);
        dialogs.verifyDone();
        const QStringList log = TextFile::readLines(DataRoot::file("logdiario.txt"));
        EXPECT_EQ(log.count(notMade), 1) << log.join(" | ").toStdString();
        EXPECT_EQ(log.count(sendLine), roomAtTheEnd ? 1 : 0);
        EXPECT_EQ(QFile::exists(DataRoot::file("enviar/09032024140507.db")), roomAtTheEnd);
        EXPECT_EQ(BusinessDay::copies(db()).owed(), !roomAtTheEnd);
        ProgramEnd::reset();
        DayCopies::forget();
    }
}

// The program's side of the test below: the day closed through the exit's windows, a logout's
// SIGTERM at the report question ("report") or while the crew window is open ("crew"), and a paper
// the printers never take, so that the end's wait for them outlasts the test. It says where its data
// root is, and when the wait is on screen.
TEST_F(ExitWindowsTest, ClosesTheDayWhileAPaperWaits) {
    const QString row = qEnvironmentVariable(kChildRow);
    if (row != "report" && row != "crew")
        GTEST_SKIP() << "started by TheDaysCopiesAreMadeBeforeTheWaitForThePrinters";
    FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    static std::atomic<bool> never{false};
    printer().setDriver(std::make_unique<HeldPrinters>(&never, QStringList{"cozinha-pedido-9, comanda 6"}));
    restartExitPrintingDeadline(600000);
    ASSERT_TRUE(QuitSignals::install(endProgram));
    std::printf("root: %s\n", qPrintable(root()));
    std::fflush(stdout);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!waitWindow()) return;
        look.stop();
        std::printf("waiting\n");
        std::fflush(stdout);
    });
    look.start(10);
    const auto logout = [] {
        ::kill(::getpid(), SIGTERM);
        waitUntil([] { return ProgramEnd::begun(); });  // the end runs from here
    };
    ScriptedDialogs dialogs;
    dialogs.expect("Deseja realmente sair ?", MsgResult::OK);
    if (row == "report") dialogs.expect("Imprimir Relatório final ?", MsgResult::No, logout);
    Operator op("chave", row == "crew" ? std::function<void()>(logout) : std::function<void()>());
    sairDoSistema();
    ADD_FAILURE() << "the wait for the printers ended";
}

// A logout at the report question, or while the crew window is open, whose end then waits for a
// printer that takes nothing: who closed the day is kept, and the day's two copies and their log
// lines are made, before that wait, so a shutdown that kills the program during it leaves them whole.
TEST(ExitWindowsProgram, TheDaysCopiesAreMadeBeforeTheWaitForThePrinters) {
    for (const char *row : {"report", "crew"}) {
        SCOPED_TRACE(row);
        QProcess child;
        startChild(child, "ExitWindowsTest.ClosesTheDayWhileAPaperWaits", kChildRow, row);
        QByteArray output;
        ASSERT_TRUE(waitForLine(child, output, "root: ", kMustHappenMs)) << output.toStdString();
        const QString root =
            QString::fromLocal8Bit(output.mid(output.indexOf("root: ") + 6).split('\n').first());
        const struct Cleanup {
            QProcess &child;
            QString dir;
            ~Cleanup() {
                signalChild(child, SIGKILL);
                child.waitForFinished(kMustHappenMs);
                QDir(dir).removeRecursively();
            }
        } cleanup{child, root};
        const QString backupLine = "14:05 Backup efetuado";
        const QString sendLine = "14:05 Finalizado, arquivo de envio criado";
        const auto expectCopies = [&] {
            for (const char *folder : {"backup", "enviar"}) {
                EXPECT_EQ(QDir(root + "/" + folder).entryList(QDir::Files),
                          QStringList({"09032024140507.db", "09032024140507.txt"}))
                    << folder;
            }
            const QStringList log = TextFile::readLines(root + "/logdiario.txt");
            EXPECT_EQ(log.count(backupLine), 1);
            EXPECT_EQ(log.count(sendLine), 1);
            const QStringList twin = TextFile::readLines(root + "/enviar/09032024140507.txt");
            EXPECT_EQ(twin.value(twin.size() - 1), backupLine);
        };

        ASSERT_TRUE(waitForLine(child, output, "waiting", kMustHappenMs)) << output.toStdString();
        expectCopies();  // the wait has ten minutes to go
        signalChild(child, SIGKILL);
        ASSERT_TRUE(child.waitForFinished(kMustHappenMs));
        expectCopies();
        for (const char *folder : {"backup", "enviar"}) {
            Database copy;
            ASSERT_TRUE(copy.open(root + "/" + folder + "/09032024140507.db", QStringLiteral("killed_copy"),
                                  Database::Access::ReadOnly));
            EXPECT_EQ(BusinessDay::closer(copy), "BIA") << folder;
            copy.close();
        }
        Database live;
        ASSERT_TRUE(live.open(root + "/pdv.db", QStringLiteral("killed_live")));
        EXPECT_FALSE(BusinessDay::copies(live).owed());
        live.close();
    }
}

namespace {
// The window as it was last drawn: the offscreen screen hands out the window's own backing store.
QImage drawn(QWidget *window) {
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
// The part of it where the child is, and the child as it draws now.
QImage partOf(const QImage &drawnWindow, QWidget *window, QWidget *child) {
    return drawnWindow.copy(QRect(child->mapTo(window, QPoint()), child->size()));
}
QImage drawsNow(QWidget *child) {
    return child->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
// Whether anything is drawn on the image other than its background.
bool inked(const QImage &image) {
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [&](QRgb p) { return p != background; })) return true;
    }
    return false;
}
QStringList rows(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
}  // namespace

// While papers go out, the line changes at every look of the wait: the window's lists are drawn as
// they are at each look (the paper in the printers' hands among those not confirmed), and the
// comandas of a few hundred papers wrap within the window, the rest a scroll away.
TEST_F(ExitWindowsTest, TheWaitWindowDrawsTheLineAsPapersGoOut) {
    QStringList papers;
    for (int i = 1; i <= 300; ++i)
        papers << QStringLiteral("cozinha-pedido-%1, comanda %2").arg(i).arg(i + 1000);
    printer().setDriver(std::make_unique<DrainingPrinters>(papers));
    int looks = 0;
    QString comandas;
    QStringList expected;
    QTimer look;  // at each look, once the window is up to date
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget *w = waitWindow();
        if (!w || !w->testAttribute(Qt::WA_Mapped)) return;  // drawn once it is on the screen
        auto *list = w->findChild<QListWidget *>("papeis");
        auto *unconfirmed = w->findChild<QListWidget *>("naoConfirmados");
        const PapersLeft now = printer().driver()->papersLeft();
        if (now.waiting.size() < 20) return;  // rows enough to fill the list
        ++looks;
        ASSERT_EQ(rows(list), now.waiting);
        ASSERT_EQ(rows(unconfirmed), now.unconfirmed);
        const QImage window = drawn(w);
        for (QWidget *part : {list->viewport(), unconfirmed->viewport()}) {
            const QImage shown = partOf(window, w, part);
            ASSERT_TRUE(inked(shown)) << "drawn empty, look " << looks;
            ASSERT_EQ(shown, drawsNow(part)) << "drawn as it was before, look " << looks;
        }
        if (comandas.isEmpty()) {
            auto *box = w->findChild<QPlainTextEdit *>("comandas");
            comandas = box->toPlainText();
            expected = UnprintedList::comandas(now.unconfirmed + now.waiting);
            EXPECT_TRUE(w->rect().contains(QRect(box->mapTo(w, QPoint()), box->size())));
            EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
            EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
        }
    });
    look.start(0);
    restartExitPrintingDeadline(600000);  // ended by the last paper out, however slow the machine
    waitForPrinters();
    EXPECT_GT(looks, 100);
    EXPECT_GT(expected.size(), 250);
    EXPECT_EQ(comandas, "Comandas: " + expected.join(", "));
}

namespace {
std::atomic<bool> drawingHeld{false}, drawingReached{false};
}  // namespace

// The paper the print worker has in its hands may yet be printed: the window, the list for the next
// start and the names of the end all put it among the papers not confirmed.
TEST_F(ExitWindowsTest, ThePaperInThePrintWorkersHandsIsUnconfirmedEverywhere) {
    printer().setDriver(std::make_unique<SystemPrinters>());
    drawingHeld = true;
    drawingReached = false;
    PrintWorker::setDrawingStep([] {
        drawingReached = true;
        while (drawingHeld) QThread::msleep(1);
    });
    Printer &p = printer();
    ASSERT_TRUE(p.selectByName(Printer::pdfPrinterName));
    p.setPaper({PaperRole::Kitchen, "pedido-7", "12"});
    p.printLine("1 AGUA");
    ASSERT_TRUE(p.endDoc());
    ASSERT_TRUE(waitUntil([] { return drawingReached.load(); }));
    // The operator reads the window and the list, the end names what is left, and the printer takes
    // the paper, ending the wait.
    QStringList notPrinted, unconfirmed, listed;
    PapersLeft named;
    QSignalSpy told(&printEvents(), &PrintEvents::leftAtExit);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QWidget *w = waitWindow(); w && drawingHeld) {
            notPrinted = rows(w->findChild<QListWidget *>("papeis"));
            unconfirmed = rows(w->findChild<QListWidget *>("naoConfirmados"));
            listed = TextFile::readLines(UnprintedList::path());
            named = nameUnprinted();
            drawingHeld = false;
        }
    });
    look.start(10);
    restartExitPrintingDeadline(600000);
    waitForPrinters();
    PrintWorker::setDrawingStep(nullptr);
    const QString paper = "cozinha-pedido-7, comanda 12";
    EXPECT_TRUE(notPrinted.isEmpty()) << notPrinted.join(" | ").toStdString();
    EXPECT_EQ(unconfirmed, QStringList(paper));
    EXPECT_EQ(listed, QStringList("não confirmada: " + paper));
    EXPECT_TRUE(named.waiting.isEmpty());
    EXPECT_EQ(named.unconfirmed, QStringList(paper));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0][0].toStringList().isEmpty());
    EXPECT_EQ(told[0][1].toStringList(), QStringList(paper));
}

// The program's side of the test below: the printing stopped as the end stops it, and papers handed
// after that: one before the papers left are named, one after, and a paper of the operator log.
TEST_F(ExitWindowsTest, HandsPapersOnceThePrintingHasStopped) {
    if (qEnvironmentVariable(kChildRow) != "stopped")
        GTEST_SKIP() << "started by APaperHandedOnceThePrintingHasStoppedIsRefusedAndNamed";
    printer().setDriver(std::make_unique<SystemPrinters>());
    PrinterNotices::instance().install();
    ProgramLog::install(DataRoot::file("pdv.log"));
    QSignalSpy told(&printEvents(), &PrintEvents::leftAtExit);
    ASSERT_TRUE(stopPrinting());
    const auto hand = [](const PaperName &paper) {
        Printer &p = printer();
        ASSERT_TRUE(p.selectByName(Printer::pdfPrinterName));
        p.setPaper(paper);
        p.printLine("1 AGUA");
        EXPECT_FALSE(p.endDoc());
        EXPECT_EQ(p.errorString(), "impressão encerrada: o programa está terminando");
        EXPECT_EQ(PaperOutcomes::outcome(p.lastPaper()).kind, PaperOutcome::NotPrinted);
    };
    const QString kitchen = "cozinha-pedido-1, comanda 5", bar = "bar-pedido-2, comanda 6";
    hand({PaperRole::Kitchen, "pedido-1", "5"});
    EXPECT_EQ(nameUnprinted().waiting, QStringList(kitchen));
    hand({PaperRole::Bar, "pedido-2", "6"});
    // Named on the operator log too would print on the log's printer: one more paper refused.
    hand({PaperRole::Log, "dia"});
    EXPECT_EQ(TextFile::readLines(UnprintedList::path()), QStringList({kitchen, bar, "log-dia"}));
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0][0].toStringList(), QStringList(kitchen));
    EXPECT_EQ(told[1][0].toStringList(), QStringList(bar));
    QStringList dayLog;
    for (const QString &line : TextFile::readLines(OperatorLog::dayLogPath())) dayLog << line.mid(5);
    EXPECT_EQ(dayLog, QStringList({" Papéis não impressos ao sair: 1", "   " + kitchen,
                                   " Papéis não impressos ao sair: 1", "   " + bar}));
    const QString log = TextFile::readLines(DataRoot::file("pdv.log")).join('\n');
    for (const QString &named :
         {"exit: not printed: " + kitchen,
          "exit: not printed: " + bar + " (handed once the printing had stopped)",
          QString("exit: not printed: log-dia (handed once the printing had stopped)")})
        EXPECT_TRUE(log.contains(named)) << named.toStdString() << "\n" << log.toStdString();
    // No file for a paper the "PDF" printer was refused.
    EXPECT_TRUE(QDir(DataRoot::file("impressoes")).entryList({"*.pdf"}).isEmpty());
}

// A paper handed once the end has stopped the printing is refused, so that its caller says so, and
// named as the papers left are: in pdv.log, in the list for the next start and in the operator log.
TEST(ExitWindowsProgram, APaperHandedOnceThePrintingHasStoppedIsRefusedAndNamed) {
    expectChildPasses("ExitWindowsTest.HandsPapersOnceThePrintingHasStopped", {"stopped"});
}
