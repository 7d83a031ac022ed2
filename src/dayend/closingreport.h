#pragma once
// The closing report "    RELATÓRIO DE FECHAMENTO": heading, cash taken in and paid out, crew,
// passengers, consumption on board, removed / courtesy / returned items, goods in and out, stock,
// and the signature line. One routine for every mode; each section is a function of the source and
// the printer, and what differs between modes are branches of those sections, as the receipt and
// its reprint share one builder.
//
// Amounts stand right-aligned on one right edge per section (alinhavalor), where the section's
// longest label and widest amount fit, so an amount never prints over its label.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "data/roleprinting.h"
#include "state/consolestate.h"

class Database;
class Printer;

enum class ClosingReportMode {
    Live,      // at the end of the day, on the live database with the end-of-day hand-over
    Archived,  // reprinted from the archived-day viewer, on an opened day copy
};

class ArchivedDay;

// Where the report takes its values from.
struct ClosingReportSource {
    ClosingReportMode mode = ClosingReportMode::Live;
    const Database *db = nullptr;      // the tables the sections read
    const Database *groups = nullptr;  // the product groups: the live database's in both modes
    QDate reportDay;                   // reversals and goods movements of this day are listed
    QDateTime closedAt;                // " Fechamento :"
    EndOfDayHandover figures;          // takings, payouts, passengers
    QStringList crew;                  // the crew of the day, in the order chosen
    QString closingOperator;

    // The live report: the live database, the date the day was opened with, the closing moment the
    // day's copies are named by, and what the console holds (hand-over, crew, closing operator).
    static ClosingReportSource live(const QDateTime &closedAt);
    // The reprint of an archived day: the copy's tables, its day (the date in its name), the closing
    // moment in its name, figures computed from the copy, the closing operator it keeps, no crew.
    static ClosingReportSource archived(const ArchivedDay &day);
};

// Prints the whole report on p as one document, without ending it. A section whose query fails
// prints "*** seção incompleta: <motivo> ***" below what it could print; false then.
bool relatoriofechamento(Printer &p, const ClosingReportSource &source);

// Prints the report on the reports printer (printOnReportsPrinter) and ends the document. Printed,
// or NoPrinter / Failed with nothing left open; Failed also when a section could not be read, so
// that the report is asked for again as after a printer failure. The caller tells the operator.
RolePrint printClosingReport(const ClosingReportSource &source);

// " Movimento do dia :14/12/2026": the business day a paper of the day's end belongs to, which a
// day closed after midnight does not show in its closing moment.
QString businessDayLine(const QDate &day);

// Ends the line with text right-aligned on rightEdge (twips), one blank after what the line holds
// when that reaches further.
void alinhavalor(Printer &p, const QString &text, double rightEdge);
