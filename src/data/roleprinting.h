#pragma once
// Printing on a printer role (bar, kitchen, reports, comandas, general): the one way a printout
// reaches the printer of a role. A role is its switch, its printer's device name and its printer
// index as barco rows 2 to 6 hold them (or a copy of them, such as the server window's settings
// mirror):
//
//     printOnRole(RolePrinter::stored(db, PrinterRole::General), [&](Printer &p) {
//         p.printLine(line);
//     });
//
// Switched off: nothing happens. Switched on: the printer the device name names becomes the current
// printer, wherever it stands in the printer list now, draw puts the document on it, and the document
// is ended. The index is read only when no name is stored (data written before the name was). A
// named printer that is gone prints on no other printer: the role printer watch is told (below),
// and the paper waits for it with the system's printers (it prints once a queue of that name is
// back, or on the printer the role is set to next); where the printers keep no paper for a gone
// printer, nothing is printed (NoPrinter). A failure is logged (category pdv.printing) and
// returned; the caller shows the system's message where the system has one.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "data/barco.h"
#include "platform/papername.h"
#include "platform/paperoutcomes.h"

class Database;
class Printer;

struct RolePrinter {
    PrinterRole role = PrinterRole::General;
    bool enabled = false;  // the switch (field 2) is 1
    QString index;         // the printer's position in the printer list, as stored (field 6)
    QString deviceName{};  // the printer's name, as stored (field 5); empty in data written before

    // The role as barco holds it now.
    static RolePrinter stored(const Database &db, PrinterRole role);
};

enum class RolePrint {
    Off,        // the role is switched off: nothing was printed
    Printed,    // the document went to the printer
    NoPrinter,  // the named printer is gone and nothing keeps the paper for it, or the index names no
                // printer and the caller asked for the role's own printer only: nothing was printed
    Failed,     // the printer could not take the document (Printer::errorString() says why)
};

// What to do when the index names no printer of the list (empty, not a number, out of range).
enum class MissingPrinter {
    UseCurrent,  // print on the printer selected last, as the system does for its role printouts
    Refuse,      // print nothing and answer NoPrinter
};

// Makes the role's printer the current printer (the switch is not consulted), a gone named printer
// too where its papers wait for it. False when nothing may be printed: the named printer is gone and
// cannot be waited for, or the index names none and missing is Refuse.
bool selectRolePrinter(const RolePrinter &role, MissingPrinter missing = MissingPrinter::UseCurrent);
// The printer the role prints on, without selecting it: its named printer (even a gone one), else
// the printer at its index, else the current printer.
QString rolePrinterName(const RolePrinter &role);

// Looks whether the role's named printer is in the printer list now and returns its name when it is
// not (empty when it is, when no name is stored, or while the list could not be read yet). The first time a
// role's printer is found gone, pdv.log and the watch (below) are told; while it stays gone, nothing more;
// when it is there again, the watch hears found(). Printing on the role looks this way; so do the start-up
// and the settings window.
QString checkRolePrinter(const RolePrinter &role);

// The roles whose printers are in use, as barco holds them: those switched on, and the reports
// printer, which the operator's printouts use whatever its switch.
QList<RolePrinter> rolesInUse(const Database &db);
// All five roles as barco holds them, switched on or not.
QList<RolePrinter> storedRoles(const Database &db);

// Prints one document on the role's printer; see above. The printer is left selected, as every
// printout of the system leaves it.
RolePrint printOnRole(const RolePrinter &role, const std::function<void(Printer &)> &draw,
                      MissingPrinter missing = MissingPrinter::UseCurrent);

// What the operator asks to print at the day's end and in the back office (the closing report and its
// reprint, an archived day's log, an expense authorisation, a comanda's receipt): the reports
// printer, whatever its switch, and nothing at all when no reports printer is set (NoPrinter); the
// caller then says "Voce deve verificar sua impressora".
RolePrint printOnReportsPrinter(const Database &db, const std::function<void(Printer &)> &draw);

// "bar", "kitchen", ... for log lines, and on each paper printed on the role's printer
// (PaperName::printerRole).
QString roleName(PrinterRole role);
// The role roleName() names; none for any other text.
std::optional<PrinterRole> roleNamed(const QString &name);
// "Impressora Bar", "Impressora Cozinha", ...: the role as the settings window names it.
QString roleCaption(PrinterRole role);

// What the operator is told of a paper its printer did not print (NotPrinted), by the paper's role:
// "Falha na impressora da cozinha: <reason>", "Falha na impressora do bar: <reason>", and the same
// shape for the receipts', the log's, the reports' and the cards' printers. A paper whose printing
// is not confirmed (Unconfirmed) is told as what is known: "Impressão não confirmada na impressora
// da cozinha: verifique antes de reimprimir".
QString printerFailureText(PaperRole paper, const PaperOutcome &outcome);

// Who hears that a role's named printer is gone, once, and found() when it is there again. The
// application installs one, which tells the operator; none: only pdv.log says so. A watch installed
// hears at once of the printers found gone before. Used on the application's thread only.
class RolePrinterWatch {
  public:
    virtual ~RolePrinterWatch() = default;
    virtual void missing(PrinterRole role, const QString &deviceName) = 0;
    virtual void found(PrinterRole role) = 0;
};
void setRolePrinterWatch(RolePrinterWatch *watch);
// Forgets which printers were found gone, as a new program does (tests).
void forgetAbsentPrinters();

// The paper a role's printer prints on: the bar's, the kitchen's, the receipts' (comandas), the log's
// (general); the reports printer's sheets.
PaperRole paperRoleOf(PrinterRole role);
