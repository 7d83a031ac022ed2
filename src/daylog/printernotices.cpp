#include "daylog/printernotices.h"

#include <QThread>

#include "daylog/operatorlog.h"
#include "platform/printer.h"
#include "platform/printevents.h"
#include "state/consolestate.h"

namespace {
QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

void logLine(const QString &text) {
    OperatorLog::logimp(OperatorLog::stamped(QLatin1Char(' ') + text));
}
}  // namespace

QString absentPrinterText(PrinterRole role, const QString &deviceName) {
    return roleCaption(role) + QStringLiteral(" ausente: ") + deviceName;
}

QString absentWaitingText(const QString &caption, int waiting) {
    return caption + QStringLiteral(" ausente: %1 %2 aguardando")
                         .arg(waiting)
                         .arg(waiting == 1 ? QStringLiteral("papel") : QStringLiteral("papéis"));
}

QString absentPrintersMessage(const QMap<PrinterRole, QString> &absent, const QString &listTrouble) {
    if (absent.isEmpty() && listTrouble.isEmpty()) return {};
    QStringList lines;
    if (!listTrouble.isEmpty()) lines.append(QStringLiteral("Lista de impressoras não lida: ") + listTrouble);
    for (auto it = absent.cbegin(); it != absent.cend(); ++it)
        lines.append(absentPrinterText(it.key(), it.value()));
    lines.append(QStringLiteral("Voce deve verificar sua impressora"));
    return lines.join(QLatin1Char('\n'));
}

QString silentServerText(int waiting, const QString &why) {
    return capitalised(why) + QStringLiteral(": %1 %2 aguardando")
                                  .arg(waiting)
                                  .arg(waiting == 1 ? QStringLiteral("papel") : QStringLiteral("papéis"));
}

PrinterNotices &PrinterNotices::instance() {
    static PrinterNotices notices;
    return notices;
}

void PrinterNotices::install() {
    if (!installed_) {
        installed_ = true;
        PrintEvents &events = printEvents();
        connect(&events, &PrintEvents::jobFailed, this, &PrinterNotices::jobFailed);
        connect(&events, &PrintEvents::queueTrouble, this, &PrinterNotices::queueTrouble);
        connect(&events, &PrintEvents::queueFine, this, &PrinterNotices::queueFine);
        connect(&events, &PrintEvents::printed, this, &PrinterNotices::printed);
        connect(&events, &PrintEvents::serverSilent, this, &PrinterNotices::serverSilent);
        connect(&events, &PrintEvents::listRead, this, &PrinterNotices::listRead);
        connect(&events, &PrintEvents::absentWaiting, this, &PrinterNotices::absentWaiting);
        connect(&events, &PrintEvents::leftAtExit, this, &PrinterNotices::leftAtExit);
    }
    setRolePrinterWatch(this);
}

QString PrinterNotices::checkRoles(const Database &db) {
    roles_ = rolesInUse(db);
    listTrouble_ = printer().driver()->listTrouble();
    recheckRoles();
    return absentPrintersMessage(absent_, listTrouble_);
}

QString PrinterNotices::rolesStored(const Database &db, const QList<RolePrinter> &before) {
    for (const RolePrinter &was : before) {
        const QString from = was.deviceName.trimmed();
        const QString to = RolePrinter::stored(db, was.role).deviceName.trimmed();
        if (from.isEmpty() || to.isEmpty() || from == to) continue;
        const QString role = roleName(was.role);
        printer().driver()->redirectWaiting(from, to, role);
        // Counted again as they wait now, not when the worker's word arrives.
        if (printer().driver()->keepsPapersForAbsent()) {
            absentWaiting(from, 0);
            absentWaiting(to, 0);
        }
        // The operator has set the paper's role elsewhere: the gone queue's doubt is not the role's now.
        const auto doubt = unconfirmed_.constFind(from);
        if (doubt != unconfirmed_.cend() && doubt->printerRole == role &&
            (doubt->gone || printer().presence(from) == PrinterPresence::Absent)) {
            unconfirmed_.remove(from);
            troubles_.remove(from);
        }
    }
    return checkRoles(db);
}

void PrinterNotices::recheckRoles() {
    QMap<PrinterRole, QString> now;
    QList<PrinterRole> looked;
    for (const RolePrinter &role : roles_) {
        looked.append(role.role);
        if (const QString name = checkRolePrinter(role); !name.isEmpty()) now.insert(role.role, name);
    }
    // A role found gone by its papers, not looked at here, is there again once its printer is; a role
    // the list cannot speak of yet keeps what was said of it.
    for (const PrinterRole role : absent_.keys()) {
        const PrinterPresence presence = printer().presence(absent_.value(role));
        if (now.contains(role) || presence == PrinterPresence::Unknown) continue;
        if (looked.contains(role) || presence == PrinterPresence::Present) found(role);
    }
    for (auto it = now.cbegin(); it != now.cend(); ++it) missing(it.key(), it.value());
    // A paper not confirmed on a queue that was deleted: told until the queue is back.
    for (auto it = unconfirmed_.begin(); it != unconfirmed_.end();) {
        const PrinterPresence presence = printer().presence(it.key());
        if (presence == PrinterPresence::Absent) it->gone = true;
        if (presence == PrinterPresence::Present && it->gone) {
            troubles_.remove(it.key());
            it = unconfirmed_.erase(it);
        } else {
            ++it;
        }
    }
    show();
}

void PrinterNotices::missing(PrinterRole role, const QString &deviceName) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, role, deviceName] { missing(role, deviceName); });
        return;
    }
    if (absent_.value(role) == deviceName) return;
    absent_.insert(role, deviceName);
    show();
    // pdv.log has it from the role printing already.
    logLine(absentPrinterText(role, deviceName));
}

void PrinterNotices::found(PrinterRole role) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, role] { found(role); });
        return;
    }
    if (absent_.remove(role) > 0) show();
}

void PrinterNotices::jobFailed(const PaperName &paper, const QString &printer, const PaperOutcome &outcome) {
    const QString text = printerFailureText(paper.role, outcome);
    qCWarning(lcPrinting).noquote() << "the paper" << Paper::title(paper)
                                    << (outcome.kind == PaperOutcome::Unconfirmed ? "is not confirmed on"
                                                                                  : "was not printed on")
                                    << printer << "-" << outcome.reason;
    // Which paper, and for which comanda: the operator decides whether to print it again.
    const QString withPaper = text + QStringLiteral(" (") + Paper::described(paper) + QLatin1Char(')');
    logLine(withPaper);
    troubles_.insert(printer, withPaper);
    if (outcome.kind == PaperOutcome::Unconfirmed)
        unconfirmed_.insert(printer, {paper.printerRole});
    else
        unconfirmed_.remove(printer);
    show();
}

void PrinterNotices::queueTrouble(const QString &printer, const QString &text) {
    const QString line = QStringLiteral("Impressora ") + printer + QStringLiteral(": ") + text;
    // Each trouble once in the operator log, however often it is looked at.
    if (held_.value(printer) != text) {
        held_.insert(printer, text);
        logLine(line);
    }
    if (troubles_.value(printer) == line) return;
    qCWarning(lcPrinting).noquote() << "the printer" << printer << "holds its jobs:" << text;
    troubles_.insert(printer, line);
    unconfirmed_.remove(printer);
    show();
}

void PrinterNotices::queueFine(const QString &printer) {
    printed(printer);
}

void PrinterNotices::printed(const QString &printer) {
    if (held_.remove(printer) > 0)
        logLine(QStringLiteral("Impressora ") + printer + QStringLiteral(": imprime de novo"));
    unconfirmed_.remove(printer);
    if (troubles_.remove(printer) == 0) return;
    qCInfo(lcPrinting).noquote() << "the printer" << printer << "prints again";
    show();
}

void PrinterNotices::serverSilent(int waiting, const QString &why) {
    if (waiting > 0) {
        const QString text = silentServerText(waiting, why);
        if (silent_.isEmpty()) {
            qCWarning(lcPrinting).noquote() << text;
            logLine(text);
        }
        silent_ = text;
    } else if (!silent_.isEmpty()) {
        silent_.clear();
        const QString text = QStringLiteral("Servidor de impressão responde de novo: impressão retomada");
        qCWarning(lcPrinting).noquote() << text;
        logLine(text);
    }
    show();
}

void PrinterNotices::listRead(bool ok, const QString &trouble) {
    const QString now = ok ? QString() : trouble;
    if (now != listTrouble_) {
        if (!now.isEmpty()) logLine(QStringLiteral("Lista de impressoras não lida: ") + now);
        listTrouble_ = now;
    }
    recheckRoles();
}

void PrinterNotices::absentWaiting(const QString &queue, int waiting) {
    QMap<QString, int> byRole;
    if (printer().driver()->keepsPapersForAbsent()) {
        // The papers as they wait now, each with its role: a count told earlier may be overtaken.
        for (const PaperName &paper : printer().driver()->absentPapers(queue)) ++byRole[paper.printerRole];
    } else if (waiting > 0) {
        byRole.insert(QString(), waiting);
    }
    if (!byRole.isEmpty())
        absentWaiting_.insert(queue, byRole);
    else if (absentWaiting_.remove(queue) == 0)
        return;
    show();
}

void PrinterNotices::leftAtExit(const QStringList &notPrinted, const QStringList &unconfirmed) {
    // Four titles a line; a paper named with its comanda ("cozinha-pedido-1, comanda 22") on a
    // line of its own.
    const auto list = [this](const QString &head, const QStringList &titles) {
        if (titles.isEmpty()) return;
        logLine(head.arg(titles.size()));
        QStringList group;
        const auto flush = [&group, this] {
            if (!group.isEmpty()) logLine(QStringLiteral("  ") + group.join(QStringLiteral(", ")));
            group.clear();
        };
        for (const QString &t : titles) {
            if (t.contains(QLatin1Char(','))) {
                flush();
                logLine(QStringLiteral("  ") + t);
                continue;
            }
            group.append(t);
            if (group.size() == 4) flush();
        }
        flush();
    };
    list(QStringLiteral("Papéis não impressos ao sair: %1"), notPrinted);
    list(QStringLiteral("Impressão não confirmada ao sair, verifique antes de reimprimir: %1"), unconfirmed);
}

std::optional<PrinterRole> PrinterNotices::ownerOf(const QString &printerRole, const QString &printer) const {
    if (const std::optional<PrinterRole> role = roleNamed(printerRole)) return role;
    for (auto it = absent_.cbegin(); it != absent_.cend(); ++it)
        if (it.value() == printer) return it.key();
    return std::nullopt;
}

QString PrinterNotices::statusLine() const {
    QStringList parts;
    // One shape for papers waiting for a gone printer: by the role they were printed for, each role
    // once; by the printer's own name only for papers no role printed (a printer chosen by hand).
    QMap<PrinterRole, int> byRole;
    QMap<QString, int> byPrinter;
    for (auto it = absentWaiting_.cbegin(); it != absentWaiting_.cend(); ++it) {
        for (auto r = it->cbegin(); r != it->cend(); ++r) {
            if (const std::optional<PrinterRole> role = ownerOf(r.key(), it.key()))
                byRole[*role] += r.value();
            else
                byPrinter[it.key()] += r.value();
        }
    }
    for (const PrinterRole role : absent_.keys()) byRole.insert(role, byRole.value(role));
    for (auto it = byRole.cbegin(); it != byRole.cend(); ++it)
        parts.append(it.value() > 0 ? absentWaitingText(roleCaption(it.key()), it.value())
                                    : absentPrinterText(it.key(), absent_.value(it.key())));
    for (auto it = byPrinter.cbegin(); it != byPrinter.cend(); ++it)
        parts.append(absentWaitingText(QStringLiteral("Impressora ") + it.key(), it.value()));
    if (!silent_.isEmpty())
        parts.append(silent_);
    else if (!listTrouble_.isEmpty())
        parts.append(QStringLiteral("Lista de impressoras não lida: ") + listTrouble_);
    for (auto it = troubles_.cbegin(); it != troubles_.cend(); ++it) parts.append(it.value());
    return parts.join(QStringLiteral("  |  "));
}

void PrinterNotices::reset() {
    roles_.clear();
    absent_.clear();
    troubles_.clear();
    held_.clear();
    silent_.clear();
    listTrouble_.clear();
    unconfirmed_.clear();
    absentWaiting_.clear();
    show();
}

void PrinterNotices::show() {
    console().setPrinterStatus(statusLine());
    // While a role's printer is gone or a printer is in trouble, the list is read every few seconds:
    // a printer put back or accepting again is seen without anyone opening the settings.
    printer().driver()->watchList(!absent_.isEmpty() || !troubles_.isEmpty() || !listTrouble_.isEmpty() ||
                                  !absentWaiting_.isEmpty());
}
