// Booking 20 pending goods-in lines (20 entradas rows, 20 stock raises, 20 log lines with the log
// printer on) beside a bare insert of 20 rows with its commit, both on a database with the live
// settings (synchronous=FULL). The booking is one transaction, so one sync like the bare insert;
// the log lines come after it. Median and p99 per booking.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <vector>

#include "benchsupport.h"

#include "data/pdvdb.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dataroot.h"
#include "stock/stockmovement.h"

namespace {
constexpr int kLines = 20;
constexpr int kItems = 10;

struct GoodsInFixture {
    QTemporaryDir dir;
    Database db;
    GoodsInFixture() {
        // The log lines go to the day log of a data root; a root set by another benchmark serves.
        if (DataRoot::path().isEmpty()) DataRoot::use(dir.filePath(QStringLiteral("root")));
        orderPrintersOn();
        PdvDb::open(db, dir.filePath(QStringLiteral("pdv.db")), QStringLiteral("bench_goodsin"));
        Transaction tx(db);
        bool filled = true;
        for (int i = 0; i < kItems; ++i)
            filled =
                filled && db.exec(QStringLiteral("INSERT INTO estoque (artigo, UINIDADE, quantidade, obs) "
                                                 "VALUES (?, 'LITRO', 0, 'GELADEIRA')"),
                                  {QStringLiteral("ITEM %1").arg(i)});
        if (!filled || !tx.commit()) qFatal("the benchmark items could not be stored");
    }
    static GoodsInFixture &get() {
        static GoodsInFixture f;
        return f;
    }
};

void BM_GoodsInBook20Lines(benchmark::State &state) {
    GoodsInFixture &f = GoodsInFixture::get();
    StockMovement g(f.db, StockDirection::goodsIn);
    const QDate today = Clock::today();
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        for (int l = 0; l < kLines; ++l) {
            g.choose(l % kItems);
            g.incluir(QStringLiteral("500"), today, QStringLiteral("MERCADO"), QStringLiteral("R$ 12,50"));
        }
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (!g.finaliza(QStringLiteral("ANA"))) state.SkipWithError("booking failed");
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    reportTimes(state, us);
}
BENCHMARK(BM_GoodsInBook20Lines)->Unit(benchmark::kMicrosecond);

void BM_Bare20RowInsert(benchmark::State &state) {
    GoodsInFixture &f = GoodsInFixture::get();
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Transaction tx(f.db);
        bool ok = true;
        for (int l = 0; l < kLines; ++l)
            ok =
                ok &&
                f.db.exec(QStringLiteral("INSERT INTO entradas (artigo, quantidade, data, valor, admin, bak) "
                                         "VALUES (?, 0.5, '2024-03-09', 12.5, 'ANA', 'MERCADO')"),
                          {QStringLiteral("ITEM %1").arg(l % kItems)});
        if (!ok || !tx.commit()) state.SkipWithError("insert failed");
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    reportTimes(state, us);
}
BENCHMARK(BM_Bare20RowInsert)->Unit(benchmark::kMicrosecond);
}  // namespace
