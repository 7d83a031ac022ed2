#pragma once
// Goods out (tables saida and estoque) without its widgets: the stock list, the entry unit of the
// chosen item, the pending lines, and their booking. A booking is one transaction (a saida row per
// line, each line's stock item decreased); its operator log lines are filed after the commit.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;

// One estoque row as the stock list shows it: every column in table order.
struct StockListRow {
    qint64 key = 0;  // codigodoproduto
    QString artigo;
    QString unidade;      // UINIDADE
    QVariantList values;  // the ten columns
};

// A line waiting for the booking.
struct PendingExit {
    qint64 item = 0;  // the stock item chosen (its key)
    QString artigo;
    double quantidade = 0;  // in the item's unit
    QDate data;
    QString destino;
};

// A saida row as the exits list shows it: the nine columns in table order.
using ExitRow = QVariantList;

class GoodsOut {
  public:
    // Every estoque row in name order.
    static QList<StockListRow> stockList(const Database &db);
    // The saida rows of a stock item's name (bound, compared exactly), in key order.
    static QList<ExitRow> exitsOf(const Database &db, const QString &artigo);

    // The entry unit offered for a stock item's unit: "Un", "ml", "gr", or none.
    static QString entryUnit(const QString &unidade);
    // The typed digits in the entry unit as a quantity in the item's unit ("ml" and "gr" divided by
    // 1000). Nothing for an empty text.
    static std::optional<double> quantityOf(const QString &typed, const QString &entryUnit);

    // "&Incluir": a line for the chosen item. An empty quantity is refused with the message
    // "Quantidade não pode ser vazio". True when the line was added.
    bool add(const StockListRow &item, const QString &typed, const QString &entryUnit, const QString &destino,
             const QDate &today);
    const QList<PendingExit> &pending() const { return pending_; }

    // "&Finaliza Lançamentos": books every pending line for the operator `admin` and files one log
    // line each after the commit; the pending list is then empty. A failure writes nothing, keeps the
    // lines and says so. An empty list books nothing. True unless the booking failed.
    bool commit(const Database &db, const QString &admin);

    // The operator log line of one exit: "14:05 Saida LEITE -  .5 -  0" (an exit has no value).
    static QString logLine(const PendingExit &line);

  private:
    QList<PendingExit> pending_;
};
