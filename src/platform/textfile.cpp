#include "platform/textfile.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

#include "platform/cp1252.h"

Q_LOGGING_CATEGORY(lcFiles, "pdv.files")

namespace {
const QByteArray CrLf("\r\n");

QByteArray encode(const QString &text, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? text.toUtf8() : Cp1252::encode(text);
}

QStringList splitLines(const QByteArray &data, TextEncoding encoding) {
    if (data.isEmpty()) return {};
    const QString text = encoding == TextEncoding::Utf8 ? QString::fromUtf8(data) : Cp1252::decode(data);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lines;
}

bool replaceWith(const QString &path, const QByteArray &bytes, bool ownerOnly) {
    QSaveFile f(path);
    // Unbuffered, so that a full disk fails the write itself: a buffered QSaveFile (Qt 6.4) commits
    // what it could not flush and leaves an empty file in place of the old one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (ownerOnly && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// The slow road, taken when leading empty lines must go: the rule applied literally.
bool rewriteDroppingLeadingEmpty(const QString &path, const QByteArray &payload) {
    QStringList lines = TextFile::readLines(path);
    while (!lines.isEmpty() && lines.first().isEmpty()) lines.removeFirst();
    return replaceWith(path, lines.join(QStringLiteral("\r\n")).toUtf8() + CrLf + payload, false);
}

bool writeAt(QFile &f, qint64 pos, const QByteArray &bytes) {
    return f.seek(pos) && f.write(bytes) == bytes.size() && f.flush();
}

QByteArray payloadOf(const QStringList &lines) {
    return lines.join(QStringLiteral("\r\n")).toUtf8() + CrLf;
}

qint64 &appendCap() {
    static qint64 cap = TextFile::kMaxAppendedBytes;
    return cap;
}

// A file at its cap gets the notice once, as its last line.
bool writeFullNotice(QFile &f, qint64 size, const QString &notice, const QByteArray &lineEnd) {
    const QByteArray line = notice.toUtf8() + lineEnd;
    if (!f.seek(qMax<qint64>(0, size - line.size() - 2))) return false;
    const QByteArray tail = f.read(line.size() + 2);
    if (tail.endsWith(line)) return true;
    return writeAt(f, size, (tail.endsWith('\n') ? QByteArray() : lineEnd) + line);
}

bool appendPayload(const QString &path, const QByteArray &payload, LeadingEmptyLines rule) {
    QFile f(path);
    // Unbuffered: only the two bytes at either end are read, not a buffer's worth of the file.
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return false;  // creates a missing file
    const qint64 size = f.size();
    if (size + payload.size() + 2 > appendCap()) return writeFullNotice(f, size, TextFile::kFullNotice, CrLf);
    if (size == 0) return writeAt(f, 0, CrLf + payload);
    if (rule == LeadingEmptyLines::Drop) {
        const QByteArray head = f.read(2);
        if (head.startsWith('\n') || head == CrLf || head == "\r") {
            f.close();
            return rewriteDroppingLeadingEmpty(path, payload);
        }
    }
    if (!f.seek(size >= 2 ? size - 2 : 0)) return false;
    const QByteArray tail = f.read(2);
    if (tail.endsWith(CrLf)) return writeAt(f, size, payload);
    if (tail.endsWith('\n')) return writeAt(f, size - 1, CrLf + payload);  // the last line end becomes CR LF
    if (tail.endsWith('\r')) return writeAt(f, size, "\n" + payload);
    return writeAt(f, size, CrLf + payload);  // the last line had no line end
}

}  // namespace

const QString TextFile::kFullNotice =
    QStringLiteral("*** arquivo chegou a 50 MB: as linhas seguintes deste dia não foram gravadas ***");

void TextFile::setAppendCapForTests(qint64 bytes) {
    appendCap() = bytes > 0 ? bytes : kMaxAppendedBytes;
}

QStringList TextFile::readLines(const QString &path, TextEncoding encoding) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return splitLines(f.readAll(), encoding);
}

QStringList TextFile::readLastLines(const QString &path, qsizetype count, TextEncoding encoding) {
    QFile f(path);
    if (count <= 0 || !f.open(QIODevice::ReadOnly)) return {};
    constexpr qint64 kBlock = 64 * 1024;
    const qint64 size = f.size();
    qint64 from = size;
    QByteArray tail;
    // Enough line ends to hold count lines and the end of the line before them.
    while (from > 0 && tail.count('\n') <= count) {
        const qint64 step = qMin(kBlock, from);
        from -= step;
        if (!f.seek(from)) return {};
        tail.prepend(f.read(step));
    }
    if (from > 0) tail.remove(0, tail.indexOf('\n') + 1);  // a line cut at the front
    QStringList lines = splitLines(tail, encoding);
    if (lines.size() > count) lines.remove(0, lines.size() - count);
    return lines;
}

bool TextFile::appendLine(const QString &path, const QString &line, LeadingEmptyLines rule) {
    return appendLines(path, QStringList{line}, rule);
}

bool TextFile::appendLines(const QString &path, const QStringList &lines, LeadingEmptyLines rule) {
    if (lines.isEmpty()) return true;
    if (appendPayload(path, payloadOf(lines), rule)) return true;
    qCWarning(lcFiles) << "cannot append to" << path;
    return false;
}

bool TextFile::appendCapped(const QString &path, const QByteArray &bytes, const QString &notice,
                            const QByteArray &lineEnd) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return false;  // creates a missing file
    const qint64 size = f.size();
    if (size + bytes.size() > appendCap()) return writeFullNotice(f, size, notice, lineEnd);
    return writeAt(f, size, bytes);
}

bool TextFile::followAppend(QStringList &fileLines, const QStringList &added, LeadingEmptyLines rule) {
    if (added.isEmpty()) return true;
    qsizetype empty = 0;
    if (rule == LeadingEmptyLines::Drop) {
        while (empty < fileLines.size() && fileLines.at(empty).isEmpty()) ++empty;
        fileLines.remove(0, empty);
    }
    // A file without lines starts with an empty one; the new lines read back as their bytes do (a
    // line holding a line break reads as two).
    if (fileLines.isEmpty()) fileLines.append(QString());
    fileLines.append(splitLines(payloadOf(added), TextEncoding::Utf8));
    return empty == 0;
}

bool TextFile::writeLines(const QString &path, const QStringList &lines, TextEncoding encoding,
                          bool ownerOnly) {
    QByteArray bytes;
    for (const QString &l : lines) bytes += encode(l, encoding) + CrLf;
    if (replaceWith(path, bytes, ownerOnly)) return true;
    qCWarning(lcFiles) << "cannot write" << path;
    return false;
}
