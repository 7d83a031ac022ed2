// Appending one line to a day log of 10,000 lines: in place, against the literal read-all-then-
// rewrite it stands for.
#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

#include "platform/textfile.h"

namespace {
constexpr int DayLines = 10000;

QString makeDayLog(const QTemporaryDir &dir) {
    const QString path = dir.filePath(QStringLiteral("logdiario.txt"));
    QStringList lines;
    for (int i = 0; i < DayLines; ++i)
        lines << QStringLiteral("%1:%2 T-1;C-%3 2 - REFRIGERANTE LATA 350ML;12,50")
                     .arg(8 + i / 1000, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0'))
                     .arg(i % 300);
    if (!TextFile::writeLines(path, lines)) qFatal("the benchmark day log could not be written");
    return path;
}

void appendInPlace(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = makeDayLog(dir);
    const qint64 daySize = QFile(path).size();
    int sinceReset = 0;
    for (auto _ : state) {
        if (!TextFile::appendLine(path, QStringLiteral("14:05 Lança C-123;25,00")))
            state.SkipWithError("append failed");
        if (++sinceReset == 1000) {  // keep the log near 10,000 lines
            state.PauseTiming();
            QFile::resize(path, daySize);
            sinceReset = 0;
            state.ResumeTiming();
        }
    }
}

void appendByFullRewrite(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = makeDayLog(dir);
    const QStringList day = TextFile::readLines(path);
    for (auto _ : state) {
        QStringList lines = TextFile::readLines(path);
        lines << QStringLiteral("14:05 Lança C-123;25,00");
        if (!TextFile::writeLines(path, lines)) state.SkipWithError("rewrite failed");
        state.PauseTiming();
        if (!TextFile::writeLines(path, day)) state.SkipWithError("reset failed");
        state.ResumeTiming();
    }
}
}  // namespace

BENCHMARK(appendInPlace)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(appendByFullRewrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
