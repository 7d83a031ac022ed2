// The benchmarks need an application object: the database driver loads as a plugin, and printouts
// measure text with font metrics, and the window benchmarks show windows: a widget application (on
// Qt's offscreen platform).
// After the usual table it prints each figure beside what it is judged against: another benchmark
// of the same run (its baseline) or a fixed limit.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QApplication>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
// A figure judged against another benchmark of the same run; target 0: none stated.
struct Baseline {
    const char *figure;
    const char *baseline;
    double target;
};
const Baseline kBaselines[] = {
    {"BM_BackupCopy50MB/256", "BM_PlainFileCopy50MB", 3},
    {"BM_BackupCopy50MB/1024", "BM_PlainFileCopy50MB", 3},
    {"appendInPlace", "appendByFullRewrite", 0},
    {"BM_OrderIntake5Items", "BM_Bare5RowInsert", 0},
    {"BM_OrderScreenCommit10Lines", "BM_Bare10RowInsertOnABusyDay", 0},
    {"BM_CloseComanda30Lines", "BM_BareInsertCommit", 0},
    {"BM_Comandas300Tickets", "BM_LoopbackEcho", 2},
    {"BM_ComandasDuringAnUpload", "BM_Comandas300Tickets", 2},
    {"BM_Order5Items", "BM_Bare5RowInsert", 2},
    {"BM_EndOfDayFigures", "BM_BareDayAggregates", 3},
    {"BM_ClosingReportLive", "BM_BareReportLines", 2},
    {"BM_OpenArchivedDay", "BM_BareOpenTwoSumsAndTwin", 3},
    {"BM_ListThousandCopies", "BM_BareDirectoryListing", 3},
    {"BM_GoodsInBook20Lines", "BM_Bare20RowInsert", 3},
    {"BM_ProductSave", "BM_BareRepriceUpdate", 3},
    {"BM_SalesByGroupGeral", "BM_SalesByGroupBareQuery", 3},
    {"BM_ExitsOfAMonth", "BM_ExitsOfAMonthBareQuery", 3},
    {"BM_ExitsOfAMonthPrinted", "BM_ExitsOfAMonthBareQuery", 0},
    {"BM_ThumbnailsOf60Photos", "BM_BareScaledDecodeOf60Photos", 1.5},
    {"BM_DayUploadFirst", "BM_BareBatchedInsert20000", 1.5},
    {"BM_DayUploadAgain", "BM_BareBatchedInsert20000", 2},
    {"BM_FourTerminalsWithWindows/0/1000", "BM_FourTerminalsOnAFullDay", 1.5},
    {"BM_FourTerminalsWithWindows/1/1000", "BM_FourTerminalsWithWindows/0/1000", 1.3},
    // The slowest one reply in a hundred (":p99", a benchmark's p99_us counter).
    {"BM_FourTerminalsPaced/1:p99", "BM_FourTerminalsPaced/0:p99", 2},
};

// A figure judged against a fixed time, in microseconds; cpu: the processor time of its thread, so
// that other work on a busy machine does not count.
struct Limit {
    const char *figure;
    double us;
    bool cpu;
};
const Limit kLimits[] = {
    {"BM_CreateDatabase", 100000, false},
    {"appendInPlace", 1000, false},
    {"BM_TwentyUsersAndTheMaster", 500000, true},
    // The slowest reply (":max", a benchmark's max_us counter).
    {"BM_FourTerminalsPaced/1:max", 1000000, false},
    {"BM_FourTerminalsPaced/2:max", 1000000, false},
    {"BM_FourTerminalsPaced/3:max", 1000000, false},
    {"BM_LogPdfOverALongDay:max", 500000, false},
};

// The console table, then the figures: each benchmark's median (its own median_us counter, or its
// median over repetitions) or else its mean time per iteration, in microseconds.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, as the default reporter does.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) take(r);
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        // The processor-time ratio beside the wall-clock one: on a busy machine the wall clock of one
        // run can double while the processor time stays, so a target that flips shows why.
        std::printf("\n%-36s %12s  %-30s %12s %7s %7s %7s\n", "figure", "us", "against", "us", "ratio", "cpu",
                    "target");
        for (const Baseline &b : kBaselines) {
            const auto f = us_.find(b.figure), base = us_.find(b.baseline);
            if (f == us_.end() || base == us_.end() || base->second <= 0) continue;
            const double ratio = f->second / base->second;
            std::printf("%-36s %12.1f  %-30s %12.1f %6.2fx", b.figure, f->second, b.baseline, base->second,
                        ratio);
            const auto fc = cpuUs_.find(b.figure), bc = cpuUs_.find(b.baseline);
            if (fc != cpuUs_.end() && bc != cpuUs_.end() && bc->second > 0)
                std::printf(" %6.2fx", fc->second / bc->second);
            else
                std::printf(" %7s", "-");
            if (b.target > 0) std::printf(" %6.1fx%s", b.target, ratio > b.target ? "  over" : "");
            std::printf("\n");
        }
        for (const Limit &l : kLimits) {
            const std::map<std::string, double> &figures = l.cpu ? cpuUs_ : us_;
            const auto f = figures.find(l.figure);
            if (f == figures.end()) continue;
            std::printf("%-36s %12.1f  %-30s %12.1f %6.2fx%s\n", l.figure, f->second, "limit", l.us,
                        f->second / l.us, f->second > l.us ? "  over" : "");
        }
        std::fflush(stdout);
    }

  private:
    void take(const Run &r) {
        if (r.error_occurred) return;
        std::string name = r.run_name.function_name;
        if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
        const double perUnit = 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        const auto median = r.counters.find("median_us");
        if (const auto max = r.counters.find("max_us"); max != r.counters.end())
            us_[name + ":max"] = max->second.value;
        if (const auto p99 = r.counters.find("p99_us"); p99 != r.counters.end())
            us_[name + ":p99"] = p99->second.value;
        // Processor time per iteration; with repetitions their median, which follows the runs.
        if (r.run_type == Run::RT_Iteration) cpuUs_[name] = r.GetAdjustedCPUTime() * perUnit;
        if (r.run_type == Run::RT_Aggregate) {
            if (r.aggregate_name == "median") {
                us_[name] = r.GetAdjustedRealTime() * perUnit;
                cpuUs_[name] = r.GetAdjustedCPUTime() * perUnit;
            }
        } else if (median != r.counters.end()) {
            us_[name] = median->second.value;
        } else if (!us_.count(name)) {
            us_[name] = r.GetAdjustedRealTime() * perUnit;
        }
    }

    std::map<std::string, double> us_, cpuUs_;
};
}  // namespace

int main(int argc, char **argv) {
    // The services listen on any free port, as in the tests: an inherited offset would turn every
    // "any free port" into one fixed port, and the terminal benchmarks would wait for no reply.
    qunsetenv("PDV_PORT_OFFSET");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
