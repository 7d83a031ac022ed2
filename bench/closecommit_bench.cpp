// Closing a comanda of 30 lines whose products have recipes of 3 stock items each, beside a bare
// one-row insert and commit on the same database: the close is one transaction, so one sync.
// Each run is one operation; the repetitions give the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "data/pdvdb.h"
#include "platform/database.h"
#include "settlement/closecommit.h"
#include "settlement/settlementrows.h"

namespace {
constexpr int kLines = 30;
constexpr int kProducts = 10;
constexpr int kRuns = 200;

double p99(const std::vector<double> &v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[static_cast<size_t>(0.99 * static_cast<double>(s.size() - 1))];
}

struct CloseFixture {
    QTemporaryDir dir;
    Database db;
    int next = 0;
    CloseFixture() {
        PdvDb::open(db, dir.filePath(QStringLiteral("pdv.db")), QStringLiteral("bench_close"));
        Transaction tx(db);
        bool filled = true;
        for (int p = 0; p < kProducts; ++p)
            for (int i = 0; i < 3; ++i) {
                const QString item = QStringLiteral("ITEM %1-%2").arg(p).arg(i);
                filled =
                    filled &&
                    db.exec(QStringLiteral(
                                "INSERT INTO receita (produto, artigo, quantidade) VALUES (?, ?, '0.25')"),
                            {QStringLiteral("PRODUTO %1").arg(p), item}) &&
                    db.exec(QStringLiteral("INSERT INTO estoque (artigo, quantidade) VALUES (?, 1000)"),
                            {item});
            }
        if (!filled || !tx.commit()) qFatal("the benchmark recipes could not be stored");
    }
    static CloseFixture &get() {
        static CloseFixture f;
        return f;
    }
    // A new open comanda with its lines, as the settlement would hand it to the close.
    ClosingComanda openComanda() {
        const QString comanda = QString::number(++next);
        Transaction tx(db);
        bool stored = db.exec(
            QStringLiteral("INSERT INTO passagens (numerodoticket, agente, \"Preço\", pago, cartao, comanda) "
                           "VALUES (?, 'AGENCIA', 80, 'COBRAR', 0, ?)"),
            {next, next});
        for (int l = 0; l < kLines; ++l)
            stored = stored && db.exec(QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, "
                                                      "quantidade, valor) VALUES (?, ?, 2, 20)"),
                                       {comanda, QStringLiteral("PRODUTO %1").arg(l % kProducts)});
        if (!stored || !tx.commit()) qFatal("the benchmark comanda could not be stored");
        ClosingComanda c;
        c.ticket = *SettlementRows::ticket(
            db, db.scalar(QStringLiteral("SELECT max(codigo) FROM passagens")).toLongLong());
        c.commission = 10;
        c.lines = SettlementRows::lines(db, c.ticket);
        c.comanda = comanda;
        c.figures.total = Money::fromReais(600);
        return c;
    }
};

void BM_CloseComanda30Lines(benchmark::State &state) {
    CloseFixture &f = CloseFixture::get();
    for (auto _ : state) {
        state.PauseTiming();
        const ClosingComanda c = f.openComanda();
        state.ResumeTiming();
        if (CloseCommit::run(f.db, c, {Money::fromReais(600), {}, {}, {}, {}}, QDate(2024, 3, 9),
                             QDate(2024, 3, 9)) != CloseResult::Closed)
            state.SkipWithError("close failed");
    }
}
BENCHMARK(BM_CloseComanda30Lines)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", p99);

void BM_BareInsertCommit(benchmark::State &state) {
    CloseFixture &f = CloseFixture::get();
    for (auto _ : state) {
        Transaction tx(f.db);
        if (!f.db.exec(QStringLiteral("INSERT INTO caixa (total) VALUES (1)")) || !tx.commit())
            state.SkipWithError("insert failed");
    }
}
BENCHMARK(BM_BareInsertCommit)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", p99);
}  // namespace
