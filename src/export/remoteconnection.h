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

    // The settings window's values (connectionSettings(): ip, us, pw, db, read by name) with
    // remote/port and remote/tls_ca of pdv.ini.
    static RemoteSettings current();
};

class RemoteConnection {
  public:
    RemoteConnection();
    ~RemoteConnection();
    RemoteConnection(const RemoteConnection &) = delete;
    RemoteConnection &operator=(const RemoteConnection &) = delete;

    // Connects (10 s timeout). With an authority set, the link is TLS: a server whose certificate
    // that authority did not sign is refused, and a connection that reports no cipher is closed.
    // False with reason() set when there is no usable connection.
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

// A name in backquotes, for the remote statements (`valor venda`, `Preço`).
QString remoteQuote(const QString &name);
