#pragma once
// "Imprimi Log": a day log on the printer at font size 8. A line of up to 49 characters is one
// printer line; a longer one is broken into lines of up to 48, at a blank or after a ";". The console prints
// the live day log; the archived-day viewer prints the log of a day copy.
#include <QStringList>

class Printer;

// The printer lines one day log line becomes.
QStringList dayLogPrinterLines(const QString &line);
// The log's lines on the printer, at font size 8; the caller ends the document.
void drawDayLog(Printer &p, const QStringList &lines);
// Prints logdiario.txt (a missing file prints nothing) and ends the document. False when the
// printer could not take it; the caller decides whether to say so.
bool printDayLog();
