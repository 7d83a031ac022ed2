#include "app/startup.h"

#include "app/consolestate.h"
#include "app/localaddress.h"
#include "data/barco.h"
#include "data/pdvdb.h"
#include "data/schema.h"
#include "orders/operatorlog.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/printer.h"
#include "platform/textfile.h"
#include "server/serverlists.h"
#include "settings/connectionsettings.h"
#include "settings/settingsfile.h"
#include "tickets/saledates.h"

namespace {
QString keyOf(const QString &table) {
    return Schema::quote(Schema::table(table)->keyColumn());
}

// A field of barco as the console keeps it: text, or unchanged when the row is missing.
void copyField(const Database &db, int row, int field, QString &target) {
    const QVariant v = Barco::field(db, row, field);
    if (v.isValid()) target = v.toString();
}

void openingPrintout(const Database &db, bool reset) {
    if (Barco::field(db, 6, 2).toInt() != 1) return;
    bool ok = false;
    const int index = Barco::field(db, 6, 6).toString().trimmed().toInt(&ok);
    Printer &p = printer();
    // An index that names no printer leaves the printer selected last.
    if (ok) p.select(index);
    p.printLine(StartupSequence::openingPrintLine(Clock::now(), reset));
    p.printLine(QString(48, QLatin1Char('-')));
    p.endDoc();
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
    SqlQuery q(db, QStringLiteral("SELECT data FROM passagens ORDER BY %1 LIMIT 1").arg(keyOf("passagens")));
    if (!q.exec() || !q.next()) return true;
    return q.value(0).toString() != today.toString(Qt::ISODate);
}

void StartupSequence::readSettingsLine() {
    ConnectionSettings &cs = connectionSettings();
    cs.Text8 = SettingsFile::read();
    if (cs.Text8.isEmpty()) return;
    // Unlike "Testa arquivo", a field the line lacks leaves its box as it was.
    const qsizetype fields = cs.Text8.count(QLatin1Char(';')) + 1;
    const std::pair<SettingsFile::Position, QString *> boxes[] = {{SettingsFile::Server, &cs.ip},
                                                                  {SettingsFile::User, &cs.us},
                                                                  {SettingsFile::Password, &cs.pw},
                                                                  {SettingsFile::DatabaseName, &cs.db}};
    for (const auto &[position, box] : boxes)
        if (position < fields) *box = SettingsFile::field(cs.Text8, position);
}

StartupSequence::Result StartupSequence::run(const QDate &businessDate, bool openComanda,
                                             const Hooks &hooks) {
    Database &db = PdvDb::live();
    ConsoleState &c = console();

    // The two sale screens keep the chosen date; every later date is the system date.
    saleDates().venda = businessDate;
    saleDates().venda1 = businessDate;
    Clock::setBusinessDate(businessDate);
    copyField(db, 1, 2, c.Label12);
    c.notify();

    if (hooks.closeInicio) hooks.closeInicio();
    if (hooks.login && !hooks.login()) return Result::LoginLeft;

    readSettingsLine();
    if (hooks.processEvents) hooks.processEvents();
    PdvDb::emptyReservas(db);

    bool reset = false;
    if (isNewDay(db, Clock::today())) {
        switch (DayReset::run(openComanda, hooks.reset)) {
            case DayReset::Outcome::Declined:
                return Result::Declined;
            case DayReset::Outcome::Done:
                reset = true;
                break;
            case DayReset::Outcome::NoReset:
                break;
        }
    }

    serverLists().ensureLoaded();
    serverLists().clear(5);

    copyField(db, 2, 6, c.Label29);
    copyField(db, 3, 6, c.Label28);
    copyField(db, 5, 6, c.Label30);
    copyField(db, 4, 6, c.Label31);
    openingPrintout(db, reset);
    copyField(db, 8, 1, c.pointOfSale);
    copyField(db, 10, 5, c.couver);
    copyField(db, 10, 4, c.servico);
    QString lookupMessage;
    c.localAddress = ObtemIPLocal(&lookupMessage);
    if (!lookupMessage.isEmpty()) msgBox(lookupMessage);

    // The day log comes into the console, then gets the opening line and a rule of 48 dashes.
    const QString logPath = OperatorLog::dayLogPath();
    c.List1.append(TextFile::readLines(logPath));
    const QString opening = openingLogLine(Clock::now(), reset);
    TextFile::appendLines(logPath, {opening, QString(48, QLatin1Char('-'))}, LeadingEmptyLines::Keep);
    c.addDayLogLine(opening);

    SqlQuery places(db, QStringLiteral("SELECT local FROM locais ORDER BY %1").arg(keyOf("locais")));
    if (places.exec())
        while (places.next()) c.List6.append(places.value(0).toString());
    c.notify();

    if (hooks.finish) hooks.finish();
    return Result::Opened;
}
