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

// Values of one local row ready for the remote table: the columns set, in the map's order.
struct RemoteRow {
    QStringList columns;
    QVariantList values;
};

// The map of one table applied to rows of one local shape (the columns a day file's table has),
// worked out once for a whole walk: where each remote value comes from and how it converts.
class RemoteRowMapper {
  public:
    RemoteRowMapper(const RemoteTable &table, const QSqlRecord &shape);

    // The remote columns set, in the map's order.
    const QStringList &columns() const { return columns_; }
    // Whether a row of this shape goes (RemoteRows::Day: its `data` is the day).
    template <class Row>
    bool sends(const Row &row, const QString &dayText) const {
        if (!dayFiltered_) return true;
        return dataIndex_ >= 0 && !dayText.isEmpty() && dayOf(row.value(dataIndex_)) == dayText;
    }
    // Appends the row's remote values, in columns() order. Row: a QSqlQuery or QSqlRecord.
    template <class Row>
    void append(const Row &row, QVariantList &out) const {
        for (const Source &s : sources_)
            out.append(s.index >= 0 ? convert(s.type, row.value(s.index)) : s.constant);
        if (reason_ == Reason::FromColumn) {
            const QVariant motivo = row.value(motivoIndex_);
            out.append(motivo.isNull() ? QVariant(QStringLiteral("sem motivo")) : motivo);
        } else if (reason_ == Reason::Absent) {
            out.append(QStringLiteral("motivo ausente"));
        }
    }

    static QString dayOf(const QVariant &data);

  private:
    enum class Kind { Text, Plain, Amount, Date };
    struct Source {
        int index;
        Kind type;
        QVariant constant;
    };
    enum class Reason { None, FromColumn, Absent };
    static QVariant convert(Kind kind, const QVariant &v);

    QStringList columns_;
    QList<Source> sources_;
    bool dayFiltered_ = false;
    int dataIndex_ = -1;
    Reason reason_ = Reason::None;
    int motivoIndex_ = -1;
};

namespace RemoteMap {
// The fifteen tables in the order the day-file upload sends them: ten day tables, then the masters.
const QList<RemoteTable> &tables();
const RemoteTable *table(const QString &name);

// The day text of a date column's value ("2024-03-09" -> "09/03/2024"); empty for an empty value or
// one that holds anything besides a date.
inline QString dayOf(const QVariant &data) {
    return RemoteRowMapper::dayOf(data);
}
// Whether the row belongs to the day (RemoteRows::Day) or the table takes every row.
bool sends(const RemoteTable &table, const QSqlRecord &row, const QString &dayText);

// The remote columns and values of a local row. A column the local table lacks is left out (the
// remote default); amounts go as exact decimals, dates as dates (none when unreadable); an empty
// text in a number or date column goes as none.
RemoteRow map(const RemoteTable &table, const QSqlRecord &row);
}  // namespace RemoteMap
