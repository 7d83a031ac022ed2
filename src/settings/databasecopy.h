#pragma once
// The copy engine behind every database copy: the live database to a destination, then the day log
// beside it as its twin (the destination's path with the extension ".txt"). A destination already
// taken by an earlier copy is never replaced (names from the date and time can repeat: 11:15:00 and
// 11:01:50 both give "1115"): the new copy gets a suffix before its extension. A copy that fails
// leaves no partial file of its own.
#include <QDateTime>
#include <QString>
#include <functional>

namespace DatabaseCopy {
// Percentage of the file being copied, 0 to 100; it runs once for the database and once for the log.
using Progress = std::function<void(int percent)>;

// The copy a database reset makes first: <root>/uio/ and the name "9_3_2024.14515.db", day, month,
// year, then hour, minute and second run together, no leading zeros.
QString resetCopyName(const QDateTime &when);
QString resetCopyPath(const QDateTime &when);

// "uio/9_3_2024.14515.db" -> "uio/9_3_2024.14515.txt": only the extension changes.
QString twinPath(const QString &destination);

// The destination when neither it nor its twin exists; otherwise the first free one of
// "<name>-2.<ext>", "<name>-3.<ext>" ...
QString freePath(const QString &destination);

// The message after a copy written whole: "Arquivo copiado com sucesso.", naming the file when it was
// written under another name than asked for.
QString successMessage(const QString &asked, const QString &written);

// What stopped a copy.
enum class Failure {
    None,
    FolderTaken,        // a file stands where the destination's folder goes: the folder cannot be made
    FolderMissing,      // the destination's folder is not there
    FolderNotWritable,  // the folder takes no new file
    DiskFull,           // the files could not be written whole: the disk has no room for them
    WriteFailed,        // the files could not be written whole: another read or write error
};

// Copies the live pdv.db to freePath(destination) and logdiario.txt to its twin; `written` gets the
// path used. True only when both files were written whole; otherwise `failure` gets what stopped it
// (and pdv.log says it). A missing day log gives an empty twin.
bool copy(const QString &destination, const Progress &progress = {}, QString *written = nullptr,
          Failure *failure = nullptr);

// What stopped a copy to destination, as a box says it after a colon, naming the destination's folder:
// "a pasta enviar não pôde ser criada (existe um arquivo com esse nome)", "a pasta enviar não existe",
// "a pasta enviar não permite gravar arquivos", "não há espaço livre no disco da pasta enviar". Only a
// full disk is said to want room: of another write failure (a disk I/O error; None is said so too) the
// box says that the files could not be written and that pdv.log has the cause, which copy wrote there.
QString failureCause(Failure failure, const QString &destination);
// The same as a sentence of its own: "A pasta enviar não existe."
QString failureSentence(Failure failure, const QString &destination);
// The box of a copy that failed, where the operator can try it again: "Erro durante a copia...!, Tente
// novamente...", followed on a line of its own by failureSentence.
QString failureMessage(Failure failure, const QString &destination);
}  // namespace DatabaseCopy
