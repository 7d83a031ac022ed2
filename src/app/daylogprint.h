#pragma once
// "Imprimi Log": the day log file on the current printer at font size 8. A line of up to 49
// characters is one printer line; a longer one is cut into lines of 48, the last holding the rest.
#include <QStringList>

// The printer lines one day log line becomes.
QStringList dayLogPrinterLines(const QString &line);
// Prints logdiario.txt (a missing file prints nothing) and ends the document. False when the
// printer could not take it; the caller decides whether to say so.
bool printDayLog();
