#include "platform/ui/foldertree.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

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
