#include "export/remoteconnection.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/dataroot.h"
#include "platform/inisettings.h"
#include "state/connectionsettings.h"

Q_LOGGING_CATEGORY(lcExport, "pdv.export")

namespace {
QAtomicInt nextConnection;

QString errorText(const QSqlError &e) {
    // The server's own words; the driver's text never carries the password.
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return text.trimmed();
}
}  // namespace

RemoteSettings RemoteSettings::current() {
    const ConnectionSettings &c = connectionSettings();
    RemoteSettings s;
    s.host = c.server.trimmed();
    s.user = c.user;
    s.password = c.password;
    s.database = c.databaseName.trimmed();
    s.port = IniSettings::value(QStringLiteral("remote/port"), 3306).toInt();
    s.tlsCa = IniSettings::value(QStringLiteral("remote/tls_ca")).toString().trimmed();
    s.timeout = qMax(1, IniSettings::value(QStringLiteral("remote/timeout"), s.timeout).toInt());
    return s;
}

QString uniqueConnectionName(const QString &prefix) {
    return QStringLiteral("%1-%2").arg(prefix).arg(nextConnection.fetchAndAddRelaxed(1));
}

QString remoteQuote(const QString &name) {
    QString q = name;
    q.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + q + QLatin1Char('`');
}

RemoteConnection::RemoteConnection() : name_(uniqueConnectionName(QStringLiteral("remote"))) {}

RemoteConnection::~RemoteConnection() {
    close();
}

bool RemoteConnection::open(const RemoteSettings &settings) {
    close();
    reason_.clear();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
        reason_ = QStringLiteral("o driver MySQL do Qt não está instalado");
        return false;
    }
    if (settings.host.isEmpty() || settings.database.isEmpty()) {
        reason_ = QStringLiteral("servidor ou banco não informado");
        return false;
    }
    // The options are one ";"-separated string: a path holding ";" or "=" cannot be passed safely.
    // The driver would open a database file named there and close it, dropping its locks.
    if (!settings.tlsCa.isEmpty() &&
        (settings.tlsCa.contains(QLatin1Char(';')) || settings.tlsCa.contains(QLatin1Char('=')) ||
         !QFileInfo(settings.tlsCa).isReadable() || DataRoot::isDatabaseFile(settings.tlsCa))) {
        reason_ = QStringLiteral("a autoridade TLS %1 não pode ser lida").arg(settings.tlsCa);
        return false;
    }
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        QString options = QStringLiteral(
                              "MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=%1;"
                              "MYSQL_OPT_WRITE_TIMEOUT=%1")
                              .arg(qMax(1, settings.timeout));
        if (!settings.tlsCa.isEmpty()) options += QStringLiteral(";SSL_CA=") + settings.tlsCa;
        db.setConnectOptions(options);
        opened = db.open();
        if (!opened) reason_ = errorText(db.lastError());
    }
    if (!opened) {
        close();
        return false;
    }
    if (!settings.tlsCa.isEmpty() && cipher().isEmpty()) {
        reason_ = QStringLiteral("a conexão não é cifrada (TLS)");
        close();
        return false;
    }
    qCDebug(lcExport) << "connected to" << settings.host << settings.port << settings.database << "as"
                      << settings.user << (settings.tlsCa.isEmpty() ? "without TLS" : "with TLS");
    return true;
}

void RemoteConnection::close() {
    if (!QSqlDatabase::contains(name_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool RemoteConnection::isOpen() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase RemoteConnection::database() const {
    return QSqlDatabase::database(name_, false);
}

QString RemoteConnection::cipher() const {
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("SHOW STATUS LIKE 'Ssl_cipher'")) || !q.next()) return {};
    return q.value(1).toString();
}

bool RemoteConnection::exec(const QString &sql, const QVariantList &values) {
    QSqlQuery q(database());
    if (!q.prepare(sql)) {
        reason_ = errorText(q.lastError());
        qCWarning(lcExport) << "remote statement refused:" << sql << reason_;
        return false;
    }
    for (const QVariant &v : values) q.addBindValue(v);
    if (!q.exec()) {
        reason_ = errorText(q.lastError());
        qCWarning(lcExport) << "remote statement failed:" << sql << reason_;
        return false;
    }
    return true;
}

bool RemoteConnection::begin() {
    if (database().transaction()) return true;
    reason_ = errorText(database().lastError());
    return false;
}

bool RemoteConnection::commit() {
    if (database().commit()) return true;
    reason_ = errorText(database().lastError());
    return false;
}

void RemoteConnection::rollback() {
    if (isOpen()) database().rollback();
}
