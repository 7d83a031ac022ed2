#include "platform/printing/unprintedlist.h"

#include <QFile>
#include <QMutex>
#include <QSet>

#include "platform/dataroot.h"
#include "platform/papername.h"
#include "platform/printer.h"
#include "platform/textfile.h"

namespace {
QMutex mutex;
QString writtenPath;  // the file as last written, and what it holds
QStringList written;
}  // namespace

QString UnprintedList::path() {
    return DataRoot::file(QStringLiteral("papeis-nao-impressos.txt"));
}

void UnprintedList::keep(const QStringList &papers) {
    if (DataRoot::path().isEmpty()) return;
    const QString file = path();
    QMutexLocker lock(&mutex);
    if (file == writtenPath && papers == written) return;
    if (papers.isEmpty()) {
        if (QFile::exists(file) && !QFile::remove(file)) {
            qCWarning(lcPrinting).noquote()
                << "exit: the list of papers not printed" << file << "could not be removed";
            return;
        }
    } else if (!TextFile::writeLines(file, papers)) {
        qCWarning(lcPrinting).noquote()
            << "exit: the list of papers not printed" << file << "could not be written";
        return;
    }
    writtenPath = file;
    written = papers;
}

QStringList UnprintedList::takeLeft() {
    if (DataRoot::path().isEmpty()) return {};
    const QString file = path();
    if (!QFile::exists(file)) return {};
    QStringList papers = TextFile::readLines(file);
    papers.removeAll(QString());
    {
        QMutexLocker lock(&mutex);
        if (writtenPath == file) writtenPath.clear();
    }
    // Said once: a list that cannot go would be said at every start.
    if (!QFile::remove(file))
        qCWarning(lcPrinting).noquote() << "the list of papers not printed" << file << "could not be removed";
    return papers;
}

QStringList UnprintedList::comandas(const QStringList &papers) {
    QStringList found;
    QSet<QString> seen;
    for (const QString &paper : papers) {
        const QString comanda = Paper::comandaOf(paper);
        if (!comanda.isEmpty() && !seen.contains(comanda)) {
            seen.insert(comanda);
            found.append(comanda);
        }
    }
    return found;
}
