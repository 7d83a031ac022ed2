// Creation of a new pdv.db, and the online-backup copy of a live 50 MB database against a plain
// file copy of the same file.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/pdvdb.h"
#include "platform/database.h"

namespace {
void BM_CreateDatabase(benchmark::State &state) {
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = dir.filePath(QStringLiteral("pdv%1.db").arg(n++));
        Database db;
        state.ResumeTiming();
        const OpenOutcome out = PdvDb::open(db, path, QStringLiteral("bench_create"));
        if (out.kind != OpenOutcome::Kind::Created) state.SkipWithError("creation failed");
        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateDatabase)->Unit(benchmark::kMillisecond);

// A live database of about 50 MB of consumption lines, kept open on its connection.
struct LiveFixture {
    QTemporaryDir dir;
    Database db;
    QString path;
    LiveFixture() : path(dir.filePath(QStringLiteral("pdv.db"))) {
        PdvDb::open(db, path, QStringLiteral("bench_live"));
        Transaction tx(db);
        const QString obs(3000, QLatin1Char('o'));
        bool filled = true;
        for (int i = 0; i < 12000; ++i)
            filled =
                filled &&
                db.exec(QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, obs) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {QString::number(i % 300), QStringLiteral("CERVEJA"), 1, 12.5, obs});
        filled = filled && tx.commit() && db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        if (!filled) qFatal("the benchmark database could not be filled");
    }
    static LiveFixture &get() {
        static LiveFixture f;
        return f;
    }
};

void BM_BackupCopy50MB(benchmark::State &state) {
    LiveFixture &live = LiveFixture::get();
    const QString dest = live.dir.filePath(QStringLiteral("copia.db"));
    for (auto _ : state)
        if (!live.db.copyTo(
                dest, [](int, int) {}, static_cast<int>(state.range(0))))
            state.SkipWithError("copy failed");
    state.counters["MB"] = static_cast<double>(QFile(live.path).size()) / 1e6;
}
BENCHMARK(BM_BackupCopy50MB)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_PlainFileCopy50MB(benchmark::State &state) {
    LiveFixture &live = LiveFixture::get();
    const QString dest = live.dir.filePath(QStringLiteral("plain.db"));
    for (auto _ : state) {
        QFile::remove(dest);
        if (!QFile::copy(live.path, dest)) state.SkipWithError("copy failed");
    }
}
BENCHMARK(BM_PlainFileCopy50MB)->Unit(benchmark::kMillisecond);

// The same, flushed to disk as the backup copy is before it takes its name.
void BM_PlainFileCopySynced50MB(benchmark::State &state) {
    LiveFixture &live = LiveFixture::get();
    const QString dest = live.dir.filePath(QStringLiteral("plain.db"));
    for (auto _ : state) {
        QFile::remove(dest);
        QFile in(live.path), out(dest);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            state.SkipWithError("open failed");
        while (!in.atEnd()) out.write(in.read(1 << 20));
        out.flush();
        if (::fsync(out.handle()) != 0) state.SkipWithError("sync failed");
    }
}
BENCHMARK(BM_PlainFileCopySynced50MB)->Unit(benchmark::kMillisecond);
}  // namespace
