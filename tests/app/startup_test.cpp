/*
 * Tests the start-up sequence against a live database. Each test seeds tickets, printer roles, the
 * encrypted settings line, terminal log files or the day log, and then runs StartupSequence::run
 * with hooks that record their calls in `ran`. The dialogs each run must show are scripted in
 * advance. Each test then checks the result, the hook order, the opening printout, the day-log
 * bytes and the console, connection, sale-date and server-list state. The fixed clock sets every
 * time and date in the opening lines, independent of the start-up date handed to run.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "app/startup.h"
#include "data/businessday.h"
#include "data/roleprinting.h"
#include "daylog/printernotices.h"
#include "orders/orderintake.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/recordingprinters.h"
#include "platform/textfile.h"
#include "server/terminaldispatcher.h"
#include "settings/cripto.h"
#include "settings/dayvalues.h"
#include "settings/settingsfile.h"
#include "settings/settingswindow.h"
#include "settlement/settlement.h"
#include "state/connectionsettings.h"
#include "state/saledates.h"
#include "state/serverlists.h"
#include "state/session.h"
#include "support/live_db.h"
#include "support/scripted_dialogs.h"
#include "tickets/ticketdesk.h"

namespace {
// Every expected stamp comes from this instant: the time is cut to minutes ("08:15") and the date
// is written dd/MM/yyyy ("09/03/2024").
const QDateTime kStartNow(QDate(2024, 3, 9), QTime(8, 15, 42));
// The 48-dash separator follows the opening line in both the printout and the day log.
const QString kDashes48(48, QLatin1Char('-'));

// Gives an empty array when the file cannot be opened, so a day log that was never written
// compares as empty.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StartupTest : public LiveDbTest {
  protected:
    // Server lists and connection settings are process-wide and are read and written by run, so
    // they are cleared before each test to keep one test's values out of the next.
    void SetUp() override {
        LiveDbTest::SetUp();
        serverLists().reset();
        connectionSettings() = ConnectionSettings();
    }
    // cartao 1 marks the row closed and 0 marks it open, which is what hasOpenComanda looks for
    // (see OpenComandaTestFindsAnyOpenRow).
    void addTicket(const QDate &date, bool closed) {
        ASSERT_TRUE(db().exec("INSERT INTO passagens (data, cartao, comanda) VALUES (?, ?, 1)",
                              {date.toString(Qt::ISODate), closed ? 1 : 0}));
    }
    // Runs the sequence with a login that succeeds and records which hooks ran.
    StartupSequence::Result run(bool openComanda = false) {
        // Hooks append to `ran` in call order, so the string shows both which hooks ran and their
        // sequence; this login always succeeds.
        StartupSequence::Hooks hooks;
        hooks.closeInicio = [this] { ran += "close;"; };
        hooks.login = [this] {
            ran += "login;";
            return true;
        };
        hooks.finish = [this] { ran += "finish;"; };
        hooks.showDayValues = [this] { ran += "values;"; };
        // The start-up date 01/03 differs from the clock's 09/03: sale dates take it, while the
        // opening line still shows the clock's date.
        return StartupSequence::run(QDate(2024, 3, 1), openComanda, hooks);
    }
    QString dayLog() const { return DataRoot::file("logdiario.txt"); }

    FixedClock clock{kStartNow};
    QString ran;
};
}  // namespace

// The start-up scenarios: what the day check asks, the opening status, the printout and the day log.
TEST_F(StartupTest, Scenarios) {
    struct Case {
        const char *name;
        int ticketDaysAgo;  // -1: no ticket
        bool ticketOpen;
        bool printerOn;
        bool logMissing;
        bool asked;  // the reset questions come (answered OK and Yes)
        const char *status;
    };
    // Reset questions come only when no ticket row exists. A row dated today, or an open row from
    // yesterday, skips them and yields "Caixa nao zerado".
    const Case cases[] = {
        {"empty database", -1, false, true, false, true, "Caixa zerado"},
        {"first row dated today", 0, false, true, false, false, "Caixa nao zerado"},
        {"open comanda on a new day", 1, true, true, false, false, "Caixa nao zerado"},
        {"general printer off", 0, false, false, false, false, "Caixa nao zerado"},
        {"general printer off after a reset", -1, false, false, false, true, "Caixa zerado"},
        {"missing day log", 0, false, true, true, false, "Caixa nao zerado"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh data root and cleared server lists and hook trace, so day
        // logs, printouts and lists do not carry over.
        freshRoot();
        serverLists().reset();
        ran.clear();
        if (c.printerOn) generalPrinterOn();
        // For example, "open comanda on a new day" inserts a row dated 08/03 with cartao 0.
        if (c.ticketDaysAgo >= 0) addTicket(kStartNow.date().addDays(-c.ticketDaysAgo), !c.ticketOpen);
        // The old log line has a comma and CRLF ending, used to check it survives byte for byte
        // when no reset happens.
        const QByteArray oldLog = "08:00 T-1;C-12;1-AGUA;0,5 comma kept\r\n";
        if (!c.logMissing) {
            QFile f(dayLog());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(oldLog);
        }
        ScriptedDialogs dialogs;
        // The two answers must come in this order, OK then Yes, for the reset to go ahead.
        if (c.asked)
            dialogs.expect("Zerar banco de dados?", MsgResult::OK)
                .expect("esta açao é irreversivel, continuar?", MsgResult::Yes);
        // The open-comanda flag is computed before run and passed in, so the sequence itself does
        // not query it.
        const bool openComanda = StartupSequence::hasOpenComanda(db());
        EXPECT_EQ(openComanda, c.ticketOpen);

        EXPECT_EQ(run(openComanda), StartupSequence::Result::Opened);
        dialogs.verifyDone();
        // The day values of a reset come once the console is on screen, never before it.
        EXPECT_EQ(ran, c.asked ? "close;login;finish;values;" : "close;login;finish;");

        // The day log separates time and text with a space, while the printout below uses a dash.
        const QString line = QStringLiteral("08:15 Sistema Aberto-09/03/2024-") + c.status;
        if (c.printerOn) {
            ASSERT_EQ(printers->documents().size(), 1);
            EXPECT_EQ(
                printers->documents()[0].lines(),
                QStringList({QStringLiteral("08:15-Sistema Aberto-09/03/2024-") + c.status, kDashes48}));
        } else {
            EXPECT_TRUE(printers->documents().isEmpty());
        }
        // A reset replaces the old log with an "Inicio do log" header line. A missing log makes
        // the file start with a bare CRLF, e.g. "\r\n08:15 Sistema Aberto-09/03/2024-Caixa nao
        // zerado\r\n" followed by the dashes and CRLF. Otherwise the old line is kept ahead of the
        // new ones.
        QByteArray before = c.logMissing ? QByteArray() : oldLog;
        if (c.asked) before = "08:15 - Inicio do log  :09/03/2024 - \r\n";
        const QByteArray expected = (before.isEmpty() ? QByteArray("\r\n") : before) + line.toUtf8() +
                                    "\r\n" + kDashes48.toLatin1() + "\r\n";
        EXPECT_EQ(fileBytes(dayLog()), expected);
        // The console's in-memory day log mirrors the file: its last entry is the opening line,
        // and its first is the old line only when that line was kept.
        ASSERT_FALSE(console().dayLog().isEmpty());
        EXPECT_EQ(console().dayLog().last(), line);
        if (!c.logMissing && !c.asked) {
            EXPECT_EQ(console().dayLog().first(), "08:00 T-1;C-12;1-AGUA;0,5 comma kept");
        }
    }
}

TEST_F(StartupTest, CopiesSettingsIntoTheConsoleAndDatesIntoTheSaleScreens) {
    addTicket(kStartNow.date(), true);
    // The active boat is stored as the number 7 and read back by the console as the string "7";
    // the two discounts below are likewise stored as a number and a string and both come back as
    // strings.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::row1Ativo, 7}}));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Bar).index, "1"}}));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Kitchen).index, "2"}}));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).index, "3"}}));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Comandas).index, "4"}}));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::pointOfSaleName, "Escuna Azul"}}));
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::serviceDiscount, 10}, {Barco::coverDiscount, "5"}}));
    ASSERT_TRUE(db().exec("INSERT INTO locais (local) VALUES ('Proa'), ('Popa')"));
    // The reservas row shows that run empties that table even though a closed ticket dated today
    // means no reset is asked.
    ASSERT_TRUE(db().exec("INSERT INTO reservas (tic_cod, nome) VALUES (1, 'X')"));
    const QString line = "srv;usr;pw;base;5;10;Text3;Text4;";
    // The settings file holds a single line encoded with CodificaTexto under criptoKey() in
    // Windows-1252. Run decodes it, keeps the whole line in readLine and takes the first four ';'
    // fields as server, user, password and database.
    ASSERT_TRUE(TextFile::writeLines(SettingsFile::path(), {CodificaTexto(criptoKey(), line, 1)},
                                     TextEncoding::Windows1252));
    // Five terminal log files are written, each holding "t" plus its number; only the first four
    // reach the server lists.
    for (int t = 1; t <= 5; ++t)
        ASSERT_TRUE(TextFile::writeLines(DataRoot::file(ServerLists::fileName(t)), {QString("t%1").arg(t)}));

    ASSERT_EQ(run(), StartupSequence::Result::Opened);

    const ConsoleState &c = console();
    EXPECT_EQ(c.boatActive(), "7");
    EXPECT_EQ(c.barPrinterIndex(), "1");      // bar
    EXPECT_EQ(c.kitchenPrinterIndex(), "2");  // kitchen
    EXPECT_EQ(c.reportsPrinterIndex(), "3");  // reports
    EXPECT_EQ(c.comandaPrinterIndex(), "4");  // comandas
    EXPECT_EQ(c.pointOfSale(), "Escuna Azul");
    EXPECT_EQ(c.coverDiscount(), "5");
    EXPECT_EQ(c.serviceDiscount(), "10");
    EXPECT_EQ(c.servicePlaces(), QStringList({"Proa", "Popa"}));
    EXPECT_EQ(count("reservas"), 0);
    EXPECT_EQ(connectionSettings().readLine, line);
    EXPECT_EQ(connectionSettings().server, "srv");
    EXPECT_EQ(connectionSettings().user, "usr");
    EXPECT_EQ(connectionSettings().password, "pw");
    EXPECT_EQ(connectionSettings().databaseName, "base");
    EXPECT_EQ(saleDates().venda, QDate(2024, 3, 1));
    EXPECT_EQ(saleDates().venda1, QDate(2024, 3, 1));
    // Without a reset the server window's lists 1 to 4 hold the terminal logs, list 5 is cleared.
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(serverLists().list(t), QStringList(QString("t%1").arg(t)));
    // List 5 stays empty although its file exists.
    EXPECT_TRUE(serverLists().list(5).isEmpty());
}

TEST_F(StartupTest, ARoleWhosePrinterIsGoneIsSaidOnceAfterTheDayLogIsIn) {
    // Absent-printer memory and printer notices are process-wide, so they are cleared before and
    // after the test to keep the single notice countable.
    forgetAbsentPrinters();
    PrinterNotices::instance().reset();
    addTicket(kStartNow.date(), true);
    // Only a "Geral" device exists, while the General role names "geral-velho", so that role's
    // printer counts as absent.
    printers = RecordingPrinters::install({"Geral"}, "Geral");
    const Barco::RoleFields general = Barco::role(PrinterRole::General);
    ASSERT_TRUE(Barco::setFields(
        db(), {{general.enabled, 1}, {general.deviceName, "geral-velho"}, {general.index, "0"}}));
    // The reports role names a device that is not installed, yet the console still reports that
    // name.
    ASSERT_TRUE(Barco::setFields(db(), {{Barco::role(PrinterRole::Reports).deviceName, "PDF"}}));
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Impressora Geral ausente: geral-velho\nVoce deve verificar sua impressora",
                       MsgResult::OK);
        // The absent-printer dialog is scripted exactly once for the whole run.
        ASSERT_EQ(run(), StartupSequence::Result::Opened);
    }
    EXPECT_TRUE(printers->documents().isEmpty());  // the opening printout went nowhere, not to "Geral"
    EXPECT_EQ(console().reportsPrinterName(), "PDF");
    const QString told = "08:15 Impressora Geral ausente: geral-velho";
    // The notice reaches the console log and the file once each, and it is the last console entry,
    // so it is added after the opening line.
    EXPECT_EQ(console().dayLog().filter(told).size(), 1);
    EXPECT_EQ(console().dayLog().last(), told);
    EXPECT_EQ(TextFile::readLines(dayLog()).filter(told).size(), 1);
    EXPECT_EQ(console().printerStatus(), "Impressora Geral ausente: geral-velho");
    forgetAbsentPrinters();
    PrinterNotices::instance().reset();
}

TEST_F(StartupTest, MissingSettingsFileEmptiesTheLineAndKeepsTheBoxes) {
    // No settings file is written here: readLine is emptied while the server field keeps its
    // earlier value.
    addTicket(kStartNow.date(), true);
    connectionSettings().server = "kept";
    connectionSettings().readLine = "old";
    ASSERT_EQ(run(), StartupSequence::Result::Opened);
    EXPECT_EQ(connectionSettings().readLine, "");
    EXPECT_EQ(connectionSettings().server, "kept");
}

// When login returns false the sequence ends with LoginLeft: finish never runs, reservas keeps its
// row and no day log file is created.
TEST_F(StartupTest, LoginLeftEndsBeforeAnythingChanges) {
    ASSERT_TRUE(db().exec("INSERT INTO reservas (tic_cod, nome) VALUES (1, 'X')"));
    StartupSequence::Hooks hooks;
    hooks.login = [] { return false; };
    hooks.finish = [this] { ran += "finish;"; };
    EXPECT_EQ(StartupSequence::run(kStartNow.date(), false, hooks), StartupSequence::Result::LoginLeft);
    EXPECT_EQ(ran, "");
    EXPECT_EQ(count("reservas"), 1);
    EXPECT_FALSE(QFile::exists(dayLog()));
}

TEST_F(StartupTest, CancelGoesOnWithoutResetAndNoStopsTheSequence) {
    // A closed ticket from yesterday makes the first reset question appear on both runs below.
    addTicket(kStartNow.date().addDays(-1), true);
    {
        ScriptedDialogs dialogs;
        // Cancel at the first question goes on without a reset: the ticket stays and the day opens
        // as not reset.
        dialogs.expect("Zerar banco de dados?", MsgResult::Cancel);
        EXPECT_EQ(run(), StartupSequence::Result::Opened);
    }
    EXPECT_EQ(count("passagens"), 1);
    EXPECT_EQ(console().dayLog().last(), "08:15 Sistema Aberto-09/03/2024-Caixa nao zerado");

    ran.clear();
    // Clears the console state left by the first run before the second one.
    console().reset();
    const QByteArray logBefore = fileBytes(dayLog());
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Zerar banco de dados?", MsgResult::OK)
            .expect("esta açao é irreversivel, continuar?", MsgResult::No);
        EXPECT_EQ(run(), StartupSequence::Result::Declined);
    }
    EXPECT_EQ(ran, "close;login;");
    EXPECT_EQ(count("passagens"), 1);
    EXPECT_EQ(fileBytes(dayLog()), logBefore);
    EXPECT_FALSE(QDir(DataRoot::file("uio")).exists() && !QDir(DataRoot::file("uio")).isEmpty());
}

// Business day 08/03, clock and start-up date 09/03, the reset declined: the day goes on, so a ticket
// of the desk is dated 08/03 and stands in the settlement's list of that day.
TEST_F(StartupTest, ADeclinedResetLeavesTheSaleScreensOnTheBusinessDay) {
    // The stored business day (08/03) is one day behind both the clock and the start-up date
    // (09/03).
    const QDate businessDay(2024, 3, 8);
    ASSERT_TRUE(BusinessDay::store(db(), businessDay));
    addTicket(businessDay, true);
    // An AVULSO client row exists so the agent typed on the desk below is found.
    ASSERT_TRUE(db().exec("INSERT INTO clientes (Nome, comissao) VALUES ('AVULSO', 10)"));
    StartupSequence::Hooks hooks;
    hooks.login = [] { return true; };
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Zerar banco de dados?", MsgResult::Cancel);
        // Cancelling the reset keeps the stored business day, so the sale dates take 08/03 rather
        // than the 09/03 passed to run.
        ASSERT_EQ(StartupSequence::run(kStartNow.date(), false, hooks), StartupSequence::Result::Opened);
    }
    EXPECT_EQ(saleDates().venda, businessDay);
    EXPECT_EQ(saleDates().venda1, businessDay);

    using C = TicketDesk::Control;
    TicketDesk desk(db());
    desk.load();
    desk.activate();
    {
        ScriptedDialogs dialogs;
        // Opening a ticket asks for the comanda through an input dialog, answered with 12.
        dialogs.expectInput("Comanda", "12");
        desk.openTicket();
    }
    desk.type(C::Name, "JOAO");
    desk.type(C::TicketNumber, "345");
    desk.type(C::Agent, "AVULSO");
    desk.agentLeft();
    for (C box : {C::FullFares, C::HalfFares, C::FreeFares, C::CourtesyFares}) desk.type(box, "1");
    desk.key(C::CourtesyFares, TicketDesk::Key::Enter);
    desk.key(C::TotalOption, TicketDesk::Key::Enter);
    desk.key(C::TotalOption, TicketDesk::Key::F2);
    // The ticket is stamped with the business day in dd/MM/yyyy form, not the clock's date.
    EXPECT_EQ(db().scalar("SELECT DataDoticket FROM passagens WHERE comanda = 12").toString(), "08/03/2024");

    Settlement screen;
    // The settlement is opened on the date BusinessDay::forStamps gives, and its open list holds
    // the comanda 12 ticket.
    screen.activate(db(), BusinessDay::forStamps(db()));
    ASSERT_EQ(screen.openTickets().size(), 1);
    EXPECT_EQ(screen.openTickets().first().comanda, 12);
}

TEST_F(StartupTest, OpenComandaTestFindsAnyOpenRow) {
    // Only an open row (cartao 0) makes the check true, whatever other rows exist.
    EXPECT_FALSE(StartupSequence::hasOpenComanda(db()));
    addTicket(kStartNow.date(), true);
    EXPECT_FALSE(StartupSequence::hasOpenComanda(db()));
    addTicket(kStartNow.date(), false);
    EXPECT_TRUE(StartupSequence::hasOpenComanda(db()));
}

// What a window stores is in force at once: orders, terminals and the settlement never wait for the
// server window to be opened.
TEST_F(StartupTest, SettingsSavedAfterTheStartUpAreInForceAtOnce) {
    // This local pointer shadows the fixture's printers; the only device installed, and the
    // default, is "Cozinha".
    RecordingPrinters *printers =
        RecordingPrinters::install({QStringLiteral("Cozinha")}, QStringLiteral("Cozinha"));
    // An open ticket for comanda 12 with two passengers, dated 09/03, is the row that the orders,
    // terminal and settlement steps below all refer to.
    ASSERT_TRUE(db().exec(
        "INSERT INTO passagens (numerodoticket, nome, comanda, cartao, DataDoticket, "
        "passageiros, \"Preço\", data) VALUES (500, 'ANA', 12, 0, '09/03/2024', 2, 0, '2024-03-09')"));
    ASSERT_EQ(run(), StartupSequence::Result::Opened);
    // Run fills the server-list mirror, whose comanda reply already lists comanda 12 from the row
    // above.
    ASSERT_TRUE(serverLists().mirrorLoaded());
    EXPECT_EQ(serverLists().replies().comandaList, "(co;; 12;* 2)");

    // The ticket price is stored through the day values form after start-up; the terminal reply
    // below shows 60 without the server window being reopened.
    DayValuesForm day(DayValuesForm::Kind::Acerto);
    day.load(db());
    day.box(DayValuesForm::TicketPrice) = "60,00";
    ASSERT_TRUE(day.store(db()));
    // Settings window rows are loaded, changed and stored straight to the database; the order,
    // terminal and settlement steps below must see them without another start-up.
    SettingsValues v = SettingsWindowRows::load(db());
    v.insert("coz", "0");
    v.insert("Check2", "1");
    v.insert("Check8", "1");
    v.insert("Text5", "2,5");
    v.insert("Check21", "1");
    ASSERT_TRUE(SettingsWindowRows::store(db(), v));

    IncomingOrder order;
    order.comanda = "12";
    order.seller = "JOAO";
    order.kitchen = {{"1", "BATATA"}};
    order.kitchenTexts = {"BATATA"};
    // Clears any earlier printouts so only the order's kitchen paper is counted.
    printers->clear();
    ASSERT_TRUE(OrderIntake::take(db(), order).stored);
    ASSERT_EQ(printers->documents().size(), 1);
    EXPECT_EQ(printers->documents().first().printerName, "Cozinha");

    TerminalDispatcher t1{TerminalProfile::terminal1()};
    EXPECT_TRUE(t1.handle(db(), "clientes").replies.join("").contains("passagem;60;*"));

    Settlement screen;
    // Settlement settings and charged kinds are read fresh from the database, so they include the
    // rows stored above.
    screen.setSettings(SettlementSettings::read(db()));
    screen.setChargedKinds(ChargedKinds::read(db()));
    screen.activate(db(), QDate(2024, 3, 9));
    // No dialog is scripted for the search.
    ScriptedDialogs none;
    ASSERT_TRUE(screen.search(db(), "12"));
    EXPECT_EQ(screen.text(Settlement::Box::TouristFee), "R$ 5,00");
}
