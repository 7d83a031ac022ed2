#pragma once
// The sale-date adjustment (window acerto_data): the day's movement re-dated to the system date.
#include <QString>

class Database;

namespace SaleDateAdjustment {
// The date of the first passagens row in table order as a short date; empty when the table is empty.
QString firstTicketDate(const Database &db);

// Gives every row of consumo, passagens (data and the DataDoticket text), pedidos and caixa the
// system date, and moves the stored business day and the sale screens' day with them, in one
// transaction: all of it, or none. The date is read once, so every row gets the same one. False
// when nothing was changed.
bool redateDayTables(const Database &db);
}  // namespace SaleDateAdjustment
