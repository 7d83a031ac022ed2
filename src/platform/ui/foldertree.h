#pragma once
// The machine's folders for a folder tree (the export and backup windows): from "/", folders only.
#include <QFileSystemModel>
#include <QTreeView>

// A folder model that shows each entry by its name and the icon of its kind, and never opens a
// file. Qt's own icons learn a file's type from its first bytes; opening and closing the database's
// files that way (pdv.db, its -wal and -shm) drops every lock SQLite holds on them in this process,
// since closing any descriptor of a file drops the process's locks on it. Another program that then
// opens the database and closes it takes itself for its last user and deletes the live log.
QFileSystemModel *folderTreeModel(QObject *parent);

// The folders of folderTreeModel by name alone (no header, no other column); its current folder is
// the one chosen. The model reads each folder in the background: a folder set as the current one is
// opened down to and brought to the middle of the list, and brought back there as the folders on its
// way are read (each adds rows above it) and sorted a moment later, until the operator scrolls the
// list or clicks in it.
//
//     auto *tree = new FolderTree(window);
//     tree->setCurrentFolder(DataRoot::path());  // in sight once the window shows
//     tree->currentFolder();                     // what the operator chose since
class FolderTree : public QTreeView {
    Q_OBJECT
  public:
    explicit FolderTree(QWidget *parent = nullptr);

    QFileSystemModel *folders() const { return folders_; }
    // The current folder's path; empty while none is current.
    QString currentFolder() const;
    void setCurrentFolder(const QString &path);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void followCurrent();

    QFileSystemModel *folders_;
    bool following_ = true;  // the current folder is brought back into sight as the list changes
};
