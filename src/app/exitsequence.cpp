#include "app/exitsequence.h"

#include "data/pdvdb.h"
#include "daylog/logpdf.h"
#include "daylog/operatorlog.h"
#include "export/archivedupload.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "server/terminalserver.h"
#include "state/consolestate.h"

namespace {
const QString kReportUnconfirmed = QStringLiteral(
    "Impressão do Relatório final não confirmada: ele pode ter saído na impressora, verifique antes de "
    "reimprimir");

void run(const std::function<void()> &step) {
    if (step) step();
}

// Message boxes of the sequence: empty title, no icon.
MsgResult ask(const QString &text, MsgButtons buttons) {
    return msgBox(text, buttons, MsgIcon::None, QString());
}

}  // namespace

ExitOutcome runExitSequence(const ExitSteps &steps) {
    run(steps.finaliza);
    if (console().dayUnfinished() == 1) {
        if (ask(QStringLiteral("O Sistema será encerrado sem finalização"), MsgButtons::OKCancel) !=
            MsgResult::OK)
            return ExitOutcome::Stay;
    } else {
        if (ask(QStringLiteral("Deseja realmente sair ?"), MsgButtons::OKCancel) != MsgResult::OK)
            return ExitOutcome::Stay;
        // One closing moment for the report and the copies' name, which the reprint reads: a report
        // printed a second later, or printed again, says the same moment as its archived day.
        QDateTime closedAt;
        // The day is closed the moment the password is given, while its prompt is still open: from
        // then on it owes its two copies, whatever ends the program. An end begun before the
        // sequence goes on (a signal met as the prompt closes, or while the crew window is open)
        // then makes them among its quiet steps, before it waits for the printers. The copies keep
        // who closed the day, for the reprint of its closing report.
        const auto given = [&closedAt] {
            if (closedAt.isValid()) return;
            closedAt = Clock::now();
            DayCopies::close(PdvDb::live(), console().closingOperator(), closedAt);
        };
        if (steps.senhasfechamento) steps.senhasfechamento(given);
        run(steps.autorizado);
        if (console().closingOperator() == QLatin1String("nao")) return ExitOutcome::Stay;
        // A password accepted by a prompt that did not say so: the day is closed here, once.
        given();
        // Only a report the printer refused is offered again: one still in line, or one that may
        // have printed, would print twice. No goes on to the copies.
        while (ask(QStringLiteral("Imprimir Relatório final ?"), MsgButtons::YesNo) == MsgResult::Yes) {
            const PaperOutcome::Kind report =
                steps.closingReport ? steps.closingReport(closedAt) : PaperOutcome::Taken;
            if (report == PaperOutcome::NotPrinted) {
                ask(QStringLiteral("Voce deve verificar sua impressora"), MsgButtons::OK);
                continue;
            }
            if (report == PaperOutcome::Waiting) ask(PaperOutcomes::noAnswerText(), MsgButtons::OK);
            if (report == PaperOutcome::Unconfirmed) ask(kReportUnconfirmed, MsgButtons::OK);
            break;
        }
        (void)DayCopies::makeOwed(PdvDb::live(), steps.copy, steps.logimp);
        // A closing the database could not keep is told, with what the next start does of it.
        if (const QString text = DayCopies::closingNotKeptText(PdvDb::live()); !text.isEmpty())
            ask(text, MsgButtons::OK);
    }
    if (ask(QStringLiteral("Enviar Arquivo para nuvem ?"), MsgButtons::YesNo) == MsgResult::Yes)
        run(steps.exporta2);
    return ExitOutcome::End;
}

void endDayCopies() {
    (void)DayCopies::makeOwed(PdvDb::live(), DayCopies::straight, OperatorLog::logimp);
}

void endTerminalConnections() {
    TerminalServer::endServingAll();
}

void quietEndSteps() {
    // First: what waits after it turns the event loop, and a terminal must not be served then.
    endTerminalConnections();
    // The day's data before anything that waits on the network or the printers: an end cut short
    // there (a shutdown's timeout) still leaves the closed day its copies. After the terminals' last
    // orders, and before the log's PDF, which then prints the copies' lines.
    endDayCopies();
    ArchivedDayUpload::wait();  // an export window's run ends before its window goes
    // Before anything waits for the printers: the day log's PDF is one more paper for them.
    LogPdf::shared().render();  // handed to the print worker, which the exit waits for
}
