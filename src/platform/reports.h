#pragma once
// Our stand-in for the report tool: a report file name ("cliente.rpt") stands for a definition in
// code (title, a query with named parameters, the fields it shows). The caller hands the selection
// over as typed parameter values, never as formula text; the report goes to a preview window or to
// the current printer.
#include <QList>
#include <QLoggingCategory>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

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
};

struct ReportDefinition {
    enum class Layout {
        Sheet,  // one block of "label: value" lines per row
        Table,  // a heading line, then one line per row
    };
    QString file;  // the report file name the system runs
    QString title;
    QString sql;  // named placeholders (":codigo") for the parameters
    QList<ReportParameter> parameters;
    QList<ReportField> fields;
    Layout layout = Layout::Sheet;
};

// A rendered report: its title and its lines of text.
struct ReportDocument {
    QString file;
    QString title;
    QStringList lines;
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

// Renders the report and shows it or prints it on the current printer. False, with *error set, when
// it could not be rendered or printed.
bool runReport(const Database &db, const ReportDefinition &report, const QVariantMap &parameters,
               ReportDestination destination, QString *error = nullptr);
