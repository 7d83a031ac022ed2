#pragma once
// The papers the print worker still holds while the program ends, and those it told not printed or
// not confirmed since the end began (PapersLeft::toldNotPrinted, toldUnconfirmed: a refusal that
// came during the wait), listed in <root>/papeis-nao-impressos.txt from the moment the end begins,
// kept current while it waits for the printers and written a last time once the print threads have
// stopped, so that an end forced at once (a signal sent again) still leaves their names. One paper a
// line, as Paper::described() names it; a paper whose job may exist (PapersLeft::unconfirmed: in the
// print worker's hands, or its request went out and no answer came; toldUnconfirmed) is marked
// "não confirmada: ". An end with no such paper leaves no list.
//
// A list that cannot be written (a full disk) is said in pdv.log, and an empty file stands in its
// place (creating it takes no room): the next start says the last exit's list could not be kept.
// The next start takes the list, once.
#include <QString>
#include <QStringList>

#include "platform/printer.h"

namespace UnprintedList {
QString path();
// Writes the papers left when they differ from what was written last; none: removes the file.
// Nothing without a data root. False when the list could not be written (or removed).
bool keep(const PapersLeft &left);

// What the last run left at its end.
struct LastExit {
    QStringList notPrinted;
    QStringList unconfirmed;  // "verifique antes de reimprimir"
    bool lost = false;        // its list could not be written: which papers were left is not known
    bool isEmpty() const { return notPrinted.isEmpty() && unconfirmed.isEmpty() && !lost; }
};
// The list the last run left, read and removed; empty when there is none.
LastExit takeLeft();
// The comandas of the papers, in the order they first come, each once ("22", "7").
QStringList comandas(const QStringList &papers);
}  // namespace UnprintedList
