#pragma once
// The data root: the one folder under which every fixed file of the system lives
// (pdv.db, pdv.ini, the logs, uio/, backup/, enviar/, imagens/ ...).
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

class DataRoot {
  public:
    // Sets the process umask so that every folder the program creates is 0700 and every file 0600
    // (the root, the database and its WAL files, logs, copies, printouts). main and the test mains
    // call it first.
    static void keepPrivate();
    // "--home DIR" among the arguments, else $PDV_HOME, else $XDG_DATA_HOME/zod 2.0.
    static QString resolve(const QStringList &arguments);
    // Makes dir the application-wide root and creates it when missing. False when it cannot be created.
    static bool use(const QString &dir);
    static QString path();
    // Absolute path of a file or folder named relative to the root ("logdiario.txt", "uio/").
    static QString file(const QString &relative);
    // Creates a folder under the root when missing and returns its absolute path.
    static QString folder(const QString &relative);
    // Claims the current root for this program (the lock file pdv.lock, held until the returned lock
    // goes): two programs on one data root could reset the database under each other. Null when
    // another running program holds it, or when the root cannot be written: then *unwritable (when
    // given) says why. A lock left by a program that died is taken over.
    static std::unique_ptr<QLockFile> claim(QString *unwritable = nullptr);

    // The live database's file under the root.
    static constexpr const char *kDatabaseName = "pdv.db";
    // Whether path names a file of the root's live database (pdv.db and its -wal, -shm and -journal)
    // or the root's lock pdv.lock, by any spelling of the path, a symbolic link or a hard link. Told
    // from names and stat() alone: nothing is opened. Only SQLite opens the database's files, and only
    // the lock's owner pdv.lock: closing any other descriptor of one of them drops every POSIX lock
    // this process holds on it, SQLite's included. So every reader of a file by a path an operator
    // can choose (a picture, a path kept in a settings file) asks this first and leaves such a file
    // unopened.
    static bool isDatabaseFile(const QString &path);
    // The root's mode when others than its owner may enter or read it (an older installation);
    // empty when it is private.
    static QString openToOthers();

    // The text of "pdv --help".
    static QString usage();
    // What to print on standard error, ending with a line end, for an argument the program does not
    // take (a mistyped option would otherwise open the default root), or for --home without its
    // folder; the caller then ends with status 2. Empty when every argument is one of ours or one of
    // Qt's own (-platform, -style ...). arguments[0] is the program.
    static QString argumentError(const QStringList &arguments);
};
