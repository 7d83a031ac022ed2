#include <unistd.h>
#include <QApplication>
#include <QLocale>
#include <QProcessEnvironment>
#include <cstdio>

#include "app/desktopsession.h"
#include "app/quitsignals.h"
#include "app/startupchecks.h"
#include "app/ui/exitwindows.h"
#include "app/ui/inicio.h"
#include "app/ui/masterpasswords.h"
#include "app/ui/wiring.h"
#include "data/pdvdb.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/printing/systemprinters.h"
#include "platform/programend.h"
#include "platform/programlog.h"
#include "platform/ui/enterpresses.h"
#include "platform/ui/forms.h"
#include "platform/ui/widget_dialogs.h"
#include "reportengine/ui/reportpreview.h"
#include "reports/reportmenu.h"

namespace {
// main's last step once the printers were installed: the database closes, and the print threads are
// stopped, by the program's end (endProgram) or here, before the fonts and the application go with
// the static objects. A print thread still at work (a print library call past the exit's bound)
// would meet them gone: the program then ends here, without going through their ends.
int leave(int rc) {
    PdvDb::closeLive();
    if (!ProgramEnd::begun()) (void)stopPrinting();
    if (printThreadsLeftRunning()) {
        std::fflush(nullptr);
        ::_exit(rc);
    }
    return rc;
}
}  // namespace

int main(int argc, char **argv) {
    DataRoot::keepPrivate();
    // Asked before anything else, so that the help needs no display and creates no data root.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0) {
            fputs(DataRoot::usage().toLocal8Bit().constData(), stdout);
            return 0;
        }
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const QString wrong = DataRoot::argumentError(arguments); !wrong.isEmpty()) {
        fputs(wrong.toLocal8Bit().constData(), stderr);
        return 2;
    }

    // Without a desktop Qt would abort with a message of its own: say what is missing instead.
    if (const QString missing =
            DesktopSession::missingText(arguments, QProcessEnvironment::systemEnvironment());
        !missing.isEmpty()) {
        fputs(missing.toLocal8Bit().constData(), stderr);
        return 1;
    }

    // Brazilian Portuguese whatever the machine's locale: calendars, the standard buttons.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pdv"));
    installWidgetDialogs();
    installReportPreview();
    printReportsOnTheReportsPrinter();
    installEnterPressesButtons();
    // A logout, shutdown or interrupt ends the program as a quit without questions, through the same quiet
    // end as "&Sair"; the database is closed below.
    QuitSignals::install(endProgram);

    // The names the program looks windows, tables and openers up by are checked once, here.
    wireWindows();
    const QStringList problems = startupProblems();
    if (!problems.isEmpty()) {
        msgBox(QStringLiteral("Erro interno do programa:\n%1").arg(problems.join(QLatin1Char('\n'))),
               MsgButtons::OK, MsgIcon::Critical);
        return 1;
    }

    const QString root = DataRoot::resolve(app.arguments());
    if (!DataRoot::use(root)) {
        msgBox(QStringLiteral("Não foi possível criar a pasta de dados %1").arg(root), MsgButtons::OK,
               MsgIcon::Critical);
        return 1;
    }
    ProgramLog::install(DataRoot::file(QStringLiteral("pdv.log")));
    QString unwritable;
    const std::unique_ptr<QLockFile> claimed = DataRoot::claim(&unwritable);
    if (!claimed && !unwritable.isEmpty()) {
        msgBox(QStringLiteral("A pasta de dados %1 não pode ser gravada: %2").arg(root, unwritable),
               MsgButtons::OK, MsgIcon::Critical);
        return 1;
    }
    if (!claimed) {
        msgBox(QStringLiteral("O programa já está em execução com a pasta de dados %1.").arg(root),
               MsgButtons::OK, MsgIcon::Exclamation);
        return 1;
    }
    if (const QString mode = DataRoot::openToOthers(); !mode.isEmpty())
        qWarning().noquote()
            << QStringLiteral(
                   "A pasta de dados %1 está aberta a outros usuários (modo %2): pare o programa "
                   "e rode uma vez chmod -R go-rwx \"%1\"")
                   .arg(root, mode);
    // Before anything reads or writes a setting.
    if (!StartupChecks::unreadableSettings()) return 1;
    installSystemPrinters();

    const OpenOutcome opened = PdvDb::openLive();
    switch (opened.kind) {
        case OpenOutcome::Kind::Failed:
            msgBox(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                       .arg(PdvDb::livePath(), opened.error),
                   MsgButtons::OK, MsgIcon::Critical);
            return leave(1);
        case OpenOutcome::Kind::Created:
            msgBox(QStringLiteral("Banco de dados novo criado em %1").arg(PdvDb::livePath()), MsgButtons::OK,
                   MsgIcon::Information);
            break;
        case OpenOutcome::Kind::RowsAdded:
            msgBox(QStringLiteral("A tabela barco tinha menos de 13 linhas: %1 linha(s) acrescentada(s).")
                       .arg(opened.barcoRowsAdded),
                   MsgButtons::OK, MsgIcon::Exclamation);
            break;
        case OpenOutcome::Kind::Opened:
            break;
    }
    StartupChecks::removeCopyLeftovers();
    StartupChecks::salesKey(PdvDb::live());
    (void)StartupChecks::unprintedAtLastExit();
    (void)StartupChecks::dayWithoutCopies(PdvDb::live());

    // Without master passwords nobody could enter a new installation. A logout during the questions
    // so far ends here.
    if (QuitSignals::received() || !MasterPasswordsDialog::ensureSet() || QuitSignals::received())
        return leave(0);

    // Closing a window during the start-up must not end the program; the start-up turns this back on.
    QApplication::setQuitOnLastWindowClosed(false);
    inicio::open();
    const int rc = app.exec();
    // A loop left some other way (its last window closed) still ends as the program ends.
    endProgram();
    forms().unloadAll();
    return leave(rc);
}
