#pragma once
// Day files for the upload tests: the live database filled with one row per uploaded table, copied
// into enviar/ as the day close copies it.
#include <QDate>
#include <QString>

#include "platform/database.h"

namespace DayFixture {
// Every uploaded table gets its rows for the day, which becomes the business day; the previous day's
// `credito` row and the second `caixa` row are dated the day before. Keys: consumo 57,
// cortesia/retirado/excluido 60-62.
void fill(const Database &db, const QDate &day, const QString &tag = QStringLiteral("A"));
// The live database copied as enviar/<name>; the full path.
QString copyToSend(const Database &db, const QString &name);
}  // namespace DayFixture
