#pragma once
// The data root: the one folder under which every fixed file of the system lives
// (pdv.db, pdv.ini, the logs, uio/, backup/, enviar/, imagens/ ...).
#include <QString>
#include <QStringList>

class DataRoot {
  public:
    // Sets the process umask so that every folder the program creates is 0700 and every file 0600
    // (the root, the database and its WAL files, logs, copies, printouts). main and the test mains
    // call it first.
    static void keepPrivate();
    // $PDV_HOME, else "--home DIR" among the arguments, else $XDG_DATA_HOME/zod 2.0.
    static QString resolve(const QStringList &arguments);
    // Makes dir the application-wide root and creates it when missing. False when it cannot be created.
    static bool use(const QString &dir);
    static QString path();
    // Absolute path of a file or folder named relative to the root ("logdiario.txt", "uio/").
    static QString file(const QString &relative);
    // Creates a folder under the root when missing and returns its absolute path.
    static QString folder(const QString &relative);
};
