#include "platform/database.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QTemporaryFile>
#include <atomic>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDb, "pdv.db", QtInfoMsg)

// One preparation of a statement text on one opening of a connection.
struct PreparedStatement {
    QSqlQuery query;
    quint64 opening = 0;  // Database::opening_ when prepared
    bool inUse = false;
    // The placeholders its first successful run bound, in order (empty names: positional). A later run
    // that binds exactly these overwrites every value of the run before.
    QStringList names;
};

namespace {
constexpr int kBusyTimeoutMs = 5000;
// Statement texts kept per connection. Most are fixed texts; a few carry a value in the text, so the
// kept ones are let go once this many are idle.
constexpr int kKeptStatements = 256;
// Every opening of any connection gets its own number, so nothing prepared survives a reopening.
std::atomic<quint64> nextOpening{0};  // connections open on more than one thread (the uploads)

QString foldForCompare(QStringView s) {
    const QString d = s.toString().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (const QChar c : d) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
            cat == QChar::Mark_Enclosing)
            continue;
        out.append(c);
    }
    return out.toCaseFolded();
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

// Most names are plain ASCII: compare them without building folded copies. Gives the same answer as
// the folded comparison, and hands over (decided = false) as soon as a non-ASCII character matters.
template <typename Ch>
int asciiCompare(const Ch *a, qsizetype la, const Ch *b, qsizetype lb, bool &decided) {
    decided = true;
    auto isAscii = [](Ch c) { return static_cast<unsigned>(c) < 0x80u; };
    auto lower = [](Ch c) {
        const unsigned u = static_cast<unsigned>(c);
        return (u >= 'A' && u <= 'Z') ? u + 32u : u;
    };
    for (qsizetype i = 0;; ++i) {
        const bool endA = i == la, endB = i == lb;
        if (endA && endB) return 0;
        if (endA) {
            if (isAscii(b[i])) return -1;
            break;
        }
        if (endB) {
            if (isAscii(a[i])) return 1;
            break;
        }
        if (!isAscii(a[i]) || !isAscii(b[i])) break;
        const unsigned ca = lower(a[i]), cb = lower(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    decided = false;
    return 0;
}

int ptbrCollation(void *, int la, const void *a, int lb, const void *b) {
    const auto *pa = static_cast<const unsigned char *>(a);
    const auto *pb = static_cast<const unsigned char *>(b);
    bool decided = false;
    const int r = asciiCompare(pa, la, pb, lb, decided);
    if (decided) return r;
    const QString sa = QString::fromUtf8(reinterpret_cast<const char *>(pa), la);
    const QString sb = QString::fromUtf8(reinterpret_cast<const char *>(pb), lb);
    return sign(foldForCompare(sa).compare(foldForCompare(sb)));
}

QString describe(const QVariant &v) {
    if (v.isNull()) return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QString) return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    return v.toString();
}

bool isSecretName(QString name) {
    while (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('@'))) name.remove(0, 1);
    return name.startsWith(QLatin1String("senha"), Qt::CaseInsensitive);
}

QString sqliteError(sqlite3 *h) {
    return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("no connection");
}

const char *const kSidecars[] = {"-journal", "-wal", "-shm"};

void removeSidecars(const QString &path) {
    for (const char *suffix : kSidecars) QFile::remove(path + QLatin1String(suffix));
}

// The name copyFile gives its temporary file: a dot, the destination's name, a dot, six random
// letters or digits (QTemporaryFile's XXXXXX).
QString copyTemporaryTemplate(const QString &destinationName) {
    return QLatin1Char('.') + destinationName + QStringLiteral(".XXXXXX");
}

bool isCopyTemporary(QString name) {
    for (const char *suffix : kSidecars)
        if (name.endsWith(QLatin1String(suffix))) {
            name.chop(qstrlen(suffix));
            break;
        }
    constexpr int kRandom = 6;
    const qsizetype dot = name.size() - kRandom - 1;
    if (!name.startsWith(QLatin1Char('.')) || dot < 2 || name.at(dot) != QLatin1Char('.')) return false;
    for (qsizetype i = dot + 1; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
    }
    return true;
}

QString syncFile(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return QStringLiteral("cannot open the copy to sync it");
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok ? QString() : QStringLiteral("cannot sync the copy");
}

// A raw connection, closed when it goes out of scope.
struct RawConnection {
    sqlite3 *h = nullptr;
    ~RawConnection() { sqlite3_close(h); }
};

// Copies source into the (empty) file at target page by page. Empty result on success.
QString backupInto(const QString &source, const QString &target, const Database::Progress &progress,
                   int pagesPerStep) {
    RawConnection src, dst;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &src.h, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return sqliteError(src.h);
    sqlite3_busy_timeout(src.h, kBusyTimeoutMs);
    // Reading through a memory map spares a system call per page. Safe here: the file never shrinks
    // under the map, since nothing vacuums it and auto-vacuum is off.
    sqlite3_exec(src.h, "PRAGMA mmap_size=1073741824;", nullptr, nullptr, nullptr);
    // One read transaction for the whole copy: every step sees the same committed state, and writers
    // on other connections are neither blocked nor make the copy start over.
    if (sqlite3_exec(src.h, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return sqliteError(src.h);
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &dst.h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return sqliteError(dst.h);
    // The copy is a new file under a temporary name: no journal needed while it is written, it is
    // synced once at the end, before it takes the destination's name.
    if (sqlite3_exec(dst.h, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=64;", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        return sqliteError(dst.h);
    sqlite3_backup *b = sqlite3_backup_init(dst.h, "main", src.h, "main");
    if (!b) return sqliteError(dst.h);
    int rc = SQLITE_OK;
    int waits = 0;
    do {
        rc = sqlite3_backup_step(b, pagesPerStep > 0 ? pagesPerStep : -1);
        if (rc == SQLITE_OK || rc == SQLITE_DONE) {
            const int total = sqlite3_backup_pagecount(b);
            if (progress) progress(total - sqlite3_backup_remaining(b), total);
        } else if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waits++ < kBusyTimeoutMs / 10) {
            sqlite3_sleep(10);
            rc = SQLITE_OK;
        }
    } while (rc == SQLITE_OK);
    const int finished = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || finished != SQLITE_OK) return sqliteError(dst.h);
    sqlite3_exec(src.h, "COMMIT;", nullptr, nullptr, nullptr);
    // The copy carries the live file's WAL mark; make it one self-contained file.
    if (sqlite3_exec(dst.h, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqliteError(dst.h);
    if (sqlite3_close(dst.h) != SQLITE_OK) return QStringLiteral("cannot close the copy");
    dst.h = nullptr;
    return syncFile(target);
}
}  // namespace

int comparePtbr(QStringView a, QStringView b) {
    bool decided = false;
    const int r = asciiCompare(a.utf16(), a.size(), b.utf16(), b.size(), decided);
    if (decided) return r;
    return sign(foldForCompare(a).compare(foldForCompare(b)));
}

// ---------------------------------------------------------------------------------------------- Database

Database::~Database() {
    close();
}

bool Database::open(const QString &path, const QString &connectionName, Access access) {
    close();
    if (QSqlDatabase::contains(connectionName)) {
        lastError_ = QStringLiteral("connection %1 is already in use").arg(connectionName);
        qCWarning(lcDb) << lastError_;
        return false;
    }
    if (access == Access::ReadOnly && !QFileInfo(path).isFile()) {
        lastError_ = QStringLiteral("no database file at %1").arg(path);
        qCWarning(lcDb) << lastError_;
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
        if (access == Access::ReadOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            lastError_ = db.lastError().text();
            qCWarning(lcDb) << "cannot open" << path << lastError_;
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            return false;
        }
        const QVariant h = db.driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            handle_ = *static_cast<sqlite3 *const *>(h.constData());
    }
    name_ = connectionName;
    path_ = path;
    opening_ = ++nextOpening;
    if (!handle_ || sqlite3_create_collation_v2(handle_, "PTBR", SQLITE_UTF8, nullptr, ptbrCollation,
                                                nullptr) != SQLITE_OK) {
        lastError_ = QStringLiteral("cannot register the PTBR collation: %1").arg(sqliteError(handle_));
        qCWarning(lcDb) << lastError_;
        close();
        return false;
    }
    if (access == Access::ReadWrite) {
        // A settled comanda must survive a power cut: WAL with a full sync at each commit.
        if (scalar(QStringLiteral("PRAGMA journal_mode=WAL"))
                    .toString()
                    .compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0 ||
            !exec(QStringLiteral("PRAGMA synchronous=FULL"))) {
            const QString why = lastError_;
            close();
            lastError_ = QStringLiteral("cannot set up %1: %2").arg(path, why);
            return false;
        }
    }
    qCDebug(lcDb) << "opened" << path << (access == Access::ReadOnly ? "read-only" : "read-write");
    return true;
}

void Database::close() {
    // Statements still in use by a SqlQuery end with it; the rest go before the connection does.
    statements_.clear();
    if (name_.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
    path_.clear();
    handle_ = nullptr;
    opening_ = 0;
}

bool Database::isOpen() const {
    return !name_.isEmpty() && connection().isOpen();
}

QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(name_, false);
}

std::shared_ptr<PreparedStatement> Database::idleStatement(const QString &sql) const {
    const auto it = statements_.constFind(sql);
    if (it == statements_.constEnd() || (*it)->inUse || (*it)->opening != opening_) return nullptr;
    return *it;
}

void Database::keepStatement(const QString &sql, std::shared_ptr<PreparedStatement> statement) const {
    if (opening_ == 0 || statement->opening != opening_ || statements_.contains(sql)) return;
    if (statements_.size() >= kKeptStatements)
        statements_.removeIf([](decltype(statements_)::iterator kept) { return !kept.value()->inUse; });
    statements_.insert(sql, std::move(statement));
}

bool Database::exec(const QString &sql, const QVariantList &values) const {
    SqlQuery q(*this, sql);
    for (const QVariant &v : values) q.bind(v);
    if (q.exec()) return true;
    lastError_ = q.lastError();
    return false;
}

QVariant Database::scalar(const QString &sql, const QVariantList &values) const {
    SqlQuery q(*this, sql);
    for (const QVariant &v : values) q.bind(v);
    if (!q.exec()) {
        lastError_ = q.lastError();
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

int Database::userVersion() const {
    const QVariant v = scalar(QStringLiteral("PRAGMA user_version"));
    return v.isValid() ? v.toInt() : -1;
}

bool Database::setUserVersion(int version) const {
    // A pragma takes no bound value; the version is our own integer.
    return exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool Database::inTransaction() const {
    return handle_ && sqlite3_get_autocommit(handle_) == 0;
}

bool Database::copyTo(const QString &destination, const Progress &progress, int pagesPerStep) const {
    if (!isOpen()) return false;
    return copyFile(path_, destination, progress, pagesPerStep);
}

bool Database::copyFile(const QString &source, const QString &destination, const Progress &progress,
                        int pagesPerStep) {
    const QFileInfo dest(destination);
    const QString folder = dest.absolutePath();
    auto fail = [&](const QString &why) {
        qCWarning(lcDb) << "copy of" << source << "to" << destination << "failed:" << why;
        return false;
    };
    if (!QFileInfo(source).isFile()) return fail(QStringLiteral("no source file"));
    if (!QFileInfo(folder).isDir()) return fail(QStringLiteral("no destination folder"));
    if (dest.exists() && QFileInfo(source).canonicalFilePath() == dest.canonicalFilePath())
        return fail(QStringLiteral("source and destination are the same file"));

    QTemporaryFile tmp(QDir(folder).filePath(copyTemporaryTemplate(dest.fileName())));
    if (!tmp.open()) return fail(tmp.errorString());
    const QString tmpPath = tmp.fileName();
    tmp.close();

    QString error = backupInto(source, tmpPath, progress, pagesPerStep);
    if (error.isEmpty() && std::rename(QFile::encodeName(tmpPath).constData(),
                                       QFile::encodeName(dest.absoluteFilePath()).constData()) != 0)
        error = QStringLiteral("cannot rename the copy into place");
    if (!error.isEmpty()) {
        removeSidecars(tmpPath);
        return fail(error);  // tmp removes the partial file
    }
    tmp.setAutoRemove(false);
    qCDebug(lcDb) << "copied" << source << "to" << destination;
    return true;
}

QStringList Database::removeCopyLeftovers(const QString &folder) {
    QStringList removed;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
        if (isCopyTemporary(name) && QFile::remove(dir.filePath(name))) removed.append(name);
    return removed;
}

// ---------------------------------------------------------------------------------------------- SqlQuery

SqlQuery::SqlQuery(const Database &db, const QString &sql) : db_(db), sql_(sql) {
    statement_ = db.idleStatement(sql);
    if (statement_) {
        statement_->inUse = true;
        reused_ = prepared_ = true;
    } else {
        prepareAnew();
    }
}

SqlQuery::~SqlQuery() {
    statement_->query.finish();
    // Values bound to a kept preparation that never ran would shift the next run's placeholders.
    if (reused_ && !ran_ && !bound_.isEmpty()) prepared_ = statement_->query.prepare(sql_);
    statement_->inUse = false;
}

void SqlQuery::prepareAnew() {
    if (statement_) {
        statement_->query.finish();
        statement_->inUse = false;
    }
    statement_ = std::make_shared<PreparedStatement>();
    statement_->query = QSqlQuery(db_.connection());
    statement_->opening = db_.opening_;
    statement_->inUse = true;
    reused_ = false;
    prepared_ = statement_->query.prepare(sql_);
    if (!prepared_)
        qCWarning(lcDb) << "prepare failed:" << statement_->query.lastError().text() << "in" << trace();
}

QSqlQuery &SqlQuery::query() const {
    return statement_->query;
}

SqlQuery &SqlQuery::bind(const QVariant &value) {
    query().addBindValue(value);
    bound_.append({QString(), value});
    return *this;
}

SqlQuery &SqlQuery::bind(const QString &placeholder, const QVariant &value) {
    query().bindValue(placeholder, value);
    bound_.append({placeholder, value});
    return *this;
}

bool SqlQuery::exec() {
    if (!prepared_) return false;
    // Only the first run of a reused preparation can meet values left by someone else's run; later
    // runs of this SqlQuery build on its own bindings, as any prepared query does.
    const bool firstRun = !ran_;
    ran_ = true;
    QStringList names;
    names.reserve(bound_.size());
    for (const auto &b : bound_) names.append(b.first);
    if (firstRun && reused_ && names != statement_->names) {
        // Bound otherwise than before: a value of the earlier run could stay. Start from a clean one.
        prepareAnew();
        if (!prepared_) return false;
        for (const auto &[name, value] : bound_)
            name.isEmpty() ? query().addBindValue(value) : query().bindValue(name, value);
    }
    const bool ok = query().exec();
    if (!ok) {
        qCWarning(lcDb) << "exec failed:" << query().lastError().text() << "in" << trace();
        return false;
    }
    qCDebug(lcDb).noquote() << trace();
    if (firstRun && !reused_) {
        statement_->names = names;
        db_.keepStatement(sql_, statement_);
    }
    return true;
}

QString SqlQuery::lastError() const {
    return query().lastError().text();
}

QString SqlQuery::trace() const {
    if (bound_.isEmpty()) return sql_;
    // Positional values cannot be tied to their column: mask them all when the statement touches a secret.
    const bool maskPositional = sql_.contains(QLatin1String("senha"), Qt::CaseInsensitive);
    QStringList parts;
    for (const auto &[name, value] : bound_) {
        const bool secret = name.isEmpty() ? maskPositional : isSecretName(name);
        const QString shown = secret ? QStringLiteral("***") : describe(value);
        parts.append(name.isEmpty() ? shown : name + QLatin1Char('=') + shown);
    }
    return sql_ + QStringLiteral(" [") + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// ---------------------------------------------------------------------------------------------- Transaction

Transaction::Transaction(const Database &db) : db_(db) {
    nested_ = db.inTransaction();
    // IMMEDIATE takes the write lock at once, so a busy database waits here rather than failing mid-way.
    active_ = db.exec(nested_ ? QStringLiteral("SAVEPOINT pdv_nested") : QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    // A closed connection has already rolled back whatever was open; so has SQLite after some
    // failures (a full disk), and a ROLLBACK then would only bury the cause under "no transaction".
    if (!active_ || !db_.isOpen() || !db_.inTransaction()) return;
    // The failure that brought us here stays the connection's last error.
    const QString cause = db_.lastError();
    // A rollback that fails has been logged; SQLite rolls back an unfinished transaction itself when
    // the connection closes, and nothing else can be done from a destructor.
    if (nested_) {
        (void)db_.exec(QStringLiteral("ROLLBACK TO pdv_nested"));
        (void)db_.exec(QStringLiteral("RELEASE pdv_nested"));
    } else {
        (void)db_.exec(QStringLiteral("ROLLBACK"));
    }
    db_.lastError_ = cause;
}

bool Transaction::commit() {
    if (!active_) return false;
    if (!db_.exec(nested_ ? QStringLiteral("RELEASE pdv_nested") : QStringLiteral("COMMIT"))) return false;
    active_ = false;
    return true;
}

std::optional<QString> Database::peekText(const QString &path, const char *sql) {
    RawConnection c;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &c.h, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return std::nullopt;
    sqlite3_stmt *statement = nullptr;
    std::optional<QString> out;
    if (sqlite3_prepare_v2(c.h, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        if (text) out = QString::fromUtf8(text);
    }
    sqlite3_finalize(statement);
    return out;
}
