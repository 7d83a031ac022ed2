/*
 * Groups a comanda's lines by exact product name in first-seen order, sums their quantities, and
 * files each "quantity name" entry under loose items when the name is in looseProducts, else under
 * consumption.
 */
#include "settlement/productgroups.h"

#include "platform/formats.h"

ProductGroups ProductGroups::of(const QList<ConsumptionLine> &lines, const QStringList &looseProducts) {
    QStringList names;
    QList<double> quantities;
    for (const ConsumptionLine &line : lines) {
        const qsizetype at = names.indexOf(line.produto);
        if (at < 0) {
            names.append(line.produto);
            quantities.append(line.quantidade);
        } else {
            // names and quantities stay index-aligned, so the position found for a name is also
            // where its running sum is kept.
            quantities[at] += line.quantidade;
        }
    }
    ProductGroups groups;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString entry = Format::zeroPadded(quantities.at(i), 2) + QLatin1Char(' ') + names.at(i);
        (looseProducts.contains(names.at(i)) ? groups.looseItems : groups.consumption).append(entry);
    }
    return groups;
}
