#include "platform/dataroot.h"

#include <sys/stat.h>

#include <QDir>
#include <QStandardPaths>

namespace {
QString &currentRoot() {
    static QString root;
    return root;
}
}  // namespace

void DataRoot::keepPrivate() {
    ::umask(S_IRWXG | S_IRWXO);
}

QString DataRoot::resolve(const QStringList &arguments) {
    const QString env = qEnvironmentVariable("PDV_HOME");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    const qsizetype i = arguments.indexOf(QStringLiteral("--home"));
    if (i >= 0 && i + 1 < arguments.size()) return QDir::cleanPath(arguments.at(i + 1));
    for (const QString &a : arguments)
        if (a.startsWith(QLatin1String("--home="))) return QDir::cleanPath(a.mid(7));
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(xdg + QStringLiteral("/zod 2.0"));
}

bool DataRoot::use(const QString &dir) {
    if (!QDir().mkpath(dir)) return false;
    currentRoot() = QDir(dir).absolutePath();
    return true;
}

QString DataRoot::path() {
    return currentRoot();
}

QString DataRoot::file(const QString &relative) {
    return QDir(currentRoot()).filePath(relative);
}

QString DataRoot::folder(const QString &relative) {
    const QString p = file(relative);
    QDir().mkpath(p);
    return p;
}
