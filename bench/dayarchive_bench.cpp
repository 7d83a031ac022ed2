// The archived-day viewer: opening a day copy of 20,000 consumption lines with a 5,000-line day log
// (totals, day values, log, the first screen of each grid) beside a bare read-only open of the same
// file with two sums and a read of its twin; listing 1,000 copies beside a bare directory listing
// with each file's date.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "benchsupport.h"
#include "data/pdvdb.h"
#include "dayend/dayarchive.h"
#include "platform/database.h"
#include "platform/textfile.h"

namespace {
struct ArchiveFixture {
    QTemporaryDir dir;
    ArchivedDayFile file;
    QString many;  // a folder of 1,000 copies

    ArchiveFixture() {
        const QString live = dir.filePath(QStringLiteral("pdv.db"));
        {
            Database db;
            PdvDb::open(db, live, QStringLiteral("bench_archive_live"));
            Transaction tx(db);
            bool ok = true;
            for (int i = 0; i < 20000; ++i)
                ok = ok &&
                     db.exec(QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor) "
                                            "VALUES (?, ?, 1, 12.5)"),
                             {QString::number(i % 500), QStringLiteral("CERVEJA %1").arg(i % 200)});
            for (int c = 0; c < 500; ++c) {
                ok = ok &&
                     db.exec(QStringLiteral("INSERT INTO caixa (comanda, passagem, consumo, total, dinheiro) "
                                            "VALUES (?, 60, 40, 104, 104)"),
                             {c});
                ok = ok &&
                     db.exec(QStringLiteral("INSERT INTO passagens (comanda, passageiros, meia, \"Preço\") "
                                            "VALUES (?, 2, 1, 60)"),
                             {c});
            }
            ok = ok && tx.commit();
            const QString backup = dir.filePath(QStringLiteral("backup"));
            QDir().mkpath(backup);
            ok = ok && db.copyTo(backup + QStringLiteral("/09032024220000.db"));
            QStringList log;
            for (int i = 0; i < 5000; ++i) log.append(QStringLiteral("14:05  T-1;C-%1 2 CERVEJA").arg(i));
            ok = ok && TextFile::writeLines(backup + QStringLiteral("/09032024220000.txt"), log);
            if (!ok) qFatal("the benchmark day copy could not be made");
            file = DayArchive::list(backup).first();
        }
        many = dir.filePath(QStringLiteral("many"));
        QDir().mkpath(many);
        const QDateTime first(QDate(2021, 1, 1), QTime(22, 0));
        for (int i = 0; i < 1000; ++i) {
            QFile f(many + QLatin1Char('/') + first.addDays(i).toString(QStringLiteral("ddMMyyyyHHmmss")) +
                    QStringLiteral(".db"));
            if (!f.open(QIODevice::WriteOnly)) qFatal("could not write the copies");
        }
    }
    static ArchiveFixture &get() {
        static ArchiveFixture f;
        return f;
    }
};

// The first screen of a grid: the rows a window of about thirty lines shows.
int firstScreen(const Database &db, const QString &sql) {
    SqlQuery q(db, sql);
    int rows = 0;
    if (q.exec())
        while (rows < 30 && q.next()) ++rows;
    return rows;
}

void BM_OpenArchivedDay(benchmark::State &state) {
    ArchiveFixture &f = ArchiveFixture::get();
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto day = ArchivedDay::open(f.file, nullptr);
        if (!day) state.SkipWithError("the copy did not open");
        int rows = firstScreen(day->db(), QStringLiteral("SELECT * FROM caixa ORDER BY comanda"));
        rows += firstScreen(day->db(), QStringLiteral("SELECT * FROM passagens ORDER BY comanda"));
        rows += firstScreen(day->db(), QStringLiteral("SELECT * FROM consumo ORDER BY ticketconsumo"));
        benchmark::DoNotOptimize(rows);
        us.push_back(double(t.nsecsElapsed()) / 1000);
    }
    reportTimes(state, us);
}
BENCHMARK(BM_OpenArchivedDay)->Unit(benchmark::kMillisecond);

void BM_BareOpenTwoSumsAndTwin(benchmark::State &state) {
    ArchiveFixture &f = ArchiveFixture::get();
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Database db;
        db.open(f.file.path, QStringLiteral("bench_bare"), Database::Access::ReadOnly);
        benchmark::DoNotOptimize(db.scalar(QStringLiteral("SELECT sum(total) FROM caixa")));
        benchmark::DoNotOptimize(db.scalar(QStringLiteral("SELECT sum(passageiros) FROM passagens")));
        benchmark::DoNotOptimize(TextFile::readLines(f.file.twinPath()));
        db.close();
        us.push_back(double(t.nsecsElapsed()) / 1000);
    }
    reportTimes(state, us);
}
BENCHMARK(BM_BareOpenTwoSumsAndTwin)->Unit(benchmark::kMillisecond);

void BM_ListThousandCopies(benchmark::State &state) {
    ArchiveFixture &f = ArchiveFixture::get();
    for (auto _ : state) benchmark::DoNotOptimize(DayArchive::list(f.many));
}
BENCHMARK(BM_ListThousandCopies)->Unit(benchmark::kMillisecond);

void BM_BareDirectoryListing(benchmark::State &state) {
    ArchiveFixture &f = ArchiveFixture::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QDir(f.many).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name));
}
BENCHMARK(BM_BareDirectoryListing)->Unit(benchmark::kMillisecond);
}  // namespace
