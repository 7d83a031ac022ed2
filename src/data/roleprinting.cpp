#include "data/roleprinting.h"

#include "platform/printer.h"

RolePrinter RolePrinter::stored(const Database &db, PrinterRole role) {
    const Barco::RoleFields f = Barco::role(role);
    return {role, Barco::field(db, f.enabled).toInt() == 1, Barco::field(db, f.index).toString()};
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
            break;
    }
    return QStringLiteral("general");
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
            break;
    }
    return PaperRole::Report;
}

RolePrint printOnRole(const RolePrinter &role, const std::function<void(Printer &)> &draw,
                      MissingPrinter missing) {
    if (!role.enabled) return RolePrint::Off;
    Printer &p = printer();
    bool isNumber = false;
    const int index = role.index.trimmed().toInt(&isNumber);
    if (!isNumber || !p.select(index)) {
        qCWarning(lcPrinting) << "the" << roleName(role.role) << "printer index" << role.index
                              << "names no printer;"
                              << (missing == MissingPrinter::UseCurrent ? "printing on" : "not printing on")
                              << p.deviceName();
        if (missing == MissingPrinter::Refuse) return RolePrint::NoPrinter;
    }
    if (draw) draw(p);
    // The printer logs its own failure.
    return p.endDoc() ? RolePrint::Printed : RolePrint::Failed;
}

RolePrint printOnReportsPrinter(const Database &db, const std::function<void(Printer &)> &draw) {
    RolePrinter role = RolePrinter::stored(db, PrinterRole::Reports);
    role.enabled = true;  // asked for by the operator: the switch does not hold it back
    return printOnRole(role, draw, MissingPrinter::Refuse);
}
