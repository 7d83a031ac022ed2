#pragma once
// Our stand-in for the report tool: a report file name ("cliente.rpt") stands for a definition in
// code (title, a query with named parameters, the fields it shows). The caller hands the selection
// over as typed parameter values, never as formula text; the report goes to a preview window or to
// the printer reports print on (setReportPrinterChoice).
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "platform/money.h"

Q_DECLARE_LOGGING_CATEGORY(lcReports)

class Database;

struct ReportField {
    enum class Kind { Text, Date, Number, YesNo };
    QString label;
    QString column;
    Kind kind = Kind::Text;
};

struct ReportParameter {
    QString name;  // the placeholder in the query, without its ":"
    QMetaType::Type type;
    bool optional = false;  // when not given it is bound as NULL
};

// A column of a Columns report: a fixed width in characters, text left-aligned, numbers and amounts
// right-aligned. Amounts are read into Money and summed as Money.
struct ReportColumn {
    enum class Kind { Text, Number, Amount, Date };
    QString label;
    QString column;
    Kind kind = Kind::Text;
    int width = 10;      // 0: not shown, only summed
    bool total = false;  // summed into the group subtotals and the totals
};

// What a Columns report summed: the lines printed and every total column, by column name.
struct ReportSums {
    int lines = 0;
    QHash<QString, Money> amounts;
    QHash<QString, double> numbers;
};

struct ReportDefinition {
    enum class Layout {
        Sheet,    // one block of "label: value" lines per row
        Table,    // a heading line, then one line per row
        Columns,  // fixed-width columns, optional groups with subtotals, totals and summary lines
    };
    QString file;  // the report file name the system runs
    QString title;
    QString sql;  // named placeholders (":codigo") for the parameters
    QList<ReportParameter> parameters{};
    QList<ReportField> fields{};
    Layout layout = Layout::Sheet;

    // Columns layout only.
    QList<ReportColumn> columns{};
    int width = 90;  // characters a line holds: 48 for the receipt printers
    // A heading whenever this column's value changes, and a subtotal after each group.
    QString groupColumn{};
    ReportColumn::Kind groupKind = ReportColumn::Kind::Text;
    // Rows following each other that agree in every column not summed become one line.
    bool merge = false;
    // When set ("itens"), subtotals and totals also say how many lines they close.
    QString countLabel{};
    // Lines under the title, from the parameters (what was selected).
    std::function<QStringList(const QVariantMap &parameters)> header{};
    // Lines after the totals.
    std::function<QStringList(const ReportSums &totals, const QVariantMap &parameters)> summary{};
};

// A label and a value on one line of `width` characters, the value against the right edge.
QString reportLine(const QString &label, const QString &value, int width);

// A rendered report: its title and its lines of text.
struct ReportDocument {
    QString file;
    QString title;
    QStringList lines;
    int width = 0;  // characters a line holds (Columns layout); 0 when not fixed
};

enum class ReportDestination { Window = 0, Printer = 1 };

// Shows a rendered report on the screen. The window library installs a preview; tests record.
class ReportViewer {
  public:
    virtual ~ReportViewer() = default;
    virtual void show(const ReportDocument &document) = 0;
};

// Installs a viewer (not owned) and returns the one it replaces; nullptr: reports to the window are
// logged and shown nowhere.
ReportViewer *setReportViewer(ReportViewer *viewer);

// Runs the query with the parameters bound: each parameter of the definition must be given and
// convert to its type. nullopt, with *error set, when a parameter is missing or wrong or the query
// fails.
std::optional<ReportDocument> renderReport(const Database &db, const ReportDefinition &report,
                                           const QVariantMap &parameters, QString *error = nullptr);

// Makes the printer reports print on the current printer: false, with *error set, when there is
// none. The program installs the reports printer's (reports/reportmenu.h), so that a report never
// lands on whatever printed last; none installed (the engine's own tests): the current printer.
using ReportPrinterChoice = std::function<bool(QString *error)>;
void setReportPrinterChoice(ReportPrinterChoice choice);

// Prints a rendered report on the printer the choice above makes current: the way every report to
// the printer goes, the preview's print included. False, with *error set, when there is no such
// printer or it could not take the report.
bool printReport(const ReportDocument &document, QString *error = nullptr);

// Renders the report and shows it or prints it (printReport). False, with *error set, when it could
// not be rendered or printed.
bool runReport(const Database &db, const ReportDefinition &report, const QVariantMap &parameters,
               ReportDestination destination, QString *error = nullptr);
