/*
 * Copies the live database, then the day log beside it under the twin name. copy sets the order:
 * it checks the folder, picks a free name with freePath, copies the database, then runs copyLog
 * into the twin path. If the log fails, the database file already written is removed. After a
 * failed write, noRoom uses free space and the file-size limit to choose between DiskFull and
 * WriteFailed. The failure texts build on one another: failureCause, failureSentence capitalising
 * it, and failureMessage adding the retry line.
 */
#include "settings/databasecopy.h"

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>

#include "data/pdvdb.h"
#include "daylog/operatorlog.h"
#include "platform/dataroot.h"

namespace {
constexpr qint64 kBlock = 64 * 1024;

// Copies the day log to destination; empty when it is written whole, else what stopped it.
QString copyLog(const QString &source, const QString &destination, const DatabaseCopy::Progress &progress) {
    // QSaveFile writes to a temporary file and replaces destination only on commit, so an early
    // return leaves no partial twin.
    QSaveFile out(destination);
    // Unbuffered: a full disk fails the block's write (see TextFile's whole-file writes).
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return out.errorString();
    QFile in(source);
    // A missing source skips the loop, and commit still writes an empty twin.
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly)) return source + QStringLiteral(": ") + in.errorString();
        const qint64 total = in.size();
        qint64 done = 0;
        while (!in.atEnd()) {
            const QByteArray block = in.read(kBlock);
            // An empty block counts as a failure only when the device reports an error.
            if (block.isEmpty() && in.error() != QFileDevice::NoError)
                return source + QStringLiteral(": ") + in.errorString();
            // put is -1 on an error, or smaller than the block on a short write; either way the
            // uncommitted save file is discarded.
            if (const qint64 put = out.write(block); put != block.size())
                return out.error() != QFileDevice::NoError
                           ? out.errorString()
                           : QStringLiteral("%1 of %2 bytes written").arg(put).arg(block.size());
            done += block.size();
            // total > 0 avoids a division by zero on an empty log; a 200 KiB log reports 32, 64,
            // 96, then 100.
            if (progress && total > 0) progress(static_cast<int>(done * 100 / total));
        }
    }
    if (!out.commit()) return out.errorString();
    if (progress) progress(100);
    return {};
}

qint64 sizeOf(const QString &path) {
    return QFileInfo(path).size();  // 0 when it is missing
}

// Whether a copy that could not be written failed for want of room: the disk holding folder has less
// free than the copy's files take, or this program may write no file as large as the largest of them
// (a limit on file size, as "ulimit -f" sets, stops the write as a full disk does).
bool noRoom(const QString &folder) {
    const QString live = PdvDb::livePath();
    // The room needed is the live file plus its "-wal" file, plus the day log.
    const qint64 database = sizeOf(live) + sizeOf(live + QStringLiteral("-wal"));
    const qint64 log = sizeOf(OperatorLog::dayLogPath());
    QStorageInfo disk(folder);
    // When the disk's state cannot be read, only the file-size limit below decides.
    if (disk.isValid() && disk.isReady() && disk.bytesAvailable() < database + log) return true;
    rlimit limit{};
    // Each file is written on its own, so only the larger one is checked against the limit: a 1
    // MiB limit with a 3 MiB database gives true.
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           rlim_t(std::max(database, log)) > limit.rlim_cur;
}
}  // namespace

QString DatabaseCopy::resetCopyName(const QDateTime &when) {
    // Each part without leading zeros: 9 March 2024 at 14:05:15 gives "9_3_2024.14515".
    return when.toString(QStringLiteral("d_M_yyyy.Hms")) + QStringLiteral(".db");
}

QString DatabaseCopy::resetCopyPath(const QDateTime &when) {
    return DataRoot::folder(QStringLiteral("uio")) + QLatin1Char('/') + resetCopyName(when);
}

QString DatabaseCopy::twinPath(const QString &destination) {
    const QString suffix = QFileInfo(destination).suffix();
    // QFileInfo::suffix is the part after the last dot: "copia" gives "copia.txt", "a.b.db" gives
    // "a.b.txt".
    if (suffix.isEmpty()) return destination + QStringLiteral(".txt");
    return destination.left(destination.size() - suffix.size()) + QStringLiteral("txt");
}

QString DatabaseCopy::freePath(const QString &destination) {
    const auto taken = [](const QString &path) {
        // Either file of the pair makes the name taken, so a new copy never pairs with an older
        // log.
        return QFileInfo::exists(path) || QFileInfo::exists(twinPath(path));
    };
    if (!taken(destination)) return destination;
    const QString suffix = QFileInfo(destination).suffix();
    const QString stem =
        suffix.isEmpty() ? destination : destination.left(destination.size() - suffix.size() - 1);
    const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    for (int n = 2;; ++n) {
        const QString candidate = stem + QLatin1Char('-') + QString::number(n) + ext;
        if (!taken(candidate)) return candidate;
    }
}

QString DatabaseCopy::successMessage(const QString &asked, const QString &written) {
    QString text = QStringLiteral("Arquivo copiado com sucesso.");
    if (written != asked)
        text += QStringLiteral("\nJá existia uma cópia com esse nome; esta foi gravada como %1")
                    .arg(QDir::toNativeSeparators(written));
    return text;
}

bool DatabaseCopy::copy(const QString &asked, const Progress &progress, QString *written, Failure *failure) {
    // Sets failure only when the caller passed a pointer, and always returns false, so each exit
    // can return it directly.
    const auto failed = [failure](Failure why) {
        if (failure) *failure = why;
        return false;
    };
    if (asked.isEmpty()) {
        qCWarning(lcDb).noquote() << "copy not made: no destination was given";
        return failed(Failure::WriteFailed);
    }
    // The folder is judged before anything is written, so that the box can say what is wrong with it.
    const QFileInfo folder(QFileInfo(asked).absolutePath());
    if (!folder.isDir() || !folder.isWritable()) {
        // Missing is tested first, since a missing path is not a folder either.
        const Failure why = !folder.exists()  ? Failure::FolderMissing
                            : !folder.isDir() ? Failure::FolderTaken
                                              : Failure::FolderNotWritable;
        qCWarning(lcDb).noquote() << "copy to" << asked << "not made:" << folder.absoluteFilePath()
                                  << (why == Failure::FolderMissing ? "is missing"
                                      : why == Failure::FolderTaken ? "is a file, not a folder"
                                                                    : "is not writable");
        return failed(why);
    }
    const QString destination = freePath(asked);
    // Set before writing, so after a failed copy the caller still knows which path was tried.
    if (written) *written = destination;
    const Database::Progress pages = [&progress](int done, int total) {
        // Pages become a percentage: 30 of 120 pages gives 25.
        if (progress && total > 0) progress(done * 100 / total);
    };
    const Database &live = PdvDb::live();
    // An open live database is copied through its own copyTo; a closed one is copied as the file
    // at livePath.
    const bool dbCopied = live.isOpen() ? live.copyTo(destination, pages)
                                        : Database::copyFile(PdvDb::livePath(), destination, pages);
    const auto writeFailed = [&] {
        // Runs only after a failed write, to tell a full disk apart from other errors.
        const bool full = noRoom(folder.absoluteFilePath());
        if (full) qCWarning(lcDb).noquote() << "copy to" << destination << "not made: the disk is full";
        return failed(full ? Failure::DiskFull : Failure::WriteFailed);
    };
    if (!dbCopied) return writeFailed();
    if (progress) progress(100);
    const QString logError = copyLog(OperatorLog::dayLogPath(), twinPath(destination), progress);
    if (logError.isEmpty()) return true;
    qCWarning(lcDb).noquote() << "copy to" << destination
                              << "not made: its day log could not be written:" << logError;
    QFile::remove(destination);  // a day file without its log is no copy
    return writeFailed();
}

QString DatabaseCopy::failureCause(Failure failure, const QString &destination) {
    // Only the last folder name is shown: "/dados/enviar/x.db" gives "enviar".
    const QString folder = QFileInfo(destination).dir().dirName();
    switch (failure) {
        case Failure::FolderTaken:
            return QStringLiteral("a pasta %1 não pôde ser criada (existe um arquivo com esse nome)")
                .arg(folder);
        case Failure::FolderMissing:
            return QStringLiteral("a pasta %1 não existe").arg(folder);
        case Failure::FolderNotWritable:
            return QStringLiteral("a pasta %1 não permite gravar arquivos").arg(folder);
        case Failure::DiskFull:
            return QStringLiteral("não há espaço livre no disco da pasta %1").arg(folder);
        // Both fall out of the switch to the generic text below.
        case Failure::None:
        case Failure::WriteFailed:
            break;
    }
    return QStringLiteral(
               "os arquivos não puderam ser gravados na pasta %1 (a causa está no arquivo pdv.log)")
        .arg(folder);
}

QString DatabaseCopy::failureSentence(Failure failure, const QString &destination) {
    QString cause = failureCause(failure, destination);
    // Every text from failureCause is a non-empty literal, so index 0 always exists.
    cause[0] = cause.at(0).toUpper();
    return cause + QLatin1Char('.');
}

QString DatabaseCopy::failureMessage(Failure failure, const QString &destination) {
    return QStringLiteral("Erro durante a copia...!, Tente novamente...\n") +
           failureSentence(failure, destination);
}
