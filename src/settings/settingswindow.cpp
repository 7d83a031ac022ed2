#include "settings/settingswindow.h"

#include <QVariant>

#include "data/barco.h"
#include "data/roleprinting.h"
#include "daylog/printernotices.h"
#include "orders/linequantity.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "platform/printer.h"
#include "settings/settingsfile.h"
#include "state/connectionsettings.h"
#include "state/consolestate.h"
#include "state/serverstate.h"

namespace {
// What a role's list shows behind a printer that cannot print its papers now.
const QString kAbsentMark = QStringLiteral(" (ausente)");
const QString kPausedMark = QStringLiteral(" (pausada)");
const QString kRejectingMark = QStringLiteral(" (rejeitando)");
const QString kPausedRejectingMark = QStringLiteral(" (pausada, rejeitando)");

// Boxes that must hold a number, with the label the operator knows them by: the discounts are
// percentages; the cover-charge discount is kept as the text typed, the others in number columns.
struct NumberBox {
    const char *control;
    const char *label;
    bool percent;
    bool numberColumn;
};
const NumberBox NumberBoxes[] = {
    {"Text5", "Sustentabilidade", false, true},
    {"Text1", "Desconto Couver em %", true, false},
    {"Text2", "Desconto Serviço em %", true, true},
};

bool isNumberBox(const QString &control) {
    for (const NumberBox &b : NumberBoxes)
        if (b.numberColumn && control == QLatin1String(b.control)) return true;
    return false;
}

QString checkText(const QVariant &v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (v.isNull() || !ok) return QString();
    if (d == 1) return QStringLiteral("1");
    if (d == 0) return QStringLiteral("0");
    return QString();
}
}  // namespace

const QList<SettingsBinding> &SettingsWindowRows::bindings() {
    using K = PassengerKind;
    const auto role = [](PrinterRole r) { return Barco::role(r); };
    static const QList<SettingsBinding> table = {
        // Printer roles: device name, index in our printer list, enabled.
        {role(PrinterRole::Bar).deviceName, "Combo1", true},
        {role(PrinterRole::Bar).index, "bar", true},
        {role(PrinterRole::Bar).enabled, "Check1", true},
        {role(PrinterRole::Kitchen).deviceName, "Combo2", true},
        {role(PrinterRole::Kitchen).index, "coz", true},
        {role(PrinterRole::Kitchen).enabled, "Check2", true},
        {role(PrinterRole::Reports).deviceName, "Combo3", true},
        {role(PrinterRole::Reports).index, "rel", true},
        {role(PrinterRole::Reports).enabled, "Check3", true},
        {role(PrinterRole::Comandas).deviceName, "Combo4", true},
        {role(PrinterRole::Comandas).index, "com", true},
        {role(PrinterRole::Comandas).enabled, "Check4", true},
        {role(PrinterRole::General).deviceName, "Combo5", true},
        {role(PrinterRole::General).index, "ger", true},
        {role(PrinterRole::General).enabled, "Check5", true},
        // Service and cover-charge switches; row 8 keeps a copy that is never read back here.
        {Barco::serviceSwitch, "Check6", true},
        {Barco::coverSwitch, "Check7", true},
        {Barco::serviceSwitchCopy, "Check6", false},
        {Barco::coverSwitchCopy, "Check7", false},
        // Tourist fee, discounts, exit stub.
        {Barco::touristFeeSwitch, "Check8", true},
        {Barco::touristFee, "Text5", true},
        {Barco::coverDiscount, "Text1", true},
        {Barco::serviceDiscount, "Text2", true},
        {Barco::exitStubSwitch, "Check9", true},
        // Cover charge by passenger kind, and the receipt's optional line.
        {Barco::coverChargedFor(K::Adulto), "Check10", true},
        {Barco::coverOptionalLine, "Check23", true},
        {Barco::coverChargedFor(K::Meia), "Check11", true},
        {Barco::coverChargedFor(K::Free), "Check12", true},
        {Barco::coverChargedFor(K::Cortesia), "Check13", true},
        // Kinds counted for the average consumption.
        {Barco::averageCounts(K::Adulto), "Check14", true},
        {Barco::averageCounts(K::Meia), "Check15", true},
        {Barco::averageCounts(K::Free), "Check16", true},
        {Barco::averageCounts(K::Cortesia), "Check17", true},
        // Tourist fee by passenger kind, and once per comanda.
        {Barco::touristFeeFor(K::Adulto), "Check21", true},
        {Barco::touristFeeFor(K::Meia), "Check20", true},
        {Barco::touristFeeFor(K::Free), "Check19", true},
        {Barco::touristFeeFor(K::Cortesia), "Check18", true},
        {Barco::touristFeePerVoucher, "Check22", true},
    };
    return table;
}

bool SettingsWindowRows::isCheckBox(const QString &control) {
    return control.startsWith(QLatin1String("Check"));
}

bool SettingsWindowRows::isPrinterList(const QString &control) {
    return control.startsWith(QLatin1String("Combo"));
}

QString shownPrinterName(const QString &stored) {
    const QString name = stored.trimmed();
    if (name.isEmpty()) return stored;
    switch (printer().presence(name)) {
        case PrinterPresence::Unknown:
            return stored;
        case PrinterPresence::Absent:
            return name + kAbsentMark;
        case PrinterPresence::Present:
            break;
    }
    const PrinterDriver::Holds holds = printer().driver()->holds(name);
    if (holds.paused && holds.rejecting) return name + kPausedRejectingMark;
    if (holds.paused) return name + kPausedMark;
    if (holds.rejecting) return name + kRejectingMark;
    return stored;
}

QString rawQueueWarning(const QString &queue) {
    return QStringLiteral(
               "A impressora %1 está instalada sem driver (fila raw): ela recebe o papel em PDF, "
               "que uma impressora de recibos imprime como texto.\n"
               "Instale a impressora no CUPS com o driver dela.")
        .arg(queue);
}

QString storedPrinterName(const QString &shown) {
    // Wherever a mark stands: a list refilled under the operator's typing once left one inside.
    QString name = shown;
    for (const QString &mark : {kAbsentMark, kPausedMark, kRejectingMark, kPausedRejectingMark})
        name.remove(mark);
    return name;
}

SettingsValues SettingsWindowRows::load(const Database &db) {
    SettingsValues values;
    for (const SettingsBinding &b : bindings()) {
        if (!b.loaded) continue;
        const QString control = QLatin1String(b.control);
        const QVariant v = Barco::field(db, b.cell);
        if (v.isNull()) continue;  // also a missing row
        if (isCheckBox(control)) {
            const QString t = checkText(v);
            if (!t.isEmpty()) values.insert(control, t);
        } else if (isNumberBox(control)) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok) values.insert(control, Format::plainNumber(d));
        } else if (isPrinterList(control)) {
            values.insert(control, shownPrinterName(v.toString()));
        } else {
            values.insert(control, v.toString());
        }
    }
    return values;
}

QString SettingsWindowRows::refusal(const QString &control, const QString &text) {
    for (const NumberBox &b : NumberBoxes) {
        if (control != QLatin1String(b.control)) continue;
        const QString label = QString::fromUtf8(b.label);
        const std::optional<double> n = Parse::number(text);
        if (!n || (b.percent && (*n < 0 || *n > 100))) return LineQuantity::amountInvalid(label);
        if (b.percent) return QString();
        return LineQuantity::typedRefusal(text, LineQuantity::kPriceMax, label, LineQuantity::priceBeyond);
    }
    return QString();
}

std::optional<SettingsWindowRows::Refusal> SettingsWindowRows::refused(const SettingsValues &values) {
    for (const NumberBox &b : NumberBoxes) {
        const QString control = QLatin1String(b.control);
        if (QString why = refusal(control, values.value(control)); !why.isEmpty())
            return Refusal{control, why};
    }
    return std::nullopt;
}

bool SettingsWindowRows::store(const Database &db, const SettingsValues &values) {
    QList<std::pair<BarcoField, QVariant>> cells;
    for (const SettingsBinding &b : bindings()) {
        const QString control = QLatin1String(b.control);
        QVariant v;
        if (isCheckBox(control)) {
            const int on = values.value(control) == QLatin1String("1") ? 1 : 0;
            v = Barco::isNumberColumn(b.cell) ? QVariant(on) : QVariant(QString::number(on));
        } else if (isNumberBox(control)) {
            const std::optional<double> n = Parse::number(values.value(control));
            if (!n) return false;
            v = *n;
        } else if (isPrinterList(control)) {
            v = storedPrinterName(values.value(control));
        } else {
            v = values.value(control, QString());
        }
        cells.append({b.cell, v});
    }
    if (!Barco::setFields(db, cells)) return false;
    ServerState::rebuild(db);  // orders, terminals and the settlement use the new values at once
    return true;
}

void copyExitStubToConsole(const SettingsValues &loaded) {
    if (!loaded.contains(QStringLiteral("Check9"))) return;
    console().setPrintExitStub(loaded.value(QStringLiteral("Check9")) == QLatin1String("1"));
}

void reportRowsNotStored() {
    msgBox(QStringLiteral("Erro ao gravar as configurações no banco de dados !!"), MsgButtons::OK,
           MsgIcon::Critical);
}

bool salvarConfiguracao(const Database &db, const SettingsValues &values) {
    // Checked first, so that a bad number stores nothing at all.
    if (const std::optional<SettingsWindowRows::Refusal> bad = SettingsWindowRows::refused(values)) {
        msgBox(bad->message, MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }

    const auto v = [&](const char *control) { return values.value(QLatin1String(control)); };
    QList<std::pair<QString, QString>> fileBoxes = settingsfile::connectionBoxes();
    fileBoxes += {{QStringLiteral("Text3"), v("Text3")}, {QStringLiteral("Text4"), v("Text4")}};
    if (settingsfile::refuseUnstorable(fileBoxes)) return false;

    // The rows first, then main.dll; the success message only when both are written.
    const QList<RolePrinter> before = storedRoles(db);
    if (!SettingsWindowRows::store(db, values)) {
        reportRowsNotStored();
        return false;
    }
    // In the same step as the rows, before any box (the terminals are served while one is open):
    // the console prints by the roles just stored, and each role set to another printer takes
    // there the papers that wait for its gone one, ahead of any paper made from now on.
    ConsoleState &s = console();
    s.setKitchenPrinterIndex(v("coz"));
    s.setBarPrinterIndex(v("bar"));
    s.setComandaPrinterIndex(v("com"));
    s.setReportsPrinterIndex(v("rel"));
    s.setKitchenPrinterName(storedPrinterName(v("Combo2")));
    s.setBarPrinterName(storedPrinterName(v("Combo1")));
    s.setComandaPrinterName(storedPrinterName(v("Combo4")));
    s.setReportsPrinterName(storedPrinterName(v("Combo3")));
    s.setCoverDiscount(v("Text1"));
    s.setServiceDiscount(v("Text2"));
    s.setPrintExitStub(v("Check9") == QLatin1String("1"));
    const QString absent = PrinterNotices::instance().rolesStored(db, before);

    ConnectionSettings &c = connectionSettings();
    if (!SettingsFile::write(
            {c.server, c.user, c.password, c.databaseName, v("Text1"), v("Text2"), v("Text3"), v("Text4")},
            true, &c.writtenLine)) {
        msgBox(QStringLiteral("Erro ao gravar o arquivo de configuração !!"), MsgButtons::OK,
               MsgIcon::Critical);
        return false;
    }
    msgBox(QStringLiteral("Arquivo de configuração gerado com sucesso !!"));
    // A role stored with a printer the list does not have (a name typed or completed wrong) is told
    // as at the opening: its papers would wait for that printer.
    if (!absent.isEmpty()) msgBox(absent, MsgButtons::OK, MsgIcon::Exclamation);
    return true;
}
