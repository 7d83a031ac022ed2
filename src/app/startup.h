#pragma once
// The start-up sequence behind "Iniciar sistema": login, connection settings, reservations emptied,
// day check with the optional day reset, the settings rows copied into the console, the opening
// printout and day-log line, and finally the console. Windows take part through the hooks.
#include <QDate>
#include <QString>
#include <functional>

#include "app/dayreset.h"

class Database;

class StartupSequence {
  public:
    enum class Result {
        Opened,     // the console is shown
        LoginLeft,  // "Sair" at the login: the program ends
        Declined,   // No to the second reset question: the start-up window is shown again
    };

    struct Hooks {
        std::function<void()> closeInicio;    // the start-up window closes before the login
        std::function<bool()> login;          // modal login; false when the operator left with "Sair"
        std::function<void()> processEvents;  // let pending window events run once
        DayReset::Hooks reset;
        std::function<void()> finish;  // show the console, show and hide the server window
        // After a reset, once the console is on screen: shows the day-values window above it, without
        // waiting for it. Shown after its owner, it needs no second showing to stand above it.
        std::function<void()> showDayValues;
    };

    // Runs the sequence for the business date chosen in the start-up window. openComanda is the
    // start-up window's open-comanda flag, which suppresses the reset questions.
    static Result run(const QDate &businessDate, bool openComanda, const Hooks &hooks);

    // The open-comanda test: a passagens row whose comanda is still open (cartao false).
    static bool hasOpenComanda(const Database &db);
    // The day check: passagens is empty or its first row is dated another day than the system date.
    static bool isNewDay(const Database &db, const QDate &today);

    // "08:15 Sistema Aberto-09/03/2024-Caixa zerado" (the day log) and
    // "08:15-Sistema Aberto-09/03/2024-Caixa zerado" (the opening printout).
    static QString openingLogLine(const QDateTime &when, bool reset);
    static QString openingPrintLine(const QDateTime &when, bool reset);
    static QString openingStatus(bool reset);

    // Reads main.dll (one scrambled line) into the connection settings: readLine the whole line, then
    // the server, user, password and database fields at positions 0 to 3. A field the line lacks
    // leaves its value unchanged; a missing file empties readLine only.
    static void readSettingsLine();
};
