#pragma once
// What the settings window does beyond moving values between its controls: the one table that ties
// each control to its barco row and field, loading the controls from the rows, and "Salvar".
// Controls are named as in the window (Check1, Combo1, bar, Text5 ...); their values travel as text:
// a check box as "0" or "1", a box or a list as its text.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "data/barco.h"

class Database;

struct SettingsBinding {
    BarcoField cell;
    const char *control;
    bool loaded;  // showing the window reads it back (row 8 only copies row 7's switches)
};

using SettingsValues = QHash<QString, QString>;

class SettingsWindowRows {
  public:
    // Rows 2 to 13 in the order "Salvar" stores them.
    static const QList<SettingsBinding> &bindings();
    static bool isCheckBox(const QString &control);
    static bool isPrinterList(const QString &control);  // Combo1 .. Combo5

    // The stored value of every loaded control. A field that is NULL, or a check box field that holds
    // neither 0 nor 1, is left out: its control keeps what it shows.
    static SettingsValues load(const Database &db);
    // Writes rows 2 to 13 in one transaction. A control missing from values writes "0" for a check
    // box and an empty text otherwise. False, with nothing written, when a field cannot be stored.
    [[nodiscard]] static bool store(const Database &db, const SettingsValues &values);

    // Why a number box's text is refused, where it is typed and at "Salvar"; empty when it is taken
    // (and for any other control). The tourist fee and the two discounts must hold a number (decimal
    // comma), a discount one from 0 to 100 ("Valor inválido em \"Desconto Couver em %\""); the tourist
    // fee, charged per person as the cover charge is, an amount up to the bound of a unit price
    // (orders/linequantity.h: "Sustentabilidade acima do limite (no máximo R$ 99.999,99)").
    static QString refusal(const QString &control, const QString &text);
    // The first number box that refusal() refuses, and why; none when all are taken.
    struct Refusal {
        QString control;
        QString message;
    };
    static std::optional<Refusal> refused(const SettingsValues &values);
};

// "Salvar" up to closing the window: checks the numbers, stores the rows and in the same step
// copies the printer indexes and names, discounts and exit-stub switch into console() and takes
// each moved role's waiting papers to its new printer (PrinterNotices::rolesStored); then writes
// main.dll from connectionSettings() and the values Text1, Text2, Text3, Text4, shows the success
// message, and tells the roles whose printers are not in the list as the opening does. False, after
// telling the operator, when a step failed; the window then stays open and nothing later was done.
[[nodiscard]] bool salvarConfiguracao(const Database &db, const SettingsValues &values);

// A role's printer list shows the stored device name, with " (ausente)" after it when no printer of
// the list has that name now (the role prints nowhere then; a list not read yet marks nothing), and
// " (pausada)", " (rejeitando)" or " (pausada, rejeitando)" when the list has it paused (its papers
// wait) or refusing papers; storing takes every mark off again, wherever it stands, so that
// "Salvar" keeps the name and never stores a mark.
QString shownPrinterName(const QString &stored);
QString storedPrinterName(const QString &shown);

// The warning for a role set to a queue without a driver (a raw queue): it passes the PDF as it is
// to the device, which a receipt printer prints as text.
QString rawQueueWarning(const QString &queue);

// Tells the operator that settings rows of barco could not be stored (every window that stores them).
void reportRowsNotStored();

// What every showing of the window does besides loading the controls: the exit-stub switch of row 10
// goes to the console.
void copyExitStubToConsole(const SettingsValues &loaded);
