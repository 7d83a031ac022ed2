#pragma once
// The system's text files (day log, terminal logs, printout copies, receipt, settings lines):
// lines ended by CR LF, UTF-8 unless a peer needs Windows-1252. A missing file reads as no lines.
//
// Appending follows the system's rule "read every line, then write the file again whole: the old
// lines joined by CR LF, CR LF, the new lines joined by CR LF, CR LF", but writes in place, so its
// cost does not grow with the file. Resulting bytes, for the new line N:
//   missing file, empty file, or only empty lines (Drop) -> CR LF N CR LF   (an empty first line)
//   "A" CR LF                                             -> "A" CR LF N CR LF
//   "A" (no final line break)                             -> "A" CR LF N CR LF
//   "A" LF                                                -> "A" CR LF N CR LF
//   CR LF "A" CR LF (Drop)                                -> "A" CR LF N CR LF   (rewritten whole)
//   CR LF "A" CR LF (Keep)                                -> CR LF "A" CR LF N CR LF
// Lines inside the file are not touched: a bare LF there stays a bare LF (it still reads as a
// line end), where a full rewrite would have turned it into CR LF.
#include <QString>
#include <QStringList>

enum class TextEncoding { Utf8, Windows1252 };

// What the rewrite does with the empty lines before the first non-empty one. The log channel, the
// terminal logs and the printout copies drop them; the start-up and day-values lines keep them.
enum class LeadingEmptyLines { Drop, Keep };

class TextFile {
  public:
    // Appends stop at this size (a day's files are restarted with the day): the first append that
    // would pass it writes kFullNotice instead, and later ones write nothing and still succeed.
    static constexpr qint64 kMaxAppendedBytes = 50LL * 1024 * 1024;
    static const QString kFullNotice;
    // Every line, without its line end (LF or CR LF); a last line without a line end counts.
    static QStringList readLines(const QString &path, TextEncoding encoding = TextEncoding::Utf8);
    // The last `count` lines as readLines would give them, reading only the end of the file.
    static QStringList readLastLines(const QString &path, qsizetype count,
                                     TextEncoding encoding = TextEncoding::Utf8);
    // Appends one line (the file is created when missing). False when the file cannot be written.
    [[nodiscard]] static bool appendLine(const QString &path, const QString &line,
                                         LeadingEmptyLines rule = LeadingEmptyLines::Drop);
    // Appends several lines at once, as one rewrite would; an empty list changes nothing.
    [[nodiscard]] static bool appendLines(const QString &path, const QStringList &lines,
                                          LeadingEmptyLines rule = LeadingEmptyLines::Drop);
    // The cap on its own, for a file that keeps its own line ends (pdv.log): appends `bytes`, or, when
    // they would take the file past the cap, writes `notice` and `lineEnd` once instead. Logs nothing,
    // so a message handler may call it. False when the file cannot be written.
    [[nodiscard]] static bool appendCapped(const QString &path, const QByteArray &bytes,
                                           const QString &notice, const QByteArray &lineEnd);
    // Brings `fileLines`, the lines of a file as readLines gave them, to what readLines gives after
    // a successful appendLines(path, added, rule), without reading the file again. False when lines
    // went from the front (leading empty lines dropped), true when lines were only added.
    static bool followAppend(QStringList &fileLines, const QStringList &added,
                             LeadingEmptyLines rule = LeadingEmptyLines::Drop);
    // Replaces the whole file with the lines, each ended by CR LF, through a temporary file that is
    // renamed over it, so a crash leaves the old file or the new one. `ownerOnly` gives mode 0600.
    [[nodiscard]] static bool writeLines(const QString &path, const QStringList &lines,
                                         TextEncoding encoding = TextEncoding::Utf8, bool ownerOnly = false);
    // Tests: another size cap for appends; 0 puts kMaxAppendedBytes back.
    static void setAppendCapForTests(qint64 bytes);
};
