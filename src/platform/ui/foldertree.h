#pragma once
// The machine's folders for a folder tree (the export and backup windows): from "/", folders only.
#include <QFileSystemModel>

// A folder model that shows each entry by its name and the icon of its kind, and never opens a
// file. Qt's own icons learn a file's type from its first bytes; opening and closing the database's
// files that way (pdv.db, its -wal and -shm) drops every lock SQLite holds on them in this process,
// since closing any descriptor of a file drops the process's locks on it. Another program that then
// opens the database and closes it takes itself for its last user and deletes the live log.
QFileSystemModel *folderTreeModel(QObject *parent);
