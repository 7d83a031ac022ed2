#include "app/startup.h"

#include "app/localaddress.h"
#include "data/barco.h"
#include "data/businessday.h"
#include "data/pdvdb.h"
#include "data/roleprinting.h"
#include "data/schema.h"
#include "daylog/operatorlog.h"
#include "daylog/printernotices.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/linetail.h"
#include "platform/printer.h"
#include "platform/textfile.h"
#include "settings/settingsfile.h"
#include "state/connectionsettings.h"
#include "state/consolestate.h"
#include "state/saledates.h"
#include "state/serverlists.h"
#include "state/serverstate.h"

namespace {
QString keyOf(TableId table) {
    return Schema::quote(Schema::table(table).keyColumn());
}

// A field of barco as the console keeps it: text, or unchanged when the row is missing.
void copyField(const Database &db, const BarcoField &f, void (ConsoleState::*set)(const QString &)) {
    const QVariant v = Barco::field(db, f);
    if (v.isValid()) (console().*set)(v.toString());
}

void openingPrintout(const Database &db, bool reset) {
    // The start-up goes on whatever the printer does; the printer has logged a failure.
    printOnRole(RolePrinter::stored(db, PrinterRole::General), [reset](Printer &p) {
        p.setPaper({PaperRole::Log, QStringLiteral("abertura")});
        p.printLine(StartupSequence::openingPrintLine(Clock::now(), reset));
        p.printLine(QString(48, QLatin1Char('-')));
    });
}
}  // namespace

QString StartupSequence::openingStatus(bool reset) {
    return reset ? QStringLiteral("Caixa zerado") : QStringLiteral("Caixa nao zerado");
}

QString StartupSequence::openingLogLine(const QDateTime &when, bool reset) {
    return Format::shortTime(when.time()) + QStringLiteral(" Sistema Aberto-") +
           Format::shortDate(when.date()) + QLatin1Char('-') + openingStatus(reset);
}

QString StartupSequence::openingPrintLine(const QDateTime &when, bool reset) {
    return Format::shortTime(when.time()) + QStringLiteral("-Sistema Aberto-") +
           Format::shortDate(when.date()) + QLatin1Char('-') + openingStatus(reset);
}

bool StartupSequence::hasOpenComanda(const Database &db) {
    SqlQuery q(db, QStringLiteral("SELECT 1 FROM passagens WHERE cartao = 0 LIMIT 1"));
    return q.exec() && q.next();
}

bool StartupSequence::isNewDay(const Database &db, const QDate &today) {
    SqlQuery q(
        db, QStringLiteral("SELECT data FROM passagens ORDER BY %1 LIMIT 1").arg(keyOf(TableId::passagens)));
    if (!q.exec() || !q.next()) return true;
    return q.value(0).toString() != today.toString(Qt::ISODate);
}

void StartupSequence::readSettingsLine() {
    ConnectionSettings &cs = connectionSettings();
    cs.readLine = SettingsFile::read();
    if (cs.readLine.isEmpty()) return;
    // Unlike "Testa arquivo", a field the line lacks leaves its box as it was.
    const qsizetype fields = cs.readLine.count(QLatin1Char(';')) + 1;
    const std::pair<SettingsFile::Position, QString *> boxes[] = {
        {SettingsFile::Server, &cs.server},
        {SettingsFile::User, &cs.user},
        {SettingsFile::Password, &cs.password},
        {SettingsFile::DatabaseName, &cs.databaseName}};
    for (const auto &[position, box] : boxes)
        if (position < fields) *box = SettingsFile::field(cs.readLine, position);
}

StartupSequence::Result StartupSequence::run(const QDate &businessDate, bool openComanda,
                                             const Hooks &hooks) {
    Database &db = PdvDb::live();
    ConsoleState &c = console();

    // The two sale screens keep the chosen date (the business day when the reset is not done);
    // every later date is the system date.
    saleDates().venda = businessDate;
    saleDates().venda1 = businessDate;
    saleDates().opened = businessDate;
    copyField(db, Barco::row1Ativo, &ConsoleState::setBoatActive);

    if (hooks.closeInicio) hooks.closeInicio();
    if (hooks.login && !hooks.login()) return Result::LoginLeft;

    readSettingsLine();
    if (hooks.processEvents) hooks.processEvents();
    // The synchronisation refills the reservations; a table that could not be emptied only shows
    // yesterday's rows on the board until then (the database has logged why).
    (void)PdvDb::emptyReservas(db);

    bool reset = false;
    if (isNewDay(db, Clock::today())) {
        switch (DayReset::run(openComanda, businessDate, hooks.reset)) {
            case DayReset::Outcome::Declined:
                return Result::Declined;
            case DayReset::Outcome::Done:
                reset = true;
                break;
            case DayReset::Outcome::NoReset:
                // The day tables go on with the stored business day: the sale screens date with it,
                // as when the start-up date is locked, or the desk and the settlement split the day.
                saleDates().venda = saleDates().venda1 = BusinessDay::stored(db).value_or(businessDate);
                break;
        }
    }

    serverLists().ensureLoaded();
    serverLists().clear(5);
    // Before any port listens: every order, terminal and settlement works from the stored settings.
    ServerState::rebuild(db);

    copyField(db, Barco::role(PrinterRole::Bar).index, &ConsoleState::setBarPrinterIndex);
    copyField(db, Barco::role(PrinterRole::Kitchen).index, &ConsoleState::setKitchenPrinterIndex);
    copyField(db, Barco::role(PrinterRole::Comandas).index, &ConsoleState::setComandaPrinterIndex);
    copyField(db, Barco::role(PrinterRole::Reports).index, &ConsoleState::setReportsPrinterIndex);
    copyField(db, Barco::role(PrinterRole::Bar).deviceName, &ConsoleState::setBarPrinterName);
    copyField(db, Barco::role(PrinterRole::Kitchen).deviceName, &ConsoleState::setKitchenPrinterName);
    copyField(db, Barco::role(PrinterRole::Comandas).deviceName, &ConsoleState::setComandaPrinterName);
    copyField(db, Barco::role(PrinterRole::Reports).deviceName, &ConsoleState::setReportsPrinterName);
    // A role whose printer is gone is told once the day log is in the console (below), so that
    // reading the day log does not show the line twice.
    setRolePrinterWatch(nullptr);
    openingPrintout(db, reset);
    copyField(db, Barco::pointOfSaleName, &ConsoleState::setPointOfSale);
    copyField(db, Barco::coverDiscount, &ConsoleState::setCoverDiscount);
    copyField(db, Barco::serviceDiscount, &ConsoleState::setServiceDiscount);
    QString lookupMessage;
    c.setLocalAddress(ObtemIPLocal(&lookupMessage));
    if (!lookupMessage.isEmpty()) msgBox(lookupMessage);

    // The day log comes into the console, then gets the opening line and a rule of 48 dashes.
    const QString logPath = OperatorLog::dayLogPath();
    c.setDayLog(c.dayLog() + TextFile::readLastLines(logPath, LineTail::kMaxLines));
    const QString opening = openingLogLine(Clock::now(), reset);
    // A day log that cannot be written does not stop the day; the console still shows the line.
    (void)TextFile::appendLines(logPath, {opening, QString(48, QLatin1Char('-'))}, LeadingEmptyLines::Keep);
    c.addDayLogLine(opening);

    SqlQuery places(db, QStringLiteral("SELECT local FROM locais ORDER BY %1").arg(keyOf(TableId::locais)));
    QStringList placeNames = c.servicePlaces();
    if (places.exec())
        while (places.next()) placeNames.append(places.value(0).toString());
    c.setServicePlaces(placeNames);

    // Once the day log is in the console, so that what the printers have goes after it, once.
    PrinterNotices::instance().install();
    if (const QString absent = PrinterNotices::instance().checkRoles(db); !absent.isEmpty())
        msgBox(absent, MsgButtons::OK, MsgIcon::Exclamation);

    if (hooks.finish) hooks.finish();
    if (reset && hooks.showDayValues) hooks.showDayValues();
    return Result::Opened;
}
