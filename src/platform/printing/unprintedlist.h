#pragma once
// The papers the print worker still holds while the program ends, listed one a line (as
// Paper::described() names them) in <root>/papeis-nao-impressos.txt from the moment the end begins
// and kept current while it waits for the printers, so that an end forced at once (a signal sent
// again) still leaves their names. An end with no paper left leaves no list. The next start takes
// the list, once.
#include <QString>
#include <QStringList>

namespace UnprintedList {
QString path();
// Writes the papers waiting now, when they differ from what was written last; none: removes the
// file. Nothing without a data root.
void keep(const QStringList &papers);
// The list the last run left, read and removed; empty when there is none.
QStringList takeLeft();
// The comandas of the papers, in the order they first come, each once ("22", "7").
QStringList comandas(const QStringList &papers);
}  // namespace UnprintedList
