#include "platform/inisettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

#include "platform/clock.h"
#include "platform/dataroot.h"

namespace {
QSettings open() {
    return QSettings(IniSettings::filePath(), QSettings::IniFormat);
}

// Why the settings file cannot be read as settings; empty when it can, or when there is none.
QString unreadable(const QString &path) {
    QFile f(path);
    if (!QFileInfo::exists(path)) return {};
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return f.errorString();
    // A text file, whatever the editor's encoding, holds no control bytes but tab and line ends.
    const bool binary = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7f;
    });
    if (binary) return QStringLiteral("não é um arquivo de texto");
    if (QSettings(path, QSettings::IniFormat).status() != QSettings::NoError)
        return QStringLiteral("formato inválido");
    return {};
}
}  // namespace

QString IniSettings::filePath() {
    return DataRoot::file(QStringLiteral("pdv.ini"));
}

QVariant IniSettings::value(const QString &key, const QVariant &fallback) {
    return open().value(key, fallback);
}

bool IniSettings::contains(const QString &key) {
    return open().contains(key);
}

void IniSettings::setValue(const QString &key, const QVariant &value) {
    {
        QSettings s = open();
        s.setValue(key, value);
        s.sync();
    }
    QFile::setPermissions(filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

IniSettings::SetAside IniSettings::setAsideIfUnreadable() {
    const QString path = filePath();
    const QString why = unreadable(path);
    if (why.isEmpty()) return {};
    const QString stem =
        path + QStringLiteral(".ilegivel-") + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = stem + QLatin1Char('-') + QString::number(n);
    QFile f(path);
    if (!f.rename(target)) return {why, {}, f.errorString()};
    return {why, target, {}};
}
