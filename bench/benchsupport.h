#pragma once
// What the benchmarks share: their median and p99 report, and the three recording printers the
// order benchmarks print on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/recordingprinters.h"
#include "state/serverlists.h"

// Median and p99 of the times one benchmark measured itself, as counters of its row.
inline void reportTimes(benchmark::State &state, std::vector<double> &us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// Recording printers "Bar", "Cozinha" and "Geral", with the bar, kitchen and log printouts switched
// on in the server window's mirror.
inline void orderPrintersOn() {
    RecordingPrinters::install({QStringLiteral("Bar"), QStringLiteral("Cozinha"), QStringLiteral("Geral")});
    SettingsMirror m;
    m.impbar = QStringLiteral("0");
    m.Text15 = QStringLiteral("1");
    m.impcoz = QStringLiteral("1");
    m.Text14 = QStringLiteral("1");
    m.impger = QStringLiteral("2");
    m.Text16 = QStringLiteral("1");
    serverLists().setMirror(m);
}
