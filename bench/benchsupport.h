#pragma once
// What the benchmarks share: their median and p99 report, and the three recording printers the
// order benchmarks print on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "export/dayupload.h"
#include "platform/recordingprinters.h"
#include "state/serverlists.h"

// Median and p99 of measured times; 0 for none.
inline double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
inline double p99Of(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// Median and p99 of the times one benchmark measured itself, as counters of its row.
inline void reportTimes(benchmark::State &state, const std::vector<double> &us) {
    if (us.empty()) return;
    state.counters["median_us"] = medianOf(us);
    state.counters["p99_us"] = p99Of(us);
}

// Recording printers "Bar", "Cozinha" and "Geral", with the bar, kitchen and log printouts switched
// on in the server window's mirror.
inline void orderPrintersOn() {
    RecordingPrinters::install({QStringLiteral("Bar"), QStringLiteral("Cozinha"), QStringLiteral("Geral")});
    SettingsMirror m;
    m.barPrinter = QStringLiteral("0");
    m.barPrinting = QStringLiteral("1");
    m.kitchenPrinter = QStringLiteral("1");
    m.kitchenPrinting = QStringLiteral("1");
    m.generalPrinter = QStringLiteral("2");
    m.generalPrinting = QStringLiteral("1");
    serverLists().setMirror(m);
}

// The private MariaDB's benchmark database with its consumo emptied, and a day file of 09/03/2024
// with `lines` consumo lines (made once per count; dayupload_bench.cpp). False with why.
bool benchUpload(int lines, RemoteSettings *settings, DayFile *file, QString *error);
