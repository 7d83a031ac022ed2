#include "daylog/printernotices.h"

#include <QThread>
#include <QTimer>

#include "daylog/operatorlog.h"
#include "platform/printer.h"
#include "platform/printevents.h"
#include "state/consolestate.h"

namespace {
// The paper as its job is titled: "cozinha-pedido-118".
QString paperTitle(const PaperName &paper) {
    return paper.document.isEmpty() ? Paper::roleWord(paper.role)
                                    : Paper::roleWord(paper.role) + QLatin1Char('-') + paper.document;
}
}  // namespace

QString absentPrinterText(PrinterRole role, const QString &deviceName) {
    return roleCaption(role) + QStringLiteral(" ausente: ") + deviceName;
}

QString absentPrintersMessage(const QMap<PrinterRole, QString> &absent) {
    if (absent.isEmpty()) return {};
    QStringList lines;
    for (auto it = absent.cbegin(); it != absent.cend(); ++it)
        lines.append(absentPrinterText(it.key(), it.value()));
    lines.append(QStringLiteral("Voce deve verificar sua impressora"));
    return lines.join(QLatin1Char('\n'));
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
    }
    setRolePrinterWatch(this);
}

QString PrinterNotices::checkRoles(const Database &db) {
    QMap<PrinterRole, QString> now;
    for (const RolePrinter &role : rolesInUse(db))
        if (const QString name = checkRolePrinter(role); !name.isEmpty()) now.insert(role.role, name);
    for (const PrinterRole role : absent_.keys())
        if (!now.contains(role)) found(role);
    for (auto it = now.cbegin(); it != now.cend(); ++it) missing(it.key(), it.value());
    show();
    return absentPrintersMessage(now);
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
    OperatorLog::logimp(OperatorLog::stamped(QLatin1Char(' ') + absentPrinterText(role, deviceName)));
}

void PrinterNotices::found(PrinterRole role) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, role] { found(role); });
        return;
    }
    if (absent_.remove(role) > 0) show();
}

void PrinterNotices::jobFailed(const PaperName &paper, const QString &printer, const QString &reason) {
    const QString text = printerFailureText(paper.role, reason);
    qCWarning(lcPrinting).noquote() << "the paper" << paperTitle(paper) << "was not printed on" << printer
                                    << "-" << reason;
    OperatorLog::logimp(OperatorLog::stamped(QLatin1Char(' ') + text));
    failure_ = {printer, text + QStringLiteral(" (") + paperTitle(paper) + QLatin1Char(')'), ++failures_};
    show();
    // A paper's failure is an event, not a state: it leaves the line after a while.
    QTimer::singleShot(kFailureShownMs, this, [this, serial = failure_.serial] {
        if (failure_.serial != serial) return;
        failure_ = {};
        show();
    });
}

void PrinterNotices::queueTrouble(const QString &printer, const QString &text) {
    if (queues_.value(printer) == text) return;
    if (!queues_.contains(printer))
        qCWarning(lcPrinting).noquote() << "the printer" << printer << "holds its jobs:" << text;
    queues_.insert(printer, text);
    show();
}

void PrinterNotices::queueFine(const QString &printer) {
    bool changed = queues_.remove(printer) > 0;
    if (changed) qCInfo(lcPrinting).noquote() << "the printer" << printer << "prints again";
    if (!failure_.text.isEmpty() && failure_.printer == printer) {
        failure_ = {};
        changed = true;
    }
    if (changed) show();
}

QString PrinterNotices::statusLine() const {
    QStringList parts;
    for (auto it = absent_.cbegin(); it != absent_.cend(); ++it)
        parts.append(absentPrinterText(it.key(), it.value()));
    for (auto it = queues_.cbegin(); it != queues_.cend(); ++it)
        parts.append(QStringLiteral("Impressora ") + it.key() + QStringLiteral(": ") + it.value());
    if (!failure_.text.isEmpty()) parts.append(failure_.text);
    return parts.join(QStringLiteral("  |  "));
}

void PrinterNotices::reset() {
    absent_.clear();
    queues_.clear();
    failure_ = {};
    show();
}

void PrinterNotices::show() {
    console().setPrinterStatus(statusLine());
}
