#include "support/remote_db.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/inisettings.h"
#include "state/connectionsettings.h"

TestServer TestServer::fromEnvironment() {
    TestServer s;
    s.host = qEnvironmentVariable("PDV_TEST_MYSQL_HOST");
    s.port = qEnvironmentVariableIntValue("PDV_TEST_MYSQL_PORT");
    s.user = qEnvironmentVariable("PDV_TEST_MYSQL_USER");
    s.password = qEnvironmentVariable("PDV_TEST_MYSQL_PASSWORD");
    s.ca = qEnvironmentVariable("PDV_TEST_MYSQL_CA");
    s.otherCa = qEnvironmentVariable("PDV_TEST_MYSQL_OTHER_CA");
    return s;
}

namespace {
// The schema file split into its statements, comments left out.
QStringList schemaStatements() {
    QFile f(QStringLiteral(PDV_SOURCE_DIR "/src/export/remote-schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--"))) lines.append(line);
    QStringList statements;
    for (const QString &s : lines.join(QLatin1Char('\n')).split(QLatin1Char(';')))
        if (!s.trimmed().isEmpty()) statements.append(s.trimmed());
    return statements;
}
}  // namespace

void RemoteDbTest::SetUp() {
    LiveDbTest::SetUp();
    server = TestServer::fromEnvironment();
    ASSERT_FALSE(server.host.isEmpty())
        << "The export tests need the private MariaDB of the test run, which scripts/test starts. "
           "To run them by hand: eval \"$(scripts/test-mariadb start)\", run the tests, then "
           "scripts/test-mariadb stop.";
    static int serial = 0;
    adminConnection = QStringLiteral("test-admin-%1").arg(++serial);
    database = QStringLiteral("t%1_%2_%3")
                   .arg(QCoreApplication::applicationPid())
                   .arg(serial)
                   .arg(QRandomGenerator::global()->bounded(1000000));
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), adminConnection);
        admin.setHostName(server.host);
        admin.setPort(server.port);
        admin.setUserName(server.user);
        admin.setPassword(server.password);
        admin.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
        ASSERT_TRUE(admin.open())
            << "The private MariaDB at " << server.host.toStdString() << ":" << server.port
            << " is not reachable (" << admin.lastError().text().toStdString()
            << "). scripts/test starts it; by hand: eval \"$(scripts/test-mariadb start)\".";
    }
    ASSERT_TRUE(adminExec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database)));
    ASSERT_TRUE(adminExec(QStringLiteral("USE `%1`").arg(database)));
    const QStringList statements = schemaStatements();
    ASSERT_FALSE(statements.isEmpty()) << "remote-schema.sql not found";
    for (const QString &s : statements) ASSERT_TRUE(adminExec(s)) << s.toStdString();

    connectionSettings().databaseName = database;
    connectionSettings().server = server.host;
    IniSettings::setValue(QStringLiteral("remote/port"), server.port);
    useAccount(server.user, server.password);
}

void RemoteDbTest::TearDown() {
    if (QSqlDatabase::contains(adminConnection)) {
        if (QSqlDatabase::database(adminConnection, false).isOpen())
            (void)adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database));
        for (const QString &a : accounts)
            (void)adminExec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(a));
        QSqlDatabase::database(adminConnection, false).close();
        QSqlDatabase::removeDatabase(adminConnection);
    }
    LiveDbTest::TearDown();
}

void RemoteDbTest::useAccount(const QString &user, const QString &password) {
    connectionSettings().user = user;
    connectionSettings().password = password;
}

void RemoteDbTest::useTls(const QString &ca) {
    IniSettings::setValue(QStringLiteral("remote/tls_ca"), ca);
}

QString RemoteDbTest::limitedAccount(const QString &password) {
    const QString user = QStringLiteral("u") + database.right(14);
    accounts.append(user);
    EXPECT_TRUE(adminExec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%2'").arg(user, password)));
    EXPECT_TRUE(
        adminExec(QStringLiteral("GRANT SELECT, INSERT, DELETE ON `%1`.* TO '%2'@'%'").arg(database, user)));
    return user;
}

bool RemoteDbTest::adminExec(const QString &sql) {
    QSqlQuery q(QSqlDatabase::database(adminConnection, false));
    if (q.exec(sql)) return true;
    ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return false;
}

int RemoteDbTest::remoteCount(const QString &table, const QString &where) {
    const QStringList rows =
        remoteRows(QStringLiteral("SELECT count(*) FROM `%1`%2")
                       .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    return rows.isEmpty() ? -1 : rows.first().toInt();
}

QStringList RemoteDbTest::remoteRows(const QString &sql) {
    QSqlQuery q(QSqlDatabase::database(adminConnection, false));
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);  // decimals as the server writes them
    QStringList rows;
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return rows;
    }
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values.append(q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

void RemoteDbTest::killConnectionsOf(const QString &user) {
    for (const QString &id : remoteRows(
             QStringLiteral("SELECT id FROM information_schema.processlist WHERE user = '%1' AND db = '%2' "
                            "AND id <> CONNECTION_ID()")
                 .arg(user, database)))
        (void)adminExec(QStringLiteral("KILL CONNECTION %1").arg(id));
}
