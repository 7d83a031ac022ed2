#pragma once
// The cashier's summary of the end-of-day window ("Imprimir resumo"): the takings, the service
// charge, the ticked payout rows, the cover charge, the cash to hand over ("Valor:", the window's net
// cash), the card and cash takings and what the two discounts take off. Printed on the kitchen
// printer, found by its stored device name; any number of times while the window is open. Its
// amounts end on one right edge and the payout rows' quantities on another, in the printout font.
#include <QString>

class Database;
class EndOfDay;
class Printer;

namespace ClosingSummary {
// Prints the summary on p as one document, without ending it.
void resumofechamento(Printer &p, const EndOfDay &day, const QString &pointOfSale);

// Selects the kitchen printer by its stored device name (barco, trimmed; an unknown name keeps the
// current printer), prints the summary and ends the document. False when the printer failed.
bool print(const Database &db, const EndOfDay &day, const QString &pointOfSale);
}  // namespace ClosingSummary
