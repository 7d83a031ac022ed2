#pragma once
// The one map between the local tables and the remote ones: which remote tables the uploads write,
// in which order, which local rows they send, and which remote column takes which local value.
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

enum class RemoteRows {
    All,  // every row of the local table
    Day,  // the rows whose `data` is the day of the file
};

enum class RemoteRule {
    None,
    PaymentKinds,    // caixa: cedito and pix only from a local table of more than 13 columns
    Reason,          // retirado, excluido: motivo, "sem motivo" when null
    ReasonCortesia,  // cortesia: the same, and "motivo ausente" unless the table has 14 columns
};

struct RemoteColumn {
    QString remote;
    QString local;
};

struct RemoteTable {
    QString name;      // remote and local table
    QString checkBox;  // the export window's box that switches it
    bool master;       // replaced whole at each upload; the others are day tables
    RemoteRows rows;
    QString localOrder;  // the column the local rows are read in the order of (then the key)
    QList<RemoteColumn> columns;
    RemoteRule rule = RemoteRule::None;
};

// Values of one local row ready for the remote table: the columns named, in the map's order.
struct RemoteRow {
    QStringList columns;
    QVariantList values;
};

namespace RemoteMap {
// The fifteen tables in the order the day-file upload sends them: ten day tables, then the masters.
const QList<RemoteTable> &tables();
const RemoteTable *table(const QString &name);

// The day text of a date column's value ("2024-03-09" -> "09/03/2024"); empty for an empty value or
// one that holds anything besides a date.
QString dayOf(const QVariant &data);
// Whether the row belongs to the day (RemoteRows::Day) or the table takes every row.
bool sends(const RemoteTable &table, const QSqlRecord &row, const QString &dayText);

// The remote columns and values of a local row. A column the local table lacks is left out (the
// remote default); amounts go as exact decimals, dates as dates (none when unreadable).
RemoteRow map(const RemoteTable &table, const QSqlRecord &row);
}  // namespace RemoteMap
