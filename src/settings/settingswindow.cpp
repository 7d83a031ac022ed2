#include "settings/settingswindow.h"

#include <QMap>
#include <QVariant>

#include "app/consolestate.h"
#include "data/barco.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/parse.h"
#include "settings/connectionsettings.h"
#include "settings/settingsfile.h"

namespace {
// Boxes whose field is a number column, with the label the operator knows them by.
struct NumberBox {
    const char *control;
    const char *label;
};
const NumberBox NumberBoxes[] = {
    {"Text5", "Sustentabilidade"},
    {"Text2", "Desconto Serviço em %"},
};

bool isNumberBox(const QString &control) {
    for (const NumberBox &b : NumberBoxes)
        if (control == QLatin1String(b.control)) return true;
    return false;
}

// Fields 2, 3 and 4 of barco are number columns, 5 and 6 text.
bool isNumberField(int field) {
    return field >= 2 && field <= 4;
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
    static const QList<SettingsBinding> table = {
        // Printer roles: enabled, device name, index in our printer list.
        {2, 5, "Combo1", true},
        {2, 6, "bar", true},
        {2, 2, "Check1", true},
        {3, 5, "Combo2", true},
        {3, 6, "coz", true},
        {3, 2, "Check2", true},
        {4, 5, "Combo3", true},
        {4, 6, "rel", true},
        {4, 2, "Check3", true},
        {5, 5, "Combo4", true},
        {5, 6, "com", true},
        {5, 2, "Check4", true},
        {6, 5, "Combo5", true},
        {6, 6, "ger", true},
        {6, 2, "Check5", true},
        // Service and cover-charge switches; row 8 keeps a copy that is never read back here.
        {7, 2, "Check6", true},
        {7, 4, "Check7", true},
        {8, 2, "Check6", false},
        {8, 4, "Check7", false},
        // Tourist fee, discounts, exit stub.
        {10, 2, "Check8", true},
        {10, 3, "Text5", true},
        {10, 5, "Text1", true},
        {10, 4, "Text2", true},
        {10, 6, "Check9", true},
        // Cover charge by passenger kind, and the receipt's optional line.
        {11, 2, "Check10", true},
        {11, 3, "Check23", true},
        {11, 4, "Check11", true},
        {11, 5, "Check12", true},
        {11, 6, "Check13", true},
        // Kinds counted for the average consumption.
        {12, 2, "Check14", true},
        {12, 4, "Check15", true},
        {12, 5, "Check16", true},
        {12, 6, "Check17", true},
        // Tourist fee by passenger kind, and once per comanda.
        {13, 2, "Check21", true},
        {13, 4, "Check20", true},
        {13, 5, "Check19", true},
        {13, 6, "Check18", true},
        {13, 3, "Check22", true},
    };
    return table;
}

bool SettingsWindowRows::isCheckBox(const QString &control) {
    return control.startsWith(QLatin1String("Check"));
}

SettingsValues SettingsWindowRows::load(const Database &db) {
    SettingsValues values;
    for (const SettingsBinding &b : bindings()) {
        if (!b.loaded) continue;
        const QString control = QLatin1String(b.control);
        const QVariant v = Barco::field(db, b.row, b.field);
        if (v.isNull()) continue;  // also a missing row
        if (isCheckBox(control)) {
            const QString t = checkText(v);
            if (!t.isEmpty()) values.insert(control, t);
        } else if (isNumberBox(control)) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok) values.insert(control, Format::plainNumber(d));
        } else {
            values.insert(control, v.toString());
        }
    }
    return values;
}

QString SettingsWindowRows::invalidNumber(const SettingsValues &values) {
    for (const NumberBox &b : NumberBoxes)
        if (!Parse::number(values.value(QLatin1String(b.control))).has_value())
            return QString::fromUtf8(b.label);
    return QString();
}

bool SettingsWindowRows::store(const Database &db, const SettingsValues &values) {
    QMap<int, QMap<int, QVariant>> rows;
    for (const SettingsBinding &b : bindings()) {
        const QString control = QLatin1String(b.control);
        QVariant v;
        if (isCheckBox(control)) {
            const int on = values.value(control) == QLatin1String("1") ? 1 : 0;
            v = isNumberField(b.field) ? QVariant(on) : QVariant(QString::number(on));
        } else if (isNumberBox(control)) {
            const std::optional<double> n = Parse::number(values.value(control));
            if (!n) return false;
            v = *n;
        } else {
            v = values.value(control, QString());
        }
        rows[b.row].insert(b.field, v);
    }
    Transaction t(db);
    if (!t.isActive()) return false;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        if (!Barco::setFields(db, it.key(), it.value())) return false;
    return t.commit();
}

void copyExitStubToConsole(const SettingsValues &loaded) {
    if (!loaded.contains(QStringLiteral("Check9"))) return;
    console().Check4 = loaded.value(QStringLiteral("Check9")) == QLatin1String("1");
    console().notify();
}

bool salvarConfiguracao(const Database &db, const SettingsValues &values) {
    // Checked first, so that a bad number stores nothing at all.
    const QString bad = SettingsWindowRows::invalidNumber(values);
    if (!bad.isEmpty()) {
        msgBox(QStringLiteral("Valor inválido em \"%1\"").arg(bad), MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }

    ConnectionSettings &c = connectionSettings();
    const auto v = [&](const char *control) { return values.value(QLatin1String(control)); };
    if (!SettingsFile::write({c.ip, c.us, c.pw, c.db, v("Text1"), v("Text2"), v("Text3"), v("Text4")}, true,
                             &c.Text7)) {
        msgBox(QStringLiteral("Erro ao gravar o arquivo de configuração !!"), MsgButtons::OK,
               MsgIcon::Critical);
        return false;
    }
    msgBox(QStringLiteral("Arquivo de configuração gerado com sucesso !!"));

    if (!SettingsWindowRows::store(db, values)) {
        msgBox(QStringLiteral("Erro ao gravar as configurações no banco de dados !!"), MsgButtons::OK,
               MsgIcon::Critical);
        return false;
    }

    ConsoleState &s = console();
    s.Label28 = v("coz");
    s.Label29 = v("bar");
    s.Label30 = v("com");
    s.Label31 = v("rel");
    s.couver = v("Text1");
    s.servico = v("Text2");
    s.Check4 = v("Check9") == QLatin1String("1");
    s.notify();
    return true;
}
