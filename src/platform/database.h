#pragma once
// SQLite connections through Qt Sql: one wrapper per connection that sets the pragmas, registers the
// PTBR collation, and runs bound statements whose failures are logged in "pdv.db" with an SQL trace.
#include <QHash>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct PreparedStatement;

Q_DECLARE_LOGGING_CATEGORY(lcDb)

// Names compare as the system's database compared them: without regard to case or accents
// ("JOÃO" == "joao"), otherwise character by character, so "10" sorts before "9".
// Independent of the machine's locale. Negative, zero or positive as for strcmp.
int comparePtbr(QStringView a, QStringView b);

class Database {
  public:
    enum class Access { ReadWrite, ReadOnly };
    // Called between backup steps with pages copied so far and pages in all.
    using Progress = std::function<void(int done, int total)>;

    // The application's connection to the live pdv.db.
    static constexpr const char *kLiveConnection = "pdv";

    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens path on a connection of that name (which must not be in use): WAL, a busy timeout,
    // synchronous=FULL and the PTBR collation. ReadWrite creates a missing file; ReadOnly opens with
    // QSQLITE_OPEN_READONLY and fails on a missing file.
    bool open(const QString &path, const QString &connectionName, Access access = Access::ReadWrite);
    void close();
    bool isOpen() const;
    QSqlDatabase connection() const;
    QString connectionName() const { return name_; }
    QString path() const { return path_; }
    sqlite3 *handle() const { return handle_; }
    QString lastError() const { return lastError_; }

    // One statement with its positional values bound in order. False when prepare or exec fails.
    [[nodiscard]] bool exec(const QString &sql, const QVariantList &values = {}) const;
    // First column of the first row; an invalid QVariant when there is no row or the statement fails.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;

    // PRAGMA user_version; -1 when it cannot be read.
    int userVersion() const;
    [[nodiscard]] bool setUserVersion(int version) const;
    bool inTransaction() const;

    // Consistent copy of the committed state of this database through SQLite's online backup.
    [[nodiscard]] bool copyTo(const QString &destination, const Progress &progress = {},
                              int pagesPerStep = 256) const;
    // The same for any database file. The copy is written under a temporary name in the destination's
    // folder and renamed over the destination, so a failure leaves no partial file. The copy is a
    // single self-contained file (rollback journal mode), ready to be moved or opened read-only.
    [[nodiscard]] static bool copyFile(const QString &source, const QString &destination,
                                       const Progress &progress = {}, int pagesPerStep = 256);
    // Removes from folder what copies cut short by a kill left there: their temporary files
    // (".<name>.XXXXXX", six letters or digits) and the journal files beside them. Nothing else, so a
    // copy that was renamed into place is never touched. Returns the names removed.
    static QStringList removeCopyLeftovers(const QString &folder);
    // The first column of the first row of a query, as text, on the database file at path opened
    // read-only for that query alone, without a connection of Qt's (cheap enough for each file of a
    // folder). Nothing when the file, the query or the row is missing.
    static std::optional<QString> peekText(const QString &path, const char *sql);

  private:
    friend class SqlQuery;
    friend class Transaction;
    // A statement of this text prepared earlier on this connection and free to run again; nullptr when
    // every copy is in use. Kept until close(): nothing outlives the connection it was prepared on.
    std::shared_ptr<PreparedStatement> idleStatement(const QString &sql) const;
    void keepStatement(const QString &sql, std::shared_ptr<PreparedStatement> statement) const;

    QString name_;
    QString path_;
    sqlite3 *handle_ = nullptr;
    quint64 opening_ = 0;
    mutable QString lastError_;
    mutable QHash<QString, std::shared_ptr<PreparedStatement>> statements_;
};

// A prepared statement with bound values. Every failure is logged with the statement and its values,
// values of columns named senha* masked. A statement text run before on the same connection reuses
// that preparation: its values are bound anew, and it is reset when the SqlQuery goes.
class SqlQuery {
  public:
    SqlQuery(const Database &db, const QString &sql);
    ~SqlQuery();
    SqlQuery(const SqlQuery &) = delete;
    SqlQuery &operator=(const SqlQuery &) = delete;

    // Binds the next positional "?" placeholder.
    SqlQuery &bind(const QVariant &value);
    // Binds a named placeholder (":name"). Name placeholders after their columns so secrets are masked.
    SqlQuery &bind(const QString &placeholder, const QVariant &value);

    [[nodiscard]] bool exec();
    bool next() { return query().next(); }
    QVariant value(int index) const { return query().value(index); }
    QVariant value(const QString &column) const { return query().value(column); }
    bool isPrepared() const { return prepared_; }
    int rowsAffected() const { return query().numRowsAffected(); }
    QVariant lastInsertId() const { return query().lastInsertId(); }
    QString lastError() const;
    QSqlQuery &raw() { return query(); }

  private:
    QString trace() const;
    QSqlQuery &query() const;
    // A fresh preparation of the text, for a statement whose earlier preparation cannot be reused.
    void prepareAnew();

    const Database &db_;
    std::shared_ptr<PreparedStatement> statement_;
    QString sql_;
    bool prepared_ = false;
    bool reused_ = false;
    bool ran_ = false;
    QList<QPair<QString, QVariant>> bound_;
};

// Scoped transaction: commit() ends it; leaving the scope without commit rolls it back.
// Inside an open transaction it becomes a savepoint, so guarded steps can be combined.
class Transaction {
  public:
    explicit Transaction(const Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when the transaction could not begin (for example the database stayed locked).
    bool isActive() const { return active_; }
    [[nodiscard]] bool commit();

  private:
    const Database &db_;
    bool nested_ = false;
    bool active_ = false;
};
