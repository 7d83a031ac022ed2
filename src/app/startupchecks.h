#pragma once
// What the program checks and mends once at start-up, after it holds its data root and has opened
// the database, before the first window.
#include <QString>
#include <QStringList>

#include "platform/printing/unprintedlist.h"

class Database;

namespace StartupChecks {
// An unreadable pdv.ini is renamed beside itself and the operator told so: the program goes on with
// the default settings (and asks for the master passwords again) and writes over nothing. False
// when the file could not be moved: going on would replace it.
bool unreadableSettings();

// The sales-code key. A missing or damaged key is made anew only when no stored sales code needs it
// (a new installation, or users without codes in the keyed form). Otherwise a new key would lock every
// seller out for good: the stored value stays untouched, pdv.log says so and the operator is told
// that sales codes cannot be checked until the key is restored from a copy of pdv.ini.
enum class SalesKeyOutcome { Usable, Made, Unusable };
SalesKeyOutcome salesKey(const Database &db);

// What user maintenance says when a sales code cannot be stored for want of the key.
QString salesKeyNeededText();

// The papers the last run left not printed at its end (platform/printing/unprintedlist.h), also
// when that end was forced, are told once: a box with how many, their comandas and their names, the
// papers whose printing is not confirmed apart ("verifique antes de reimprimir"), the whole list in
// pdv.log; or that its list could not be kept. Returns what was taken (empty: nothing is said).
UnprintedList::LastExit unprintedAtLastExit();
// The box's text: for each kind of paper its count, the comandas, then the first kListedPapers names.
constexpr int kListedPapers = 20;
QString unprintedAtLastExitText(const UnprintedList::LastExit &left);

// A closed day whose copies (backup/, enviar/) the last run could not make is told once, in a box and
// in pdv.log: the day reset will make them first. A closing the last run could not keep in the
// database (a full disk) is kept there first (DayCopies::closingAtStart), and when it still cannot be,
// that is told instead. Returns the text said (none: nothing is said).
QString dayWithoutCopies(const Database &db);

// Temporary files of copies a kill cut short, in the folders copies are written to (uio/, backup/,
// backup/versoes/, enviar/), removed and each logged. Returns their paths relative to the data root.
QStringList removeCopyLeftovers();
}  // namespace StartupChecks
