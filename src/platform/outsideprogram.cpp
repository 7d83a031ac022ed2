#include "platform/outsideprogram.h"

#include <QDir>
#include <QLoggingCategory>
#include <QProcess>

#include "platform/dataroot.h"
#include "platform/inisettings.h"

Q_LOGGING_CATEGORY(lcPrograms, "pdv.programs")

namespace {
QVariant defaultFor(const QString &key) {
    if (key == QLatin1String(OutsideProgram::calculatorKey())) return QStringLiteral("gnome-calculator");
    return QString();
}

QStringList commandFor(const QString &key) {
    const QVariant v = IniSettings::value(key, defaultFor(key));
    // One value is the program alone: a path may hold blanks ("zod 2.0"), so it is never split.
    QStringList parts = v.typeId() == QMetaType::QStringList ? v.toStringList() : QStringList{v.toString()};
    for (QString &p : parts) p = p.trimmed();
    if (parts.isEmpty() || parts.first().isEmpty()) return {};
    QString &program = parts.first();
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
    : QObject(parent), m_key(settingsKey) {}

OutsideProgram::~OutsideProgram() {
    stop();
}

QStringList OutsideProgram::command() const {
    return commandFor(m_key);
}

bool OutsideProgram::start() {
    m_error.clear();
    if (isRunning()) return true;
    const QStringList cmd = command();
    if (cmd.isEmpty()) {
        m_error = notConfigured(m_key);
        qCWarning(lcPrograms).noquote() << m_error;
        return false;
    }
    delete m_process;
    m_process = new QProcess(this);
    m_process->setWorkingDirectory(DataRoot::path());
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->start(cmd.first(), cmd.mid(1));
    if (!m_process->waitForStarted(5000)) {
        m_error = cannotStart(cmd.first(), m_process->errorString());
        qCWarning(lcPrograms).noquote() << m_error;
        delete m_process;
        m_process = nullptr;
        return false;
    }
    qCInfo(lcPrograms) << "started" << cmd << "pid" << m_process->processId();
    return true;
}

void OutsideProgram::stop() {
    if (!isRunning()) return;
    m_process->terminate();
    if (!m_process->waitForFinished(2000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    qCInfo(lcPrograms) << "stopped" << m_process->program();
}

bool OutsideProgram::isRunning() const {
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 OutsideProgram::processId() const {
    return isRunning() ? m_process->processId() : 0;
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
