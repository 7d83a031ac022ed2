#include "settings/settingsreset.h"

#include "data/pdvdb.h"
#include "daylog/operatorlog.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/textfile.h"
#include "settings/databasecopy.h"
#include "settings/daycopies.h"
#include "state/saledates.h"
#include "state/serverstate.h"

QString SettingsReset::resetLine(const QDateTime &when, const QString &user) {
    return Format::shortTime(when.time()) + QStringLiteral(" Banco de Dados zerado") +
           Format::shortDate(when.date()) + QLatin1Char('-') + user;
}

bool SettingsReset::emptyDayTables(const QDate &businessDay, BusinessDay::OpenedBy openedBy) {
    const Database &db = PdvDb::live();
    DayCopies::NotMade notMade;
    if (DayCopies::makeOwed(db, DayCopies::straight, OperatorLog::logimp, &notMade) ==
        DayCopies::Outcome::Failed) {
        msgBox(DayCopies::resetRefusedText(BusinessDay::copies(db), notMade), MsgButtons::OK,
               MsgIcon::Critical);
        return false;
    }
    if (PdvDb::emptyDayTables(db, businessDay, openedBy)) {
        ServerState::rebuild(PdvDb::live());  // no comanda left to list
        saleDates().follow(businessDay);
        return true;
    }
    msgBox(QStringLiteral("Erro ao zerar o banco de dados, nada foi apagado."), MsgButtons::OK,
           MsgIcon::Critical);
    return false;
}

SettingsReset::Outcome SettingsReset::run(const QString &usuario, const Hooks &hooks) {
    if (usuario.isEmpty() || usuario == QLatin1String("nao")) return Outcome::Refused;
    if (msgBox(QStringLiteral("esta açao é irreversivel, continuar?"), MsgButtons::YesNo, MsgIcon::None,
               QString()) != MsgResult::Yes)
        return Outcome::Declined;

    // Copy and emptying run back to back, without a box or any other turn of the event loop between
    // them: a terminal order is stored either before the copy (and is in it) or after the emptying.
    const QString destination =
        hooks.destination ? hooks.destination() : DatabaseCopy::resetCopyPath(Clock::now());
    QString written = destination;
    DatabaseCopy::Failure failure = DatabaseCopy::Failure::WriteFailed;
    if (!(hooks.copy ? hooks.copy(destination) : DatabaseCopy::copy(destination, {}, &written, &failure))) {
        msgBox(DatabaseCopy::failureMessage(failure, destination));
        return Outcome::CopyFailed;
    }
    // No date is chosen here: the new day is today's until the start-up that follows resets it again.
    // Nobody has logged in to it yet: the login of that start-up opens it, not the one before the reset.
    if (!emptyDayTables(Clock::today(), BusinessDay::OpenedBy::NextLogin)) return Outcome::Failed;
    // The copy holds the day log as it was; now the log restarts with the reset line. A log that
    // cannot be written stays as it was (the text file logs it); the reset itself is done.
    (void)TextFile::writeLines(OperatorLog::dayLogPath(), {QString(), resetLine(Clock::now(), usuario)});
    msgBox(DatabaseCopy::successMessage(destination, written), MsgButtons::OK, MsgIcon::Information,
           QStringLiteral("Copia com sucesso"));
    return Outcome::Done;
}
