#pragma once
// The day reset at start-up: after two confirmations the database is copied into uio/, the day
// tables are emptied with the start-up window's date kept as the business day, the log files
// restarted and the console's running lists cleared. The day-values window is prepared for the new
// day here and shown by the start-up once the console is on screen.
#include <QDateTime>
#include <QString>
#include <functional>

class DayReset {
  public:
    enum class Outcome {
        NoReset,   // open comanda, first question not confirmed, the copy or the emptying failed
        Done,      // "Caixa zerado"
        Declined,  // No to the second question: the start-up stops
    };

    // What the reset needs of windows. Each has a plain default, so plain code and tests can run it.
    struct Hooks {
        // The copy window: copies the live database to the destination and the day log to its twin;
        // true only for a copy written whole. Default: DatabaseCopy::copy.
        std::function<bool(const QString &destination)> copy;
        // Prepares the day-values window: its three boxes enabled, the opening cash "0".
        std::function<void()> prepareDayValues;
    };

    // businessDay: the start-up window's date, the new business day when the tables are emptied.
    static Outcome run(bool openComanda, const QDate &businessDay, const Hooks &hooks = {});

    // "07:58 - Inicio do log  :09/03/2024", the long form followed by " - ".
    static QString restartLine(const QDateTime &when, bool longForm);
    // The log files as the reset leaves them (terminal logs, day log, printout logs), with the server
    // window's terminal lists 1 to 4 cleared after their files.
    static void restartLogs(const QDateTime &when);
};
