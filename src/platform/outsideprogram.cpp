/*
 * Runs an outside program named by a settings key. commandFor reads the key, or the default from
 * defaultFor, trims each part and places a relative program path that has a folder in it under the
 * data root. start() launches the program as a child of this object, with its output forwarded and
 * no input; stop() asks it to end and then kills it. The destructor calls stop(), so a program
 * started here does not outlive its handle. startDetached() uses the same command but leaves the
 * program running on its own, and every failure becomes an operator message that is logged.
 */
#include "platform/outsideprogram.h"

#include <QDir>
#include <QLoggingCategory>
#include <QProcess>

#include "platform/dataroot.h"
#include "platform/inisettings.h"

Q_LOGGING_CATEGORY(lcPrograms, "pdv.programs")

namespace {
// Only the calculator key has a default; every other key, sync included, reads as empty and so as
// not configured.
QVariant defaultFor(const QString &key) {
    if (key == QLatin1String(OutsideProgram::calculatorKey())) return QStringLiteral("gnome-calculator");
    return QString();
}

QStringList commandFor(const QString &key) {
    // A value written as a comma list reads back as a QStringList; any other value becomes a
    // single part.
    const QVariant v = IniSettings::value(key, defaultFor(key));
    // One value is the program alone: a path may hold blanks ("zod 2.0"), so it is never split.
    QStringList parts = v.typeId() == QMetaType::QStringList ? v.toStringList() : QStringList{v.toString()};
    for (QString &p : parts) p = p.trimmed();
    // Empty when the setting is unset or its first part is blank: " , --quiet" trims to an empty
    // program. Callers take empty as not configured.
    if (parts.isEmpty() || parts.first().isEmpty()) return {};
    QString &program = parts.first();
    // A bare name such as "gnome-calculator" is left to the system's program search, and an
    // absolute path is kept as it is; only a relative path with a "/" is rebased.
    if (QDir::isRelativePath(program) && program.contains(QLatin1Char('/')))
        program = DataRoot::file(program);
    return parts;
}

QString notConfigured(const QString &key) {
    return QObject::tr("Programa não configurado (%1 em pdv.ini)").arg(key);
}

QString cannotStart(const QString &program, const QString &why) {
    return QObject::tr("Não foi possível iniciar %1: %2").arg(program, why);
}
}  // namespace

OutsideProgram::OutsideProgram(const QString &settingsKey, QObject *parent)
    : QObject(parent), key_(settingsKey) {}

OutsideProgram::~OutsideProgram() {
    stop();
}

QStringList OutsideProgram::command() const {
    return commandFor(key_);
}

bool OutsideProgram::start() {
    error_.clear();
    // A handle that is already running returns true without reading the setting again, so a
    // changed command takes effect only after stop().
    if (isRunning()) return true;
    const QStringList cmd = command();
    if (cmd.isEmpty()) {
        error_ = notConfigured(key_);
        qCWarning(lcPrograms).noquote() << error_;
        return false;
    }
    // Drops the QProcess of an earlier run that has ended, or null; a running one has already
    // returned above.
    delete process_;
    process_ = new QProcess(this);
    process_->setWorkingDirectory(DataRoot::path());
    // The program writes to this program's own output and error, and reads the null device, so it
    // never blocks waiting for typed input.
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->start(cmd.first(), cmd.mid(1));
    // Blocks this thread for up to 5 s. On failure the object is dropped, so isRunning() reads
    // false afterwards.
    if (!process_->waitForStarted(5000)) {
        error_ = cannotStart(cmd.first(), process_->errorString());
        qCWarning(lcPrograms).noquote() << error_;
        delete process_;
        process_ = nullptr;
        return false;
    }
    qCInfo(lcPrograms) << "started" << cmd << "pid" << process_->processId();
    return true;
}

void OutsideProgram::stop() {
    if (!isRunning()) return;
    process_->terminate();
    // Gives the program 2 s to end after the terminate request, then kills it and waits up to 2 s
    // more.
    if (!process_->waitForFinished(2000)) {
        process_->kill();
        process_->waitForFinished(2000);
    }
    qCInfo(lcPrograms) << "stopped" << process_->program();
}

bool OutsideProgram::isRunning() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

qint64 OutsideProgram::processId() const {
    return isRunning() ? process_->processId() : 0;
}

bool OutsideProgram::startDetached(const QString &settingsKey, QString *error) {
    const QStringList cmd = commandFor(settingsKey);
    QString why;
    if (cmd.isEmpty()) {
        why = notConfigured(settingsKey);
    } else {
        QProcess p;
        p.setProgram(cmd.first());
        p.setArguments(cmd.mid(1));
        p.setWorkingDirectory(DataRoot::path());
        if (p.startDetached()) return true;
        why = cannotStart(cmd.first(), p.errorString());
    }
    qCWarning(lcPrograms).noquote() << why;
    if (error) *error = why;
    return false;
}
