/*
 * Start-up checks that each tell the operator at most once, in a box and in pdv.log: a settings
 * file that could not be read and was set aside, a sales-code key that is missing or damaged,
 * papers the last run left unprinted, a closed day without its copies, and leftovers of copies
 * that were cut short. The functions share no state and are called one by one. Where one both logs
 * and shows a box, the log gets the box text on one line, with its line breaks turned into spaces.
 */
#include "app/startupchecks.h"

#include <QDir>
#include <QLoggingCategory>

#include "platform/database.h"
#include "platform/dataroot.h"
#include "platform/dialogs.h"
#include "platform/inisettings.h"
#include "platform/passwords.h"
#include "platform/printing/unprintedlist.h"
#include "settings/daycopies.h"

Q_LOGGING_CATEGORY(lcStartup, "pdv.startup")

namespace {
// True when a stored sales code can only be checked with the installation's key; also when the
// users cannot be read, since then nobody can tell.
bool codesNeedTheKey(const Database &db) {
    // A failed query counts as needing the key, so salesKey never makes a new key over codes it
    // could not read.
    SqlQuery q(db, QStringLiteral("SELECT senhavenda FROM usuarios"));
    if (!q.exec()) return true;
    while (q.next())
        if (passwords::needsSalesKey(q.value(0).toString())) return true;
    return false;
}

QString iniPath() {
    return QDir::toNativeSeparators(IniSettings::filePath());
}
}  // namespace

bool StartupChecks::unreadableSettings() {
    const IniSettings::SetAside aside = IniSettings::setAsideIfUnreadable();
    // An empty reason means the file was read: nothing was set aside and nothing is said.
    if (aside.reason.isEmpty()) return true;
    // An error means the rename failed and the unreadable file is still in place; returning false
    // ends the program before the default settings are written over it.
    if (!aside.error.isEmpty()) {
        const QString text = QStringLiteral(
                                 "O arquivo de configurações %1 não pôde ser lido (%2) nem renomeado (%3).\n"
                                 "O programa termina para não gravar por cima dele.")
                                 .arg(iniPath(), aside.reason, aside.error);
        qCCritical(lcStartup).noquote() << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        msgBox(text, MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    // From here the file was moved to movedTo, and the program goes on with the defaults.
    const QString text = QStringLiteral(
                             "O arquivo de configurações %1 não pôde ser lido (%2).\n"
                             "Ele foi guardado como %3 e o programa segue com as configurações padrão: as "
                             "senhas mestras serão pedidas de novo.\n"
                             "Se houver uma cópia boa do pdv.ini, feche o programa e restaure-a.")
                             .arg(iniPath(), aside.reason, QDir::toNativeSeparators(aside.movedTo));
    qCWarning(lcStartup).noquote() << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    msgBox(text, MsgButtons::OK, MsgIcon::Exclamation);
    return true;
}

StartupChecks::SalesKeyOutcome StartupChecks::salesKey(const Database &db) {
    const passwords::SalesKey state = passwords::salesKeyState();
    if (state == passwords::SalesKey::Usable) return SalesKeyOutcome::Usable;
    // Here the key is missing or damaged. A new one is made only when no stored code depends on
    // the old one; if making it fails, the result is still Unusable.
    if (!codesNeedTheKey(db)) {
        if (state == passwords::SalesKey::Damaged)
            qCWarning(lcStartup).noquote() << QStringLiteral(
                "A chave dos códigos de venda estava danificada e nenhum código dependia dela: outra foi "
                "criada.");
        return passwords::makeSalesKey() ? SalesKeyOutcome::Made : SalesKeyOutcome::Unusable;
    }
    // Some code needs the key, so the stored value is left untouched, and the box says which of
    // the two states was found.
    const QString what = state == passwords::SalesKey::Damaged ? QStringLiteral("está danificada")
                                                               : QStringLiteral("não foi encontrada");
    const QString text = QStringLiteral(
                             "A chave dos códigos de venda (security/sales_key em %1) %2.\n"
                             "Os códigos de venda não podem ser conferidos até que a chave seja restaurada "
                             "de uma cópia do pdv.ini.")
                             .arg(iniPath(), what);
    qCWarning(lcStartup).noquote() << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    msgBox(text, MsgButtons::OK, MsgIcon::Exclamation);
    return SalesKeyOutcome::Unusable;
}

QString StartupChecks::salesKeyNeededText() {
    return QStringLiteral(
               "Os códigos de venda não podem ser gravados até que a chave (security/sales_key "
               "em %1) seja restaurada de uma cópia do pdv.ini.")
        .arg(iniPath());
}

namespace {
// One kind of paper in the box: the head with the count, the comandas, the first names.
QStringList papersTold(const QString &head, const QStringList &papers) {
    // Example: 23 papers give the head with 23, a Comandas line when any paper names one, a blank
    // line, the first 20 names and "e mais 3". With 20 or fewer, every name is listed and there is
    // no tail line.
    QStringList lines{head.arg(papers.size())};
    if (const QStringList comandas = UnprintedList::comandas(papers); !comandas.isEmpty())
        lines.append(QStringLiteral("Comandas: ") + comandas.join(QStringLiteral(", ")));
    lines.append(QString());
    lines.append(papers.mid(0, StartupChecks::kListedPapers));
    if (papers.size() > StartupChecks::kListedPapers)
        lines.append(QStringLiteral("e mais %1").arg(papers.size() - StartupChecks::kListedPapers));
    return lines;
}
}  // namespace

QString StartupChecks::unprintedAtLastExitText(const UnprintedList::LastExit &left) {
    QStringList parts;
    // The lost notice comes first, and the parts are separated by blank lines. The text is empty
    // only when all three parts are absent.
    if (left.lost)
        parts << QStringLiteral(
            "A lista dos papéis não impressos na última saída do programa não pôde ser gravada: "
            "confira com a cozinha e o bar os últimos pedidos.");
    if (!left.notPrinted.isEmpty())
        parts << papersTold(QStringLiteral("Papéis não impressos na última saída do programa: %1"),
                            left.notPrinted)
                     .join(QLatin1Char('\n'));
    if (!left.unconfirmed.isEmpty())
        parts << papersTold(QStringLiteral("Impressão não confirmada na última saída do programa: %1\n"
                                           "verifique antes de reimprimir"),
                            left.unconfirmed)
                     .join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}

UnprintedList::LastExit StartupChecks::unprintedAtLastExit() {
    const UnprintedList::LastExit left = UnprintedList::takeLeft();
    // With nothing left there is no log and no box, and the empty value goes back to the caller.
    if (left.isEmpty()) return left;
    if (left.lost)
        qCWarning(lcStartup).noquote() << "the list of papers left at the last exit could not be kept";
    // The log gets each list in full, because the box lists at most kListedPapers names of each
    // kind.
    if (!left.notPrinted.isEmpty())
        qCWarning(lcStartup).noquote()
            << "papers not printed at the last exit:" << left.notPrinted.join(QStringLiteral("; "));
    if (!left.unconfirmed.isEmpty())
        qCWarning(lcStartup).noquote()
            << "papers not confirmed at the last exit:" << left.unconfirmed.join(QStringLiteral("; "));
    msgBox(unprintedAtLastExitText(left), MsgButtons::OK, MsgIcon::Exclamation);
    return left;
}

QString StartupChecks::dayWithoutCopies(const Database &db) {
    // A closing the last run could not keep in the database is kept first: then its day is told as
    // any closed day without its copies.
    QString text = DayCopies::closingAtStart(db);
    // missingAtStart is asked only when closingAtStart had nothing to say, so at most one of the
    // two texts is shown.
    if (text.isEmpty()) text = DayCopies::missingAtStart(db);
    // No text means no box and no log line, and the empty string tells the caller nothing was
    // said.
    if (text.isEmpty()) return {};
    qCWarning(lcStartup).noquote() << text;
    msgBox(text, MsgButtons::OK, MsgIcon::Exclamation);
    return text;
}

QStringList StartupChecks::removeCopyLeftovers() {
    QStringList removed;
    // The reset's copies, the closing backups, the copies taken before schema upgrades and the files
    // waiting to be uploaded.
    for (const QString &folder : {QStringLiteral("uio"), QStringLiteral("backup"),
                                  QStringLiteral("backup/versoes"), QStringLiteral("enviar")})
        for (const QString &name : Database::removeCopyLeftovers(DataRoot::file(folder))) {
            // The path always uses '/' and is relative to the data root, whatever the platform
            // separator.
            const QString relative = folder + QLatin1Char('/') + name;
            qCWarning(lcStartup).noquote()
                << QStringLiteral("Resto de uma cópia interrompida apagado: %1").arg(relative);
            removed.append(relative);
        }
    return removed;
}
