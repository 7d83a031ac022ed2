#include "data/pdvdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/barco.h"
#include "data/businessday.h"
#include "data/schema.h"
#include "platform/clock.h"
#include "platform/dataroot.h"

namespace {
int tableCount(const Database &db) {
    const QVariant n = db.scalar(QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\'"));
    return n.isValid() ? n.toInt() : -1;
}

bool createTables(const Database &db, bool onlyMissing) {
    for (const Table &t : Schema::tables()) {
        if (!db.exec(t.createSql(onlyMissing))) return false;
    }
    return true;
}

// Indexes only speed lookups up: a file on which one cannot be built (a column it lacks) still opens,
// and the failed statement leaves the transaction as it was.
void createIndexes(const Database &db) {
    for (const Index &i : Schema::indexes())
        if (!db.exec(i.createSql())) qCWarning(lcDb) << "index" << i.name << "not built:" << db.lastError();
}

// The product groups that route orders to the kitchen, the bar and the other sectors. Nothing in
// the system adds a group, so a database comes with them; a file that has none gets them once.
bool addProductGroups(const Database &db, bool tell) {
    const QVariant rows = db.scalar(QStringLiteral("SELECT count(*) FROM grupo"));
    if (!rows.isValid()) return false;
    if (rows.toLongLong() > 0) return true;
    for (const QString &group : PdvDb::productGroups())
        if (!db.exec(QStringLiteral("INSERT INTO grupo (grupo) VALUES (?)"), {group})) return false;
    if (tell) qCInfo(lcDb) << "the database had no product group; added" << PdvDb::productGroups();
    return true;
}

// The columns of the schema that a file's table lacks (the table itself is there).
bool addMissingColumns(const Database &db, const Table &t) {
    for (const Column &c : t.columns) {
        const QVariant have = db.scalar(
            QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"), {t.name, c.name});
        if (!have.isValid()) return false;
        if (have.toInt() > 0) continue;
        if (!db.exec(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Schema::quote(t.name), c.definition())))
            return false;
    }
    return true;
}

bool emptyTable(const Database &db, const QString &name) {
    return db.exec(QStringLiteral("DELETE FROM %1").arg(Schema::quote(name)));
}

// A copy of the file as it is, taken before an upgrade alters it, so that a bad release can be rolled
// back: backup/versoes/ beside the file (not backup/ itself, where a copy would be listed, reprinted
// and uploaded as an archived day), named by the file, the version and the moment,
// "pdv-versao3-20261215-070509.db". Empty when it could not be made.
QString copyBeforeUpgrade(const Database &db, const QString &path, int version) {
    const QFileInfo info(path);
    const QString folder = info.absoluteDir().filePath(QStringLiteral("backup/versoes"));
    const QString copy =
        QDir(folder).filePath(QStringLiteral("%1-versao%2-%3.db")
                                  .arg(info.completeBaseName())
                                  .arg(version)
                                  .arg(Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    if (!QDir().mkpath(folder) || !db.copyTo(copy)) return {};
    qCInfo(lcDb) << "copied" << path << "of schema version" << version << "to" << copy
                 << "before its upgrade";
    return copy;
}

OpenOutcome failed(Database &db, const QString &path, bool removeFile, const QString &why) {
    OpenOutcome out;
    out.error = why.isEmpty() ? db.lastError() : why;
    qCWarning(lcDb) << "cannot open" << path << out.error;
    db.close();
    if (removeFile) {
        QFile::remove(path);
        for (const char *suffix : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
    }
    return out;
}
}  // namespace

OpenOutcome PdvDb::open(Database &db, const QString &path, const QString &connectionName) {
    const QFileInfo info(path);
    const bool isNewFile = !info.exists() || info.size() == 0;
    if (!db.open(path, connectionName)) return failed(db, path, false, {});

    const int version = db.userVersion();
    if (version < 0) return failed(db, path, false, {});
    if (version > Schema::kVersion)
        return failed(db, path, false,
                      QStringLiteral("the database was made by a newer version of the program (schema %1)")
                          .arg(version));

    const int tables = tableCount(db);
    if (tables < 0) return failed(db, path, isNewFile, {});
    // Nothing is altered without a copy to go back to.
    if (tables > 0 && version < Schema::kVersion && copyBeforeUpgrade(db, path, version).isEmpty())
        return failed(db, path, false,
                      QStringLiteral("no copy of the database (schema %1) could be made in backup/versoes "
                                     "before its upgrade; nothing was changed")
                          .arg(version));

    OpenOutcome out;
    Transaction t(db);
    if (!t.isActive()) return failed(db, path, isNewFile, {});
    if (tables == 0) {
        // A new database begins its business day today; the day reset at start-up sets the chosen one.
        if (!createTables(db, false) || !addProductGroups(db, false) ||
            !db.setUserVersion(Schema::kVersion) ||
            !BusinessDay::store(db, Clock::today(), BusinessDay::OpenedBy::NextLogin))
            return failed(db, path, isNewFile, {});
        out.kind = OpenOutcome::Kind::Created;
    } else if (version < Schema::kVersion) {
        if (!upgrade(db, upgrades())) return failed(db, path, false, {});
        out.upgradedFrom = version;
    }
    createIndexes(db);
    const int added = Barco::addMissingRows(db);
    if (added < 0 || !t.commit()) return failed(db, path, isNewFile, {});
    if (out.kind != OpenOutcome::Kind::Created) {
        out.kind = added > 0 ? OpenOutcome::Kind::RowsAdded : OpenOutcome::Kind::Opened;
        out.barcoRowsAdded = added;
    }
    return out;
}

Database &PdvDb::live() {
    // Never destroyed: closeLive() ends the connection while Qt is still up.
    static Database *db = new Database;
    return *db;
}

QString PdvDb::livePath() {
    return DataRoot::file(QString::fromLatin1(DataRoot::kDatabaseName));
}

OpenOutcome PdvDb::openLive() {
    return open(live(), livePath());
}

void PdvDb::closeLive() {
    live().close();
}

const QList<SchemaUpgrade> &PdvDb::upgrades() {
    static const QList<SchemaUpgrade> steps{
        // Files from before the version mark: add whatever tables they lack.
        {1, [](const Database &db) { return createTables(db, true); }},
        // The business day's table, left empty: until the next day reset the day is read as before.
        {2, [](const Database &db) { return createTables(db, true); }},
        {3, [](const Database &db) { return addProductGroups(db, true); }},
        // The business day's opening. A day stored before has none: it reads the last login, as
        // before, rather than taking the next login (a restart) as its opening.
        {4,
         [](const Database &db) {
             return addMissingColumns(db, *Schema::table(QStringLiteral("diacomercial"))) &&
                    db.exec(QStringLiteral("UPDATE diacomercial SET abertura = '' WHERE abertura IS NULL"));
         }},
        // Who closed the day, so that a day copy reprints its closing report with it.
        {5,
         [](const Database &db) {
             return addMissingColumns(db, *Schema::table(QStringLiteral("diacomercial")));
         }},
        // When the day was closed and which of its copies are made. A day closed before owes none:
        // its copies were made as the exit made them then.
        {6,
         [](const Database &db) {
             return addMissingColumns(db, *Schema::table(QStringLiteral("diacomercial")));
         }},
    };
    return steps;
}

const QStringList &PdvDb::productGroups() {
    static const QStringList groups{QStringLiteral("ALMOÇO"), QStringLiteral("PORÇOES"),
                                    QStringLiteral("BEBIDA"), QStringLiteral("ACESSORIOS"),
                                    QStringLiteral("DOCES")};
    return groups;
}

bool PdvDb::upgrade(const Database &db, const QList<SchemaUpgrade> &steps) {
    int version = db.userVersion();
    if (version < 0) return false;
    Transaction t(db);
    if (!t.isActive()) return false;
    for (const SchemaUpgrade &step : steps) {
        if (step.toVersion <= version) continue;
        if (!step.apply(db) || !db.setUserVersion(step.toVersion)) {
            qCWarning(lcDb) << "schema upgrade to version" << step.toVersion << "failed; nothing changed";
            return false;
        }
        version = step.toVersion;
    }
    return t.commit();
}

bool PdvDb::emptyDayTables(const Database &db, const QDate &businessDay, BusinessDay::OpenedBy openedBy) {
    // A closed day leaves the live tables only with its two copies made: they are its archive and
    // its upload.
    if (const BusinessDay::Copies copies = BusinessDay::copies(db); copies.owed()) {
        qCWarning(lcDb).noquote() << "day tables not emptied: the closed day"
                                  << copies.closedAt.toString(Qt::ISODate) << "lacks its copies";
        return false;
    }
    Transaction t(db);
    if (!t.isActive()) return false;
    for (const QString &name : Schema::dayTables())
        if (!emptyTable(db, name)) return false;
    if (!BusinessDay::store(db, businessDay, openedBy)) return false;
    return t.commit();
}

bool PdvDb::emptyReservas(const Database &db) {
    return emptyTable(db, QStringLiteral("reservas"));
}
