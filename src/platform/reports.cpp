#include "platform/reports.h"

#include <QDate>
#include <algorithm>

#include "platform/database.h"
#include "platform/formats.h"
#include "platform/printer.h"

Q_LOGGING_CATEGORY(lcReports, "pdv.reports")

namespace {
ReportViewer *g_viewer = nullptr;

QString fieldText(const QVariant &v, ReportField::Kind kind) {
    if (v.isNull()) return QString();
    switch (kind) {
        case ReportField::Kind::Date: {
            const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
            return d.isValid() ? Format::shortDate(d) : v.toString();
        }
        case ReportField::Kind::Number:
            return Format::plainNumber(v.toDouble());
        case ReportField::Kind::YesNo:
            return v.toLongLong() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
        case ReportField::Kind::Text:
            break;
    }
    return v.toString();
}

bool fail(QString *error, const QString &why) {
    qCWarning(lcReports) << why;
    if (error) *error = why;
    return false;
}
}  // namespace

ReportViewer *setReportViewer(ReportViewer *viewer) {
    ReportViewer *previous = g_viewer;
    g_viewer = viewer;
    return previous;
}

std::optional<ReportDocument> renderReport(const Database &db, const ReportDefinition &report,
                                           const QVariantMap &parameters, QString *error) {
    SqlQuery q(db, report.sql);
    for (const ReportParameter &p : report.parameters) {
        QVariant value = parameters.value(p.name);
        if (!value.isValid() || !value.convert(QMetaType(p.type))) {
            fail(error, QStringLiteral("%1: parâmetro %2 ausente ou inválido").arg(report.file, p.name));
            return std::nullopt;
        }
        q.bind(QLatin1Char(':') + p.name, value);
    }
    if (!q.exec()) {
        fail(error, QStringLiteral("%1: %2").arg(report.file, q.lastError()));
        return std::nullopt;
    }

    ReportDocument doc{report.file, report.title, {report.title, QString()}};
    if (report.layout == ReportDefinition::Layout::Sheet) {
        qsizetype width = 0;
        for (const ReportField &f : report.fields) width = std::max(width, f.label.size());
        while (q.next()) {
            for (const ReportField &f : report.fields)
                doc.lines.append(f.label.leftJustified(width) + QStringLiteral(" : ") +
                                 fieldText(q.value(f.column), f.kind));
            doc.lines.append(QString());
        }
    } else {
        QStringList heading;
        for (const ReportField &f : report.fields) heading.append(f.label);
        doc.lines.append(heading.join(QStringLiteral(" | ")));
        while (q.next()) {
            QStringList cells;
            for (const ReportField &f : report.fields) cells.append(fieldText(q.value(f.column), f.kind));
            doc.lines.append(cells.join(QStringLiteral(" | ")));
        }
    }
    return doc;
}

bool runReport(const Database &db, const ReportDefinition &report, const QVariantMap &parameters,
               ReportDestination destination, QString *error) {
    const std::optional<ReportDocument> doc = renderReport(db, report, parameters, error);
    if (!doc) return false;
    if (destination == ReportDestination::Window) {
        if (g_viewer)
            g_viewer->show(*doc);
        else
            qCWarning(lcReports) << "no report viewer for" << report.file;
        return true;
    }
    Printer &p = printer();
    for (const QString &line : doc->lines) p.printLine(line);
    if (!p.endDoc()) return fail(error, p.errorString());
    return true;
}
