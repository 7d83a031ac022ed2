#pragma once
// "Zera comandas" of the settings window after its password prompt: one confirmation, the database
// and the day log copied into uio/, the day tables emptied, the day log replaced by the reset line.
// The copy and the emptying (one transaction) run back to back without giving the event loop a turn,
// so an order a terminal sends meanwhile is stored either before the copy, and is in it, or after the
// emptying, and stays in the live tables; never in neither. The copy's success message comes after
// both. (A transaction around the copy would not help: terminal orders are written on the same
// connection, so one written inside it would be in neither the copy nor, after the emptying, the tables.)
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

#include "data/businessday.h"

class SettingsReset {
  public:
    enum class Outcome {
        Refused,     // the password prompt handed back "nao"
        Declined,    // No to "esta açao é irreversivel, continuar?"
        CopyFailed,  // nothing emptied, the day log untouched
        Failed,      // the tables could not be emptied: nothing emptied, the day log untouched
        Done,        // the caller closes the console and this window and shows the start-up window
    };

    struct Hooks {
        // Where the copy goes. Default: DatabaseCopy::resetCopyPath of now,
        // <root>/uio/<d>_<m>_<yyyy>.<hms>.db.
        std::function<QString()> destination;
        // Copies the live database to the destination and the day log to its twin; true when both were
        // written whole. It must not run the event loop. Default: DatabaseCopy::copy.
        std::function<bool(const QString &destination)> copy;
    };

    static Outcome run(const QString &usuario, const Hooks &hooks = {});

    // Empties the day tables and keeps businessDay as the new business day, opened as openedBy says,
    // in one transaction, and hands the day to the sale screens; when that fails, tells the operator
    // that nothing was deleted and returns false. Shared by this reset and the one at start-up. A
    // closed day whose copies are missing gets them first (DayCopies, straight); when they cannot be
    // made the operator is told and the day is kept as it is.
    static bool emptyDayTables(const QDate &businessDay, BusinessDay::OpenedBy openedBy);

    // "14:05 Banco de Dados zerado10/12/2026-" followed by the user's name.
    static QString resetLine(const QDateTime &when, const QString &user);
};
