/*
 * Holds the window state of the five printer-role rows and runs a role's test print. clickButton
 * moves a row between "Alterar" (idle) and "Grava" (choosing). Entering "Grava" disables every
 * other row's button, and leaving it enables them all again. printTest builds a RolePrinter from
 * the window's texts, prints one line, then waits for the printer's answer and turns it into
 * messages.
 */
#include "settings/printerroles.h"

#include "data/roleprinting.h"
#include "platform/dialogs.h"
#include "platform/paperoutcomes.h"
#include "platform/printer.h"
#include "settings/settingswindow.h"

const QString PrinterRoles::Alterar = QStringLiteral("Alterar");
const QString PrinterRoles::Grava = QStringLiteral("Grava");

// The button's enabled state always follows the enable box, whether the box was clicked or loaded.
void PrinterRoles::setChecked(int r, bool on) {
    Role &role = roles_.at(r);
    role.checked = on;
    role.buttonEnabled = on;
}

// The caption is compared with the two shared strings, and any other caption does nothing. On
// "Grava", selected is kept as text, so none becomes "-1".
void PrinterRoles::clickButton(int r, int selected) {
    Role &role = roles_.at(r);
    if (role.caption == Alterar) {
        role.listEnabled = true;
        role.caption = Grava;
        for (int o = 0; o < kRoles; ++o)
            if (o != r) roles_.at(o).buttonEnabled = false;
    } else if (role.caption == Grava) {
        role.index = QString::number(selected);
        role.listEnabled = false;
        role.caption = Alterar;
        // All four others, whatever their enable boxes show.
        for (int o = 0; o < kRoles; ++o)
            if (o != r) roles_.at(o).buttonEnabled = true;
    }
}

// Only the index and the list's enabled state change here. The caption and the other rows' buttons
// stay as they are.
void PrinterRoles::listLostFocus(int r, int selected) {
    Role &role = roles_.at(r);
    role.index = QString::number(selected);
    role.listEnabled = false;
}

QString PrinterRoles::testText(int r) {
    static const QString texts[kRoles] = {
        QStringLiteral("  Impressora do Bar          Teste OK  !!!!!"),
        QStringLiteral("    Impressora do Cozinha        Teste OK  !!!!!"),
        QStringLiteral("      Impressora de relatórios      Teste OK  !!!!!"),
        QStringLiteral("    Impressora de comandas        Teste OK  !!!!!"),
        QStringLiteral("       Impressora geral     Teste OK  !!!!!"),
    };
    // A role number outside 0 to 4 gets an empty line.
    return r >= 0 && r < kRoles ? texts[r] : QString();
}

bool PrinterRoles::printTest(int r, const QString &listText, const QString &indexText) {
    // The role is built as enabled whatever the window's box shows. r is cast straight to
    // PrinterRole, so it must be 0 to 4.
    const RolePrinter role{static_cast<PrinterRole>(r), true, indexText,
                           storedPrinterName(listText).trimmed()};
    const PaperRole paper = paperRoleOf(role.role);
    const QString checkPrinter = QStringLiteral("Voce deve verificar sua impressora");
    // The test is for a printer there now: a gone one would keep the paper until it is back.
    const bool gone =
        !role.deviceName.isEmpty() && printer().presence(role.deviceName) == PrinterPresence::Absent;
    // When gone is true, the short-circuit means nothing is printed.
    if (gone || printOnRole(
                    role,
                    [r, paper](Printer &p) {
                        p.setPaper({paper, QStringLiteral("teste")});
                        p.printLine(testText(r));
                    },
                    MissingPrinter::Refuse) != RolePrint::Printed) {
        msgBox(checkPrinter);
        return false;
    }
    // The operator is here to know whether it prints: the printer's answer, a few seconds at most.
    const QString name = printer().deviceName();
    // The wait is bounded by kAnswerWaitMs. Only NotPrinted makes the test fail.
    const PaperOutcome answer = PaperOutcomes::await(printer().lastPaper(), PaperOutcomes::kAnswerWaitMs);
    if (answer.kind == PaperOutcome::NotPrinted) {
        msgBox(printerFailureText(paper, answer) + QLatin1Char('\n') + checkPrinter);
        return false;
    }
    // It may have printed: the operator looks before testing again.
    if (answer.kind == PaperOutcome::Unconfirmed) msgBox(printerFailureText(paper, answer));
    if (answer.kind == PaperOutcome::Waiting) msgBox(PaperOutcomes::noAnswerText());
    if (printer().driver()->isRaw(name)) msgBox(rawQueueWarning(name), MsgButtons::OK, MsgIcon::Exclamation);
    return true;
}
