/*
 * Fills openers() with lambdas that open this program's windows, which lets other subsystems reach
 * those windows without depending on them. startupProblems() gathers the schema check's problems,
 * the openers left unset, and each console opener whose window name no route uses.
 */
#include "app/ui/wiring.h"

#include "app/consoleroutes.h"
#include "app/ui/Senharetirada.h"
#include "app/ui/Senhaticket.h"
#include "app/ui/inicio.h"
#include "app/ui/senhaszerar.h"
#include "app/ui/start.h"
#include "data/schema.h"
#include "export/archivedupload.h"
#include "platform/ui/forms.h"
#include "settings/ui/configuracao.h"
#include "settings/ui/sabores.h"
#include "state/ui/openers.h"
#include "stock/ui/frmMain.h"
#include "tickets/ui/partnerwindow.h"

void wireWindows() {
    Openers &o = openers();
    o.Senharetirada = [] { return Senharetirada::ask(); };
    o.senhaszerar = [] { return senhaszerar::ask(); };
    o.Senhaticket = [] { return Senhaticket::ask(); };
    // Unloads the console and the configuration window before showing inicio.
    o.restartAtInicio = [] {
        forms().unload<::start>();
        forms().unload<Configuracao>();
        forms().form<inicio>().show();
    };
    o.cliente2 = [](const QString &typed) { return cliente2::open(typed); };
    o.sabores = [] {
        std::optional<QString> chosen;
        ::sabores &editor = forms().form<sabores>();
        // chosen stays empty unless the editor calls handOverTo before showModal returns. The
        // callback holds a reference to this call's local.
        editor.handOverTo = [&chosen](const QString &list) { chosen = list; };
        showModal(&editor);
        return chosen;
    };
    o.frmMain = [](const QString &code) { return frmMain::choose(code); };
    o.uploadArchivedDay = [](const QString &copyPath) { ArchivedDayUpload::run(copyPath); };
}

QStringList startupProblems() {
    QStringList problems = Schema::check();
    for (const QString &name : unsetOpeners())
        problems.append(QStringLiteral("opener %1 is not set").arg(name));
    QStringList routed;
    for (const ConsoleRoute &route : consoleroutes::all()) routed.append(route.window);
    // Any opener key missing from the routes' windows is reported. For example, an opener
    // registered under a name that no route lists produces one line.
    for (auto it = consoleOpeners().cbegin(); it != consoleOpeners().cend(); ++it)
        if (!routed.contains(it.key()))
            problems.append(
                QStringLiteral("the console has an opener for %1, which no route opens").arg(it.key()));
    return problems;
}
