#pragma once
// The loaded comanda's consumption listed one entry per product with its summed quantity: the
// products that bear the service charge apart from the loose items.
#include <QList>
#include <QStringList>

#include "settlement/settlementrows.h"

struct ProductGroups {
    QStringList consumption;  // "   Consumo" (List1)
    QStringList looseItems;   // "  Avulsos" (List6)

    // Lines in key order; one entry per product name (exact text), in the order of its first line:
    // the summed quantity as "00", a blank, the name. A name exactly equal to one of looseProducts
    // goes to the loose items.
    static ProductGroups of(const QList<ConsumptionLine> &lines, const QStringList &looseProducts);
};
