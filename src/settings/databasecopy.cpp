#include "settings/databasecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "data/pdvdb.h"
#include "daylog/operatorlog.h"
#include "platform/dataroot.h"

namespace {
constexpr qint64 kBlock = 64 * 1024;

bool copyLog(const QString &source, const QString &destination, const DatabaseCopy::Progress &progress) {
    QSaveFile out(destination);
    // Unbuffered: a full disk fails the block's write (see TextFile's whole-file writes).
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    QFile in(source);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly)) return false;
        const qint64 total = in.size();
        qint64 done = 0;
        while (!in.atEnd()) {
            const QByteArray block = in.read(kBlock);
            if (block.isEmpty() && in.error() != QFileDevice::NoError) return false;
            if (out.write(block) != block.size()) return false;
            done += block.size();
            if (progress && total > 0) progress(static_cast<int>(done * 100 / total));
        }
    }
    if (!out.commit()) return false;
    if (progress) progress(100);
    return true;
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
    if (suffix.isEmpty()) return destination + QStringLiteral(".txt");
    return destination.left(destination.size() - suffix.size()) + QStringLiteral("txt");
}

QString DatabaseCopy::freePath(const QString &destination) {
    const auto taken = [](const QString &path) {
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
    const auto failed = [failure](Failure why) {
        if (failure) *failure = why;
        return false;
    };
    if (asked.isEmpty()) return failed(Failure::WriteFailed);
    // The folder is judged before anything is written, so that the box can say what is wrong with it.
    const QFileInfo folder(QFileInfo(asked).absolutePath());
    if (!folder.isDir() || !folder.isWritable()) {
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
    if (written) *written = destination;
    const Database::Progress pages = [&progress](int done, int total) {
        if (progress && total > 0) progress(done * 100 / total);
    };
    const Database &live = PdvDb::live();
    const bool dbCopied = live.isOpen() ? live.copyTo(destination, pages)
                                        : Database::copyFile(PdvDb::livePath(), destination, pages);
    if (!dbCopied) return failed(Failure::WriteFailed);
    if (progress) progress(100);
    if (copyLog(OperatorLog::dayLogPath(), twinPath(destination), progress)) return true;
    qCWarning(lcDb).noquote() << "copy to" << destination << "not made: its day log could not be written";
    QFile::remove(destination);  // a day file without its log is no copy
    return failed(Failure::WriteFailed);
}

QString DatabaseCopy::failureCause(Failure failure, const QString &destination) {
    const QString folder = QFileInfo(destination).dir().dirName();
    switch (failure) {
        case Failure::FolderTaken:
            return QStringLiteral("a pasta %1 não pôde ser criada (existe um arquivo com esse nome)")
                .arg(folder);
        case Failure::FolderMissing:
            return QStringLiteral("a pasta %1 não existe").arg(folder);
        case Failure::FolderNotWritable:
            return QStringLiteral("a pasta %1 não permite gravar arquivos").arg(folder);
        case Failure::None:
        case Failure::WriteFailed:
            break;
    }
    return QString();
}

QString DatabaseCopy::failureSentence(Failure failure, const QString &destination) {
    QString cause = failureCause(failure, destination);
    if (cause.isEmpty()) return cause;
    cause[0] = cause.at(0).toUpper();
    return cause + QLatin1Char('.');
}

QString DatabaseCopy::failureMessage(Failure failure, const QString &destination) {
    QString text = QStringLiteral("Erro durante a copia...!, Tente novamente...");
    if (const QString why = failureSentence(failure, destination); !why.isEmpty())
        text += QLatin1Char('\n') + why;
    return text;
}
