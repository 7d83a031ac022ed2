/*
 * Chooses and manages the folder that holds the program's data. resolve picks it from the command
 * line, PDV_HOME or the XDG data folder, and use creates it and stores its absolute path in one
 * process-wide value. file, folder, isDatabaseFile, claim and openToOthers all build on that
 * value, so use must succeed first. claim takes pdv.lock so only one program works on a root at a
 * time, and argumentError checks the arguments while letting Qt's own options pass.
 */
#include "platform/dataroot.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>
#include <utility>

namespace {
// Function-local static, empty until use() succeeds; isDatabaseFile answers false while it is
// empty.
QString &currentRoot() {
    static QString root;
    return root;
}

// The options QApplication takes out of the arguments itself, each with one dash or two: those
// followed by a value (or joined to it by "="), and the plain ones.
const QStringList kQtOptionsWithValue{QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
                                      QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
                                      QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
                                      QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
                                      QStringLiteral("display"),         QStringLiteral("geometry"),
                                      QStringLiteral("style"),           QStringLiteral("stylesheet"),
                                      QStringLiteral("qmljsdebugger")};
const QStringList kQtFlags{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                           QStringLiteral("dograb"), QStringLiteral("sync")};

constexpr const char *kLockName = "pdv.lock";

// The files isDatabaseFile guards, relative to the root.
QStringList databaseFileNames() {
    const QString db = QLatin1String(DataRoot::kDatabaseName);
    return {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"), db + QStringLiteral("-journal"),
            QString::fromLatin1(kLockName)};
}

// The path with every symbolic link and "." or ".." resolved, for a file that does not exist too
// (through its folder); empty when not even its folder exists.
QString resolvedPath(const QString &path) {
    // canonicalFilePath is empty for a missing file, so a missing "pdv.db-wal" is resolved through
    // its folder and gets that folder's canonical path plus "/pdv.db-wal".
    const QFileInfo info(path);
    const QString file = info.canonicalFilePath();
    if (!file.isEmpty()) return file;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

// The device and inode of the file at path, links followed; nothing when there is no such file.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const QString &path) {
    struct stat st {};
    // stat follows symbolic links, so a link or a hard link to pdv.db gets the same device and
    // inode as pdv.db itself.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return std::make_pair(st.st_dev, st.st_ino);
}

QString argumentMessage(const QString &what) {
    return QStringLiteral("pdv: %1\nUse \"pdv --help\" para ver as opções.\n").arg(what);
}
}  // namespace

// Group and other bits are masked from everything created afterwards, so a folder that mkpath asks
// for with 0777 comes out 0700.
void DataRoot::keepPrivate() {
    ::umask(S_IRWXG | S_IRWXO);
}

QString DataRoot::resolve(const QStringList &arguments) {
    // What is typed on the command line wins over what the environment holds.
    const qsizetype i = arguments.indexOf(QStringLiteral("--home"));
    // "--home" as the last argument has no value and falls through to the "--home=" form and then
    // to the environment; argumentError reports that case instead.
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
    // Stored absolute, so paths built later do not change if the working directory does.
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
    // The folder and any missing parents are made before its path is returned.
    QDir().mkpath(p);
    return p;
}

bool DataRoot::isDatabaseFile(const QString &path) {
    if (path.isEmpty() || currentRoot().isEmpty()) return false;
    const QString resolved = resolvedPath(path);
    const std::optional<std::pair<dev_t, ino_t>> identity = fileIdentity(path);
    // Two checks per guarded name: the resolved path catches a file that does not exist yet, and
    // the device and inode catch a hard link to one that does. A missing path has no identity, so
    // only the path check can match it.
    for (const QString &name : databaseFileNames()) {
        const QString guarded = file(name);
        if (!resolved.isEmpty() && resolved == resolvedPath(guarded)) return true;
        if (identity && identity == fileIdentity(guarded)) return true;
    }
    return false;
}

std::unique_ptr<QLockFile> DataRoot::claim(QString *unwritable) {
    auto lock = std::make_unique<QLockFile>(file(QString::fromLatin1(kLockName)));
    lock->setStaleLockTime(0);  // only a lock whose program is gone is stale
    // A timeout of 0 tries once and does not wait.
    if (lock->tryLock(0)) return lock;
    // LockFailedError means another program holds the lock. Any other error means the file could
    // not be made, and the probe tells whether the folder takes files at all.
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
    // Empty when the root is missing or private. Otherwise the mode in octal: owner rwx, group r-x
    // and nothing for others give "0750".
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

QString DataRoot::argumentError(const QStringList &arguments) {
    const QString home = QStringLiteral("--home");
    bool homeGiven = false;
    // Starts at 1 to skip the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == home || a.startsWith(home + QLatin1Char('='))) {
            // Two data roots: whichever were taken, the other would be silently ignored.
            if (homeGiven) return argumentMessage(QStringLiteral("opção repetida: --home"));
            homeGiven = true;
            // For "--home" the next argument is consumed; past the end value() gives an empty
            // string, which is reported as a missing folder.
            const QString dir = a == home ? arguments.value(++i) : a.mid(home.size() + 1);
            if (dir.isEmpty()) return argumentMessage(QStringLiteral("falta a pasta depois de --home"));
            continue;
        }
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) continue;
        if (a.size() < 2 || !a.startsWith(QLatin1Char('-')))
            return argumentMessage(QStringLiteral("argumento inesperado: %1").arg(a));
        // "--style fusion" gives name "style" and equals -1; left(-1) is the whole name, so it
        // matches and ++i skips "fusion". "-style=fusion" gives equals 5 and left(5) "style", with
        // no value to skip.
        const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (kQtOptionsWithValue.contains(name.left(equals))) {
            if (equals < 0) ++i;  // its value
            continue;
        }
        // Flags take no value, so "-sync=1" is not in the list and is reported as unknown.
        if (kQtFlags.contains(name)) continue;
        return argumentMessage(QStringLiteral("opção desconhecida: %1").arg(a));
    }
    return {};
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
