#include "platform/printing/unprintedlist.h"

#include <QFile>
#include <QMutex>
#include <QSet>

#include "platform/dataroot.h"
#include "platform/papername.h"
#include "platform/textfile.h"

namespace {
const QString kUnconfirmed = QStringLiteral("não confirmada: ");

QMutex mutex;
QString writtenPath;  // the file as last written, and what it holds
QStringList written;
}  // namespace

QString UnprintedList::path() {
    return DataRoot::file(QStringLiteral("papeis-nao-impressos.txt"));
}

bool UnprintedList::keep(const PapersLeft &left) {
    if (DataRoot::path().isEmpty()) return true;
    // The papers told were ahead of those still in line.
    QStringList lines = left.toldNotPrinted + left.waiting;
    for (const QString &paper : left.toldUnconfirmed + left.unconfirmed) lines << kUnconfirmed + paper;
    const QString file = path();
    QMutexLocker lock(&mutex);
    if (file == writtenPath && lines == written) return true;
    writtenPath.clear();
    if (lines.isEmpty()) {
        if (QFile::exists(file) && !QFile::remove(file)) {
            qCWarning(lcPrinting).noquote()
                << "exit: the list of papers not printed" << file << "could not be removed";
            return false;
        }
    } else if (!TextFile::writeLines(file, lines)) {
        // An empty file takes no room on a full disk: the next start learns the list was lost.
        QFile lost(file);
        const bool marked = lost.open(QIODevice::WriteOnly | QIODevice::Truncate);
        qCWarning(lcPrinting).noquote()
            << "exit: the list of papers not printed" << file << "could not be written:" << lines.size()
            << "papers left" << (marked ? "" : "(nor emptied)");
        return false;
    }
    writtenPath = file;
    written = lines;
    return true;
}

UnprintedList::LastExit UnprintedList::takeLeft() {
    if (DataRoot::path().isEmpty()) return {};
    const QString file = path();
    if (!QFile::exists(file)) return {};
    LastExit last;
    last.lost = QFile(file).size() == 0;
    for (const QString &line : TextFile::readLines(file)) {
        if (line.isEmpty()) continue;
        if (line.startsWith(kUnconfirmed))
            last.unconfirmed << line.mid(kUnconfirmed.size());
        else
            last.notPrinted << line;
    }
    {
        QMutexLocker lock(&mutex);
        if (writtenPath == file) writtenPath.clear();
    }
    // Said once: a list that cannot go would be said at every start.
    if (!QFile::remove(file))
        qCWarning(lcPrinting).noquote() << "the list of papers not printed" << file << "could not be removed";
    return last;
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
