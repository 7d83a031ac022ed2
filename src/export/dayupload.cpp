/*
 * Sends business-day database files to the remote database and records each one as sent.
 * DayUpload::run opens one remote connection and goes through the files in order, stopping at the
 * first that fails. Each file goes in its own transaction: for every ticked day table, sendTable
 * deletes that day's remote rows and inserts the local rows in batches through Batch, with the day
 * prepended as column "dia". After a commit the file is moved to the sent folder. Once every file
 * has gone, the ticked master tables are read from the live database and replace their remote
 * tables in one more transaction. Progress reaches the caller through the UploadEvents callbacks.
 */
#include "export/dayupload.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/barco.h"
#include "data/businessday.h"
#include "data/schema.h"
#include "export/remoteschema.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dataroot.h"

namespace {
// Rows per INSERT: few round trips, statements of modest size.
constexpr int kBatchRows = 200;

// WhenRows writes the count line only when the table has rows; Always writes it even for 0;
// AlwaysAndAgain also writes it a second time when there are rows.
enum class CountLine { WhenRows, Always, AlwaysAndAgain };

// The progress texts of one table, as the window has always shown them.
struct TableTexts {
    QString phase;
    QString extra;  // a line of its own before the count line
    QString count;
    CountLine when;
    QString total;  // empty: no total line
};

// A table missing from the hash gets a value-initialized TableTexts: empty texts, no total line,
// and `when` equal to WhenRows, so its count line is a bare number that appears only when there
// are rows.
TableTexts textsOf(const QString &t) {
    static const QHash<QString, TableTexts> texts{
        {"caixa",
         {"enviando caixa  >> ",
          {},
          " * Enviando caixa  >> ",
          CountLine::WhenRows,
          "Total de caixa enviados   >> "}},
        {"passagens",
         {"enviando passagens >>",
          {},
          " * Enviando passagens  >> ",
          CountLine::WhenRows,
          "Total de passagens enviados  >> "}},
        {"consumo",
         {"enviando consumo  >>",
          {},
          " * Enviando consumo  >> ",
          CountLine::WhenRows,
          "Total de consumo enviados  >> "}},
        {"cortesia",
         {"enviando cortesia",
          {},
          " * Enviando cortesia  >> ",
          CountLine::WhenRows,
          "Total de cortesias enviado  >> s"}},
        {"retirado",
         {"enviando retirados",
          {},
          " * Enviando retirados  >> ",
          CountLine::WhenRows,
          "Total de retirados enviados"}},
        {"excluido",
         {"enviando excluidos",
          {},
          " * Enviando excluido  >> ",
          CountLine::Always,
          "Total de excluidos enviados"}},
        {"credito",
         {"enviando creditos",
          {},
          " * Enviando credito  >> ",
          CountLine::Always,
          "Total de creditos enviados"}},
        {"debito",
         {"enviando creditos",
          {},
          " * Enviando debito  >> ",
          CountLine::Always,
          "Total de debitos enviados"}},
        {"entradas",
         {"enviando entradas",
          {},
          " * Enviando entradas  >> ",
          CountLine::Always,
          "Total de entradas enviados"}},
        {"saida",
         {"enviando saidas", {}, " * Enviando saidas  >> ", CountLine::Always, "Total de Saidas enviados"}},
        {"clientes", {"enviando clientes", {}, " * Enviando clientes  >> ", CountLine::Always, {}}},
        {"estoque", {"enviando estoque", {}, " * Enviando estoque  >> ", CountLine::AlwaysAndAgain, {}}},
        {"produtos",
         {"enviando produtos", "produtos", " * Enviando produtos  >> ", CountLine::AlwaysAndAgain, {}}},
        {"usuarios",
         {"enviando usuarios", "usuarios", " * Enviando usuarios  >> ", CountLine::AlwaysAndAgain, {}}},
        {"receita", {"enviando receita", "receita", " * Enviando receitas  >> ", CountLine::Always, {}}},
    };
    return texts.value(t);
}

// Without a log callback the line is dropped.
void emitLine(const UploadEvents &e, const QString &line) {
    if (e.log) e.log(line);
}

// Matches only a table of exactly this name in the file's sqlite_master.
bool hasTable(const Database &db, const QString &table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                     {table})
               .toInt() > 0;
}

// The INSERT of `rows` rows of these columns.
QString insertSql(const QString &table, const QStringList &columns, int rows) {
    // Builds one placeholder group per row. For example, columns {a,b} with rows 3 give
    // "(?,?),(?,?),(?,?)", which is six values bound by position.
    QStringList quoted;
    for (const QString &c : columns) quoted.append(remoteQuote(c));
    const QString one = QLatin1Char('(') +
                        QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(remoteQuote(table), quoted.join(QLatin1Char(',')),
             QStringList(rows, one).join(QLatin1Char(',')));
}

// Inserts the rows gathered so far; keeps the statement of a full batch for the next one.
class Batch {
  public:
    // A non-empty day puts the day value first in every row's values, and flush() puts "dia" first
    // in the columns to match. Master tables pass an empty day and get neither.
    Batch(RemoteConnection &remote, const QString &table, const QString &day)
        : remote_(remote), table_(table), day_(day) {}

    // The short-circuit flushes only when the 200th row is added. The result is false only when
    // that flush fails, and the remote connection then holds the reason.
    bool add(const RemoteRowMapper &mapper, const QSqlQuery &row) {
        columns_ = mapper.columns();
        if (!day_.isEmpty()) values_.append(day_);
        mapper.append(row, values_);
        return ++rows_ < kBatchRows || flush();
    }

    // Called by add() for each full batch and once by the caller for the remainder. With no rows
    // pending it does nothing and succeeds.
    bool flush() {
        if (rows_ == 0) return true;
        QStringList columns = columns_;
        if (!day_.isEmpty()) columns.prepend(QStringLiteral("dia"));
        const QString sql = insertSql(table_, columns, rows_);
        QSqlQuery single(remote_.database());
        QSqlQuery *q = &single;
        // Every full batch of one table has the same SQL, because the columns come from one
        // mapper, so it is prepared once and reused. A smaller last batch is prepared on its own.
        if (rows_ == kBatchRows) {  // full batches share one preparation
            if (sql != fullSql_) {
                full_ = QSqlQuery(remote_.database());
                // fullSql_ stays empty until prepare succeeds, so a failed prepare is never taken
                // for a match by the next batch.
                fullSql_.clear();
                if (!full_.prepare(sql)) return failed(full_);
                fullSql_ = sql;
            }
            q = &full_;
        } else if (!single.prepare(sql)) {
            return failed(single);
        }
        // values_ holds rows_ times the column count in row order, the same order as the
        // placeholders.
        for (int i = 0; i < values_.size(); ++i) q->bindValue(i, values_.at(i));
        if (!q->exec()) return failed(*q);
        // The counters move only after a successful exec. On failure the rows stay pending and the
        // caller gives up on the transaction.
        inserted_ += rows_;
        rows_ = 0;
        values_.clear();
        return true;
    }

    int inserted() const { return inserted_; }
    int pending() const { return rows_; }

  private:
    // Prefers the server's own error text and stores it through remote_.fail(), which is where
    // callers read it back with remote.reason().
    bool failed(const QSqlQuery &q) {
        const QSqlError e = q.lastError();
        remote_.fail(e.databaseText().isEmpty() ? e.text() : e.databaseText());
        qCWarning(lcExport) << "remote insert into" << table_ << "failed:" << remote_.reason();
        return false;
    }

    RemoteConnection &remote_;
    QString table_;
    QString day_;
    QStringList columns_;
    QVariantList values_;
    int rows_ = 0;
    int inserted_ = 0;
    QSqlQuery full_;
    QString fullSql_;
};

// Moves a file sent out of the send folder, with its day-log twin; an earlier file of the same name
// there is kept (the new one gets "-2", "-3" ...).
void moveSent(const DayFile &file) {
    // Only a file lying directly in the send folder is moved; any other path, or a sent folder
    // that cannot be made, leaves it in place. The stem chosen is the first whose .db-suffix file
    // and .txt twin are both free: with x.db and x-2.db already there, the file becomes x-3.
    const QFileInfo info(file.path);
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(DayFiles::sendFolder())) return;
    const QString target = DayFiles::sentFolder();
    if (!QDir().mkpath(target)) return;
    const QString base = info.completeBaseName();
    QString dest;
    for (int n = 1;; ++n) {
        const QString stem = n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n);
        dest = target + QLatin1Char('/') + stem;
        if (!QFileInfo::exists(dest + QLatin1Char('.') + info.suffix()) && !QFileInfo::exists(dest + ".txt"))
            break;
    }
    // If the move fails, the .txt twin is left where it is too.
    if (!QFile::rename(file.path, dest + QLatin1Char('.') + info.suffix())) {
        qCWarning(lcExport) << "could not move" << file.path << "to" << target;
        return;
    }
    const QString twin = info.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".txt");
    if (QFileInfo::exists(twin) && !QFile::rename(twin, dest + QStringLiteral(".txt")))
        qCWarning(lcExport) << "could not move" << twin << "to" << target;
}
}  // namespace

namespace DayFiles {
// Accepts 14 digits read as ddMMyyyyHHmmss, with an optional "-n" like the one moveSent adds, then
// ".db", in any letter case. Any other name, or digits that are no valid date and time, gives an
// invalid QDateTime.
QDateTime nameTime(const QString &name) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{14})(-\\d+)?\\.db$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return {};
    return QDateTime::fromString(m.captured(1), QStringLiteral("ddMMyyyyHHmmss"));
}

// Files come name-ordered from the folder. The stable sort then puts those with a valid name time
// first, oldest first, and leaves the rest after them in name order.
QList<DayFile> list(const QString &folder) {
    QList<DayFile> files;
    const QDir dir(folder);
    for (const QFileInfo &f : dir.entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name))
        files.append({f.absoluteFilePath(), f.fileName(), nameTime(f.fileName())});
    std::stable_sort(files.begin(), files.end(), [](const DayFile &a, const DayFile &b) {
        if (a.when.isValid() != b.when.isValid()) return a.when.isValid();
        return a.when.isValid() && a.when < b.when;
    });
    return files;
}

QString sendFolder() {
    return DataRoot::file(QStringLiteral("enviar"));
}

QString sentFolder() {
    return DataRoot::file(QStringLiteral("enviar/enviados"));
}
}  // namespace DayFiles

// Falls back in order: the stored business day, then the first ten characters of the last login
// read as dd/MM/yyyy, then the date in the file name. When none is valid the result is empty, and
// callers refuse the file.
QString dayTextOf(const Database &dayFile, const QString &fileName) {
    const QString format = QStringLiteral("dd/MM/yyyy");
    if (const std::optional<QDate> day = BusinessDay::stored(dayFile)) return day->toString(format);
    // A file from before the business day was kept: the login date, else the date of its name.
    const QString login = Barco::field(dayFile, Barco::lastLoginTime).toString().trimmed();
    QDate day = QDate::fromString(login.left(10), format);
    QString what = QStringLiteral("data do login");
    if (!day.isValid()) {
        day = DayFiles::nameTime(fileName).date();
        what = QStringLiteral("data do nome");
    }
    if (!day.isValid()) return QString();
    // The fallback date goes through BusinessDay::orElse together with the label of where it came
    // from.
    return BusinessDay::orElse(dayFile, day, what).toString(format);
}

bool sendTable(RemoteConnection &remote, const Database &local, const QString &day, const TableSend &send,
               const UploadEvents &events, int *sent) {
    const RemoteTable &t = *send.table;
    const TableTexts texts = textsOf(t.name);
    *sent = 0;
    // Clearing first makes a resend replace rows instead of doubling them. A day table loses only
    // this day's remote rows and a master table loses all of them, inside the caller's
    // transaction.
    if (!t.master &&
        !remote.exec(QStringLiteral("DELETE FROM %1 WHERE `dia` = ?").arg(remoteQuote(t.name)), {day}))
        return false;
    if (t.master && !remote.exec(QStringLiteral("DELETE FROM %1").arg(remoteQuote(t.name)))) return false;

    const Table *schema = Schema::table(t.name);
    // Rows are read ordered by the order column, when there is one, and then by the key; a table
    // the schema does not know is ordered by rowid. asText compares the order column as text.
    const QString key = schema ? schema->keyColumn() : QStringLiteral("rowid");
    const QString orderColumn = send.order.isEmpty() ? t.localOrder : send.order;
    QString order = Schema::quote(key);
    if (!orderColumn.isEmpty()) {
        const QString c = Schema::quote(orderColumn);
        order = (send.asText ? QStringLiteral("CAST(%1 AS TEXT)").arg(c) : c) + QStringLiteral(", ") + order;
    }
    // This counts every local row, including those mapper.sends() later skips, so the count shown
    // can be larger than the rows sent.
    const int count =
        local.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Schema::quote(t.name))).toInt();
    if (events.counted) events.counted(count);
    if (texts.when != CountLine::WhenRows || count > 0)
        emitLine(events, texts.count + QString::number(count));
    if (texts.when == CountLine::AlwaysAndAgain && count > 0)
        emitLine(events, texts.count + QString::number(count));

    SqlQuery rows(local, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(Schema::quote(t.name), order));
    if (!rows.exec()) {
        remote.fail(QStringLiteral("a tabela %1 não pode ser lida: %2").arg(t.name, rows.lastError()));
        return false;
    }
    // Master tables get an empty day, so their inserts carry no "dia" column.
    Batch batch(remote, t.name, t.master ? QString() : day);
    const RemoteRowMapper mapper(t, rows.raw().record());
    while (rows.next()) {
        const QSqlQuery &row = rows.raw();
        if (!mapper.sends(row, day)) continue;
        const int before = batch.inserted();
        if (!batch.add(mapper, row)) return false;
        // sent changes only when a full batch has gone in, so progress ticks every 200 rows. The
        // usuarios table never reports it.
        if (batch.inserted() != before) {
            *sent = batch.inserted();
            if (events.sent && t.name != QLatin1String("usuarios")) events.sent(*sent);
        }
    }
    // Sends the last partial batch; the final total also counts it.
    if (!batch.flush()) return false;
    *sent = batch.inserted();
    if (events.sent && t.name != QLatin1String("usuarios")) events.sent(*sent);
    if (!texts.total.isEmpty()) emitLine(events, texts.total + QString::number(*sent));
    return true;
}

// Adds a day when the end falls past midnight. For example, 23:59:50 to 00:00:10 gives -86380 +
// 86400 = 20 seconds.
int secondsBetween(const QTime &start, const QTime &end) {
    int s = start.secsTo(end);
    if (s < 0) s += 24 * 60 * 60;
    return s;
}

DayUpload::DayUpload(const RemoteSettings &settings, const QString &mastersPath)
    : settings_(settings), mastersPath_(mastersPath) {}

void DayUpload::log(const QString &line) const {
    emitLine(events, line);
}

// Files before `first` are skipped, and a `first` out of range means 0. The first file that fails
// ends the loop, and it is counted in notSent with all the files after it: 5 files failing at
// index 2 give 2 sent and 3 not sent. Master tables are sent only when every file went. The
// finished event fires whenever a connection was opened, complete or not.
UploadResult DayUpload::run(const QList<DayFile> &files, int first) {
    UploadResult result;
    const QTime start = Clock::time();
    if (files.isEmpty()) {
        result.message = QStringLiteral("Nenhum arquivo selecionado");
        return result;
    }
    if (first < 0 || first >= files.size()) first = 0;

    RemoteConnection remote;
    result.message = RemoteSchema::openForUpload(remote, settings_);
    if (!result.message.isEmpty()) {
        result.kind = UploadResult::Kind::NoConnection;
        return result;
    }
    bool complete = true;
    for (int i = first; i < files.size(); ++i) {
        if (!sendFile(remote, files.at(i), i)) {
            log(QStringLiteral("Arquivo %1 não enviado: %2").arg(files.at(i).name, reason_));
            result.notSent = int(files.size()) - i;
            complete = false;
            break;
        }
        ++result.sent;
    }
    if (complete && !sendMasters(remote)) {
        log(QStringLiteral("Tabelas de cadastro não enviadas: %1").arg(reason_));
        complete = false;
    }
    remote.close();
    result.seconds = secondsBetween(start, Clock::time());
    result.kind = complete ? UploadResult::Kind::Complete : UploadResult::Kind::Incomplete;
    if (events.finished) events.finished();
    if (complete)
        result.message =
            QStringLiteral("  > >>  IMPORTAÇÃO OK  << <  %1 IMPORTADOS .  Tempo de execução : %2")
                .arg(result.sent)
                .arg(result.seconds);
    else
        result.message =
            QStringLiteral("  > >>  IMPORTAÇÃO INCOMPLETA  << <  %1 IMPORTADOS, %2 NÃO ENVIADOS .")
                .arg(result.sent)
                .arg(result.notSent);
    return result;
}

// Each file is one remote transaction. A table the file lacks is logged and skipped, while any
// other failure rolls back the whole file and leaves the reason in reason_.
bool DayUpload::sendFile(RemoteConnection &remote, const DayFile &file, int index) {
    if (events.fileBegun) events.fileBegun(index, file);
    if (events.path) events.path(file.path);
    log(QStringLiteral(" >>   ") + file.path);

    Database local;
    // A file that is no database opens all the same: reading its schema tells.
    if (!local.open(file.path, uniqueConnectionName(QStringLiteral("dayfile-upload")),
                    Database::Access::ReadOnly) ||
        !local.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).isValid()) {
        reason_ = QStringLiteral("o arquivo não pode ser aberto");
        return false;
    }
    const QString day = dayTextOf(local, file.name);
    if (events.day) events.day(day);
    if (day.isEmpty()) {
        reason_ = QStringLiteral("o arquivo não informa o dia");
        return false;
    }
    if (!remote.begin()) {
        reason_ = remote.reason();
        return false;
    }
    // Takes only the ticked day tables, in the order RemoteMap lists them; master tables are left
    // for sendMasters.
    for (const RemoteTable &t : RemoteMap::tables()) {
        if (t.master || !ticked(t)) continue;
        const TableTexts texts = textsOf(t.name);
        if (events.phase) events.phase(texts.phase);
        if (!hasTable(local, t.name)) {
            log(QStringLiteral("Tabela %1 ausente no arquivo").arg(t.name));
            continue;
        }
        int sent = 0;
        if (!sendTable(remote, local, day, {&t, {}}, events, &sent)) {
            reason_ = remote.reason();
            remote.rollback();
            return false;
        }
        if (t.name == QLatin1String("saida")) {
            log(QString(33, QLatin1Char('-')));
            log(QString(46, QLatin1Char(' ')));
            log(QString(33, QLatin1Char('-')));
        }
    }
    if (!remote.commit()) {
        reason_ = remote.reason();
        remote.rollback();
        return false;
    }
    // The file is closed before moveSent renames it, and it moves only after the commit.
    local.close();
    moveSent(file);
    return true;
}

// With no masters path or no ticked master table, nothing is sent and the result is success.
// Otherwise every ticked master table is read from the live database and replaces its remote
// table, all in one transaction separate from the day files.
bool DayUpload::sendMasters(RemoteConnection &remote) {
    if (mastersPath_.isEmpty()) return true;
    QList<const RemoteTable *> masters;
    for (const RemoteTable &t : RemoteMap::tables())
        if (t.master && ticked(t)) masters.append(&t);
    if (masters.isEmpty()) return true;
    Database live;
    if (!live.open(mastersPath_, uniqueConnectionName(QStringLiteral("masters-upload")),
                   Database::Access::ReadOnly)) {
        reason_ = QStringLiteral("o banco de dados não pode ser lido");
        return false;
    }
    if (!remote.begin()) {
        reason_ = remote.reason();
        return false;
    }
    for (const RemoteTable *t : masters) {
        const TableTexts texts = textsOf(t->name);
        if (events.phase) events.phase(texts.phase);
        if (!texts.extra.isEmpty()) log(texts.extra);
        int sent = 0;
        if (!sendTable(remote, live, {}, {t, {}}, events, &sent)) {
            reason_ = remote.reason();
            remote.rollback();
            return false;
        }
    }
    if (!remote.commit()) {
        reason_ = remote.reason();
        remote.rollback();
        return false;
    }
    return true;
}
