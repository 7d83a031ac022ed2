/*
 * Tests the text-file helpers that read all lines or only the last ones, append lines, replace a
 * whole file, and the code-page conversion behind the Windows 1252 option. TextFileTest gives each
 * test one file under a temporary data root. put writes raw bytes into it and bytes reads them
 * back, so expectations can be on exact bytes. The append tests compare against rewritten, which
 * builds the bytes a full read-then-rewrite would give. They also check that followAppend keeps an
 * in-memory line list equal to what readLines returns after the append.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

#include "platform/cp1252.h"
#include "platform/linetail.h"
#include "platform/textfile.h"
#include "support/full_disk.h"
#include "support/temp_root.h"

namespace {
class TextFileTest : public TempRootTest {
  protected:
    // The name is fixed, so every helper below and each TextFile call in a test act on the same
    // file.
    QString path() const { return DataRoot::file("logdiario.txt"); }
    // Overwrites the whole file with the exact bytes given; a failed open ends only this helper
    // through ASSERT_TRUE, not the calling test.
    void put(const QByteArray &bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file gives a marker text instead of an empty array, so a missing file and an empty
    // one compare differently.
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// The system's rule applied literally: read every line, rewrite them joined by CR LF, then CR LF,
// the new lines joined by CR LF and CR LF.
QByteArray rewritten(QStringList old, const QStringList &added, LeadingEmptyLines rule) {
    // Drop removes every empty line at the front, so old lines {"", "A"} with added {"N"} become
    // "A\r\nN\r\n".
    if (rule == LeadingEmptyLines::Drop)
        while (!old.isEmpty() && old.first().isEmpty()) old.removeFirst();
    // A CR LF follows the old lines even when there are none, so no old lines and added {"N"} give
    // "\r\nN\r\n", the empty first line a missing file gets on its first append.
    return (old.join("\r\n") + "\r\n" + added.join("\r\n") + "\r\n").toUtf8();
}
}  // namespace

TEST_F(TextFileTest, ReadsLinesWithEitherLineEnd) {
    // Checked before any put, so the file does not exist yet; each case below then overwrites it.
    EXPECT_TRUE(TextFile::readLines(path()).isEmpty());  // missing
    // A final line end adds no empty line ("a\r\nb\r\n" gives two lines), yet a lone "\r\n" reads
    // as one empty line, and a last line without an end still counts.
    struct Case {
        QByteArray data;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"12,50;\"x\"\r\n", {"12,50;\"x\""}},
        {"Relat\xc3\xb3rio\r\n", {QString::fromUtf8("Relatório")}},
    };
    for (const auto &c : cases) {
        put(c.data);
        EXPECT_EQ(TextFile::readLines(path()), c.lines) << c.data.toStdString();
        // The tail reader gives the same lines, at any count.
        for (qsizetype n : {1, 2, 5})
            EXPECT_EQ(TextFile::readLastLines(path(), n), c.lines.mid(qMax<qsizetype>(0, c.lines.size() - n)))
                << c.data.toStdString() << " " << n;
    }
}

TEST_F(TextFileTest, TheTailOfALongFileIsReadFromItsEnd) {
    QByteArray data;
    for (int i = 0; i < 30000; ++i) data += "linha " + QByteArray::number(i) + "\r\n";
    put(data);
    // The last 5000 of 30000 lines start at number 30000 - 5000 = 25000; asking for 40000 below
    // gives back all 30000.
    const QStringList tail = TextFile::readLastLines(path(), 5000);
    ASSERT_EQ(tail.size(), 5000);
    EXPECT_EQ(tail.first(), "linha 25000");
    EXPECT_EQ(tail.last(), "linha 29999");
    EXPECT_EQ(TextFile::readLastLines(path(), 40000).size(), 30000);
}

TEST_F(TextFileTest, AppendsStopAtTheCapWithOneNotice) {
    // With this cap, after the two 40-character lines the file ends with exactly one notice line,
    // and the three later appends still return true.
    TextFile::setAppendCapForTests(100);
    put("0123456789012345678901234567890123456789\r\n");
    EXPECT_TRUE(TextFile::appendLine(path(), "0123456789012345678901234567890123456789"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(TextFile::appendLine(path(), "mais uma linha"));
    // The cap is static, so it is set back to 0 here before the reads and before any later test.
    TextFile::setAppendCapForTests(0);
    EXPECT_EQ(TextFile::readLines(path()).size(), 3);
    EXPECT_EQ(TextFile::readLines(path()).last(), TextFile::kFullNotice);
}

TEST(LineTail, KeepsTheLastLinesAndCountsTheRest) {
    QStringList lines;
    qint64 dropped = 0;
    // Seven lines more than kMaxLines are added one at a time, trimming after each, so "0" to "6"
    // are dropped and counted and the kept list starts at "7".
    for (int i = 0; i < LineTail::kMaxLines + 7; ++i) {
        lines.append(QString::number(i));
        LineTail::trim(lines, dropped);
    }
    EXPECT_EQ(lines.size(), LineTail::kMaxLines);
    EXPECT_EQ(dropped, 7);
    EXPECT_EQ(lines.first(), "7");
}

TEST_F(TextFileTest, AppendGivesTheBytesOfTheFullRewrite) {
    const QByteArray starts[] = {
        "",
        "\r\n",
        "\r\n\r\n",
        "\n",
        "\r",
        "A\r\n",
        "A",
        "A\n",
        "A\r",
        "A\r\nB\r\n",
        "A\r\n\r\n",
        "\r\nA\r\n",
        "\r\n\r\nA\r\nB",
        "\nA\n",
        "A\r\n\r\nB\r\n",
    };
    // In place, a bare LF inside the file stays as it is; it still reads as the same line end.
    const auto keptAsIs = [](const QByteArray &start, LeadingEmptyLines rule) {
        // Only under Keep does a start beginning with a bare LF keep that byte; every other case
        // must match the rewrite byte for byte.
        return rule == LeadingEmptyLines::Keep && start.startsWith('\n');
    };
    // The added lists include two empty lines and lines that themselves hold an LF or a CR.
    const QStringList added[] = {{"N"}, {"N", "M"}, {"", ""}, {"12,50 \"x\""}, {"L\nF", "C\r"}};
    for (auto rule : {LeadingEmptyLines::Drop, LeadingEmptyLines::Keep}) {
        for (const QByteArray &start : starts) {
            for (const QStringList &lines : added) {
                put(start);
                // The lines read before the append are both the rewrite's input and the in-memory
                // list that followAppend updates below.
                QStringList followed = TextFile::readLines(path());
                const QByteArray expected = rewritten(followed, lines, rule);
                ASSERT_TRUE(TextFile::appendLines(path(), lines, rule));
                // The lines held in memory follow the file without reading it again.
                TextFile::followAppend(followed, lines, rule);
                EXPECT_EQ(followed, TextFile::readLines(path()))
                    << "start " << start.toStdString() << " rule " << int(rule);
                // The bytes differ from the rewrite here, so both byte sets are put in turn and
                // read as lines, and the lines must match.
                if (keptAsIs(start, rule)) {
                    const QByteArray got = bytes();
                    put(expected);
                    const QStringList want = TextFile::readLines(path());
                    put(got);
                    EXPECT_EQ(TextFile::readLines(path()), want);
                } else
                    EXPECT_EQ(bytes(), expected) << "start " << start.toStdString() << " rule " << int(rule);
            }
        }
    }
}

// The first append writes an empty line before the new one, the append without a rule then drops
// it, and the Keep append after that keeps the two lines as they are.
TEST_F(TextFileTest, MissingFileGetsAnEmptyFirstLineThatTheNextAppendDrops) {
    ASSERT_TRUE(TextFile::appendLine(path(), "08:15 Sistema Aberto"));
    EXPECT_EQ(bytes(), "\r\n08:15 Sistema Aberto\r\n");
    ASSERT_TRUE(TextFile::appendLine(path(), "08:16 Lança C-12;2,50"));
    EXPECT_EQ(bytes(), QString("08:15 Sistema Aberto\r\n08:16 Lança C-12;2,50\r\n").toUtf8());
    ASSERT_TRUE(TextFile::appendLine(path(), "x", LeadingEmptyLines::Keep));
    EXPECT_EQ(TextFile::readLines(path()),
              (QStringList{"08:15 Sistema Aberto", "08:16 Lança C-12;2,50", "x"}));
}

// Under Keep the empty first line written when the file was created survives the later append.
TEST_F(TextFileTest, KeepRuleLeavesTheEmptyFirstLine) {
    ASSERT_TRUE(TextFile::appendLines(
        path(), {"08:15 Sistema Aberto-09/03/2024-Caixa zerado", QString(48, '-')}, LeadingEmptyLines::Keep));
    ASSERT_TRUE(TextFile::appendLine(path(), "Ana-Caixa :100", LeadingEmptyLines::Keep));
    EXPECT_EQ(bytes(), ("\r\n08:15 Sistema Aberto-09/03/2024-Caixa zerado\r\n" + QString(48, '-') +
                        "\r\nAna-Caixa :100\r\n")
                           .toUtf8());
}

TEST_F(TextFileTest, AppendToAnUnwritableFolderFails) {
    EXPECT_FALSE(TextFile::appendLine(DataRoot::file("no/such/folder/x.txt"), "a"));
    EXPECT_FALSE(TextFile::writeLines(DataRoot::file("no/such/folder/x.txt"), {"a"}));
}

// An empty list leaves an empty file, with no CR LF, while each append always ends with one.
TEST_F(TextFileTest, WriteLinesReplacesTheWholeFile) {
    put("old\r\nlines\r\nhere\r\n");
    ASSERT_TRUE(TextFile::writeLines(path(), {"", "14:05 Banco de Dados zerado10/12/2026-ANA"}));
    EXPECT_EQ(bytes(), "\r\n14:05 Banco de Dados zerado10/12/2026-ANA\r\n");
    ASSERT_TRUE(TextFile::writeLines(path(), {}));
    EXPECT_EQ(bytes(), "");
}

// A full disk fails the write and leaves the file as it was, never an empty one in its place.
TEST_F(TextFileTest, WriteLinesOnAFullDiskFailsAndKeepsTheOldFile) {
    put("old\r\n");
    bool written = true;
    {
        // FullDisk is in effect only inside this block, which ends before the checks run.
        const FullDisk full;
        written = TextFile::writeLines(path(), {"cozinha-pedido-1, comanda 6", "bar-pedido-2"});
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), "old\r\n");
}

TEST_F(TextFileTest, WriteLinesInWindows1252AndOwnerOnly) {
    const QString secret = QString::fromUtf8("ação€");
    // Windows1252 writes one byte per character; the last argument leaves group and others with no
    // read or write permission, as checked below.
    ASSERT_TRUE(TextFile::writeLines(path(), {secret}, TextEncoding::Windows1252, true));
    EXPECT_EQ(bytes(), QByteArray("a\xe7\xe3o\x80\r\n"));
    EXPECT_EQ(TextFile::readLines(path(), TextEncoding::Windows1252), QStringList{secret});
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

// Decoding all 256 byte values gives 256 characters and encoding them returns the same bytes, so
// no byte is lost or merged.
TEST(Cp1252, EveryByteSurvivesDecodeThenEncode) {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    const QString text = Cp1252::decode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1252::encode(text), all);
}

// 0x81 and 0x9D map to the characters of the same number in both directions, while the character
// 0x80 itself has no byte and encodes as "?".
TEST(Cp1252, MapsTheWindowsRange) {
    struct Case {
        char16_t unicode;
        quint8 code;
    } cases[] = {{u'€', 0x80}, {u'‚', 0x82}, {u'Š', 0x8A}, {u'“', 0x93}, {u'”', 0x94}, {u'—', 0x97},
                 {u'™', 0x99}, {u'Ÿ', 0x9F}, {0x81, 0x81}, {0x9D, 0x9D}, {u'ç', 0xE7}, {u'Ó', 0xD3},
                 {0xA0, 0xA0}, {u'ÿ', 0xFF}, {u'A', 0x41}, {0, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(Cp1252::toCode(QChar(c.unicode)), c.code) << int(c.unicode);
        EXPECT_EQ(Cp1252::toChar(c.code), QChar(c.unicode)) << int(c.code);
    }
    // Characters the code page lacks become "?", one per character, also outside the BMP.
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("a→b")), "a?b");
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("😀")), "?");
    EXPECT_EQ(Cp1252::toCode(QChar(0x80)), '?');
}
