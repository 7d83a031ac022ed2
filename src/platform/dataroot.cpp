#include "platform/dataroot.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // What is typed on the command line wins over what the environment holds.
    const qsizetype i = arguments.indexOf(QStringLiteral("--home"));
    if (i >= 0 && i + 1 < arguments.size()) return QDir::cleanPath(arguments.at(i + 1));
    for (const QString &a : arguments)
        if (a.startsWith(QLatin1String("--home="))) return QDir::cleanPath(a.mid(7));
    const QString env = qEnvironmentVariable("PDV_HOME");
    if (!env.isEmpty()) return QDir::cleanPath(env);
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

std::unique_ptr<QLockFile> DataRoot::claim(QString *unwritable) {
    auto lock = std::make_unique<QLockFile>(file(QStringLiteral("pdv.lock")));
    lock->setStaleLockTime(0);  // only a lock whose program is gone is stale
    if (lock->tryLock(0)) return lock;
    if (unwritable && lock->error() != QLockFile::LockFailedError) {
        // Not another program: the lock file itself cannot be made. Say what the system says.
        QFile probe(file(QStringLiteral("pdv.lock.probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            *unwritable = QStringLiteral("o arquivo pdv.lock não pode ser criado");
        } else {
            *unwritable = probe.errorString();
        }
    }
    return nullptr;
}

QString DataRoot::openToOthers() {
    const QFileInfo root(currentRoot());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!root.exists() || !(root.permissions() & others)) return {};
    const auto bits = [&](QFileDevice::Permission r, QFileDevice::Permission w, QFileDevice::Permission x) {
        return int(root.permissions().testFlag(r)) * 4 + int(root.permissions().testFlag(w)) * 2 +
               int(root.permissions().testFlag(x));
    };
    return QStringLiteral("0%1%2%3")
        .arg(bits(QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner))
        .arg(bits(QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ExeGroup))
        .arg(bits(QFileDevice::ReadOther, QFileDevice::WriteOther, QFileDevice::ExeOther));
}

QString DataRoot::usage() {
    return QStringLiteral(
        "Uso: pdv [--home PASTA]\n"
        "\n"
        "Ponto de venda e retaguarda da escuna.\n"
        "\n"
        "Opções:\n"
        "  --home PASTA   pasta de dados (banco pdv.db, pdv.ini, registros, cópias);\n"
        "                 vale antes de PDV_HOME\n"
        "  -h, --help     mostra esta ajuda e termina\n"
        "\n"
        "Variáveis de ambiente:\n"
        "  PDV_HOME         pasta de dados, quando --home não é dado\n"
        "  PDV_PORT_OFFSET  somado a todas as portas TCP\n"
        "\n"
        "Sem pasta indicada, os dados ficam em $XDG_DATA_HOME/zod 2.0 (~/.local/share/zod 2.0).\n");
}
