#pragma once
// Printing on a printer role (bar, kitchen, reports, comandas, general): the one way a printout
// reaches the printer of a role. A role is its switch and its printer index as barco rows 2 to 6
// hold them (or a copy of them, such as the server window's settings mirror):
//
//     printOnRole(RolePrinter::stored(db, PrinterRole::General), [&](Printer &p) {
//         p.printLine(line);
//     });
//
// Switched off: nothing happens. Switched on: the printer at the role's index becomes the current
// printer, draw puts the document on it, and the document is ended. A failure is logged (category
// pdv.printing) and returned; the caller shows the system's message where the system has one.
#include <QString>
#include <functional>

#include "data/barco.h"
#include "platform/papername.h"

class Database;
class Printer;

struct RolePrinter {
    PrinterRole role = PrinterRole::General;
    bool enabled = false;  // the switch (field 2) is 1
    QString index;         // the printer's position in the printer list, as stored (field 6)

    // The role as barco holds it now.
    static RolePrinter stored(const Database &db, PrinterRole role);
};

enum class RolePrint {
    Off,        // the role is switched off: nothing was printed
    Printed,    // the document went to the printer
    NoPrinter,  // the index names no printer and the caller asked for the role's own printer only
    Failed,     // the printer could not take the document (Printer::errorString() says why)
};

// What to do when the index names no printer of the list (empty, not a number, out of range).
enum class MissingPrinter {
    UseCurrent,  // print on the printer selected last, as the system does for its role printouts
    Refuse,      // print nothing and answer NoPrinter
};

// Prints one document on the role's printer; see above. The printer is left selected, as every
// printout of the system leaves it.
RolePrint printOnRole(const RolePrinter &role, const std::function<void(Printer &)> &draw,
                      MissingPrinter missing = MissingPrinter::UseCurrent);

// What the operator asks to print at the day's end and in the back office (the closing report and its
// reprint, an archived day's log, an expense authorisation, a comanda's receipt): the reports
// printer, whatever its switch, and nothing at all when no reports printer is set (NoPrinter); the
// caller then says "Voce deve verificar sua impressora".
RolePrint printOnReportsPrinter(const Database &db, const std::function<void(Printer &)> &draw);

// "bar", "kitchen", ... for log lines.
QString roleName(PrinterRole role);

// The paper a role's printer prints on: the bar's, the kitchen's, the receipts' (comandas), the log's
// (general); the reports printer's sheets.
PaperRole paperRoleOf(PrinterRole role);
