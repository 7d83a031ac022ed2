#pragma once
// What the operator is told about the printers, in one place: a role whose printer is gone (from the
// role printing, data/roleprinting.h), and what the print worker learns after a paper left
// (platform/printevents.h): a paper the printer did not print, a queue that holds its jobs and the
// queue printing again. Each is said once in the operator log (and pdv.log), and stands on the
// console's printer status line (console().printerStatus()) while it lasts:
//
//     PrinterNotices::instance().install();  // once, at start-up
//     const QString absent = PrinterNotices::instance().checkRoles(db);
//     if (!absent.isEmpty()) msgBox(absent);
#include <QMap>
#include <QObject>
#include <QString>

#include "data/roleprinting.h"
#include "platform/papername.h"

class Database;

class PrinterNotices : public QObject, public RolePrinterWatch {
    Q_OBJECT
  public:
    static PrinterNotices &instance();

    // Becomes the role printer watch (again, after the start-up held it) and hears the print
    // worker's events (connected once).
    void install();

    // Looks at every role in use (rolesInUse()): each whose printer is gone is told as missing()
    // tells it (once), each whose printer is there again is cleared. Returns the message for the
    // operator, empty when every role has its printer.
    QString checkRoles(const Database &db);

    // A role's printer gone, and there again.
    void missing(PrinterRole role, const QString &deviceName) override;
    void found(PrinterRole role) override;

    // The print worker's events.
    void jobFailed(const PaperName &paper, const QString &printer, const QString &reason);
    void queueTrouble(const QString &printer, const QString &text);
    void queueFine(const QString &printer);

    // What the console's status line shows now; empty when all is well.
    QString statusLine() const;

    // A failed paper stays on the status line this long, unless its queue prints again first.
    static constexpr int kFailureShownMs = 5 * 60 * 1000;

    // Nothing known, the status line empty (tests).
    void reset();

  private:
    PrinterNotices() = default;
    void show();

    bool installed_ = false;
    QMap<PrinterRole, QString> absent_;  // role: the device name found gone
    QMap<QString, QString> queues_;      // printer: what holds its jobs
    struct Failure {
        QString printer;
        QString text;
        int serial = 0;
    };
    Failure failure_;  // the last paper not printed
    int failures_ = 0;
};

// The message of the start-up and the settings window for the roles whose printers are gone:
// "Impressora Cozinha ausente: cozinha", a line each, then "Voce deve verificar sua impressora".
QString absentPrintersMessage(const QMap<PrinterRole, QString> &absent);
// One role's line, as the message, the status line and the operator log say it.
QString absentPrinterText(PrinterRole role, const QString &deviceName);
