/*
 * Turns a report definition into lines of text and sends them to a viewer or to the printer.
 * renderReport binds the parameters and runs the query, then builds Sheet, Table or Columns lines.
 * Columns reports go through renderColumns and ColumnsRenderer, which fit cells to fixed widths,
 * merge rows, open and close groups and add up subtotals and totals. The viewer and the printer
 * choice are file-wide globals, set by setReportViewer and setReportPrinterChoice. runReport
 * renders, then either shows the result through the viewer or calls printReport, which applies the
 * choice, prints every line and puts the printer's font size back.
 */
#include "reportengine/reports.h"

#include <QDate>
#include <QSqlRecord>
#include <algorithm>
#include <utility>

#include "platform/database.h"
#include "platform/formats.h"
#include "platform/printer.h"

Q_LOGGING_CATEGORY(lcReports, "pdv.reports")

namespace {
ReportViewer *g_viewer = nullptr;
ReportPrinterChoice g_printerChoice;

// A null value gives an empty string, and so does a date that is not ISO text: its raw text is
// shown instead. YesNo treats any non-zero value as yes.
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

using Kind = ReportColumn::Kind;

// The total flag counts only on Number and Amount columns; a Text or Date column marked total is
// shown as plain text.
bool summed(const ReportColumn &c) {
    return c.total && (c.kind == Kind::Number || c.kind == Kind::Amount);
}

QString cellText(const QVariant &v, Kind kind) {
    // An empty string is treated like null, so an empty Amount or Number cell stays blank instead
    // of showing a formatted zero.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) return QString();
    switch (kind) {
        case Kind::Date: {
            const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
            return d.isValid() ? Format::shortDate(d) : v.toString();
        }
        case Kind::Number:
            return Format::plainNumber(v.toDouble());
        case Kind::Amount:
            return Format::fixed2(Money::fromVariant(v));
        case Kind::Text:
            break;
    }
    return v.toString();
}

// Text longer than the width keeps its first `width` characters, right-aligned numbers included.
// Shorter text is padded with spaces on the side opposite its alignment.
QString fit(const QString &text, int width, bool right) {
    const QString cut = text.left(width);
    return right ? cut.rightJustified(width) : cut.leftJustified(width);
}

// One line of a Columns report.
struct ColumnsLine {
    QString group;
    QStringList cells;  // display text of each column not summed ("" for summed ones)
    // Both lists are indexed like report.columns; only summed columns hold a non-zero value.
    QList<Money> amounts;
    QList<double> numbers;
};

// Only trailing spaces are removed; leading ones keep the columns aligned.
QString trimmedRight(const QString &line) {
    qsizetype n = line.size();
    while (n > 0 && line.at(n - 1) == QLatin1Char(' ')) --n;
    return line.left(n);
}

// Holds one line back (pending_) so that the next row can be merged into it; flush writes that
// line and adds it to the group and total sums. Call heading first, then add for each row, and
// finish once at the end.
class ColumnsRenderer {
  public:
    // The sums are sized to the column count so that index i in every list matches columns[i].
    ColumnsRenderer(const ReportDefinition &r, QStringList &out) : r_(r), out_(out) {
        const qsizetype n = r.columns.size();
        group_.amounts.resize(n);
        group_.numbers.resize(n);
        total_.amounts.resize(n);
        total_.numbers.resize(n);
    }

    void heading() {
        QStringList cells;
        for (const ReportColumn &c : r_.columns)
            if (c.width > 0) cells.append(fit(c.label, c.width, c.kind != Kind::Text));
        out_.append(trimmedRight(cells.join(QLatin1Char(' '))));
        // The rule under the heading is always the report's full width, whatever the widths of the
        // columns add up to.
        out_.append(QString(r_.width, QLatin1Char('-')));
    }

    void add(ColumnsLine &&line) {
        // Two consecutive rows with the same group and the same unsummed cells become one line.
        // For example, quantities 2 and 3 become 5. Rows that are not next to each other are never
        // merged.
        if (pending_ && r_.merge && pending_->group == line.group && pending_->cells == line.cells) {
            for (qsizetype i = 0; i < line.amounts.size(); ++i) {
                pending_->amounts[i] += line.amounts[i];
                pending_->numbers[i] += line.numbers[i];
            }
            return;
        }
        // The pending line is written before any group heading, so it stays under its own group.
        flush();
        // Groups follow consecutive values, so the query must return the rows ordered by the group
        // column. A value that comes back later opens a second group with the same heading.
        if (!r_.groupColumn.isEmpty() && (!inGroup_ || line.group != groupName_)) {
            closeGroup();
            inGroup_ = true;
            groupName_ = line.group;
            out_.append(line.group);
        }
        pending_ = std::move(line);
    }

    // finish flushes the last line and closes the last group before reading the totals. ReportSums
    // holds only the summed columns, keyed by column name.
    ReportSums finish() {
        flush();
        closeGroup();
        ReportSums sums;
        sums.lines = total_.lines;
        for (qsizetype i = 0; i < r_.columns.size(); ++i) {
            if (!summed(r_.columns[i])) continue;
            sums.amounts.insert(r_.columns[i].column, total_.amounts[i]);
            sums.numbers.insert(r_.columns[i].column, total_.numbers[i]);
        }
        if (hasTotals()) {
            // With groups, the blank line closeGroup writes separates the rows from TOTAL. Without
            // groups, this dashed rule does.
            if (r_.groupColumn.isEmpty()) out_.append(QString(r_.width, QLatin1Char('-')));
            appendSums(QStringLiteral("TOTAL"), total_);
        }
        return sums;
    }

  private:
    struct Sums {
        int lines = 0;
        QList<Money> amounts;
        QList<double> numbers;
    };

    // A count label alone is enough to print subtotal and total lines.
    bool hasTotals() const {
        if (!r_.countLabel.isEmpty()) return true;
        return std::any_of(r_.columns.cbegin(), r_.columns.cend(), summed);
    }

    // Sums are added here, when the line is written, not in add. A merged line therefore counts
    // once in `lines` but carries the amounts of all its rows.
    void flush() {
        if (!pending_) return;
        const ColumnsLine &line = *pending_;
        QStringList cells;
        for (qsizetype i = 0; i < r_.columns.size(); ++i) {
            const ReportColumn &c = r_.columns[i];
            if (summed(c)) {
                for (Sums *s : {&group_, &total_}) {
                    s->amounts[i] += line.amounts[i];
                    s->numbers[i] += line.numbers[i];
                }
            }
            if (c.width <= 0) continue;
            const QString text = !summed(c)               ? line.cells[i]
                                 : c.kind == Kind::Amount ? Format::fixed2(line.amounts[i])
                                                          : Format::plainNumber(line.numbers[i]);
            cells.append(fit(text, c.width, c.kind != Kind::Text));
        }
        out_.append(trimmedRight(cells.join(QLatin1Char(' '))));
        ++group_.lines;
        ++total_.lines;
        pending_.reset();
    }

    // Writes the group's subtotal and a blank line, then zeroes the group sums for the next group.
    void closeGroup() {
        if (!inGroup_) return;
        if (hasTotals()) appendSums(QStringLiteral("Total ") + groupName_, group_);
        out_.append(QString());
        group_.lines = 0;
        std::fill(group_.amounts.begin(), group_.amounts.end(), Money());
        std::fill(group_.numbers.begin(), group_.numbers.end(), 0.0);
        inGroup_ = false;
    }

    // The sums under their columns, the label over the columns before the first summed one (over
    // the whole line when nothing is summed). A label longer than that room is never cut: it stands
    // on a line of its own, above the sums.
    void appendSums(QString label, const Sums &sums) {
        // With countLabel "itens", the label becomes, for example, "Total X (3 itens)".
        if (!r_.countLabel.isEmpty()) label += QStringLiteral(" (%1 %2)").arg(sums.lines).arg(r_.countLabel);
        QStringList cells;
        int room = 0;
        bool beforeSums = true;
        for (qsizetype i = 0; i < r_.columns.size(); ++i) {
            const ReportColumn &c = r_.columns[i];
            if (c.width <= 0) continue;
            if (!summed(c)) {
                // room counts each shown unsummed column before the first summed one, plus the
                // space after it.
                if (beforeSums) room += c.width + 1;
                cells.append(QString(c.width, QLatin1Char(' ')));
                continue;
            }
            beforeSums = false;
            cells.append(fit(c.kind == Kind::Amount ? Format::fixed2(sums.amounts[i])
                                                    : Format::plainNumber(sums.numbers[i]),
                             c.width, true));
        }
        // When no summed column is shown, including summed columns of width 0, only the label is
        // written.
        if (beforeSums) {
            out_.append(label);
            return;
        }
        // The last separator is dropped. With Text widths 20 and 10 before a summed Amount, room
        // is 21 + 11 - 1 = 31, so a label of up to 31 characters overwrites the blank cells.
        room = std::max(0, room - 1);
        QString line = cells.join(QLatin1Char(' ')).leftJustified(room);
        if (label.size() > room)
            out_.append(label);
        else
            line.replace(0, label.size(), label);
        out_.append(trimmedRight(line));
    }

    const ReportDefinition &r_;
    QStringList &out_;
    std::optional<ColumnsLine> pending_;
    bool inGroup_ = false;
    QString groupName_;
    Sums group_;
    Sums total_;
};

// Logs the reason, copies it to *error when given, and returns false so callers can return the
// result directly.
bool fail(QString *error, const QString &why) {
    qCWarning(lcReports) << why;
    if (error) *error = why;
    return false;
}
ReportDocument renderColumns(const ReportDefinition &report, const QVariantMap &parameters, SqlQuery &q) {
    ReportDocument doc{report.file, report.title, {}, report.width};
    // The title is centred on the report width; a title wider than that gets no padding. With
    // width 48 and a 20-character title, pad is 14.
    const int pad = std::max<int>(0, (report.width - int(report.title.size())) / 2);
    doc.lines.append(QString(pad, QLatin1Char(' ')) + report.title);
    if (report.header) doc.lines.append(report.header(parameters));
    doc.lines.append(QString());
    ColumnsRenderer renderer(report, doc.lines);
    renderer.heading();
    // Columns by position, looked up once: a lookup by name builds the record at every call.
    const QSqlRecord record = q.raw().record();
    // A group column missing from the result gives -1, the same as having no group, so no headings
    // are written.
    const int group = report.groupColumn.isEmpty() ? -1 : record.indexOf(report.groupColumn);
    QList<int> at;
    for (const ReportColumn &c : report.columns) at.append(record.indexOf(c.column));
    while (q.next()) {
        ColumnsLine line;
        line.cells.reserve(report.columns.size());
        line.amounts.reserve(report.columns.size());
        line.numbers.reserve(report.columns.size());
        if (group >= 0) line.group = cellText(q.value(group), report.groupKind);
        for (qsizetype i = 0; i < report.columns.size(); ++i) {
            const ReportColumn &c = report.columns[i];
            const QVariant v = q.value(at[i]);
            // Each column gets either display text or a value to sum, never both.
            line.cells.append(summed(c) ? QString() : cellText(v, c.kind));
            line.amounts.append(summed(c) && c.kind == Kind::Amount ? Money::fromVariant(v) : Money());
            line.numbers.append(summed(c) && c.kind == Kind::Number ? v.toDouble() : 0.0);
        }
        renderer.add(std::move(line));
    }
    const ReportSums sums = renderer.finish();
    if (report.summary) {
        const QStringList more = report.summary(sums, parameters);
        // The blank line is added only when the summary returns something.
        if (!more.isEmpty()) doc.lines.append(QString());
        doc.lines.append(more);
    }
    return doc;
}
}  // namespace

// The label is cut so that at least one space is left before the value. With width 20 and a
// 5-character value, room is 14 and the label is padded to 15.
QString reportLine(const QString &label, const QString &value, int width) {
    const int room = std::max(0, width - int(value.size()) - 1);
    return label.left(room).leftJustified(width - int(value.size())) + value;
}

// The previous viewer is returned so the caller can put it back.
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
        // Only a parameter that is missing and optional is bound as a null of its type. An
        // optional value that is given but cannot be converted is still an error.
        if (!value.isValid() && p.optional) {
            q.bind(QLatin1Char(':') + p.name, QVariant(QMetaType(p.type)));
            continue;
        }
        if (!value.isValid() || !value.convert(QMetaType(p.type))) {
            fail(error, QStringLiteral("%1: parâmetro %2 ausente ou inválido").arg(report.file, p.name));
            return std::nullopt;
        }
        // Dates are stored as yyyy-MM-dd text.
        if (p.type == QMetaType::QDate) value = value.toDate().toString(Qt::ISODate);
        q.bind(QLatin1Char(':') + p.name, value);
    }
    if (!q.exec()) {
        fail(error, QStringLiteral("%1: %2").arg(report.file, q.lastError()));
        return std::nullopt;
    }

    // Columns reports return here. Sheet and Table lines start with the title and a blank line,
    // with width 0.
    if (report.layout == ReportDefinition::Layout::Columns) return renderColumns(report, parameters, q);

    ReportDocument doc{report.file, report.title, {report.title, QString()}};
    if (report.layout == ReportDefinition::Layout::Sheet) {
        // Labels are padded to the longest one so the " : " separators line up.
        qsizetype width = 0;
        for (const ReportField &f : report.fields) width = std::max(width, f.label.size());
        while (q.next()) {
            for (const ReportField &f : report.fields)
                doc.lines.append(f.label.leftJustified(width) + QStringLiteral(" : ") +
                                 fieldText(q.value(f.column), f.kind));
            doc.lines.append(QString());
        }
    } else {
        // Table lines have no fixed width: the heading and each row join their cells with " | ".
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

void setReportPrinterChoice(ReportPrinterChoice choice) {
    g_printerChoice = std::move(choice);
}

bool printReport(const ReportDocument &document, QString *error) {
    // The choice reports its own error; without a choice installed, the current printer is used.
    if (g_printerChoice && !g_printerChoice(error)) return false;
    Printer &p = printer();
    p.setPaper({PaperRole::Report, document.file});
    // The receipt printers' 48 columns at a size a roll holds, the others to fit a page.
    // The size is the report's own: later printouts start from the size they found.
    const double size = p.fontSize();
    // A report with width 0 keeps the printer's current size.
    if (document.width > 0) p.setFontSize(document.width <= 48 ? 8 : 9);
    for (const QString &line : document.lines) p.printLine(line);
    const bool ended = p.endDoc();
    // The size is restored before the result of endDoc is checked, so it is restored after a
    // failure too.
    p.setFontSize(size);
    if (!ended) return fail(error, p.errorString());
    return true;
}

bool runReport(const Database &db, const ReportDefinition &report, const QVariantMap &parameters,
               ReportDestination destination, QString *error) {
    const std::optional<ReportDocument> doc = renderReport(db, report, parameters, error);
    if (!doc) return false;
    // Without a viewer the report is only logged, and the call still counts as a success.
    if (destination == ReportDestination::Window) {
        if (g_viewer)
            g_viewer->show(*doc);
        else
            qCWarning(lcReports) << "no report viewer for" << report.file;
        return true;
    }
    return printReport(*doc, error);
}
