#include "export/remoteschema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include "data/schema.h"
#include "export/remoteconnection.h"
#include "export/remotemap.h"

namespace {
// Remote data types a value of a wider local column may not fit into; they are widened in place.
const QStringList kNarrowTexts{"char", "varchar", "tinytext", "text", "mediumtext"};
const QStringList kNarrowWholes{"tinyint", "smallint", "mediumint", "int"};

// What the remote database has: column name (lower case) to data type, per table.
using RemoteColumns = QHash<QString, QHash<QString, QString>>;

bool readColumns(RemoteConnection &remote, RemoteColumns *out) {
    QSqlQuery q(remote.database());
    if (!q.exec(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS "
                               "WHERE TABLE_SCHEMA = DATABASE()"))) {
        const QSqlError e = q.lastError();
        remote.fail(QStringLiteral("as colunas remotas não puderam ser lidas: %1")
                        .arg(e.databaseText().isEmpty() ? e.text() : e.databaseText()));
        return false;
    }
    while (q.next())
        (*out)[q.value(0).toString()].insert(q.value(1).toString().toLower(),
                                             q.value(2).toString().toLower());
    return true;
}

// The remote columns a table's rows fill, with the local column each takes its values from.
QList<RemoteColumn> filled(const RemoteTable &t) {
    QList<RemoteColumn> columns = t.columns;
    if (t.rule == RemoteRule::Reason || t.rule == RemoteRule::ReasonCortesia)
        columns.append({QStringLiteral("motivo"), QStringLiteral("motivo")});
    return columns;
}
}  // namespace

namespace RemoteSchema {
QString definitionFor(const QString &table, const QString &localColumn) {
    const Table *t = Schema::table(table);
    const int i = t ? t->indexOf(localColumn) : -1;
    switch (i < 0 ? ColumnType::Text : t->columns.at(i).type) {
        case ColumnType::Key:
        case ColumnType::Integer:
            return QStringLiteral("BIGINT");
        case ColumnType::Numeric:
        case ColumnType::Currency:
            return QStringLiteral("DECIMAL(19,4)");
        case ColumnType::Date:
            return QStringLiteral("DATETIME");
        case ColumnType::Boolean:
            return QStringLiteral("TINYINT(1)");
        case ColumnType::Text:
        case ColumnType::Time:
            break;
    }
    return QStringLiteral("LONGTEXT");
}

bool changesNeeded(RemoteConnection &remote, QStringList *statements) {
    RemoteColumns existing;
    if (!readColumns(remote, &existing)) return false;
    for (const RemoteTable &t : RemoteMap::tables()) {
        if (!existing.contains(t.name)) continue;
        const QHash<QString, QString> &has = existing.value(t.name);
        QStringList changes;
        for (const RemoteColumn &c : filled(t)) {
            const QString wanted = definitionFor(t.name, c.local);
            const QString type = has.value(c.remote.toLower());
            const QString column = remoteQuote(c.remote) + QLatin1Char(' ') + wanted;
            if (type.isEmpty())
                changes.append(QStringLiteral("ADD COLUMN ") + column);
            else if ((wanted == QLatin1String("LONGTEXT") && kNarrowTexts.contains(type)) ||
                     (wanted == QLatin1String("BIGINT") && kNarrowWholes.contains(type)))
                changes.append(QStringLiteral("MODIFY COLUMN ") + column);
        }
        if (!changes.isEmpty())
            statements->append(QStringLiteral("ALTER TABLE %1 %2")
                                   .arg(remoteQuote(t.name), changes.join(QStringLiteral(", "))));
    }
    return true;
}

bool prepare(RemoteConnection &remote) {
    QStringList statements;
    if (!changesNeeded(remote, &statements)) return false;
    for (const QString &sql : statements) {
        if (!remote.exec(sql)) {
            remote.fail(QStringLiteral("as tabelas remotas precisam ser atualizadas e não puderam ser (%1)")
                            .arg(remote.reason()));
            return false;
        }
        qCInfo(lcExport) << "remote table brought up to the upload:" << sql;
    }
    return true;
}

QString openForUpload(RemoteConnection &remote, const RemoteSettings &settings) {
    if (!remote.open(settings))
        return QStringLiteral("Não foi possível conectar ao servidor remoto: %1. Nenhum arquivo foi enviado.")
            .arg(remote.reason());
    if (!prepare(remote))
        return QStringLiteral("Não foi possível preparar o servidor remoto: %1. Nenhum arquivo foi enviado.")
            .arg(remote.reason());
    return {};
}
}  // namespace RemoteSchema
