#pragma once
// A database of its own on the private MariaDB of the test run (scripts/test-mariadb), loaded from
// the remote schema file, with the connection settings of the program pointed at it. Without that
// server the test fails and says how to start it.
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include "export/remoteconnection.h"
#include "support/live_db.h"

struct TestServer {
    QString host, user, password, ca, otherCa;
    int port = 0;
    // From the PDV_TEST_MYSQL_* variables; empty host when they are not set.
    static TestServer fromEnvironment();
};

class RemoteDbTest : public LiveDbTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The program's settings as the settings window and pdv.ini would give them.
    void useAccount(const QString &user, const QString &password);
    void useTls(const QString &ca);
    // A new account on this test's database with SELECT, INSERT and DELETE only.
    QString limitedAccount(const QString &password);
    // Statements and reads on this test's database, as the administrator.
    bool adminExec(const QString &sql);
    int remoteCount(const QString &table, const QString &where = {});
    // Every row of a SELECT, each row's values joined by "|" (null as "NULL").
    QStringList remoteRows(const QString &sql);
    // Drops the connections of the given account (a server gone in the middle of a run).
    void killConnectionsOf(const QString &user);

    TestServer server;
    QString database;
    QString adminConnection;
    QStringList accounts;
};
