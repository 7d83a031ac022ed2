#pragma once
// The closed day's two copies of the database: backup/ (the archive of closed days) and enviar/
// (waiting for the upload), both named from the closing moment, each followed by its operator log
// line (" Backup efetuado", " Finalizado, arquivo de envio criado"). Once the closing is kept
// (BusinessDay::keepClosing) the day owes them, whatever ends the program: the exit makes them
// through the copy window, the program's end makes them straight when no window can open any more,
// and a day reset that finds them missing makes them before it empties anything.
#include <QDateTime>
#include <QString>
#include <functional>

#include "data/businessday.h"
#include "settings/databasecopy.h"

class Database;

// The day file's name: day, month, year, hour, minute, second with leading zeros, no separators,
// then ".db": 9 March 2024 14:05:07 -> "09032024140507.db".
QString arquivododia(const QDateTime &when);

namespace DayCopies {
// Makes one copy at destination (the database, then the day log as its twin) and returns what stopped
// it, None when it was made. made(written) runs as soon as both files are whole, before the operator
// is told anything, with the path actually written.
using Copier = std::function<DatabaseCopy::Failure(const QString &destination,
                                                   const std::function<void(const QString &)> &made)>;
using LogLine = std::function<void(const QString &line)>;

// The day is closed by user at closedAt: the closing is kept with the day (BusinessDay::keepClosing)
// and from now on the day owes its copies. When the database cannot keep it (a full disk), this run
// still owes them (and pdv.log says so): the archive does not depend on one more write to the
// database; and the closing is kept for the next start in the name of an empty file in the data root,
// which a disk with no room left still takes, until the database keeps it or both copies are made.
void close(const Database &db, const QString &user, const QDateTime &closedAt);
// The exit's box for a closing the database could not keep, said after its copies were tried: what
// the next start will do, or that it will not know of the closing. Empty when the database keeps it.
QString closingNotKeptText(const Database &db);
// The start-up's step for a closing the last run could not keep in the database: kept in it now,
// from when on the day owes its copies as any closed day does. When the database still cannot keep
// it, this run owes them and the text to show says so; otherwise empty.
QString closingAtStart(const Database &db);

// The copy without a window (DatabaseCopy::copy).
DatabaseCopy::Failure straight(const QString &destination, const std::function<void(const QString &)> &made);

enum class Outcome {
    NothingOwed,
    Made,    // every copy owed is made now
    Failed,  // one could not be made: pdv.log and the operator log say which
};

// The first copy that could not be made: where it was to go and what stopped it.
struct NotMade {
    QString destination;
    DatabaseCopy::Failure failure = DatabaseCopy::Failure::WriteFailed;
};

// Makes the copies the day still owes (in db, or in this run: close), backup/ first, each kept as made in the
// day's row with its log line. What is made is read again before each copy: one made meanwhile by another way
// out of the program (a quit while the exit's copy window is open) is not made twice. A copy that cannot be
// made is said in pdv.log and the operator log (there once in a run, however often it is tried); the other is
// still tried; notMade, when given, gets the first that failed.
Outcome makeOwed(const Database &db, const Copier &copy, const LogLine &logimp, NotMade *notMade = nullptr);

// Tests: this run owes nothing of its own.
void forget();

// The start-up's word on a closed day whose copies are missing, said once: the text, or empty
// when there is nothing to say ("O dia 13/12/2026 foi fechado sem ..."). Marks it said.
QString missingAtStart(const Database &db);
// The exit's box for a copy at destination that could not be made: nothing there tries it again, so it
// says what stopped it (DatabaseCopy::failureCause). It promises the copy before the next reset only
// when the next start knows of the closing.
QString notMadeText(const Database &db, const QString &destination, DatabaseCopy::Failure failure);
// The text of a reset refused for a closed day whose copies could not be made, saying what stopped
// the first of them as notMadeText does.
QString resetRefusedText(const BusinessDay::Copies &copies, const NotMade &notMade = {});
}  // namespace DayCopies
