#pragma once
// What another program sees of a database this process has open: whether this process still holds
// its locks on the files, and what an outside reader's open and close leaves behind.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QVariant>

#include "support/wait.h"

// Whether this process holds a POSIX lock on the file at path, as the kernel lists it in /proc/locks
// ("1: POSIX  ADVISORY  READ <pid> <major>:<minor>:<inode> <start> <end>").
inline bool holdsLockOn(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    const QString file = QStringLiteral("%1:%2:%3")
                             .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(quint64(st.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return false;
    const QString pid = QString::number(::getpid());
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The fields after the number: kind, mode, access, pid, file, start, end.
        if (f.size() >= 6 && f.at(1) == QLatin1String("POSIX") && f.at(4) == pid && f.at(5) == file)
            return true;
    }
    return false;
}

// Opens the database at path in the sqlite3 program, reads it and closes it, as a technician or the
// reservations' synchronisation does from outside. False when the program did not run to its end.
inline bool readFromOutside(const QString &path) {
    QProcess reader;
    reader.start(QStringLiteral("sqlite3"), {path, QStringLiteral("SELECT count(*) FROM sqlite_master;")});
    return reader.waitForFinished(kMustHappenMs) && reader.exitStatus() == QProcess::NormalExit &&
           reader.exitCode() == 0;
}

// Whether the live database at path is still held as an open one is: this process holds its locks
// on the file and its shared memory, and an outside reader's open and close leaves the log in
// place. (When the process has lost its locks, the outside reader takes itself for the last user,
// checkpoints and deletes the log while this process goes on writing into it.)
inline ::testing::AssertionResult stillHeldAfterAnOutsideRead(const QString &path) {
    if (!holdsLockOn(path + QStringLiteral("-shm")))
        return ::testing::AssertionFailure() << "no lock held on " << qPrintable(path) << "-shm";
    if (!holdsLockOn(path)) return ::testing::AssertionFailure() << "no lock held on " << qPrintable(path);
    if (!readFromOutside(path))
        return ::testing::AssertionFailure() << "sqlite3 could not read " << qPrintable(path);
    if (!QFile::exists(path + QStringLiteral("-wal")))
        return ::testing::AssertionFailure() << "an outside read removed " << qPrintable(path) << "-wal";
    return ::testing::AssertionSuccess();
}

// Whether a folder model's directoryLoaded signals, caught by loaded (a QSignalSpy), include folder.
inline bool folderRead(const QList<QList<QVariant>> &loaded, const QString &folder) {
    for (const QList<QVariant> &signal : loaded)
        if (QFileInfo(signal.at(0).toString()) == QFileInfo(folder)) return true;
    return false;
}
