#include "settings/daycopies.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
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

// Where a closing is kept.
enum class Closing {
    Kept,          // in the database, with the day
    ForNextStart,  // the database could not keep it: the next start keeps it there (a mark, below)
    ThisRunOnly,   // neither: the next start will find the day not closed
};

// A closing the database could not keep, owed by this run all the same, and where it is kept.
std::optional<BusinessDay::Copies> closedInMemory;
Closing closingKept = Closing::Kept;

// A closing the database could not keep is kept for the next start in the name of an empty file in
// the data root: "fechamento-nao-gravado-09032024140507-ZE", the moment as the copies' names have it,
// then the user percent-encoded. A disk with no room left still takes it: an empty file takes none
// of the disk's blocks.
const QString kMarkPrefix = QStringLiteral("fechamento-nao-gravado-");
const QString kMomentFormat = QStringLiteral("ddMMyyyyHHmmss");

struct Mark {
    QString path;
    QString user;
    QDateTime closedAt;  // invalid: a name that is not a mark's
};

QList<Mark> marks() {
    QList<Mark> found;
    const QDir root(DataRoot::path());
    for (const QString &name : root.entryList({kMarkPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        Mark mark{root.filePath(name), {}, {}};
        const QString rest = name.mid(kMarkPrefix.size());
        if (rest.size() > kMomentFormat.size() && rest.at(kMomentFormat.size()) == QLatin1Char('-')) {
            mark.closedAt = QDateTime::fromString(rest.left(kMomentFormat.size()), kMomentFormat);
            mark.user = QUrl::fromPercentEncoding(rest.mid(kMomentFormat.size() + 1).toLatin1());
        }
        found.append(mark);
    }
    return found;
}

void removeMarks() {
    for (const Mark &mark : marks())
        if (!QFile::remove(mark.path))
            qCWarning(lcDb).noquote() << "the closing kept in" << mark.path << "could not be removed";
}

bool leaveMark(const QString &user, const QDateTime &closedAt) {
    removeMarks();
    QFile mark(DataRoot::file(kMarkPrefix + closedAt.toString(kMomentFormat) + QLatin1Char('-') +
                              QString::fromLatin1(QUrl::toPercentEncoding(user))));
    if (!mark.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcDb).noquote() << "the closing could not be kept in" << mark.fileName() << ":"
                                  << mark.errorString();
        return false;
    }
    mark.close();
    return true;
}

// This run owes the copies of a closing the database does not keep.
void owe(const Database &db, const QDateTime &closedAt, Closing where) {
    BusinessDay::Copies copies;
    copies.day = BusinessDay::stored(db);
    copies.closedAt = closedAt;
    closedInMemory = copies;
    closingKept = where;
}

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
    if (closedInMemory) {
        (copy == Copy::Backup ? closedInMemory->backup : closedInMemory->send) = file;
        // Both made: the next start has nothing to make, and a closing kept there would owe them anew.
        if (!closedInMemory->owed() && closingKept == Closing::ForNextStart) {
            removeMarks();
            closingKept = Closing::ThisRunOnly;
        }
    }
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
    closingKept = Closing::Kept;
    if (BusinessDay::keepClosing(db, user, closedAt)) {
        removeMarks();  // an earlier closing's, which this one replaces
        return;
    }
    const bool marked = leaveMark(user, closedAt);
    qCWarning(lcDb).noquote() << "the day's closing could not be kept in the database; its copies are made "
                                 "all the same"
                              << (marked ? "and the next start keeps it"
                                         : "and the next start will not know it");
    owe(db, closedAt, marked ? Closing::ForNextStart : Closing::ThisRunOnly);
}

void DayCopies::forget() {
    closedInMemory.reset();
    closingKept = Closing::Kept;
    notMadeSaid.clear();
}

QString DayCopies::closingNotKeptText(const Database &db) {
    if (!closedInMemory) return {};
    const QString notKept = QStringLiteral(
                                "O fechamento do dia %1 não pôde ser gravado no banco de dados: verifique o "
                                "espaço no disco.\n")
                                .arg(dayOf(*closedInMemory));
    if (!owedNow(db).owed())
        return notKept + QStringLiteral("As cópias do dia foram feitas, sem o nome de quem fechou o dia.");
    if (closingKept == Closing::ForNextStart)
        return notKept +
               QStringLiteral(
                   "Ele será gravado na próxima abertura do sistema, e as cópias do dia feitas antes "
                   "de o banco de dados ser zerado.");
    return notKept + QStringLiteral(
                         "Na próxima abertura o dia constará como não fechado e as suas cópias não serão "
                         "feitas: não zere o banco de dados antes de fechar o dia de novo.");
}

QString DayCopies::closingAtStart(const Database &db) {
    const QList<Mark> found = marks();
    if (found.isEmpty()) return {};
    Mark last;
    for (const Mark &mark : found)
        if (mark.closedAt.isValid() && (!last.closedAt.isValid() || mark.closedAt > last.closedAt))
            last = mark;
    const BusinessDay::Copies kept = BusinessDay::copies(db);
    if (!last.closedAt.isValid() || (kept.closedAt.isValid() && kept.closedAt >= last.closedAt)) {
        // Nothing to keep, or the database keeps this closing or a later one.
        removeMarks();
        return {};
    }
    if (BusinessDay::keepClosing(db, last.user, last.closedAt)) {
        qCWarning(lcDb).noquote() << "the closing of" << last.closedAt.toString(Qt::ISODate) << "by"
                                  << last.user << "that the last run could not keep is kept now";
        removeMarks();
        return {};
    }
    qCWarning(lcDb).noquote() << "the closing of" << last.closedAt.toString(Qt::ISODate)
                              << "could not be kept in the database yet; its copies are owed all the same";
    owe(db, last.closedAt, Closing::ForNextStart);
    return QStringLiteral(
               "O fechamento do dia %1 ainda não pôde ser gravado no banco de dados: verifique o espaço no "
               "disco.\nAs cópias do dia serão feitas antes de o banco de dados ser zerado.")
        .arg(dayOf(*closedInMemory));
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
    // Promised only when the next start knows of the closing; otherwise the closing's own box follows.
    const bool later = closingKept != Closing::ThisRunOnly;
    return QStringLiteral("A cópia do dia %1 em %2 não pôde ser feita: %3.")
               .arg(day, folder, DatabaseCopy::failureCause(failure, destination)) +
           (later ? QStringLiteral("\nEla será feita antes de o banco de dados ser zerado.") : QString());
}

QString DayCopies::resetRefusedText(const BusinessDay::Copies &copies, const NotMade &notMade) {
    return QStringLiteral(
               "As cópias do dia %1 em %2 não puderam ser feitas: o banco de dados não foi zerado.\n%3 Tente "
               "de novo.")
        .arg(dayOf(copies), missingFolders(copies),
             DatabaseCopy::failureSentence(notMade.failure, notMade.destination));
}
