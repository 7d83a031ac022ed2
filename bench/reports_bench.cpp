// The report menu's heaviest runs on a full day, each beside its bare query stepped to the last row
// in the same run: "venda grupo" (GERAL) over 20,000 consumption lines of 300 products, and one
// month of "saidas por data" from a year of 20,000 exits, rendered and printed to the recording
// printer. And the image browser's thumbnails of 60 photos of 4000 x 3000 beside a bare scaled
// decode of the same files.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <vector>

#include "benchsupport.h"
#include "data/pdvdb.h"
#include "platform/database.h"
#include "platform/printer.h"
#include "platform/recordingprinters.h"
#include "reportengine/reports.h"
#include "reports/reportdefinitions.h"
#include "stock/imagebrowser.h"

namespace {
constexpr int kLines = 20000;
constexpr int kProducts = 300;
constexpr int kExits = 20000;
constexpr int kPhotos = 60;

struct ReportsFixture {
    QTemporaryDir dir;
    Database db;
    ReportsFixture() {
        PdvDb::open(db, dir.filePath(QStringLiteral("pdv.db")), QStringLiteral("bench_reports"));
        Transaction tx(db);
        bool ok = true;
        for (int p = 0; p < kProducts; ++p)
            ok = ok &&
                 db.exec(QStringLiteral(
                             "INSERT INTO produtos (produto, grupo, \"valor venda\") VALUES (?, ?, 12.5)"),
                         {QStringLiteral("PRODUTO %1").arg(p), QStringLiteral("GRUPO %1").arg(p % 12)});
        for (int l = 0; l < kLines; ++l)
            ok = ok &&
                 db.exec(
                     QStringLiteral("INSERT INTO consumo (ticketconsumo, produto, quantidade, valor, data) "
                                    "VALUES (?, ?, 2, 25, '2024-03-09')"),
                     {QString::number(l / 20 + 1), QStringLiteral("PRODUTO %1").arg(l % kProducts)});
        const QDate first(2024, 1, 1);
        for (int e = 0; e < kExits; ++e)
            ok = ok && db.exec(QStringLiteral("INSERT INTO saida (artigo, quantidade, data, admin, bak) "
                                              "VALUES (?, 1.5, ?, 'ANA', 'COZINHA')"),
                               {QStringLiteral("ARTIGO %1").arg(e % 400),
                                first.addDays(e % 366).toString(Qt::ISODate)});
        if (!ok || !tx.commit()) qFatal("the benchmark day could not be stored");
    }
    static ReportsFixture &get() {
        static ReportsFixture f;
        return f;
    }
};

const QVariantMap kMarch{{QStringLiteral("de"), QDate(2024, 3, 1)},
                         {QStringLiteral("ate"), QDate(2024, 3, 31)}};

void render(benchmark::State &state, const QString &file, const QVariantMap &params) {
    ReportsFixture &f = ReportsFixture::get();
    const ReportDefinition &r = *reportdefinitions::find(file);
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const std::optional<ReportDocument> doc = renderReport(f.db, r, params);
        if (!doc) state.SkipWithError("render failed");
        us.push_back(double(t.nsecsElapsed()) / 1000);
    }
    reportTimes(state, us);
}

// The same query, bound the same way, stepped to its last row.
void bare(benchmark::State &state, const QString &file, const QVariantMap &params) {
    ReportsFixture &f = ReportsFixture::get();
    const ReportDefinition &r = *reportdefinitions::find(file);
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        SqlQuery q(f.db, r.sql);
        for (const ReportParameter &p : r.parameters) {
            const QVariant v = params.value(p.name);
            q.bind(QLatin1Char(':') + p.name, !v.isValid() ? QVariant(QMetaType(p.type))
                                              : p.type == QMetaType::QDate
                                                  ? QVariant(v.toDate().toString(Qt::ISODate))
                                                  : v);
        }
        if (!q.exec()) state.SkipWithError("query failed");
        int rows = 0;
        while (q.next()) ++rows;
        benchmark::DoNotOptimize(rows);
        us.push_back(double(t.nsecsElapsed()) / 1000);
    }
    reportTimes(state, us);
}

void BM_SalesByGroupGeral(benchmark::State &state) {
    render(state, QStringLiteral("venda grupo"), {});
}
void BM_SalesByGroupBareQuery(benchmark::State &state) {
    bare(state, QStringLiteral("venda grupo"), {});
}
void BM_ExitsOfAMonth(benchmark::State &state) {
    render(state, QStringLiteral("saidas por data"), kMarch);
}
void BM_ExitsOfAMonthBareQuery(benchmark::State &state) {
    bare(state, QStringLiteral("saidas por data"), kMarch);
}
void BM_ExitsOfAMonthPrinted(benchmark::State &state) {
    ReportsFixture &f = ReportsFixture::get();
    RecordingPrinters *printers = RecordingPrinters::install();
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!runReport(f.db, *reportdefinitions::find(QStringLiteral("saidas por data")), kMarch,
                       ReportDestination::Printer))
            state.SkipWithError("print failed");
        us.push_back(double(t.nsecsElapsed()) / 1000);
        printers->clear();
    }
    reportTimes(state, us);
}
BENCHMARK(BM_SalesByGroupGeral)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SalesByGroupBareQuery)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ExitsOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ExitsOfAMonthBareQuery)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ExitsOfAMonthPrinted)->Unit(benchmark::kMillisecond)->Iterations(10);

struct PhotoFolder {
    QTemporaryDir dir;
    QStringList files;
    PhotoFolder() {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x * y) % 256);
        }
        for (int i = 0; i < kPhotos; ++i) {
            const QString path = dir.filePath(QStringLiteral("foto%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            if (!photo.save(path, "JPEG", 85)) qFatal("the benchmark photos could not be written");
            files.append(path);
        }
    }
    static PhotoFolder &get() {
        static PhotoFolder f;
        return f;
    }
};

// What switching the thumbnail view on decodes: every photo at its frame's size, in grid order.
void BM_ThumbnailsOf60Photos(benchmark::State &state) {
    PhotoFolder &f = PhotoFolder::get();
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const imagebrowser::Grid g = imagebrowser::grid(kPhotos, 392, 405);
        for (int k = 0; k < kPhotos; ++k) {
            QRectF at;
            const QImage i = imagebrowser::loadThumbnail(
                f.files[k], QRectF(g.frame(k), QSizeF(imagebrowser::kThumb, imagebrowser::kThumb)), &at);
            if (i.isNull()) state.SkipWithError("a photo did not load");
        }
        us.push_back(double(t.nsecsElapsed()) / 1000);
    }
    reportTimes(state, us);
}
void BM_BareScaledDecodeOf60Photos(benchmark::State &state) {
    PhotoFolder &f = PhotoFolder::get();
    std::vector<double> us;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (const QString &path : f.files) {
            QImageReader reader(path);
            reader.setScaledSize(QSize(75, 56));
            if (reader.read().isNull()) state.SkipWithError("a photo did not load");
        }
        us.push_back(double(t.nsecsElapsed()) / 1000);
    }
    reportTimes(state, us);
}
BENCHMARK(BM_ThumbnailsOf60Photos)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareScaledDecodeOf60Photos)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
