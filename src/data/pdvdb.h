#pragma once
// pdv.db itself: opening the live file (creating or completing it), schema upgrades, the day reset's
// emptying of tables.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/businessday.h"
#include "platform/database.h"

// What opening pdv.db did, so that the caller can tell the operator.
struct OpenOutcome {
    enum class Kind {
        Failed,     // nothing usable; error says why
        Created,    // a new database with every table and the settings rows
        RowsAdded,  // an existing database lacked settings rows of barco; barcoRowsAdded were added
        Opened,     // an existing, complete database
    };
    Kind kind = Kind::Failed;
    int barcoRowsAdded = 0;
    int upgradedFrom = -1;  // the older schema version that was upgraded; -1 when none
    QString error;

    bool ok() const { return kind != Kind::Failed; }
};

// One schema upgrade: brings a database of the previous version to toVersion.
struct SchemaUpgrade {
    int toVersion;
    std::function<bool(const Database &)> apply;
};

class PdvDb {
  public:
    // Opens the file at path on db's connection: a missing or empty file gets every table and the 13
    // settings rows in one transaction; an older schema is upgraded and missing settings rows are added,
    // in one transaction that either completes or changes nothing. Every open builds the indexes a file
    // lacks. A newer schema is refused.
    static OpenOutcome open(Database &db, const QString &path,
                            const QString &connectionName = QLatin1String(Database::kLiveConnection));

    // The application's live database, opened on DataRoot::file("pdv.db").
    static Database &live();
    static QString livePath();
    static OpenOutcome openLive();
    static void closeLive();

    // The product groups a new database comes with (grupo rows 1 to 5, in this order); a database
    // upgraded from version 1 without any group row gets them too.
    static const QStringList &productGroups();

    // The upgrades that open() applies, in order.
    static const QList<SchemaUpgrade> &upgrades();
    // Applies the steps beyond db's version in one transaction (a savepoint inside the caller's) and sets
    // the version of the last step. False, with nothing changed, when a step fails.
    [[nodiscard]] static bool upgrade(const Database &db, const QList<SchemaUpgrade> &steps);

    // Empties the day tables in their reset order and keeps businessDay as the new business day,
    // opened as openedBy says, in one transaction. Refused, with nothing changed, while the day kept
    // is closed and owes its copies (BusinessDay::Copies::owed).
    [[nodiscard]] static bool emptyDayTables(const Database &db, const QDate &businessDay,
                                             BusinessDay::OpenedBy openedBy);
    [[nodiscard]] static bool emptyReservas(const Database &db);
};
