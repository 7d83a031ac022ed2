#pragma once
// The report menu `relatorio` without its widgets: which report file each button runs, where, with
// what selection and with the printing notice before or after; the selection list; the closing
// summary page; and the console's report entries, which run on the same definitions. Every report to
// the printer, from here or from its preview, prints on the reports printer. A failure shows "Voce
// deve verificar sua impressora" and logs why.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "reportengine/reports.h"

class Database;
struct SettingsMirror;

enum class ReportOutput {
    Preview,  // the preview window
    Printer,  // the reports printer, which becomes current and stays so
};

enum class NoticeWhen { None, Before, After };

// What a button hands to the report: nothing, the sales filter, the passenger count, a discount
// percentage of the console, or a range of two pickers.
enum class ReportSelection { None, Sales, PassengerCount, CoverDiscount, ServiceDiscount, Entries, Exits };

struct ReportButton {
    QString name;     // the button control, "Command5"
    QString caption;  // "Visualisar", "Almoço Entrega" ...
    QString file;     // as the system names it; the sales buttons decide theirs at the run
    ReportOutput output;
    ReportSelection selection;
    NoticeWhen notice;
};

// The menu's inputs at the time of a run.
struct ReportMenuInputs {
    QString selectionText;    // Combo1: the selection list's text
    int selectionIndex = -1;  // the entry chosen; -1 when the text is typed
    QDate pickers[4];         // DTPicker1 .. DTPicker4
};

// One run as planned: the file, where it goes and its typed parameters.
struct ReportRun {
    QString file;
    ReportDestination destination = ReportDestination::Window;
    QVariantMap parameters;
    NoticeWhen notice = NoticeWhen::None;
};

// The message every failure of the menu shows.
extern const QString kCheckPrinter;  // "Voce deve verificar sua impressora"

class ReportMenu {
  public:
    // The notice: shown modally, it returns when it has closed itself (about 1.5 s).
    using Notice = std::function<void()>;

    explicit ReportMenu(const Database &db) : db_(db) {}

    // Every report button, top to bottom, left to right.
    static const QList<ReportButton> &buttons();
    static const ReportButton *button(const QString &name);

    // "GERAL", the groups in stored order, then the products in stored order.
    QStringList selectionList() const;
    int groupCount() const;

    // The run a button makes with these inputs (the passenger count read now).
    ReportRun plan(const ReportButton &button, const ReportMenuInputs &inputs) const;
    // Runs the button: the notice before (the cash print), the report, the notice after (the other
    // prints). False when it failed; the message has been shown.
    bool run(const QString &buttonName, const ReportMenuInputs &inputs, const Notice &notice) const;
    // "Relatório final resumido": the closing summary page on the kitchen printer, then the notice.
    bool printClosingSummary(const Notice &notice) const;

  private:
    const Database &db_;
};

// Passengers of the day's tickets, of the kinds the server window's switches count (Check14 full
// fare, Check15 half fare, Check16 free, Check17 courtesy). An empty column counts 0.
int passengerCount(const Database &db, const SettingsMirror &mirror);

// A console report entry: the file to the preview (destination 0) or the reports printer (1), with
// the passenger count where the report takes one. False when it failed; the message has been shown.
bool runConsoleReport(const Database &db, const QString &file, int destination);

// Makes the reports printer as the console holds it ("Impressora Relatorios") the current printer.
// False, with *error set, when it names no printer of the list; a named printer that is gone is told
// as every role's is (checkRolePrinter). Its switch is not consulted: the operator asked for the
// report.
bool selectReportsPrinter(QString *error);
// Makes selectReportsPrinter the report engine's printer choice, for every report to the printer
// (main() once; tests that print reports).
void printReportsOnTheReportsPrinter();
