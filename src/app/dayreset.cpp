#include "app/dayreset.h"

#include "data/pdvdb.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/textfile.h"
#include "settings/databasecopy.h"
#include "settings/settingsreset.h"
#include "state/consolestate.h"
#include "state/serverlists.h"

namespace {
void writeLog(const QString &name, const QStringList &lines) {
    // A file that cannot be written is skipped (the text file logs it); the others are still restarted.
    (void)TextFile::writeLines(DataRoot::file(name), lines);
}
}  // namespace

QString DayReset::restartLine(const QDateTime &when, bool longForm) {
    QString line = Format::shortTime(when.time()) + QStringLiteral(" - ") +
                   QStringLiteral("Inicio do log  :") + Format::shortDate(when.date());
    if (longForm) line += QStringLiteral(" - ");
    return line;
}

void DayReset::restartLogs(const QDateTime &when) {
    const QString shortLine = restartLine(when, false);
    const QString longLine = restartLine(when, true);
    for (int t = 1; t <= ServerLists::kTerminals; ++t) {
        writeLog(ServerLists::fileName(t), {t <= 2 ? shortLine : longLine});
        if (t <= 4) {
            // The first reference loads the server window's lists from the files as they are now.
            serverLists().ensureLoaded();
            serverLists().clear(t);
        }
    }
    writeLog(QStringLiteral("logdiario.txt"), {longLine});
    const QString dashes(47, QLatin1Char('-'));
    writeLog(QStringLiteral("logbar.txt"), {longLine, dashes});
    writeLog(QStringLiteral("logcoz.txt"), {longLine, dashes});
}

DayReset::Outcome DayReset::run(bool openComanda, const QDate &businessDay, const Hooks &hooks) {
    if (openComanda) return Outcome::NoReset;
    if (msgBox(QStringLiteral("Zerar banco de dados?"), MsgButtons::OKCancel, MsgIcon::None, QString()) !=
        MsgResult::OK)
        return Outcome::NoReset;
    if (msgBox(QStringLiteral("esta açao é irreversivel, continuar?"), MsgButtons::YesNo, MsgIcon::None,
               QString()) != MsgResult::Yes)
        return Outcome::Declined;

    // A copy that failed stops the reset: the copy window has told the operator, nothing is emptied.
    const QString destination = DatabaseCopy::resetCopyPath(Clock::now());
    const bool copied = hooks.copy ? hooks.copy(destination) : DatabaseCopy::copy(destination);
    if (!copied) return Outcome::NoReset;

    // Tables that could not be emptied stop the reset too: the operator is told, no log restarts and
    // the day opens as without a reset, on the rows it had.
    // The start-up's login, made before this reset, opens the new day.
    if (!SettingsReset::emptyDayTables(businessDay, BusinessDay::OpenedBy::LoginBefore))
        return Outcome::NoReset;
    if (hooks.prepareDayValues) hooks.prepareDayValues();

    ConsoleState &c = console();
    c.setDayLog({});
    c.setBarEcho({});
    c.setKitchenEcho({});
    c.setDayLogCursor(QStringLiteral("16"));
    c.setSpareCursorA(QStringLiteral("16"));
    c.setSpareCursorB(QStringLiteral("16"));

    restartLogs(Clock::now());
    return Outcome::Done;
}
