#include "platform/inisettings.h"

#include <QFile>
#include <QSettings>

#include "platform/dataroot.h"

namespace {
QSettings open() {
    return QSettings(IniSettings::filePath(), QSettings::IniFormat);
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
