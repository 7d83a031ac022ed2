// The end of the day on a busy day: the end-of-day figures with their payout rows, and the live
// closing report on the recording printer, each beside bare work over the same tables in the same
// run (aggregate queries; the report's lines printed as plain texts plus one grouped query).
// Each run is one operation; the repetitions give the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "data/pdvdb.h"
#include "dayend/closingreport.h"
#include "dayend/endofday.h"
#include "platform/database.h"
#include "platform/printer.h"
#include "platform/recordingprinters.h"
#include "state/consolestate.h"

namespace {
constexpr int kRuns = 100;
const QDate kDay(2024, 3, 9);

double p99(const std::vector<double> &v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[static_cast<size_t>(0.99 * static_cast<double>(s.size() - 1))];
}

struct DayFixture {
    QTemporaryDir dir;
    Database db;
    DayFixture() {
        PdvDb::open(db, dir.filePath(QStringLiteral("pdv.db")), QStringLiteral("bench_dayend"));
        Transaction tx(db);
        bool ok = true;
        auto exec = [&](const QString &sql, const QVariantList &values = {}) {
            ok = ok && db.exec(sql, values);
        };
        for (int g = 0; g < 10; ++g) exec(QStringLiteral("INSERT INTO grupo (grupo) VALUES (?)"), {group(g)});
        for (int p = 0; p < 200; ++p)
            exec(QStringLiteral(
                     "INSERT INTO produtos (produto, \"valor venda\", grupo, bac2) VALUES (?, ?, ?, ?)"),
                 {product(p), 5 + p % 20, group(p % 10), p < 50 ? QVariant(10) : QVariant()});
        for (int l = 0; l < 20000; ++l)
            exec(
                QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, data) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {QString::number(l % 500 + 1), product(l % 200), 1 + l % 3, l % 50 == 0 ? 0 : 10, day(kDay)});
        for (int c = 0; c < 20; ++c)
            exec(QStringLiteral("INSERT INTO clientes (Nome, comissao, paga) VALUES (?, 10, 1)"),
                 {partner(c)});
        for (int t = 0; t < 500; ++t) {
            exec(
                QStringLiteral("INSERT INTO passagens (numerodoticket, agente, \"Preço\", passageiros, meia, "
                               "cartao, comanda) VALUES (?, ?, 80, 2, 1, 1, ?)"),
                {t + 1, partner(t % 25), t + 1});
            exec(QStringLiteral(
                     "INSERT INTO caixa (taxaserv, courver, dinheiro, cartao, bak1, cedito, pix, vale, "
                     "comanda) VALUES (12.5, 10, 40, 20, 2.5, 15, 5, 0, ?)"),
                 {t + 1});
        }
        // Three years of rows that are never emptied.
        for (int d = 0; d < 3 * 365; ++d) {
            const QString date = day(kDay.addDays(-d));
            for (int i = 0; i < 3; ++i) {
                exec(QStringLiteral("INSERT INTO despesas (fornecedor, \"TipoDeDespesa\", \"QuantiaGasta\", "
                                    "\"Descrição\", \"DataDaCompra\", \"situação\") VALUES "
                                    "('LOJA', 'AVULSO', 12.5, 'GELO', ?, 'PAGO')"),
                     {date});
                for (const char *table : {"retirado", "cortesia", "devolvido"})
                    exec(QStringLiteral(
                             "INSERT INTO %1 (ticketconsumo, produto, quantidade, valor, data, motivo) "
                             "VALUES ('12', 'PRODUTO 1', 1, 10, ?, 'QUEBROU')")
                             .arg(QLatin1String(table)),
                         {date});
                for (const char *table : {"entradas", "saida"})
                    exec(QStringLiteral(
                             "INSERT INTO %1 (artigo, quantidade, data, bak) VALUES ('ITEM', 24, ?, 'BAR')")
                             .arg(QLatin1String(table)),
                         {date});
            }
        }
        for (int s = 0; s < 150; ++s)
            exec(QStringLiteral("INSERT INTO estoque (artigo, quantidade) VALUES (?, 10)"),
                 {QStringLiteral("ITEM %1").arg(s)});
        if (!ok || !tx.commit()) qFatal("the benchmark day could not be stored");
    }
    static QString group(int g) { return QStringLiteral("GRUPO %1").arg(g); }
    static QString product(int p) { return QStringLiteral("PRODUTO %1").arg(p); }
    static QString partner(int c) { return QStringLiteral("PARCEIRO %1").arg(c); }
    static QString day(const QDate &d) { return d.toString(Qt::ISODate); }
    static DayFixture &get() {
        static DayFixture f;
        return f;
    }
    ClosingReportSource source() const {
        ClosingReportSource s;
        s.db = &db;
        s.reportDay = kDay;
        s.closedAt = QDateTime(kDay, QTime(23, 0));
        EndOfDay e;
        e.load(db, kDay, QStringLiteral("10"), QStringLiteral("0"));
        s.figures = e.handover();
        s.crew = {QStringLiteral("ANA"), QStringLiteral("BIA")};
        s.closingOperator = QStringLiteral("BIA");
        return s;
    }
};

void BM_EndOfDayFigures(benchmark::State &state) {
    DayFixture &f = DayFixture::get();
    for (auto _ : state) {
        EndOfDay e;
        e.load(f.db, kDay, QStringLiteral("10"), QStringLiteral("0"));
        benchmark::DoNotOptimize(e.netCash());
    }
}

void BM_BareDayAggregates(benchmark::State &state) {
    DayFixture &f = DayFixture::get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.db.scalar(QStringLiteral("SELECT sum(dinheiro) FROM caixa")));
        SqlQuery q(f.db, QStringLiteral(
                             "SELECT produto, sum(quantidade) FROM consumo GROUP BY produto COLLATE BINARY"));
        if (!q.exec()) state.SkipWithError("query failed");
        while (q.next()) benchmark::DoNotOptimize(q.value(1));
        benchmark::DoNotOptimize(f.db.scalar(QStringLiteral("SELECT count(*) FROM passagens")));
    }
}

void BM_ClosingReportLive(benchmark::State &state) {
    DayFixture &f = DayFixture::get();
    RecordingPrinters *printers = RecordingPrinters::install();
    const ClosingReportSource s = f.source();
    for (auto _ : state) {
        relatoriofechamento(printer(), s);
        if (!printer().endDoc()) state.SkipWithError("print failed");
        state.PauseTiming();
        printers->clear();
        state.ResumeTiming();
    }
}

// The report's own lines as plain texts, plus one grouped query over consumo.
void BM_BareReportLines(benchmark::State &state) {
    DayFixture &f = DayFixture::get();
    RecordingPrinters *printers = RecordingPrinters::install();
    relatoriofechamento(printer(), f.source());
    printer().endDoc();
    const QStringList lines = printers->documents().last().lines();
    printers->clear();
    for (auto _ : state) {
        SqlQuery q(f.db, QStringLiteral(
                             "SELECT produto, sum(quantidade) FROM consumo GROUP BY produto COLLATE BINARY"));
        if (!q.exec()) state.SkipWithError("query failed");
        while (q.next()) benchmark::DoNotOptimize(q.value(1));
        for (const QString &l : lines) printer().printLine(l);
        if (!printer().endDoc()) state.SkipWithError("print failed");
        state.PauseTiming();
        printers->clear();
        state.ResumeTiming();
    }
}

#define DAYEND_BENCHMARK(name)          \
    BENCHMARK(name)                     \
        ->Unit(benchmark::kMicrosecond) \
        ->Iterations(1)                 \
        ->Repetitions(kRuns)            \
        ->ReportAggregatesOnly(true)    \
        ->ComputeStatistics("p99", p99)

DAYEND_BENCHMARK(BM_EndOfDayFigures);
DAYEND_BENCHMARK(BM_BareDayAggregates);
DAYEND_BENCHMARK(BM_ClosingReportLive);
DAYEND_BENCHMARK(BM_BareReportLines);
}  // namespace
