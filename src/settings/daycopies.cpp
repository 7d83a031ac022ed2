#include "settings/daycopies.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <optional>

#include "daylog/operatorlog.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dataroot.h"
#include "platform/formats.h"
#include "settings/databasecopy.h"

namespace {
using Copy = BusinessDay::Copy;

QString folderOf(Copy copy) {
    return copy == Copy::Backup ? QStringLiteral("backup") : QStringLiteral("enviar");
}

// A closing the database could not keep, owed by this run all the same.
std::optional<BusinessDay::Copies> closedInMemory;

// The copies whose failure the operator log has had in this run. The program's end tries again a
// copy the exit's window could not make; failing again, it is said once, not once per try.
QSet<QString> notMadeSaid;

// What is owed now: the day's row, else this run's own closing.
BusinessDay::Copies owedNow(const Database &db) {
    const BusinessDay::Copies kept = BusinessDay::copies(db);
    return closedInMemory && !kept.owed() ? *closedInMemory : kept;
}

void keepMade(const Database &db, Copy copy, const QString &written) {
    const QString file = QFileInfo(written).fileName();
    if (closedInMemory) (copy == Copy::Backup ? closedInMemory->backup : closedInMemory->send) = file;
    if (!BusinessDay::keepCopyMade(db, copy, file))
        qCWarning(lcDb).noquote() << "day copy" << written << "made but not kept as made";
}

QString madeLine(Copy copy) {
    return copy == Copy::Backup ? LogToken::backup : LogToken::uploadCopy;
}

// The day the copies are of: the business day kept, else the closing's own date.
QString dayOf(const BusinessDay::Copies &copies) {
    return Format::shortDate(copies.day.value_or(copies.closedAt.date()));
}

// "backup e enviar", "backup", "enviar": the folders still without their copy.
QString missingFolders(const BusinessDay::Copies &copies) {
    QStringList folders;
    for (const Copy copy : {Copy::Backup, Copy::Send})
        if (copies.made(copy).isEmpty()) folders << folderOf(copy);
    return folders.join(QStringLiteral(" e "));
}
}  // namespace

QString arquivododia(const QDateTime &when) {
    return when.toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".db");
}

void DayCopies::close(const Database &db, const QString &user, const QDateTime &closedAt) {
    closedInMemory.reset();
    if (BusinessDay::keepClosing(db, user, closedAt)) return;
    qCWarning(lcDb).noquote()
        << "the day's closing could not be kept in the database; its copies are made all the same";
    BusinessDay::Copies copies;
    copies.day = BusinessDay::stored(db);
    copies.closedAt = closedAt;
    closedInMemory = copies;
}

void DayCopies::forget() {
    closedInMemory.reset();
    notMadeSaid.clear();
}

DatabaseCopy::Failure DayCopies::straight(const QString &destination,
                                          const std::function<void(const QString &)> &made) {
    QString written;
    DatabaseCopy::Failure failure = DatabaseCopy::Failure::WriteFailed;
    if (!DatabaseCopy::copy(destination, {}, &written, &failure)) return failure;
    if (made) made(written);
    return DatabaseCopy::Failure::None;
}

DayCopies::Outcome DayCopies::makeOwed(const Database &db, const Copier &copy, const LogLine &logimp,
                                       NotMade *notMade) {
    Outcome outcome = Outcome::NothingOwed;
    for (const Copy which : {Copy::Backup, Copy::Send}) {
        const BusinessDay::Copies owed = owedNow(db);
        if (!owed.owed() || !owed.made(which).isEmpty()) continue;
        const QString name = folderOf(which) + QLatin1Char('/') + arquivododia(owed.closedAt);
        const QString destination =
            DataRoot::folder(folderOf(which)) + QLatin1Char('/') + arquivododia(owed.closedAt);
        const DatabaseCopy::Failure failure =
            !copy ? DatabaseCopy::Failure::WriteFailed : copy(destination, [&](const QString &written) {
                // Kept before the log line and before any box: a quit from here on finds it made.
                keepMade(db, which, written);
                if (logimp) logimp(Format::shortTime(Clock::time()) + madeLine(which));
            });
        if (failure == DatabaseCopy::Failure::None || !owedNow(db).made(which).isEmpty()) {
            if (outcome != Outcome::Failed) outcome = Outcome::Made;
            continue;
        }
        if (notMade && outcome != Outcome::Failed) *notMade = {destination, failure};
        outcome = Outcome::Failed;
        qCWarning(lcDb).noquote() << "day copy not made:" << destination;
        if (logimp && !notMadeSaid.contains(name)) {
            notMadeSaid.insert(name);
            logimp(Format::shortTime(Clock::time()) + QStringLiteral(" Cópia do dia não feita: ") + name);
        }
    }
    return outcome;
}

QString DayCopies::missingAtStart(const Database &db) {
    const BusinessDay::Copies copies = BusinessDay::copies(db);
    if (!copies.owed() || copies.told) return {};
    if (!BusinessDay::keepCopiesTold(db))
        qCWarning(lcDb).noquote() << "the missing day copies could not be kept as told";
    const bool both = copies.backup.isEmpty() && copies.send.isEmpty();
    return (both ? QStringLiteral("O dia %1 foi fechado sem as suas cópias em %2.\n"
                                  "Serão feitas antes de o banco de dados ser zerado.")
                 : QStringLiteral("O dia %1 foi fechado sem a sua cópia em %2.\n"
                                  "Será feita antes de o banco de dados ser zerado."))
        .arg(dayOf(copies), missingFolders(copies));
}

QString DayCopies::notMadeText(const Database &db, const QString &destination,
                               DatabaseCopy::Failure failure) {
    const QString day = dayOf(owedNow(db));
    const QString folder = QFileInfo(destination).dir().dirName();
    if (const QString cause = DatabaseCopy::failureCause(failure, destination); !cause.isEmpty())
        return QStringLiteral(
                   "A cópia do dia %1 em %2 não pôde ser feita: %3.\n"
                   "Ela será feita antes de o banco de dados ser zerado.")
            .arg(day, folder, cause);
    return QStringLiteral(
               "A cópia do dia %1 em %2 não pôde ser feita.\n"
               "Verifique o espaço no disco: ela será feita antes de o banco de dados ser zerado.")
        .arg(day, folder);
}

QString DayCopies::resetRefusedText(const BusinessDay::Copies &copies, const NotMade &notMade) {
    const QString why = DatabaseCopy::failureSentence(notMade.failure, notMade.destination);
    return QStringLiteral(
               "As cópias do dia %1 em %2 não puderam ser feitas: o banco de dados não foi zerado.\n")
               .arg(dayOf(copies), missingFolders(copies)) +
           (why.isEmpty() ? QStringLiteral("Verifique o espaço no disco e tente de novo.")
                          : why + QStringLiteral(" Tente de novo."));
}
