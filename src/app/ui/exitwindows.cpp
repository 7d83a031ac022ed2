#include "app/ui/exitwindows.h"

#include <QCoreApplication>

#include "app/ui/senhasfechamento.h"
#include "data/pdvdb.h"
#include "dayend/closingreport.h"
#include "dayend/ui/finaliza.h"
#include "daylog/operatorlog.h"
#include "export/ui/exporta2.h"
#include "platform/ui/forms.h"
#include "settings/ui/CopiaArquivo.h"
#include "settings/ui/autorizado.h"

ExitSteps exitWindows() {
    ExitSteps s;
    s.finaliza = [] { showModal(&forms().form<finaliza>()); };
    s.senhasfechamento = [] { senhasfechamento::ask(); };
    s.autorizado = [] { showModal(&forms().form<autorizado>()); };
    s.closingReport = [] { return printClosingReport(ClosingReportSource::live()) == RolePrint::Printed; };
    s.exporta2 = [] { showModal(&forms().form<exporta2>()); };
    s.copy = [](const QString &destination) { return CopiaArquivo::copy(destination, PdvDb::livePath()); };
    s.logimp = [](const QString &line) { OperatorLog::logimp(line); };
    return s;
}

void endProgram() {
    quietEndSteps();
    forms().unloadAll();
    QCoreApplication::exit(0);
}

ExitOutcome sairDoSistema(const std::function<void()> &end) {
    const ExitOutcome outcome = runExitSequence(exitWindows());
    if (outcome == ExitOutcome::End && end) end();
    return outcome;
}
