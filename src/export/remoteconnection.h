#pragma once
// The link to the remote MySQL/MariaDB database of the uploads, through Qt's MySQL driver. Server,
// user, password and database are the settings window's connection values; the port and the TLS
// authority come from pdv.ini. The password is never logged or shown.
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

Q_DECLARE_LOGGING_CATEGORY(lcExport)

struct RemoteSettings {
    QString host;
    QString user;
    QString password;
    QString database;
    int port = 3306;
    QString tlsCa;  // certificate authority file; empty = a plain link
    // Seconds a read or a write on the link may wait for the server: a server that stops answering
    // fails the statement then, rather than holding the run for ever.
    int timeout = 30;

    // The settings window's values (connectionSettings(): server, user, password, databaseName) with
    // remote/port, remote/tls_ca and remote/timeout of pdv.ini.
    static RemoteSettings current();
};

// One link on the thread that opens it (Qt's connections belong to their thread): opened, used
// and closed there, under a name no other link has.
class RemoteConnection {
  public:
    RemoteConnection();
    ~RemoteConnection();
    RemoteConnection(const RemoteConnection &) = delete;
    RemoteConnection &operator=(const RemoteConnection &) = delete;

    // Connects (10 s timeout; reads and writes then wait settings.timeout at most). With an authority set,
    // the link is TLS: a server whose certificate that authority did not sign is refused, and a connection
    // that reports no cipher is closed. False with reason() set when there is no usable connection.
    bool open(const RemoteSettings &settings);
    void close();
    bool isOpen() const;
    QSqlDatabase database() const;
    // Why the last step failed, in words for the operator (never the password).
    QString reason() const { return reason_; }
    // The TLS cipher of the link; empty on a plain link.
    QString cipher() const;

    // One statement with its values bound in order; false with reason() set.
    [[nodiscard]] bool exec(const QString &sql, const QVariantList &values = {});
    [[nodiscard]] bool begin();
    [[nodiscard]] bool commit();
    void rollback();
    void fail(const QString &reason) { reason_ = reason; }

  private:
    QString name_;
    QString reason_;
};

// A connection name no other connection of the process has: "<prefix>-<n>".
QString uniqueConnectionName(const QString &prefix);

// A name in backquotes, for the remote statements (`valor venda`, `Preço`).
QString remoteQuote(const QString &name);
