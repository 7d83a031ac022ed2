#pragma once
// The tables of pdv.db with their columns in the system's order. This is the only list of tables
// and columns in the code: creation, the day reset, copies and the export walk it.
#include <QList>
#include <QString>
#include <QStringList>

enum class ColumnType {
    Key,       // INTEGER PRIMARY KEY AUTOINCREMENT
    Text,      // TEXT COLLATE PTBR
    Integer,   // counts, codes, 0/1 flags
    Numeric,   // numbers that carry decimals (quantities, percentages, amounts typed as numbers)
    Currency,  // REAL, read into Money
    Date,      // TEXT yyyy-MM-dd
    Time,      // TEXT HH:mm:ss
    Boolean,   // INTEGER NOT NULL DEFAULT 0: false on a new row
};

struct Column {
    QString name;
    ColumnType type;

    // The column's declaration in CREATE TABLE, name quoted.
    QString definition() const;
};

struct Table {
    QString name;
    QList<Column> columns;

    QStringList columnNames() const;
    // Position of a column, matched without regard to case; -1 when absent.
    int indexOf(const QString &column) const;
    // The key column; "rowid" for the tables the system gives no key (sabor, reservas).
    QString keyColumn() const;
    QString createSql(bool ifNotExists = false) const;
    // SELECT of every column in table order (ORDER BY the key), for walks and copies.
    QString selectOrderedSql() const;
    // The same for the rows whose key is above a bound value.
    QString selectAfterKeySql() const;
};

// An index for the lookups of the busy paths (terminal orders, comanda queries). An index with a
// collation only serves a comparison under that same collation, so each one names the columns and
// collations exactly as its queries compare them. Indexes never change what a query returns.
struct Index {
    QString name;
    QString table;
    QString terms;  // the indexed columns or expressions, as written inside the parentheses

    QString createSql() const;  // CREATE INDEX IF NOT EXISTS
};

// The tables by a name the compiler checks, in the order of Schema::tables(). check() makes sure at
// start-up that each one is there, so table(TableId) never fails later.
enum class TableId {
    passagens,
    consumo,
    caixa,
    credito,
    debito,
    pedidos,
    cortesia,
    retirado,
    devolvido,
    excluido,
    entradas,
    saida,
    despesas,
    produtos,
    grupo,
    sabor,
    receita,
    estoque,
    clientes,
    fornecedores,
    usuarios,
    locais,
    barco,
    reservas,
    temp,
};

class Schema {
  public:
    // PRAGMA user_version of a database built by this code.
    static constexpr int kVersion = 6;

    // The 26 tables.
    static const QList<Table> &tables();
    // A table by name, matched without regard to case; nullptr when unknown.
    static const Table *table(const QString &name);
    static const Table &table(TableId id);
    // The indexes every opened database gets (an older file gets them when it is next opened).
    static const QList<Index> &indexes();
    // What is wrong with the named parts of the schema (a TableId or day table without its table,
    // barco without its seven columns); empty when all is well. Run once at start-up.
    static QStringList check();
    // The day tables in the order the reset empties them.
    static const QStringList &dayTables();
    // An identifier in double quotes, inner quotes doubled.
    static QString quote(const QString &identifier);
};
