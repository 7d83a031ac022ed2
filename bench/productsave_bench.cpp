// Saving a product on a busy day: 20,000 consumo lines over 300 comandas (a third closed, every
// 40th line a courtesy) and 500 products, beside a bare UPDATE of the same product's lines in one
// transaction. The save stores the row, reprices the product's open lines, reads the list again and
// rebuilds the terminals' product list. Each run is one operation; the repetitions give the median
// and the 99th percentile.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "data/pdvdb.h"
#include "platform/database.h"
#include "stock/productregister.h"

namespace {
constexpr int kLines = 20000;
constexpr int kComandas = 300;
constexpr int kProducts = 500;
constexpr int kRuns = 200;

double p99(const std::vector<double> &v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[static_cast<size_t>(0.99 * static_cast<double>(s.size() - 1))];
}

QString productName(int p) {
    return QStringLiteral("PRODUTO %1").arg(p, 3, 10, QLatin1Char('0'));
}

struct DayFixture {
    QTemporaryDir dir;
    Database db;
    int run = 0;
    DayFixture() {
        PdvDb::open(db, dir.filePath(QStringLiteral("pdv.db")), QStringLiteral("bench_product"));
        Transaction tx(db);
        bool ok = true;
        for (int p = 0; p < kProducts && ok; ++p)
            ok = db.exec(QStringLiteral("INSERT INTO produtos (produto, \"valor venda\", grupo, bac1, opcao) "
                                        "VALUES (?, 5, 'BEBIDA', ?, 0)"),
                         {productName(p), p + 1});
        for (int c = 1; c <= kComandas && ok; ++c)
            ok = db.exec(QStringLiteral("INSERT INTO passagens (comanda, cartao) VALUES (?, ?)"),
                         {c, c % 3 == 0 ? 1 : 0});
        for (int l = 0; l < kLines && ok; ++l) {
            const QString comanda = QString::number(l % kComandas + 1);
            const QString produto = productName(l % kProducts);
            const bool courtesy = l % 40 == 0;
            ok = db.exec(
                QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, data, "
                               "vendedor) VALUES (?, ?, 2, ?, '2024-03-09', '14:05:09')"),
                {comanda, produto, courtesy ? 0 : 10});
            if (ok && courtesy)
                ok =
                    db.exec(QStringLiteral("INSERT INTO cortesia (ticketconsumo, produto, quantidade, valor, "
                                           "data, vendedor, motivo) VALUES (?, ?, 2, 10, '2024-03-09', "
                                           "'14:05:09', 'CLIENTE')"),
                            {comanda, produto});
        }
        if (!ok || !tx.commit()) qFatal("the benchmark day could not be stored");
    }
    static DayFixture &get() {
        static DayFixture f;
        return f;
    }
};

void BM_ProductSave(benchmark::State &state) {
    DayFixture &f = DayFixture::get();
    ProductRegister r(f.db);
    r.load();
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = productName(f.run % kProducts);
        ++f.run;
        if (!r.search(name) || !r.modificar()) state.SkipWithError("no product to edit");
        ProductRegister::Boxes b = r.shownBoxes();
        b.price = QStringLiteral("%1,50").arg(f.run % 20 + 1);
        state.ResumeTiming();
        if (!r.salvar(b)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_ProductSave)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", p99);

void BM_BareRepriceUpdate(benchmark::State &state) {
    DayFixture &f = DayFixture::get();
    for (auto _ : state) {
        const QString name = productName(f.run % kProducts);
        ++f.run;
        Transaction tx(f.db);
        if (!f.db.exec(QStringLiteral("UPDATE consumo SET valor = ? * quantidade WHERE produto = ?"),
                       {6.5, name}) ||
            !tx.commit())
            state.SkipWithError("update failed");
    }
}
BENCHMARK(BM_BareRepriceUpdate)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", p99);
}  // namespace
