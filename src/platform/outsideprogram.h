#pragma once
// A program outside the system (the reservations synchronisation, the calculator), named in
// pdv.ini as a list: the program, then its arguments ("programs/sync=/opt/sync/run, --quiet").
// It is started without a shell and stopped only through the handle that started it.
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

class OutsideProgram : public QObject {
    Q_OBJECT
  public:
    // pdv.ini keys and their defaults.
    static const char *syncKey() { return "programs/sync"; }              // default: empty, not configured
    static const char *calculatorKey() { return "programs/calculator"; }  // default: gnome-calculator

    explicit OutsideProgram(const QString &settingsKey, QObject *parent = nullptr);
    ~OutsideProgram() override;

    // The configured program and arguments; empty when not configured. A relative program path
    // with a folder in it ("sincronizador/sincronizador") is taken under the data root.
    QStringList command() const;
    // Starts the program in the data root, without waiting for it to end. True when it runs
    // (also when it was already running from this handle); false with errorString() when it is
    // not configured or cannot be started.
    bool start();
    // Ends the program started by start(): asks it to terminate, then kills it if it lingers.
    // Does nothing when it is not running.
    void stop();
    bool isRunning() const;
    qint64 processId() const;
    QString errorString() const { return error_; }

    // Starts the program on its own, not tied to this program's life (nothing stops it later).
    static bool startDetached(const QString &settingsKey, QString *error = nullptr);

  private:
    QString key_;
    QProcess *process_ = nullptr;
    QString error_;
};
