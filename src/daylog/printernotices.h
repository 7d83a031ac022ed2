#pragma once
// What the operator is told about the printers, in one place: a role whose printer is gone (from the
// role printing, data/roleprinting.h), and what the print worker and the printer list learn after a
// paper left (platform/printevents.h): a paper the printer did not print, a queue that holds its
// jobs, a printer that prints again, a print server that does not answer while papers wait, papers
// waiting for a printer that is gone ("Impressora Cozinha ausente: 3 papéis aguardando", counted by
// the role each paper was printed for), a printer list that could not be read. A role set to
// another printer (rolesStored, in the same step as the settings' rows) takes its own papers that
// wait for its gone printer there. Each is said once in the operator log (and pdv.log), and stands
// on the console's printer status line (console().printerStatus()) while it lasts: the latest
// trouble of each printer until that printer prints again; a paper not confirmed on a queue that
// was deleted until the queue is back or the paper's role is set to another printer.
//
//     PrinterNotices::instance().install();  // once, at start-up
//     const QString absent = PrinterNotices::instance().checkRoles(db);
//     if (!absent.isEmpty()) msgBox(absent);
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/roleprinting.h"
#include "platform/papername.h"

class Database;

class PrinterNotices : public QObject, public RolePrinterWatch {
    Q_OBJECT
  public:
    static PrinterNotices &instance();

    // Becomes the role printer watch (again, after the start-up held it) and hears the print
    // events (connected once).
    void install();

    // Looks at every role in use (rolesInUse()): each whose printer is gone is told as missing()
    // tells it (once), each whose printer is there again is cleared. The roles are looked at again
    // at each read of the printer list. Returns the message for the operator, empty when every role
    // has its printer and the list could be read.
    QString checkRoles(const Database &db);
    // The roles were just stored over before (the settings' "Salvar"), in the same step, before
    // anything else can print: each role whose named printer changed takes its papers that wait
    // for the gone one to the new one, in their places in line (once the old one is found gone,
    // when that is not known yet: PrinterDriver::redirectWaiting), and a paper not confirmed there
    // is no longer told; then the roles are looked at as checkRoles() does, and its message returned.
    QString rolesStored(const Database &db, const QList<RolePrinter> &before);

    // A role's printer gone, and there again.
    void missing(PrinterRole role, const QString &deviceName) override;
    void found(PrinterRole role) override;

    // The print events.
    void jobFailed(const PaperName &paper, const QString &printer, const PaperOutcome &outcome);
    void queueTrouble(const QString &printer, const QString &text);
    void queueFine(const QString &printer);
    void printed(const QString &printer);
    void serverSilent(int waiting, const QString &why);
    void listRead(bool ok, const QString &trouble);
    void absentWaiting(const QString &queue, int waiting);
    void leftAtExit(const QStringList &notPrinted, const QStringList &unconfirmed);

    // What the console's status line shows now; empty when all is well.
    QString statusLine() const;

    // Nothing known, the status line empty (tests).
    void reset();

  private:
    PrinterNotices() = default;
    void recheckRoles();
    void show();
    // The role a paper waiting for the gone printer is counted for: its own, else the role whose
    // printer it is.
    std::optional<PrinterRole> ownerOf(const QString &printerRole, const QString &printer) const;

    // A printer whose latest trouble is a paper not confirmed: that paper's role, and whether the
    // printer was seen gone since.
    struct Unconfirmed {
        QString printerRole;
        bool gone = false;
    };

    bool installed_ = false;
    QList<RolePrinter> roles_;           // as the last checkRoles() found them in use
    QMap<PrinterRole, QString> absent_;  // role: the device name found gone
    QMap<QString, QString> troubles_;    // printer: its latest trouble, as the status line says it
    QMap<QString, QString> held_;        // printer: what holds its jobs, as the operator log has it
    QString silent_;                     // papers waiting for a print server that does not answer
    QString listTrouble_;                // why the printer list could not be read
    QMap<QString, Unconfirmed> unconfirmed_;
    // Printer gone from the print server: the papers waiting for it, by the printer role they were
    // printed for (PaperName::printerRole; empty: none, or a printer list that keeps no papers).
    QMap<QString, QMap<QString, int>> absentWaiting_;
};

// The message of the start-up and the settings window for the roles whose printers are gone:
// "Impressora Cozinha ausente: cozinha", a line each, then "Voce deve verificar sua impressora";
// first the line of a printer list that could not be read, when listTrouble says why.
QString absentPrintersMessage(const QMap<PrinterRole, QString> &absent, const QString &listTrouble = {});
// One role's line, as the message, the status line and the operator log say it.
QString absentPrinterText(PrinterRole role, const QString &deviceName);
// "Impressora Cozinha ausente: 3 papéis aguardando": the status line while papers wait for it.
QString absentWaitingText(const QString &caption, int waiting);
// "Servidor de impressão não responde: 12 papéis aguardando".
QString silentServerText(int waiting, const QString &why);
