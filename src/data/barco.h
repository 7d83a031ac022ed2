#pragma once
// The settings rows of barco: rows reached by their position in key order (1-based), fields by
// column position (0..6).
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>

class Database;

class Barco {
  public:
    static constexpr int kRows = 13;
    static constexpr int kFields = 7;

    // Name of the column at field position f; empty when out of range.
    static QString columnName(int field);
    // Field f of row n; an invalid QVariant when the row or the field does not exist.
    static QVariant field(const Database &db, int row, int field);
    // Sets several fields (1..6) of row n in one statement. False when the row is missing, a field is out
    // of range or the write fails.
    static bool setFields(const Database &db, int row, const QMap<int, QVariant> &values);
    // Row 1 at login: field 1 the user's name, field 5 the date and time as short date and time text.
    static bool writeLogin(const Database &db, const QString &user, const QDateTime &when);

    static int rowCount(const Database &db);
    // Fields 1..6 of a new row n: printers switched off and none chosen, prices 0, texts empty.
    static QVariantList neutralRow(int row);
    // Adds neutral rows until the table has kRows rows; the number added, -1 on failure.
    static int addMissingRows(const Database &db);
};
