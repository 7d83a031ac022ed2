#include "platform/ui/foldertree.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QScrollBar>

namespace {
// Icons and type names from what a listing already knows (folder or file, the name), never from a
// file's content.
class NameOnlyIcons : public QAbstractFileIconProvider {
  public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override {
        if (info.isRoot()) return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo &info) const override {
        if (info.isRoot() || info.isDir()) return QAbstractFileIconProvider::type(info);  // by kind only
        const QList<QMimeType> byName = QMimeDatabase().mimeTypesForFileName(info.fileName());
        if (byName.isEmpty()) return QStringLiteral("File");
        const QMimeType &t = byName.constFirst();
        return t.comment().isEmpty() ? t.name() : t.comment();
    }
};

// One for the program's life: the models' reading threads ask it from their own thread, up to the
// moment each model has stopped its thread, so it must outlive every model.
QAbstractFileIconProvider *nameOnlyIcons() {
    static auto *icons = new NameOnlyIcons;
    return icons;
}
}  // namespace

QFileSystemModel *folderTreeModel(QObject *parent) {
    auto *folders = new QFileSystemModel(parent);
    folders->setIconProvider(nameOnlyIcons());  // before the first folder is read
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders->setRootPath(QDir::rootPath());
    return folders;
}

FolderTree::FolderTree(QWidget *parent) : QTreeView(parent), folders_(folderTreeModel(this)) {
    setModel(folders_);
    for (int c = 1; c < folders_->columnCount(); ++c) hideColumn(c);
    setHeaderHidden(true);
    connect(folders_, &QFileSystemModel::directoryLoaded, this, &FolderTree::followCurrent);
    connect(folders_, &QAbstractItemModel::layoutChanged, this, &FolderTree::followCurrent);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { following_ = false; });
}

QString FolderTree::currentFolder() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? folders_->filePath(current) : QString();
}

void FolderTree::setCurrentFolder(const QString &path) {
    following_ = true;
    setCurrentIndex(folders_->index(path));
    followCurrent();
}

void FolderTree::mousePressEvent(QMouseEvent *event) {
    following_ = false;
    QTreeView::mousePressEvent(event);
}

// The first showing lays the list out at its size: the current folder is brought to its middle then.
void FolderTree::resizeEvent(QResizeEvent *event) {
    QTreeView::resizeEvent(event);
    followCurrent();
}

void FolderTree::followCurrent() {
    // scrollTo opens every folder on the way to it.
    if (following_ && currentIndex().isValid()) scrollTo(currentIndex(), PositionAtCenter);
}
