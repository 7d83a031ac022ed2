#include "app/exitsequence.h"

#include <QDebug>

#include "data/businessday.h"
#include "data/pdvdb.h"
#include "daylog/logpdf.h"
#include "export/archivedupload.h"
#include "platform/clock.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "server/terminalserver.h"
#include "state/consolestate.h"

namespace {
void run(const std::function<void()> &step) {
    if (step) step();
}

// Message boxes of the sequence: empty title, no icon.
MsgResult ask(const QString &text, MsgButtons buttons) {
    return msgBox(text, buttons, MsgIcon::None, QString());
}

// One copy of the day file; its log line is filed only when the copy is complete, so the log never
// claims a copy that is not there.
void copyDayFile(const ExitSteps &steps, const QString &folder, const QString &name, const QString &logText) {
    const QString destination = DataRoot::folder(folder) + QLatin1Char('/') + name;
    const bool copied = steps.copy && steps.copy(destination);
    if (copied && steps.logimp) steps.logimp(Format::shortTime(Clock::time()) + logText);
}
}  // namespace

QString arquivododia(const QDateTime &when) {
    return when.toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".db");
}

ExitOutcome runExitSequence(const ExitSteps &steps) {
    run(steps.finaliza);
    if (console().dayUnfinished() == 1) {
        if (ask(QStringLiteral("O Sistema será encerrado sem finalização"), MsgButtons::OKCancel) !=
            MsgResult::OK)
            return ExitOutcome::Stay;
    } else {
        if (ask(QStringLiteral("Deseja realmente sair ?"), MsgButtons::OKCancel) != MsgResult::OK)
            return ExitOutcome::Stay;
        run(steps.senhasfechamento);
        run(steps.autorizado);
        if (console().closingOperator() == QLatin1String("nao")) return ExitOutcome::Stay;
        // The day's copies keep who closed it, for the reprint of its closing report.
        if (!BusinessDay::keepCloser(PdvDb::live(), console().closingOperator()))
            qWarning().noquote() << "the closing operator could not be kept with the day";

        // One closing moment for the report and the copies' name, which the reprint reads: a report
        // printed a second later, or printed again, says the same moment as its archived day.
        const QDateTime closedAt = Clock::now();
        // A report the printer did not take is offered again; No goes on to the copies.
        while (ask(QStringLiteral("Imprimir Relatório final ?"), MsgButtons::YesNo) == MsgResult::Yes) {
            if (!steps.closingReport || steps.closingReport(closedAt)) break;
            ask(QStringLiteral("Voce deve verificar sua impressora"), MsgButtons::OK);
        }
        const QString name = arquivododia(closedAt);
        copyDayFile(steps, QStringLiteral("backup"), name, QStringLiteral(" Backup efetuado"));
        copyDayFile(steps, QStringLiteral("enviar"), name,
                    QStringLiteral(" Finalizado, arquivo de envio criado"));
    }
    if (ask(QStringLiteral("Enviar Arquivo para nuvem ?"), MsgButtons::YesNo) == MsgResult::Yes)
        run(steps.exporta2);
    return ExitOutcome::End;
}

void endTerminalConnections() {
    TerminalServer::endServingAll();
}

void quietEndSteps() {
    // First: what waits after it turns the event loop, and a terminal must not be served then.
    endTerminalConnections();
    ArchivedDayUpload::wait();  // an export window's run ends before its window goes
    // Before anything waits for the printers: the day log's PDF is one more paper for them.
    LogPdf::shared().render();  // handed to the print worker, which the exit waits for
}
