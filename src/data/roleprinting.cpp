/*
 * Reads each printer role's switch, device name and index from barco, makes that role's printer
 * the current one and prints a document on it. The only shared state is, for each role, the device
 * name last reported as gone. checkRolePrinter is the only function that fills or clears it, so a
 * gone printer is logged and told to the watch once, and found() follows only after such a report.
 * setRolePrinterWatch replays the current record to a watch as it is installed, and
 * selectRolePrinter runs the check before selecting a named printer. printOnRole runs the switch
 * check, the selection, draw and endDoc in that order.
 */
#include "data/roleprinting.h"

#include <array>

#include "platform/printer.h"

namespace {
// This order is the order of rolesInUse, storedRoles, roleNamed and the watch replay. absent_ is
// indexed by a role's enum value, with one slot per entry here.
constexpr PrinterRole kRoles[] = {PrinterRole::Bar, PrinterRole::Kitchen, PrinterRole::Reports,
                                  PrinterRole::Comandas, PrinterRole::General};

// Stored as given and never deleted here. Null means a gone printer reaches only the log.
RolePrinterWatch *watch_ = nullptr;
// An empty slot means nothing has been reported for that role. forgetAbsentPrinters empties every
// slot at once.
std::array<QString, std::size(kRoles)> absent_;  // by role: the name found gone, told already
}  // namespace

// The switch counts only when the field reads as the integer 1, so any other value or text leaves
// the role off. The device name is trimmed, but the index is kept as stored.
RolePrinter RolePrinter::stored(const Database &db, PrinterRole role) {
    const Barco::RoleFields f = Barco::role(role);
    return {role, Barco::field(db, f.enabled).toInt() == 1, Barco::field(db, f.index).toString(),
            Barco::field(db, f.deviceName).toString().trimmed()};
}

void setRolePrinterWatch(RolePrinterWatch *watch) {
    watch_ = watch;
    if (!watch_) return;
    // Only roles with a recorded name are replayed, in kRoles order, so the new watch hears what
    // an earlier watch, or no watch, would have heard.
    for (PrinterRole r : kRoles)
        if (const QString &name = absent_.at(static_cast<size_t>(r)); !name.isEmpty())
            watch_->missing(r, name);
}

void forgetAbsentPrinters() {
    absent_ = {};
}

QString checkRolePrinter(const RolePrinter &role) {
    const QString name = role.deviceName.trimmed();
    QString &told = absent_.at(static_cast<size_t>(role.role));
    // A role with no stored name counts as present. This clears an earlier report: a role reported
    // gone whose name is then emptied gets found().
    const PrinterPresence presence = name.isEmpty() ? PrinterPresence::Present : printer().presence(name);
    // A list not read yet says nothing either way: the print server tells when the paper goes.
    if (presence == PrinterPresence::Unknown) return {};
    if (presence == PrinterPresence::Present) {
        if (!told.isEmpty()) {
            told.clear();
            qCInfo(lcPrinting) << "the" << roleName(role.role) << "printer is there again";
            if (watch_) watch_->found(role.role);
        }
        return {};
    }
    // The role is reported again when it changes to a different gone name. The name is returned on
    // every call while the printer is gone, but it is logged only once.
    if (told != name) {
        told = name;
        qCWarning(lcPrinting) << "the" << roleName(role.role) << "printer" << name
                              << "is not in the printer list; the role's papers wait for it";
        if (watch_) watch_->missing(role.role, name);
    }
    return name;
}

QList<RolePrinter> rolesInUse(const Database &db) {
    QList<RolePrinter> roles;
    for (PrinterRole r : kRoles) {
        const RolePrinter role = RolePrinter::stored(db, r);
        // Reports is kept even when switched off, because printOnReportsPrinter ignores its
        // switch.
        if (role.enabled || r == PrinterRole::Reports) roles.append(role);
    }
    return roles;
}

QList<RolePrinter> storedRoles(const Database &db) {
    QList<RolePrinter> roles;
    for (PrinterRole r : kRoles) roles.append(RolePrinter::stored(db, r));
    return roles;
}

std::optional<PrinterRole> roleNamed(const QString &name) {
    // The comparison is exact, so "Bar" or " bar" finds no role.
    for (PrinterRole r : kRoles)
        if (roleName(r) == name) return r;
    return std::nullopt;
}

QString roleName(PrinterRole role) {
    switch (role) {
        case PrinterRole::Bar:
            return QStringLiteral("bar");
        case PrinterRole::Kitchen:
            return QStringLiteral("kitchen");
        case PrinterRole::Reports:
            return QStringLiteral("reports");
        case PrinterRole::Comandas:
            return QStringLiteral("comandas");
        case PrinterRole::General:
            // General falls through to the return after the switch, which also answers any value
            // outside the enum.
            break;
    }
    return QStringLiteral("general");
}

QString roleCaption(PrinterRole role) {
    switch (role) {
        case PrinterRole::Bar:
            return QStringLiteral("Impressora Bar");
        case PrinterRole::Kitchen:
            return QStringLiteral("Impressora Cozinha");
        case PrinterRole::Reports:
            return QStringLiteral("Impressora Relatorios");
        case PrinterRole::Comandas:
            return QStringLiteral("Impressora Comandas");
        case PrinterRole::General:
            break;
    }
    return QStringLiteral("Impressora Geral");
}

QString printerFailureText(PaperRole paper, const PaperOutcome &outcome) {
    QString printerOf;
    switch (paper) {
        case PaperRole::Kitchen:
            printerOf = QStringLiteral("da cozinha");
            break;
        case PaperRole::Bar:
            printerOf = QStringLiteral("do bar");
            break;
        case PaperRole::Receipt:
            printerOf = QStringLiteral("de comandas");
            break;
        case PaperRole::Log:
            printerOf = QStringLiteral("geral");
            break;
        case PaperRole::Card:
            printerOf = QStringLiteral("dos cartoes");
            break;
        case PaperRole::Report:
            printerOf = QStringLiteral("de relatorios");
            break;
    }
    // It may have printed: a "Falha" would invite a second paper.
    if (outcome.kind == PaperOutcome::Unconfirmed)
        return QStringLiteral("Impressão não confirmada na impressora ") + printerOf +
               QStringLiteral(": verifique antes de reimprimir");
    // Every kind other than Unconfirmed gets the failure text with outcome.reason appended as
    // given.
    return QStringLiteral("Falha na impressora ") + printerOf + QStringLiteral(": ") + outcome.reason;
}

PaperRole paperRoleOf(PrinterRole role) {
    switch (role) {
        case PrinterRole::Bar:
            return PaperRole::Bar;
        case PrinterRole::Kitchen:
            return PaperRole::Kitchen;
        case PrinterRole::Comandas:
            return PaperRole::Receipt;
        case PrinterRole::General:
            return PaperRole::Log;
        case PrinterRole::Reports:
            // Reports falls through to the report sheets after the switch.
            break;
    }
    return PaperRole::Report;
}

bool selectRolePrinter(const RolePrinter &role, MissingPrinter missing) {
    Printer &p = printer();
    const QString name = role.deviceName.trimmed();
    if (!name.isEmpty()) {
        // Named: that printer or none, wherever the list has moved it. Gone, it is told, and its
        // papers wait for it where the printers keep them.
        (void)checkRolePrinter(role);
        return p.selectByName(name, Printer::Absent::Wait, roleName(role.role));
    }
    bool isNumber = false;
    const int index = role.index.trimmed().toInt(&isNumber);
    // An empty index or non-number text such as "abc" fails toInt, and then select is never tried.
    // With UseCurrent, the function still answers true and the printer selected last stays
    // current.
    if (!isNumber || !p.select(index, roleName(role.role))) {
        qCWarning(lcPrinting) << "the" << roleName(role.role) << "printer index" << role.index
                              << "names no printer;"
                              << (missing == MissingPrinter::UseCurrent ? "printing on" : "not printing on")
                              << p.deviceName();
        if (missing == MissingPrinter::Refuse) return false;
    }
    return true;
}

QString rolePrinterName(const RolePrinter &role) {
    const QString name = role.deviceName.trimmed();
    if (!name.isEmpty()) return name;
    const Printer &p = printer();
    bool isNumber = false;
    const int index = role.index.trimmed().toInt(&isNumber);
    // value() falls back to the current printer for an out-of-range index. For example, index "7"
    // with three printers gives the current printer's name.
    return isNumber ? p.printerNames().value(index, p.deviceName()) : p.deviceName();
}

RolePrint printOnRole(const RolePrinter &role, const std::function<void(Printer &)> &draw,
                      MissingPrinter missing) {
    if (!role.enabled) return RolePrint::Off;
    if (!selectRolePrinter(role, missing)) return RolePrint::NoPrinter;
    Printer &p = printer();
    // An empty draw still ends a document, with nothing drawn on it.
    if (draw) draw(p);
    // The printer logs its own failure.
    return p.endDoc() ? RolePrint::Printed : RolePrint::Failed;
}

RolePrint printOnReportsPrinter(const Database &db, const std::function<void(Printer &)> &draw) {
    RolePrinter role = RolePrinter::stored(db, PrinterRole::Reports);
    // Refuse keeps a report from landing on whatever printer was selected last.
    role.enabled = true;  // asked for by the operator: the switch does not hold it back
    return printOnRole(role, draw, MissingPrinter::Refuse);
}
